// The game camera: the game and menu poses of the main series, the field-of-view limits of the
// opening and of play, the yaw wrap of the turn, and a check that every shipped main level
// shows all its cars on a 9:19.5 portrait phone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameState.h"
#include "game/level/LevelDatabase.h"
#include "game/level/Placement.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;
using game::CameraController;
using game::GameState;
using game::Level;
using game::LevelType;

namespace {

// Builds the scene by hand, with one tagged camera and its controller on real game content, so
// each test starts from the same pose and drives the controller directly. Poses are static reads
// on CameraController, while glides and turns progress only when the test advances the runtime.
class GameCamera : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Screen::SetSize(450, 1000);
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({7.5f, 43.4f, -22.9f});
    go->transform()->SetEulerAngles({55, 0, 0});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetFieldOfView(50);  // the editor's value: it sets the framing's horizontal view
    cam->farClipPlane = 400;
    // Added after the field of view is set: the framing's horizontal view is derived from that 50,
    // and by the first test's reads the current field of view is already 45.
    controller = go->AddComponent<CameraController>();
    // Series and level id are static state that selects the pose, and other tests change both, so
    // each test starts from main level 0.
    GameState::levelType = LevelType::main;
    GameState::CurrentLevelId = 0;
  }
  void TearDown() override {
    // The phone test changes the static screen size, so it is put back here.
    engine::Screen::SetSize(450, 1000);
    RuntimeTest::TearDown();
  }
  /// Lets the 0.5 s glide and turn end.
  void Settle() { rt().Advance(0.7); }
  CameraController* controller = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST_F(GameCamera, HorizontalViewComesFromTheEditorsFieldOfViewAndPlayStartsAt45) {
  float v = 50 * engine::Mathf::Deg2Rad;
  // The vertical angle is converted with a fixed 750:1670 aspect, not the 450 x 1000 screen:
  // tan(25°) * 750 / 1670 is about 0.209, giving roughly 23.7 degrees across.
  EXPECT_NEAR(CameraController::hfov, 2 * std::atan(std::tan(v / 2) * 750.0f / 1670.0f), 1e-6f);
  EXPECT_FLOAT_EQ(CameraController::FieldOfView(), 45.0f);
}

TEST_F(GameCamera, GamePosesOfTheMainSeries) {
  Level level(engine::Vector2{20, 30});
  Vector3 c{10, 0, 15};
  // Level 0 is framed by the lot's diagonal plus 1, about 37.06 for 20 x 30.
  float w = std::sqrt(20.0f * 20 + 30 * 30) + 1;
  Vector3 f55 = engine::Quaternion::Euler(55, 0, 0) * Vector3::forward();
  Vector3 fitted = CameraController::GetCameraPosition(c, w, f55);
  // The framing puts the lot centre on the view axis.
  Vector3 toCentre = (c - fitted).normalized();
  ExpectNear(toCentre, f55, 1e-4f, "framing looks at the centre");

  struct Case {
    int id;
    float pitch;
    Vector3 position;
  };
  // Played in series order: level 3 keeps the pitch level 2 left.
  const Case cases[] = {
      {0, 55, fitted},
      {1, 75, {10, 140, -7}},
      {2, 75, {10, 175, -8.9f}},
      {3, 75, {10, 209.7f, -11.7f}},
  };
  // The cases share one controller and must stay in this order, because each starts from the pose
  // the previous one left.
  for (const Case& k : cases) {
    GameState::CurrentLevelId = k.id;
    controller->ChangeAngleToGamePosition(level);
    Settle();
    std::string what = "main level " + std::to_string(k.id);
    EXPECT_NEAR(CameraController::Euler().x, k.pitch, 1e-3f) << what;
    if (k.id != 0) {
      EXPECT_NEAR(CameraController::Position().x, 10, 1e-3f) << what;
    }
    ExpectNear(CameraController::Position(), k.position, 1e-3f, what);
  }
}

TEST_F(GameCamera, MenuViewIs55DegreesAndMainLevel2HasItsOwnPlace) {
  Level level(engine::Vector2{20, 30});
  GameState::CurrentLevelId = 1;
  controller->ChangeAngleToGamePosition(level);
  Settle();
  controller->ChangeAngleToMenuPosition(level);
  EXPECT_NEAR(CameraController::Euler().x, 55, 1e-3f);  // at once
  Settle();
  Vector3 f55 = engine::Quaternion::Euler(55, 0, 0) * Vector3::forward();
  // The menu framing takes a width of 25 for this lot, unlike the 37.06 of the level 0 game pose.
  ExpectNear(CameraController::Position(), CameraController::GetCameraPosition({10, 0, 15}, 25, f55), 1e-3f,
             "menu of level 1");

  GameState::CurrentLevelId = 2;
  controller->ChangeAngleToMenuPosition(level);
  Settle();
  ExpectNear(CameraController::Position(), {10, 119.5f, -55.1f}, 1e-3f, "menu of level 2");
  EXPECT_NEAR(CameraController::Euler().x, 55, 1e-3f);
}

TEST_F(GameCamera, OtherSeriesUseThePoseStoredWithTheLevel) {
  Level level(engine::Vector2{20, 30});
  level.camarePos = {10, 80, -15};
  level.camareAngle = {70, 0, 0};
  GameState::levelType = LevelType::challenge;
  GameState::CurrentLevelId = 2;  // the main-series exceptions do not apply
  controller->ChangeAngleToGamePosition(level);
  EXPECT_NEAR(CameraController::Euler().x, 55, 1e-3f);  // reset for the frame of the call
  rt().Frame();
  EXPECT_NEAR(CameraController::Euler().x, 70, 1e-3f);  // and the level's pitch from the next
  Settle();
  ExpectNear(CameraController::Position(), level.camarePos, 1e-3f, "challenge pose");
}

TEST_F(GameCamera, FieldOfViewLimitsDifferBetweenTheOpeningAndPlay) {
  // A reference into the level database, so the assignments below change what the controller
  // reads.
  auto& fovs = GameState::LevelDatabase().cameraFOVs;
  struct Case {
    int levelFov;
    float opening, play;
  };
  // Play clamps to 40..80, so 30 becomes 40 and 90 becomes 80. The opening lets 90 through and
  // turns 30 into 50, although 40 itself stays 40, so its lower limit is not a plain clamp.
  const Case cases[] = {{30, 50, 40}, {40, 40, 40}, {60, 60, 60}, {90, 90, 80}};
  Level level(engine::Vector2{15, 15});
  for (const Case& k : cases) {
    // All four entries get the same value, so the result does not depend on which one is picked.
    fovs = {k.levelFov, k.levelFov, k.levelFov, k.levelFov};
    bool called = false;
    // The callback must fire after 1.0 s and by 1.6 s; it writes to a local of this iteration.
    controller->FovAnimation([&] { called = true; });
    rt().Advance(1.0);
    EXPECT_FALSE(called);
    rt().Advance(0.6);
    EXPECT_TRUE(called) << k.levelFov;
    EXPECT_FLOAT_EQ(CameraController::MainCamera()->fieldOfView(), k.opening) << k.levelFov;

    controller->ChangeAngleToGamePosition(level);
    // Read without advancing time: the play limit applies within the call.
    EXPECT_FLOAT_EQ(CameraController::FieldOfView(), k.play) << k.levelFov;
  }
  // The setter enforces the lower limit too, so 10 reads back as 40.
  CameraController::SetFieldOfView(10);
  EXPECT_FLOAT_EQ(CameraController::FieldOfView(), 40);
}

TEST_F(GameCamera, TurningFromYaw270ToZeroIsAQuarterTurn) {
  CameraController::SetEuler({55, 270, 0});
  // Linear easing makes the halfway value predictable: 90 degrees in 1 s is 45 after 0.5 s. The
  // tolerance of 2 degrees covers about 0.02 s of turning.
  controller->StartCoroutine(controller->DoRotate({55, 0, 0}, 1.0f, engine::Ease::Linear));
  rt().Advance(0.5);
  float yaw = CameraController::Euler().y;
  // Maps 315 to -45, so either representation of the yaw passes.
  if (yaw > 180) yaw -= 360;
  EXPECT_NEAR(yaw, -45, 2.0f);  // half way from -90 up to 0, not from 270 down to 0
  rt().Advance(0.6);
  // DeltaAngle treats 0 and 360 as the same end yaw.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(CameraController::Euler().y, 0), 0, 1e-3f);
  EXPECT_NEAR(CameraController::Euler().x, 55, 1e-3f);
}

TEST_F(GameCamera, EveryShippedMainLevelShowsAllItsCarsOnA9By19_5Phone) {
  engine::Screen::SetSize(900, 1950);
  auto& db = GameState::LevelDatabase();
  ASSERT_EQ(db.LevelsCount(), 4);
  size_t pool = db.LevelTap[0].levels.size();
  for (size_t k = 0; k < pool; ++k) {
    // One series as the game plays it: the menu view of level 0, then levels 0 to 3.
    GameState::CurrentLevelId = 0;
    controller->Init(*db.LevelTap[0].levels[k]);
    controller->ChangeAngleToMenuPosition(*db.LevelTap[0].levels[k]);
    Settle();
    for (int p = 0; p < 4; ++p) {
      // Level lists may be shorter than level 0's, so the index wraps: with 3 entries, k = 4 picks
      // entry 1.
      const Level& level =
          *db.LevelTap[static_cast<size_t>(p)].levels[k % db.LevelTap[static_cast<size_t>(p)].levels.size()];
      // Set before the pose call, which chooses its pose by this id.
      GameState::CurrentLevelId = p;
      controller->ChangeAngleToGamePosition(level);
      // Projecting before the glide ends would test a pose between two levels.
      Settle();
      engine::Camera* cam = CameraController::MainCamera();
      for (const auto& car : level.movableObjects) {
        game::GridRect r =
            game::RecordFootprint(car.position, car.angle, car.isDefault, car.element->Size(), level.size.y);
        // Four footprint corners at ground level and at height 1.6 give eight points per car; when
        // all are in view, so is the whole box between them.
        for (float gx : {r.x0, r.x1})
          for (float gy : {r.y0, r.y1})
            for (float h : {0.0f, 1.6f}) {
              // Grid y runs opposite to world z, so on a lot 30 deep gy = 4 lies at z = 26.
              Vector3 s = cam->WorldToScreenPoint({gx, h, level.size.y - gy});
              // The depth test matters because a point behind the camera can still project to
              // coordinates inside the screen.
              EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= 900 && s.y >= 0 && s.y <= 1950)
                  << level.name << " corner (" << gx << ", " << gy << ") at " << s.x << ", " << s.y;
            }
      }
    }
  }
}
