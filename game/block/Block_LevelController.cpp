// The block board: building a board, the drag with its push run, clears, refreshes, dead ends,
// shuffles, the next board, and hiding, restarting and closing.

#include "game/block/Block_LevelController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/GameAudioController.h"
#include "game/block/BlockModelUI.h"
#include "game/block/BlockScreens.h"
#include "game/block/blockControl.h"
#include "game/camera/CameraController.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/ParkingCalls.h"
#include "game/parking/UITouchHandler.h"

namespace game {

// Runs a block game: it deals a grid of cars, lets the player drag one along a row or column
// together with the cars it pushes, and removes it with the partner the board model finds. Two
// views of the board are kept in step: blockInforArry holds the types by cell, blockObjGroup the
// reusable pieces on screen. Build fills both, and Update leads a drag through Press, Hold and
// Release. After a move freshInforData reads the cells back from the piece positions and goes on
// to LevelFinsh, DeadEnd or the next drag. Delayed work carries the generation_ it began with and
// stops once a build, restart or close has raised it.
REGISTER_COMPONENT(Block_LevelController);

std::vector<std::string> Block_LevelController::skinColorIDs;

// A new scene starts without a board: no drags, no colour table until the board starts.
static engine::StaticReset blockLevelControllerReset([] {
  Block_LevelController::instance = nullptr;
  Block_LevelController::IsCanMouse = false;
  Block_LevelController::skinColorIDs.clear();
});

namespace {

using engine::Vector3;

constexpr float kStep = 0.016f;         // one piece appears or hides per step
constexpr float kRayLength = 100.0f;    // the press and hold rays
constexpr float kBackDuration = 0.05f;  // a car that did not clear slides back
constexpr float kShuffleWait = 0.4f;    // a shuffle's shrink and growth
constexpr float kFinishDelay = 1.0f;    // from the last pair to the next board

// The master copy stays in this function, so the scene reset can empty skinColorIDs and the next
// board's Start fills it again.
const std::vector<std::string>& ColourTable() {
  static const std::vector<std::string> table = {
      "AFFF5E", "8EFF5E ", "6EFF5E", "5EFF6E", "358F50", "5EFFAE", "5EFFCF", "FAFAFA", "5EEFFF", "FF8E5E",
      "5ECFFF", "5EAEFF",  "5E8FFF", "5E6EFF", "6E5EFF", "8F5EFF", "AF5EFF", "CF5EFF", "EF5EFF", "FF5EEF",
      "FF5ECF", "FF5EAF",  "FF5E8F", "FF5E6E", "FF5E5E", "CFFF5E", "EFFF5E", "FFEF5E", "FFCF5E", "FFAE5E"};
  return table;
}

// Creates the timer object on first need when the scene has none. Without a running Runtime the
// result can be null, so callers check it before adding a timer.
TimerManager* Timers() {
  TimerManager* timers = TimerManager::Instance();
  if (!timers && engine::Runtime::HasCurrent()) {
    auto* go = engine::Runtime::Current().CreateGameObject("TimerManager");
    timers = go->AddComponent<TimerManager>();
  }
  return timers;
}

// Zero stays zero: Hold and Release read 0 on both axes as a drag that has not chosen a direction
// yet.
int Sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

// The dealt cells, the pool, the drag state, propUseIng and generation_ are not stored; Build sets
// them up again at run time.
void Block_LevelController::Serialize(engine::Archive& ar) {
  ar("LevelID", LevelID)("MaxTime", MaxTime)("blockPre", blockPre)("blockSkin", blockSkin)("mainLight", mainLight)(
      "Environment", Environment)("LevelSizeGroup", LevelSizeGroup)("blockObjFrame", blockObjFrame)(
      "LevelSize", LevelSize)("hadBlockNum", hadBlockNum)("propUseNums", propUseNums)("MoveRoomNum", MoveRoomNum);
}

void Block_LevelController::Awake() { instance = this; }

void Block_LevelController::Start() {
  instance = this;
  LevelSizeGroup = {{4, 3}, {10, 12}};
  skinColorIDs = ColourTable();
  if (!blockObjFrame) blockObjFrame = transform();
  // What the result screens and the menu's replay button ask of the board.
  ResultScreens::Get().BlockLevelNumber = [] { return instance ? instance->LevelID : 0; };
  // The callbacks capture nothing and look up instance when called, so one that outlives the board
  // does nothing instead of touching a destroyed object.
  ResultScreens::Get().RestartBlockLevel = [] {
    if (instance) instance->restarLevel();
  };
  GameUIController::Actions().RestartBlockLevel = [] {
    if (instance) instance->restarLevel();
  };
}

void Block_LevelController::OnDestroy() {
  // Cleared only by the board that is registered, so an old board destroyed late does not
  // unregister its successor.
  if (instance == this) instance = nullptr;
}

// --- Coordinates ---------------------------------------------------------------------------------

Vector3 Block_LevelController::PointToPos(int xx, int yy) const {
  // Gives the centre of a cell, with cells 3 wide and 5 deep. Rows count away from the far edge:
  // on a board 3 rows high, row 0 lies at z = 12.5 and row 2 at z = 2.5, so a move towards +z
  // lowers the row number.
  return {3.0f * xx + 1.5f, 0, 5.0f * (LevelSize.y - 1 - yy) + 2.5f};
}

// The inverse of PointToPos, rounded to the nearest cell: x = 6.1 gives floor(1.53 + 0.5) = 2. The
// result is not clamped, so a position off the board gives a cell outside it and callers that
// write to the grid must check with Inside.
engine::Vector2Int Block_LevelController::PosToPoint(Vector3 pos) const {
  int x = static_cast<int>(std::floor((pos.x - 1.5f) / 3.0f + 0.5f));
  int y = LevelSize.y - 1 - static_cast<int>(std::floor((pos.z - 2.5f) / 5.0f + 0.5f));
  return {x, y};
}

// Cell and type must both match the piece's own Infor, and hidden pool pieces are skipped. Look a
// piece up before changing its cell's type in blockInforArry, or it is no longer found; the result
// is then null.
blockControl* Block_LevelController::GetBlockWithInfor(const blockInfor& infor) const {
  blockControl* found = nullptr;
  for (blockControl* b : blockObjGroup)
    if (b && b->gameObject()->activeSelf() && b->Infor.x == infor.x && b->Infor.y == infor.y &&
        b->Infor.type == infor.type)
      found = b;
  return found;
}

// A piece counts only while it is shown and still marked isActive, so spare pool pieces and pieces
// already taken out of play are left out.
int Block_LevelController::PiecesInPlay() const {
  int n = 0;
  for (blockControl* b : blockObjGroup) n += b && b->gameObject()->activeSelf() && b->Infor.isActive ? 1 : 0;
  return n;
}

std::vector<blockInfor> Block_LevelController::JudgeEsitClear() const { return blockInforArry.JudgeEsitClear(); }

// --- Building a board ------------------------------------------------------------------------------

void Block_LevelController::MianStartLevel() {
  // The parking level behind the menu leaves the lot to the block board.
  if (!LevelObjectsSpawner::IsMovablesEmpty()) {
    StartCoroutine(LevelObjectsSpawner::HideMovement(true));
    StartCoroutine(LevelObjectsSpawner::HideBounceObstacles(true));
    StartCoroutine(LevelObjectsSpawner::HideBounceCars(true));
  }
  LevelID = 0;
  initLevel();
}

void Block_LevelController::initLevel() { Build(nullptr); }

void Block_LevelController::initLevelWithDeal(const BlockBoard& deal) { Build(&deal); }

// A null deal means a random one. A given deal is used only during this call, since Deal copies
// it, so the caller need not keep it alive.
void Block_LevelController::Build(const BlockBoard* deal) {
  engine::Debug::Log("开始 对方块--------------");
  // Raised before anything else, so every timer and coroutine of the previous board finds a
  // different number at its next check and stops.
  const int generation = ++generation_;
  shuffling_ = false;
  blockLevel = GameController::LevelDatabase().GetBlockLevel(LevelID);
  if (!blockLevel) {
    engine::Debug::LogError("没有方块关卡 " + std::to_string(LevelID));
    return;
  }
  LevelSize = blockLevel->levelSize;
  const int W = LevelSize.x, H = LevelSize.y;

  if (CameraController* camera = CameraController::Instance())
    camera->ChangeCameraPosAndAngle(blockLevel->CamarePos(), blockLevel->CamareAngle());
  if (engine::Camera* cam = parking::MainCamera()) cam->SetFieldOfView(50);
  if (mainLight) {
    // Saved once per visit to block mode. The second board or a restart finds the block lighting
    // already set, and saving again would keep 0.53 as the lot's own intensity.
    if (!lightSaved_) {
      // The lot's own lighting comes back when block mode closes.
      savedIntensity_ = mainLight->intensity;
      savedLightEuler_ = mainLight->transform()->eulerAngles();
      lightSaved_ = true;
    }
    mainLight->intensity = 0.53f;
    mainLight->transform()->SetEulerAngles({5.67f, -492.6f, -58.8f});
  }
  // The lot's environment is built anew when its skin changes (a sea game, the store): use the
  // one standing now, never one remembered from an earlier board.
  EnvironmentController* environment = LevelController::Environment ? LevelController::Environment : Environment;
  // The size is in world units and uses the same cell pitch as PointToPos: a board of 4 x 3 cells
  // asks for 12 x 15.
  if (environment) environment->NewLevelTransition(engine::Vector2(3.0f * W, 5.0f * H));

  // The clock is only loaded here. AfterBuildDelay starts it once the cars stand, so building time
  // is not taken from the player.
  GameController::maxTimeCountDown = static_cast<float>(blockLevel->levelTime);
  GameController::CurTimeCountDown = GameController::maxTimeCountDown;
  GameController::HadUseTime = 0;
  GameController::getCoinAmount = 0;
  GameController::StartStage = false;
  GameController::isGameStage = true;
  if (BlockModelUI* hud = BlockModelUI::Instance()) hud->SetIsShowPanel(true);

  // Must come before Appear and the count below, which both read the new blockInforArry.
  Deal(deal);
  // Pieces of an earlier board still standing (a board built over another) leave at once.
  for (blockControl* b : blockObjGroup)
    if (b && b->gameObject()->activeSelf()) {
      // The piece is about to be reused: a slide, shrink or hide still running on it would go on
      // moving or hiding the new board's car.
      engine::TweenService::Get().KillTarget(b->transform());
      b->gameObject()->SetActive(false);
    }
  FillPool(W * H);
  StartCoroutine(Appear(generation));
  BlockScreens::SetMainUIButtons(false);

  hadBlockNum = blockInforArry.Count();  // W x H for every dealt board
  ClearDragState();
  // One slot per prop of the level. In propUseIng, slot 0 says the clear tip is showing and slot 3
  // that a shuffle repeats until a car can clear or the tries run out.
  propUseNums.assign(blockLevel->propInfor().size(), 0);
  propUseIng.assign(blockLevel->propInfor().size(), false);
  reshuffles_ = 0;

  // No drags while the cars are still growing; the timer started below opens the board again.
  UITouchHandler::SetEnabled(false);
  IsCanMouse = false;
  // One step per cell plus the 0.15 + 0.35 s the last car takes to grow: a 4 x 3 board waits 12 x
  // 0.016 + 0.5 = 0.692 s.
  AfterBuildDelay(W * H * kStep + 0.5f, generation);
}

// A given deal is taken only if it has exactly the level's size, because the pool, the camera and
// the cell positions are all laid out for LevelSize. Otherwise the mismatch is logged and a random
// deal replaces it.
void Block_LevelController::Deal(const BlockBoard* deal) {
  const int W = LevelSize.x, H = LevelSize.y;
  if (deal && deal->Width() == W && deal->Height() == H) {
    blockInforArry = *deal;
  } else {
    if (deal) engine::Debug::LogError("方块关卡的发牌与棋盘大小不同，改为随机发牌");
    std::string error;
    blockInforArry = BlockBoard::Deal(
        W, H, [](int lo, int hi) { return engine::Random::Range(lo, hi); }, &error);
    if (!error.empty()) engine::Debug::LogError("方块关卡 " + std::to_string(LevelID) + ": " + error);
  }
  TypeList.clear();
}

// Grows the pool to count pieces and never shrinks it, so a smaller board leaves spares hidden.
// New pieces start inactive, which keeps them out of lookups and counts until Appear shows them. A
// template that cannot be used ends the loop with a shorter pool.
void Block_LevelController::FillPool(int count) {
  while (static_cast<int>(blockObjGroup.size()) < count) {
    engine::GameObject* go = engine::Runtime::Current().Instantiate(blockPre, blockObjFrame);
    blockControl* piece = go ? go->GetComponent<blockControl>() : nullptr;
    if (!piece) {
      engine::Debug::LogError("方块模板 \"" + blockPre + "\" 没有 blockControl");
      if (go) engine::Runtime::Current().Destroy(go);
      return;
    }
    go->SetActive(false);
    blockObjGroup.push_back(piece);
  }
}

// Null when the pool could not be grown that far; the caller then leaves the cell without a piece.
blockControl* Block_LevelController::PoolPiece(int index) {
  FillPool(index + 1);
  return index < static_cast<int>(blockObjGroup.size()) ? blockObjGroup[static_cast<size_t>(index)] : nullptr;
}

// Shows one cell per step in row order, so piece index x + y * W belongs to cell (x, y): on a
// board 4 wide, index 6 is cell (2, 1).
engine::Routine Block_LevelController::Appear(int generation) {
  const int W = LevelSize.x, H = LevelSize.y;
  auto& tweens = engine::TweenService::Get();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Checked after every wait: a newer build may have replaced the grid with one of another
      // size, for which this W and H no longer hold.
      if (generation != generation_) co_return;
      const int index = x + y * W;
      const blockInfor& cell = blockInforArry.At(x, y);
      if (cell.isActive) {
        if (blockControl* piece = PoolPiece(index)) {
          engine::GameObject* go = piece->gameObject();
          go->name = "block_" + std::to_string(index);
          go->SetActive(true);
          engine::Transform* t = piece->transform();
          tweens.KillTarget(t);
          t->SetEulerAngles({0, 0, 0});
          t->SetLocalScale({0, 0, 0});
          // The sequence is targeted at the piece's transform so that a later KillTarget stops it.
          // It grows to half size in 0.15 s and to full size in another 0.35 s.
          tweens.CreateSequence()
              .SetTarget(t)
              .Append(tweens.DOScale(t, 0.5f, 0.15f))
              .Append(tweens.DOScale(t, 1.0f, 0.35f));
          piece->init(cell);
          // The value climbs with the index, from 0.75 for the first cell to about 1.21 for the
          // last of 12.
          GameAudioController::PlayBounceSpawn(static_cast<float>(index) / static_cast<float>(W * H) * 0.5f + 0.75f);
        }
      }
      co_await engine::WaitForSeconds(kStep);
    }
}

void Block_LevelController::AfterBuildDelay(float delay, int generation) {
  TimerManager* timers = Timers();
  if (!timers) return;
  timers->AddTimer(
      [this, self = engine::Ref<Block_LevelController>(this), generation] {
        // self is tested before any member is read, as the board may have been destroyed while the
        // timer ran.
        if (!self || generation != generation_) return;
        BlockModelUI* hud = BlockModelUI::Instance();
        if (hud) hud->freshPropButtonEnable();
        // The guide (or an offer) opened while the board was being built keeps the clock and the
        // touch input paused: closing it starts them. The clock used to start under it.
        const bool covered =
            hud && (hud->isShowGuide || hud->isShowTip || hud->isShowFresh || hud->isShowAddTime || hud->isShowRise);
        if (!covered) {
          UITouchHandler::SetEnabled(true);
          GameController::IsActiveTimeCountDown = true;
        }
        // Set even under an open panel: Update also needs touch input, so closing the panel has
        // only that and the clock left to switch on.
        IsCanMouse = true;
        // A deal on which no car can clear is handled as a dead end at once: the player is
        // never left with a board that cannot move.
        if (hadBlockNum > 0 && JudgeEsitClear().empty()) DeadEnd();
      },
      delay);
}

// --- Dragging ----------------------------------------------------------------------------------------

bool Block_LevelController::RayToSurface(Vector3& point) const {
  engine::Camera* camera = parking::MainCamera();
  if (!camera) return false;
  engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition);
  // The surface under the pieces is the plane y = 0 of the board.
  if (std::fabs(ray.direction.y) < 1e-6f) return false;
  float distance = -ray.origin.y / ray.direction.y;
  if (distance < 0 || distance > kRayLength) return false;
  point = ray.GetPoint(distance);
  return true;
}

// One frame of the drag. Press may pick a car and Hold then works on it in the same frame; without
// a chosen car nothing further runs.
void Block_LevelController::Update() {
  // While the colours shuffle the board refuses drags whoever switches touch input on (an
  // offer closing as its revive starts).
  const bool allowed = GameController::isGameStage && UITouchHandler::Enabled() && IsCanMouse && !shuffling_;
  if (!allowed) {
    // A drag cut short (an offer opened, the board is being hidden): the cars go home.
    if (choiceBlock) {
      // Going home is enough to undo the drag, since Hold moves only the transforms and leaves the
      // grid and each car's Infor alone.
      auto& tweens = engine::TweenService::Get();
      tweens.DOMove(choiceBlock->transform(), PointToPos(choiceInfor.x, choiceInfor.y), kBackDuration);
      for (blockControl* b : SameColumnBlocks)
        tweens.DOMove(b->transform(), PointToPos(b->Infor.x, b->Infor.y), kBackDuration);
      ClearDragState();
    }
    return;
  }
  if (engine::Input::GetMouseButtonDown(0)) Press();
  if (!choiceBlock) return;
  if (engine::Input::GetMouseButton(0)) Hold();
  if (engine::Input::GetMouseButtonUp(0)) Release();
}

void Block_LevelController::Press() {
  engine::Camera* camera = parking::MainCamera();
  if (!camera) return;
  const engine::Vector2 screen{engine::Input::mousePosition.x, engine::Input::mousePosition.y};
  // A press on a widget above the board (a HUD button) is the widget's; the board's own touch
  // area lets it through.
  engine::GameObject* over = engine::Runtime::Current().Service<engine::ui::EventSystem>().RaycastScreen(screen);
  if (over && !over->GetComponentInParent<UITouchHandler>()) return;
  engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition);
  // The press point is taken on the board's plane and not where the ray hits the car, so that Hold
  // compares points at the same height. The ray's origin is only the fallback when the plane is
  // missed.
  Vector3 noted = ray.origin;
  RayToSurface(noted);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kRayLength, engine::LayerMask::GetMask({"Movable"}))) return;
  // The hit collider may sit on a child of the piece, hence the search upwards. choiceBlock is set
  // only after every test has passed, because a non-null value is what marks a drag as running.
  blockControl* piece = hit.transform()->gameObject()->GetComponentInParent<blockControl>();
  if (!piece || !piece->Infor.isActive) return;
  choiceBlock = piece;
  MouseDownPos = noted;
  choiceInfor = piece->Infor;
}

// Moves the chosen car along one axis to the pointer, held between its own cell and the end of the
// free room, and carries the pushed cars with it.
void Block_LevelController::Hold() {
  Vector3 P;
  if (!RayToSurface(P)) return;
  engine::Transform* car = choiceBlock->transform();
  const Vector3 origin = PointToPos(choiceInfor.x, choiceInfor.y);
  const Vector3 offset = car->position() - origin;
  // The axis is chosen once and kept until the drag ends. The pointer must have moved more than 1
  // unit, and further on that axis than on the other: 1.5 across and 0.4 up locks the row, while
  // 0.8 and 0.4 still waits.
  if (MouseMoveDir == Vector3{0, 0, 0}) {
    const float dx = std::fabs(P.x - MouseDownPos.x), dz = std::fabs(P.z - MouseDownPos.z);
    if (dx > 1 && dx > dz)
      MouseMoveDir = {P.x - MouseDownPos.x > 0 ? 1.0f : -1.0f, 0, 0};
    else if (dz > dx && dz > 1)
      MouseMoveDir = {0, 0, P.z - MouseDownPos.z > 0 ? 1.0f : -1.0f};
  }
  // The z sign is turned round because row numbers fall as z grows.
  const int gx = Sign(MouseMoveDir.x), gy = -Sign(MouseMoveDir.z);
  // An empty run is looked up again on each held frame. The grid does not change during a drag, so
  // the answer for a given direction stays the same.
  if (SameColumnBlocks.empty()) {
    BlockPushRun run = blockInforArry.GetSameColumnBlock(choiceInfor.x, choiceInfor.y, gx, gy);
    MoveRoomNum = run.room;
    for (const blockInfor& r : run.run)
      if (blockControl* b = GetBlockWithInfor(r)) SameColumnBlocks.push_back(b);
  }
  if (gx != 0) {
    const float s = static_cast<float>(gx);
    // The furthest centre the car may reach. From column 1 with room for 2 cells to the right, it
    // moves between x = 4.5 and 10.5: a pointer at 12 leaves it at 10.5, one at 3 puts it back at
    // 4.5.
    const Vector3 limit = PointToPos(choiceInfor.x + MoveRoomNum * gx, choiceInfor.y);
    if (offset.x * s >= 0) {
      const Vector3 target{P.x, car->position().y, car->position().z};
      if ((target - origin).x * s < 0)
        car->SetPosition(origin);
      else if ((limit - target).x * s < 0)
        car->SetPosition(limit);
      else
        car->SetPosition(target);
    }
  } else if (gy != 0) {
    // The same clamping for a column, with s taken from the world direction and the limit from the
    // row direction, which have opposite signs.
    const float s = MouseMoveDir.z;
    const Vector3 limit = PointToPos(choiceInfor.x, choiceInfor.y + MoveRoomNum * gy);
    if (offset.z * s >= 0) {
      const Vector3 target{car->position().x, car->position().y, P.z};
      if ((target - origin).z * s < 0)
        car->SetPosition(origin);
      else if ((limit - target).z * s < 0)
        car->SetPosition(limit);
      else
        car->SetPosition(target);
    }
  }
  const Vector3 moved = car->position() - origin;
  // Each pushed car is placed from its own cell plus the shared shift, not from its last position,
  // so spacing stays exact and no error builds up over frames.
  for (blockControl* b : SameColumnBlocks) b->transform()->SetPosition(PointToPos(b->Infor.x, b->Infor.y) + moved);
}

// Ends the drag. The cell nearest to the car decides whether there is a partner; with one, both
// leave and the pushed cars keep their new cells, without one everything slides back.
void Block_LevelController::Release() {
  blockControl* car = choiceBlock;
  const Vector3 origin = PointToPos(choiceInfor.x, choiceInfor.y);
  const Vector3 at = car->transform()->position();
  const engine::Vector2Int c = PosToPoint(at);
  const int gx = Sign(MouseMoveDir.x), gy = -Sign(MouseMoveDir.z);
  const bool pushed = !SameColumnBlocks.empty();
  std::optional<blockInfor> partner = blockInforArry.JudgeClearBlock(c.x, c.y, car->Infor.type, gx, gy, pushed);
  // Looked up while grid and pieces still agree on the old cells; the loop below changes the Infor
  // of the pushed cars.
  blockControl* partnerPiece = partner ? GetBlockWithInfor(*partner) : nullptr;
  const bool cleared = partnerPiece && partnerPiece != car;
  if (cleared) {
    for (blockControl* b : SameColumnBlocks) {
      // Snaps to the nearest cell, so a car let go at x = 10.2 ends in column 3 at 10.5. Infor has
      // to follow, or GetBlockWithInfor would miss the car once freshInforData has written its new
      // cell.
      engine::Vector2Int cell = PosToPoint(b->transform()->position());
      b->transform()->SetPosition(PointToPos(cell.x, cell.y));
      b->Infor.x = cell.x;
      b->Infor.y = cell.y;
    }
    ClearBlock(car);
    ClearBlock(partnerPiece);
  } else {
    // Touch stays off during the slide back: freshInforData reads positions, and a new drag would
    // start from a car still moving.
    UITouchHandler::SetEnabled(false);
    auto& tweens = engine::TweenService::Get();
    tweens.DOMove(car->transform(), origin, kBackDuration);
    // Hardly moved, less than 0.1 from its cell, so this was a tap and not a drag.
    if ((at - origin).magnitude() < 0.1f) car->showClick();
    for (blockControl* b : SameColumnBlocks)
      tweens.DOMove(b->transform(), PointToPos(b->Infor.x, b->Infor.y), kBackDuration);
  }
  ClearDragState();
  if (TimerManager* timers = Timers()) {
    const int generation = generation_;
    timers->AddTimer(
        [this, self = engine::Ref<Block_LevelController>(this), generation] {
          if (!self || generation != generation_) return;
          UITouchHandler::SetEnabled(true);
          freshInforData();
        },
        cleared ? 0.0f : kBackDuration);
  }
}

// Must run at the end of every drag: a leftover direction or run would be taken over by the next
// one, as Hold fills them only when they are empty.
void Block_LevelController::ClearDragState() {
  SameColumnBlocks.clear();
  choiceBlock = nullptr;
  MouseDownPos = {0, 0, 0};
  MouseMoveDir = {0, 0, 0};
  MoveRoomNum = 0;
}

// Empties the cell the piece is recorded in, which for the dragged car is the one it started from.
// The grid is complete again only after freshInforData.
void Block_LevelController::ClearBlock(blockControl* block) {
  if (!block) return;
  IsCanMouse = false;
  blockInforArry.Set(block->Infor.x, block->Infor.y, -1);
  block->FinishCar();
}

// --- After a move -------------------------------------------------------------------------------------

void Block_LevelController::freshInforData() {
  blockInforArry.Clear();
  int count = 0;
  for (blockControl* b : blockObjGroup) {
    if (!b || !b->gameObject()->activeSelf() || !b->Infor.isActive) continue;
    engine::Vector2Int c = PosToPoint(b->transform()->position());
    if (!blockInforArry.Inside(c.x, c.y)) {
      engine::Debug::LogError("方块不在棋盘上: " + b->gameObject()->name);
      continue;
    }
    blockInforArry.Set(c.x, c.y, b->Infor.type);
    ++count;
  }
  hadBlockNum = count;
  HideClearTip();
  if (BlockModelUI* hud = BlockModelUI::Instance()) hud->freshPropButtonEnable();
  if (count == 0) {
    LevelFinsh();
  } else if (JudgeEsitClear().empty()) {
    DeadEnd();
  } else {
    // A move is possible again, so the next dead end gets its full number of shuffles.
    reshuffles_ = 0;
  }
}

void Block_LevelController::DeadEnd() {
  engine::Debug::Log("没有可以消除的方块");
  // Board 1 offers the revive; board 0 shuffles for free, unless shuffling has already been
  // tried as often as it may be: then board 0 offers the revive too rather than shuffle forever.
  if (LevelID >= 1 || reshuffles_ >= kMaxReshuffles) {
    if (BlockModelUI* hud = BlockModelUI::Instance()) hud->showRisePanel(true);
    return;
  }
  propUseIng[3] = true;
  freshRandom();
}

// Waits a second after the last pair, then builds board 1 or, if that was the one played, shows
// the win screen. A restart or close in that second raises generation_ and cancels it.
void Block_LevelController::LevelFinsh() {
  TimerManager* timers = Timers();
  if (!timers) return;
  const int generation = generation_;
  timers->AddTimer(
      [this, self = engine::Ref<Block_LevelController>(this), generation] {
        if (!self || generation != generation_) return;
        IsCanMouse = false;
        if (LevelID >= 1) {
          // The game is won: the clock stops with the last pair, so no time-out can open an
          // offer over the win screen.
          GameController::IsActiveTimeCountDown = false;
          if (BlockModelUI* hud = BlockModelUI::Instance()) hud->SetIsShowPanel(false);
          BlockScreens::ShowWinPanel();
        } else {
          LevelID = 1;
          initLevel();
        }
      },
      kFinishDelay);
}

// --- Props ---------------------------------------------------------------------------------------------

void Block_LevelController::Prop_ShowClearTip() {
  if (propUseIng.size() > 0) propUseIng[0] = true;
  for (const blockInfor& r : JudgeEsitClear())
    if (blockControl* b = GetBlockWithInfor(r)) b->showTip(true);
}

void Block_LevelController::HideClearTip() {
  if (propUseIng.size() > 0) propUseIng[0] = false;
  for (blockControl* b : blockObjGroup)
    if (b && b->isShowTip) b->showTip(false);
}

// A single shuffle without the repeat flag. If it leaves no car to clear, freshInforData treats
// the result as a new dead end.
void Block_LevelController::Prop_FreshBlock() { freshRandom(); }

// The count goes back to zero because the revive may have been offered with all tries used up;
// otherwise the new shuffle could not repeat.
void Block_LevelController::Prop_RiseFreshBlock() {
  reshuffles_ = 0;
  if (propUseIng.size() > 3) propUseIng[3] = true;
  freshRandom();
}

void Block_LevelController::freshRandom() {
  UITouchHandler::SetEnabled(false);
  shuffling_ = true;
  ShuffleOnce();
}

// Deals the types on the board out again over the same occupied cells. Each draw removes one entry
// from TypeList, so the number of cars per type is kept: from 3, 3, 7, 7 a drawn 7 leaves 3, 3, 7.
void Block_LevelController::ShuffleOnce() {
  const int generation = generation_;
  TypeList.clear();
  for (int y = 0; y < blockInforArry.Height(); ++y)
    for (int x = 0; x < blockInforArry.Width(); ++x)
      if (blockInforArry.Occupied(x, y)) TypeList.push_back(blockInforArry.At(x, y).type);
  auto& tweens = engine::TweenService::Get();
  for (int y = 0; y < blockInforArry.Height(); ++y)
    for (int x = 0; x < blockInforArry.Width(); ++x) {
      if (!blockInforArry.Occupied(x, y) || TypeList.empty()) continue;
      // Range must exclude its upper end here, as the size itself is not a valid index.
      const int type = TypeList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(TypeList.size())))];
      TypeList.erase(std::find(TypeList.begin(), TypeList.end(), type));
      // Found before the next line overwrites the type, because the lookup compares it.
      blockControl* piece = GetBlockWithInfor(blockInforArry.At(x, y));
      blockInforArry.At(x, y).type = type;
      if (!piece) continue;
      const blockInfor record = blockInforArry.At(x, y);
      engine::Ref<blockControl> ref(piece);
      engine::Transform* t = piece->transform();
      // The car takes its new type at the moment it is invisible. Shrinking for 0.25 s and growing
      // for 0.15 s add up to kShuffleWait, so Infor matches the grid again when AfterShuffle
      // looks.
      tweens.DOScale(t, 0.0f, 0.25f).OnComplete([this, ref, record, generation] {
        // The piece is a child of the board: while it lives, so does the board.
        if (!ref || generation != generation_) return;
        ref->init(record);
        engine::TweenService::Get().DOScale(ref->transform(), 1.0f, 0.15f);
      });
    }
  if (TimerManager* timers = Timers())
    timers->AddTimer(
        [this, self = engine::Ref<Block_LevelController>(this), generation] {
          if (self) AfterShuffle(generation);
        },
        kShuffleWait);
}

// Ends a shuffle or, with flag 3 set, starts another while no car can clear. With a limit of 3,
// the third failure stops the repeats and freshInforData leads to DeadEnd, which then offers the
// revive.
void Block_LevelController::AfterShuffle(int generation) {
  if (generation != generation_) return;
  if (propUseIng.size() > 3 && propUseIng[3]) {
    if (JudgeEsitClear().empty() && ++reshuffles_ < kMaxReshuffles) {
      ShuffleOnce();
      return;
    }
    propUseIng[3] = false;
  }
  // Both are released before freshInforData, which may find a dead end and start a new shuffle
  // that sets them again; the other way round would unlock the board in the middle of it.
  shuffling_ = false;
  UITouchHandler::SetEnabled(true);
  freshInforData();
}

// Takes every car in play off the board without looking for pairs, then lets freshInforData judge
// what is left.
void Block_LevelController::clearMax() {
  for (blockControl* b : blockObjGroup)
    if (b && b->gameObject()->activeSelf() && b->Infor.isActive) ClearBlock(b);
  freshInforData();
}

// --- Hiding, restarting, closing ---------------------------------------------------------------------

float Block_LevelController::getBlockHideTime() const { return hadBlockNum * kStep + 0.5f; }

engine::Routine Block_LevelController::HideBlocks(int generation) {
  auto& tweens = engine::TweenService::Get();
  const int total = hadBlockNum;
  int hidden = 0;
  // A copy, because the pool can grow while this coroutine waits, and that would invalidate a loop
  // over blockObjGroup itself.
  std::vector<blockControl*> pieces = blockObjGroup;
  for (blockControl* b : pieces) {
    // A board built meanwhile stands on the same pooled pieces: they are its now.
    if (generation != generation_) co_return;
    if (!b || !b->gameObject()->activeSelf()) continue;
    engine::Transform* t = b->transform();
    engine::Ref<blockControl> ref(b);
    tweens.KillTarget(t);
    // Targeted at the piece, so that a board built before it ends stops it (its end puts the
    // piece away).
    tweens.CreateSequence()
        .SetTarget(t)
        .Append(tweens.DOScale(t, 0.5f, 0.05f))
        .Append(tweens.DOScale(t, 0.0f, 0.15f))
        .AppendCallback([ref] {
          if (!ref) return;
          ref->gameObject()->SetActive(false);
          // Full size is restored after the piece is hidden, so it is not seen to jump back.
          ref->transform()->SetLocalScale({1, 1, 1});
        });
    GameAudioController::PlayBounceHide(total > 0 ? 0.25f + 0.2f * static_cast<float>(hidden) / total : 0.25f);
    ++hidden;
    co_await engine::WaitForSeconds(kStep);
  }
}

// Hides the cars first and builds board 0 when they are gone. The new generation_ stops what the
// old board had pending, while HideBlocks and the timer run under the new number.
void Block_LevelController::restarLevel() {
  const int generation = ++generation_;
  shuffling_ = false;
  IsCanMouse = false;
  UITouchHandler::SetEnabled(false);
  // Without this, Update would see a drag cut short and slide its cars home while they are being
  // hidden.
  ClearDragState();
  StartCoroutine(HideBlocks(generation));
  if (TimerManager* timers = Timers())
    timers->AddTimer(
        [this, self = engine::Ref<Block_LevelController>(this), generation] {
          if (!self || generation != generation_) return;
          LevelID = 0;
          initLevel();
        },
        getBlockHideTime());
}

// The clock, the HUD panel and the lighting change only when the cars have had time to leave. A
// board built in the meantime cancels that, and the saved lighting is kept for the next close.
void Block_LevelController::closeLevel() {
  const int generation = ++generation_;
  shuffling_ = false;
  IsCanMouse = false;
  ClearDragState();
  StartCoroutine(HideBlocks(generation));
  if (TimerManager* timers = Timers())
    timers->AddTimer(
        [this, self = engine::Ref<Block_LevelController>(this), generation] {
          if (!self || generation != generation_) return;
          GameController::IsActiveTimeCountDown = false;
          if (BlockModelUI* hud = BlockModelUI::Instance()) hud->SetIsShowPanel(false);
          RestoreLight();
        },
        getBlockHideTime());
}

void Block_LevelController::RestoreLight() {
  if (!mainLight || !lightSaved_) return;
  mainLight->intensity = savedIntensity_;
  mainLight->transform()->SetEulerAngles(savedLightEuler_);
  // Marks the saved values as used: a second call does nothing, and the next visit saves the lot's
  // lighting afresh.
  lightSaved_ = false;
}

}  // namespace game
