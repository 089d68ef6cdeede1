#pragma once
// The heaviest scene the game plays, built headless from the real game scene: the largest
// shipped lot (the main level with the most cars) started through the game controller as a
// player starts it, then every car swiped at once (driving, bouncing off each other, shaking
// the obstacles, turning onto the roads and leaving with their coins) while the level-complete
// coin rain throws 150 coins on real physics over the same lot.
//
//   benchscene::HeaviestScene scene;          // fresh data folder, the lot stands, touch is on
//   scene.Start();                            // every car swiped, the rain thrown
//   while (!scene.Settled()) scene.Frame();   // one game frame each
//   scene.Restore();                          // the full lot back, no coins: Start again
//
// Drawing: nothing is drawn until a renderer is attached. A drawing bench attaches its window's
// renderer with AttachRenderer (the frame's Render phase then draws it), and may set afterFrame
// to run after every Frame (to read the frame back, count its draw calls, ...). The simulation
// figures are taken with no renderer attached. BENCH_SHOT=lot.png writes a picture of the lot as
// it stands once built; BENCH_LOG=1 lets the game's log through to the console.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/camera/CameraController.h"
#include "game/flow/Coin.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovableController.h"
#include "game/parking/UITouchHandler.h"

namespace benchscene {

class HeaviestScene {
 public:
  /// Coins of the level-complete rain thrown by Start.
  static constexpr int kRainCoins = 150;
  /// Frames Settled waits at most after a Start (the slowest car and coin are done well within).
  static constexpr int kMaxRunFrames = 12 * 60;

  /// Starts the game on a fresh data folder and plays up to the largest lot standing with
  /// touch enabled. `width` x `height` is the screen the UI lays out for. On failure ok() is
  /// false and error() says why.
  explicit HeaviestScene(int width = 450, int height = 1000) {
    engine::Log::SetConsole(std::getenv("BENCH_LOG") != nullptr);
    char folder[] = "/tmp/parking-bench-scene-XXXXXX";
    if (!mkdtemp(folder)) {
      error_ = "cannot make a data folder in /tmp";
      return;
    }
    dataDir_ = folder;
    engine::RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.dataDir = dataDir_;
    o.fixedFrameTime = 1.0 / 60.0;
    rt_ = std::make_unique<engine::Runtime>(o);
    engine::Screen::SetSize(width, height);

    // The largest lot and the day on which the main series picks it for its position.
    game::LevelDatabase& db = game::GameState::LevelDatabase();
    int position = -1, entry = -1;
    for (int p = 0; p < db.LevelsCount(); ++p) {
      const auto& pool = db.LevelTap[static_cast<size_t>(p)].levels;
      for (size_t i = 0; i < pool.size(); ++i)
        if (!level_ || pool[i]->MovableCount() > level_->MovableCount()) {
          level_ = pool[i].get();
          position = p;
          entry = static_cast<int>(i);
        }
    }
    if (!level_) {
      error_ = "no main levels loaded from " + o.contentDir;
      return;
    }
    const int poolSize = static_cast<int>(db.LevelTap[static_cast<size_t>(position)].levels.size());
    int64_t day = 20000;
    while (game::LevelDatabase::PickIndex(position, day, poolSize) != entry) ++day;
    engine::UtcClock::SetFixed({engine::DateTime::UnixEpochTicks + day * engine::DateTime::TicksPerDay +
                                9 * 3600 * engine::DateTime::TicksPerSecond});

    // As the loading screen hands over: the game scene, the menu stage, then the start button.
    if (!rt_->LoadSceneNow("SceneTest")) {
      error_ = "the game scene did not load";
      return;
    }
    rt_->Step(2);
    game::GameState::IsStartStage = true;
    rt_->Step(30);
    game::GameState::CurrentLevelId = position;
    // A player reaches the last lots of the series from the one before, whose framing leaves the
    // camera looking down at 75 degrees; the last lot keeps that pitch (from the menu's 55 degrees
    // its nearest rows would sit below the screen, which no player sees).
    if (position >= 3) game::CameraController::SetEuler({75, 0, 0});
    game::GameController::StartGame_MainType();
    // The countdown starts once the lot is up; every car takes swipes once its bounce is over.
    for (int f = 0; f < 20 * 60 && !(game::GameState::isActiveTimeCountDown && AllCarsTakeSwipes()); ++f) rt_->Frame();
    // The board's touch handler takes touches from 4 s after the scene starts (a player who came
    // through the consent and loading screens never meets that wait).
    while (rt_->time < game::UITouchHandler::kStartDelay + 0.5) rt_->Frame();
    if (!game::GameState::isActiveTimeCountDown || !AllCarsTakeSwipes() ||
        game::LevelController::CurrentLevel != level_) {
      error_ = "the largest lot (" + level_->name + ") did not start";
      return;
    }
    if (game::LevelObjectsSpawner::MovablesCount() != level_->MovableCount()) {
      error_ = "the lot holds " + std::to_string(game::LevelObjectsSpawner::MovablesCount()) + " cars, not " +
               std::to_string(level_->MovableCount());
      return;
    }
    levelOrder_ = game::LevelObjectsSpawner::movables;
    ok_ = true;
    // BENCH_SHOT=file.png: a picture of the lot as it stands (offscreen GL).
    if (const char* shot = std::getenv("BENCH_SHOT")) {
      std::string ignored;
      rt_->Service<engine::Graphics>().Screenshot(shot, ignored);
    }
  }

  ~HeaviestScene() {
    if (rt_) rt_->Service<engine::Graphics>().SetRenderer(nullptr);
    rt_.reset();
    engine::UtcClock::UseSystem();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }

  HeaviestScene(const HeaviestScene&) = delete;
  HeaviestScene& operator=(const HeaviestScene&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  engine::Runtime& runtime() { return *rt_; }
  const game::Level& level() const { return *level_; }

  /// Draws every following frame through `renderer` (nullptr: headless again).
  void AttachRenderer(engine::Renderer* renderer) { rt_->Service<engine::Graphics>().SetRenderer(renderer); }
  /// Runs after every Frame (drawing benches read the frame back here).
  std::function<void()> afterFrame;

  /// Every car swiped at once, alternately one way and the other along its axis, then the
  /// level-complete rain of 150 coins thrown over the lot.
  void Start() {
    int i = 0;
    for (game::MovableController* car : game::LevelObjectsSpawner::movables) {
      float way = (i++ % 2 == 0) ? 1.0f : -1.0f;
      car->TryMove({way * 120.0f, way * 120.0f});
    }
    if (game::EnvironmentController* env = game::LevelController::Environment) env->ShowWinPanel(*level_, kRainCoins);
  }

  /// One game frame of 1/60 s (drawn when a renderer is attached).
  void Frame() {
    rt_->Frame();
    if (afterFrame) afterFrame();
  }

  /// The cars of the lot in the level's order (the order of its file), taken when it was built.
  const std::vector<game::MovableController*>& CarsInLevelOrder() const { return levelOrder_; }

  /// A player's swipe through the touch input: the finger goes down on `car` where the camera
  /// shows it, slides 120 pixels over 6 frames and lifts. `alongPlus`: towards +x for a car
  /// across the lot, towards the far edge (+z) for one along it. Answers the frames it ran: 0
  /// when the car is not on the screen (the camera of the largest lots leaves the nearest rows
  /// below its lower edge), and nothing is done.
  int Swipe(game::MovableController* car, bool alongPlus) {
    engine::Camera* camera = game::CameraController::MainCamera();
    if (!camera) camera = engine::Camera::main();
    if (!car || !camera) return 0;
    engine::Vector3 s = camera->WorldToScreenPoint(car->Position() + engine::Vector3{0, 1, 0});
    engine::Vector2 from{s.x, s.y};
    if (s.z <= 0 || from.x < 0 || from.y < 0 || from.x >= static_cast<float>(engine::Screen::width) ||
        from.y >= static_cast<float>(engine::Screen::height))
      return 0;
    const long yaw = ((std::lround(car->Data().angle) % 360) + 360) % 360;
    const bool across = yaw == 90 || yaw == 270;
    engine::Vector2 way =
        across ? engine::Vector2{alongPlus ? 1.0f : -1.0f, 0} : engine::Vector2{0, alongPlus ? 1.0f : -1.0f};
    auto& input = rt_->Service<engine::ui::EventSystem>();
    input.PointerDown(from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
      input.PointerMove(from + way * (20.0f * static_cast<float>(i)));
      Frame();
    }
    input.PointerUp(from + way * 120.0f);
    Frame();
    return 8;
  }

  /// Cars still driving or bouncing on the lot or along the roads.
  int CarsMoving() const {
    int n = 0;
    for (game::MovableController* car : game::LevelObjectsSpawner::movables)
      if (car->isMoving || car->isCollisionMovement || car->IsFinishing()) ++n;
    return n;
  }
  /// Rain coins gathered so far.
  int CoinsGathered() const {
    game::EnvironmentController* env = game::LevelController::Environment;
    return env ? env->collectedAmount : 0;
  }
  /// Every car on the lot is built and answers a swipe.
  static bool AllCarsTakeSwipes() {
    for (game::MovableController* car : game::LevelObjectsSpawner::movables)
      if (!car->isActive) return false;
    return !game::LevelObjectsSpawner::movables.empty();
  }
  /// Every car stands or has left, and every coin of the rain is gathered.
  bool Settled() const { return CarsMoving() == 0 && CoinsGathered() >= kRainCoins; }

  /// Back to the full lot standing, touch enabled, moves and time as at the level's start,
  /// and no coin in the air: ready for Start again.
  void Restore() {
    using game::LevelObjectsSpawner;
    if (game::EnvironmentController* env = game::LevelController::Environment) env->CloseWinPanel();
    if (engine::GameObjectPool* coins = game::CoinsRain::CoinsPool())
      for (engine::GameObject* go : coins->Copies())
        if (auto* coin = go->GetComponent<game::Coin>()) coin->Disable();
    game::CoinsRain::ReturnAll();
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->Disable();
    game::LevelPoolHandler::ReturnMovablesToPool();
    LevelObjectsSpawner::movables.clear();
    if (LevelObjectsSpawner* host = LevelObjectsSpawner::Instance())
      host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
    rt_->Step(2);
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->SetIsActive(true);
    levelOrder_ = LevelObjectsSpawner::movables;
    game::GameState::remainingCars = level_->MovableCount();
    game::GameState::CurStepRemain = level_->MaxStepRemain();
    game::GameState::CurTimeCountDown = level_->MaxTimeCountDown();
    game::UITouchHandler::SetEnabled(true);
    rt_->Step(1);
  }

 private:
  std::unique_ptr<engine::Runtime> rt_;
  std::vector<game::MovableController*> levelOrder_;
  const game::Level* level_ = nullptr;
  std::string dataDir_, error_;
  bool ok_ = false;
};

}  // namespace benchscene
