// Driver verbs of the block board: the board as the player sees it (every cell with its colour
// and screen point, the counters, the open offers) and a wait until the board takes drags
// again, which is how a bot plays a block game move by move.

#include <string>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/block/BlockModelUI.h"
#include "game/block/Block_LevelController.h"
#include "game/flow/GameController.h"
#include "game/parking/ParkingCalls.h"
#include "game/parking/UITouchHandler.h"

namespace game {

namespace {

using engine::Json;

bool OfferOpen() {
  BlockModelUI* hud = BlockModelUI::Instance();
  return hud && (hud->isShowTip || hud->isShowFresh || hud->isShowAddTime || hud->isShowRise || hud->isShowGuide);
}

// An offer's blocker still covers the board (for half a second after its offer has closed).
bool MaskShown() {
  BlockModelUI* hud = BlockModelUI::Instance();
  return hud && hud->AnyMaskShown();
}

// Drags are taken: a block game is played, cars stand on the board, it is not being built,
// cleared, shuffled or hidden, and no offer or its blocker covers it.
bool BoardReady() {
  Block_LevelController* board = Block_LevelController::Instance();
  return board && board->hadBlockNum > 0 && !board->IsShuffling() && GameController::levelType == LevelType::block &&
         GameController::isGameStage && Block_LevelController::IsCanMouse && UITouchHandler::Enabled() &&
         !OfferOpen() && !MaskShown();
}

Json BoardJson() {
  Block_LevelController* board = Block_LevelController::Instance();
  if (!board) return Json{{"board", false}};
  engine::Camera* camera = parking::MainCamera();
  const BlockBoard& b = board->blockInforArry;
  Json cells = Json::array();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      Json cell{{"x", x}, {"y", y}, {"type", b.Occupied(x, y) ? Json(b.At(x, y).type) : Json(nullptr)}};
      if (camera) {
        engine::Vector3 s = camera->WorldToScreenPoint(board->PointToPos(x, y));
        cell["screen"] = {s.x, s.y};
      }
      cells.push_back(std::move(cell));
    }
  BlockModelUI* hud = BlockModelUI::Instance();
  Json offers = Json::object();
  if (hud)
    offers = {{"tip", hud->isShowTip},      {"fresh", hud->isShowFresh}, {"addTime", hud->isShowAddTime},
              {"rise", hud->isShowRise},    {"guide", hud->isShowGuide}, {"guidePage", hud->guidePageNum},
              {"shown", hud->IsShowPanel()}};
  Json clearable = Json::array();
  for (const blockInfor& r : board->JudgeEsitClear()) clearable.push_back({r.x, r.y});
  return Json{{"board", true},
              {"LevelID", board->LevelID},
              {"size", {b.Width(), b.Height()}},
              {"key", b.Key()},
              {"hadBlockNum", board->hadBlockNum},
              {"piecesInPlay", board->PiecesInPlay()},
              {"IsCanMouse", Block_LevelController::IsCanMouse},
              {"ready", BoardReady()},
              {"propUseNums", board->propUseNums},
              {"propUseIng", board->propUseIng},
              {"reshuffles", board->ReshufflesInARow()},
              {"shuffling", board->IsShuffling()},
              {"clearable", clearable},
              {"hud", offers},
              {"cells", cells}};
}

}  // namespace

REGISTER_DRIVER_VERB("block",
                     "the block board: LevelID, size, key (types in row order, '.' empty), cells (x, y, type, "
                     "screen), counters, clearable cars, whether it takes drags (ready) and the HUD's open offers",
                     engine::DriverArgSpec(),
                     [](const engine::DriverArgs&, engine::Runtime&) { return engine::DriverOk(BoardJson()); });

REGISTER_DRIVER_VERB(
    "waitBlock",
    "{timeout}: runs frames until the block board takes drags again, an offer opens, or block mode has ended "
    "(the win or lose screen); answers the board as `block` does",
    engine::DriverArgSpec(engine::DriverArg::Number("timeout", 0, 600).Default(10)),
    [](const engine::DriverArgs& a, engine::Runtime& rt) {
      const double timeout = a.Number("timeout");
      const double frame = rt.options().fixedFrameTime > 0 ? rt.options().fixedFrameTime : 1.0 / 60.0;
      if (timeout / frame > engine::kDriverMaxFrames)
        return a.Fail("a timeout of " + std::to_string(timeout) + " s would run more than " +
                      std::to_string(engine::kDriverMaxFrames) + " frames, the most one command may run");
      auto settled = [] {
        BlockModelUI* hud = BlockModelUI::Instance();
        const bool ended = GameController::levelType != LevelType::block || (hud && !hud->IsShowPanel());
        return BoardReady() || OfferOpen() || ended;
      };
      double waited = 0;
      int frames = 0;
      // A frame first: what the last command started (a release, a clear) gets going.
      do {
        if (waited >= timeout) return a.Fail("the block board did not settle within " + std::to_string(timeout) + " s");
        rt.Frame(frame);
        waited += frame;
        ++frames;
      } while (!settled());
      Json j = BoardJson();
      j["frames"] = frames;
      j["seconds"] = waited;
      return engine::DriverOk(j);
    });

}  // namespace game
