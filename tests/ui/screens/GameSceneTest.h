#pragma once
// The real game scene, headless, handed over to the menu: the fixture of the screen tests.

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "game/flow/GameController.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

/// SceneTest loaded and in its menu stage, on a fixed day.
class GameSceneTest : public RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
    LoadGame();
  }
  void TearDown() override {
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  /// Loads the game scene (again: a restart keeps the preferences) and goes to the menu.
  void LoadGame() {
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    // The loading screen's login, its bar and its hand-over to the menu.
    rt().Advance(3);
    ASSERT_TRUE(game::GameController::StartStage);
  }
  /// Starts a main game and waits until its countdown runs.
  void StartMain() {
    game::GameController::StartGame_MainType();
    rt().Advance(4);
    ASSERT_TRUE(game::GameController::isActiveTimeCountDown);
  }
};

}  // namespace testsupport
