// The level editor turns placed scene objects into a level file; the generator's weighted draw.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/level/GeneratorManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelEditor.h"
#include "game/level/LevelFiles.h"
#include "tests/support/TestSupport.h"

using namespace game;
using engine::Vector3;

namespace {

// Gives each test a runtime on the game's content and an editor with two parents to fill, one for
// cars and one for obstacles. A test places named objects under them, calls SaveLevel and checks
// the returned level, the log or the written file. The lot is 20 x 30 and the level ID "7", which
// the expected file names rely on.
class EditorTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }

  void SetUp() override {
    // The base set-up runs first, because the next lines already create objects through rt().
    RuntimeTest::SetUp();
    auto* go = rt().CreateGameObject("Editor");
    editor = go->AddComponent<LevelEditor>();
    editor->movableParent = rt().CreateGameObject("Cars");
    editor->obstacleParent = rt().CreateGameObject("Obstacles");
    editor->outputFolder = data.str() + "/editor";
    editor->levelID = "7";
    editor->size = {20, 30};
  }
  // The parent decides whether the object is saved as a movable or an obstacle, and the name
  // decides its kind. The yaw is in degrees about the vertical axis.
  void Place(engine::GameObject* parent, const std::string& name, Vector3 pos, float yaw) {
    auto* go = rt().CreateGameObject(name, parent->transform());
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles({0, yaw, 0});
  }
  LevelEditor* editor = nullptr;
};

}  // namespace

// The part of the name before the underscore picks a car's kind: "3x5_a" gives kind 0 and "3x9_b"
// kind 2. An unreadable size such as "3xQ" still yields a record, with a nameless kind, while an
// unknown obstacle name yields a record without a kind.
TEST_F(EditorTest, NamesGiveTheKindsAndTheLevelFileLoadsBack) {
  Place(editor->movableParent, "3x5_a", {4.5f, 0, 20.5f}, 0);
  Place(editor->movableParent, "3x9_b", {12.5f, 0, 5.5f}, 90);
  Place(editor->movableParent, "3xQ_c", {16.5f, 0, 25.5f}, 0);
  Place(editor->obstacleParent, "MailBox", {1, 0, 1}, 0);
  Place(editor->obstacleParent, "Xylophone", {18, 0, 1}, 0);
  auto level = editor->SaveLevel();
  const KindCatalogue& kinds = rt().Service<LevelDatabaseService>().database.kinds;
  ASSERT_EQ(level->MovableCount(), 3);
  EXPECT_EQ(level->movableObjects[0].element, kinds.Movable(0));
  EXPECT_EQ(level->movableObjects[1].element, kinds.Movable(2));
  EXPECT_TRUE(level->movableObjects[2].element->name.empty());  // a new, empty kind
  // World x and z become the record's two coordinates and the height is dropped: (12.5, 0, 5.5) is
  // stored as (12.5, 5.5).
  EXPECT_EQ(level->movableObjects[1].position, engine::Vector2(12.5f, 5.5f));
  EXPECT_EQ(level->movableObjects[1].angle, 90);
  // A default record holds a world point, not the grid cell of a corner.
  EXPECT_TRUE(level->movableObjects[1].isDefault);
  ASSERT_EQ(level->ObstaclesCount(), 2);
  EXPECT_EQ(level->obstacles[0].element, kinds.GetObstacle(3));
  EXPECT_EQ(level->obstacles[1].element, nullptr);  // left empty
  EXPECT_EQ(editor->StorageName(), "Assets/Datas/LevelDatas/Level_Hard7.asset");
  EXPECT_TRUE(log.Contains("保存成功"));
  // The file keeps what names a kind, as world points.
  Level back;
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadLevelFile(editor->OutputFile(), kinds, back, errors)) << errors.front();
  EXPECT_EQ(editor->OutputFile(), data.str() + "/editor/Level_Hard7.json");
  // Three cars and two obstacles were saved, but the nameless car kind and the obstacle without a
  // kind do not come back from the file.
  EXPECT_EQ(back.MovableCount(), 2);
  EXPECT_EQ(back.ObstaclesCount(), 1);
  EXPECT_EQ(back.size, engine::Vector2(20, 30));
}

// If the transform returns 270 as 269.99997, plain truncation would store 269, so the first car
// pins 270. The second shows that 89.6 still drops to 89 and is not rounded to 90.
TEST_F(EditorTest, AYawJustBelowAWholeDegreeIsThatDegree) {
  Place(editor->movableParent, "3x6", {10.5f, 0, 10.5f}, 270);
  Place(editor->movableParent, "3x6", {4.5f, 0, 20.5f}, 89.6f);
  auto level = editor->SaveLevel();
  EXPECT_EQ(level->movableObjects[0].angle, 270);
  EXPECT_EQ(level->movableObjects[1].angle, 89);  // truncated
}

TEST_F(EditorTest, ALevelIdThatIsNotAPlainNameIsNotWritten) {
  // The ID becomes part of the file name, so this one would lead out of outputFolder.
  editor->levelID = "../../escape";
  editor->SaveLevel();
  EXPECT_EQ(editor->OutputFile(), "");
  EXPECT_TRUE(log.Contains("must be letters, digits", engine::LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));
}

TEST_F(EditorTest, ShowingTheEditorHidesTheGameInterfaceAndPreviewsTheSize) {
  auto* canvas = rt().CreateGameObject("GameCanvas");
  auto* panel = rt().CreateGameObject("StartPanel");
  editor->gameCanvas = canvas;
  editor->startPanelCanvas = panel;
  editor->SetIsShowLevelEditor(true);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  editor->SetIsShowLevelEditor(false);
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
  // Half a second after the editor starts, the game's interface goes.
  rt().Advance(0.3);
  // At 0.3 s the delay is still running; the next advance reaches 0.6 s, past the half second.
  EXPECT_TRUE(canvas->activeSelf());
  rt().Advance(0.3);
  EXPECT_FALSE(canvas->activeSelf());
  engine::Vector2 seen;
  LevelEditor::EnvironmentTransition = [&](engine::GameObject*, const Level& l) { seen = l.size; };
  editor->ChangeLevelSizeButtonEvent();
  // The hook is static and its lambda refers to the local variable seen, so it must be cleared
  // before this test ends.
  LevelEditor::EnvironmentTransition = nullptr;
  EXPECT_EQ(seen, engine::Vector2(20, 30));
}

TEST_F(EditorTest, TheDrawFillsSlotsByWeight) {
  auto* gm = rt().CreateGameObject("Generator")->AddComponent<GeneratorManager>();
  EXPECT_EQ(GeneratorManager::Instance(), gm);
  // The manager keeps pointers to these, so changing c.generatorPR further down affects the next
  // draw without assigning the lists again.
  MovableObject a, b;
  Obstacle c;
  a.generatorPR = 0.3f, b.generatorPR = 0.2f, c.generatorPR = 0.5f;
  gm->movableKinds = {&a, &b};
  gm->obstacleKinds = {&c};
  engine::Random::InitState(3);
  int v = gm->GetRandomElement();
  EXPECT_TRUE(v >= 1 && v <= 3);
  // The table has 1000 slots, shared out in list order with cars before obstacles: 0.3 fills
  // 0..299 with 1, 0.2 fills 300..499 with 2, and 0.5 fills 500..999 with 3.
  EXPECT_EQ(gm->randomBox[0], 1);
  EXPECT_EQ(gm->randomBox[299], 1);
  EXPECT_EQ(gm->randomBox[300], 2);
  EXPECT_EQ(gm->randomBox[499], 2);
  EXPECT_EQ(gm->randomBox[500], 3);
  EXPECT_EQ(gm->randomBox[999], 3);
  // Weights that leave slots empty draw 0 there; weights above 1 are cut at the last slot.
  c.generatorPR = 0;
  // A draw rebuilds the table, so slot 500, which held 3 before, must now be 0.
  gm->GetRandomElement();
  EXPECT_EQ(gm->randomBox[500], 0);
  c.generatorPR = 0.9f;
  // 0.3 + 0.2 + 0.9 asks for 1400 slots; the third kind gets 500..999 and the excess is logged as
  // an error.
  gm->GetRandomElement();
  EXPECT_EQ(gm->randomBox[999], 3);
  EXPECT_TRUE(log.Contains("add up to more than 1", engine::LogLevel::Error));
  gm->GenerateLevel({12.7f, 9.2f});
  // Fractions of the size are cut off, so 12.7 x 9.2 gives 12 columns of 9 cells, indexed x first.
  ASSERT_EQ(gm->levelMap.size(), 12u);
  EXPECT_EQ(gm->levelMap[0].size(), 9u);
  EXPECT_EQ(gm->levelMap[11][8], 0);
  // A second one removes itself.
  rt().CreateGameObject("Generator2")->AddComponent<GeneratorManager>();
  rt().Step(1);
  EXPECT_EQ(GeneratorManager::Instance(), gm);
  EXPECT_EQ(rt().Find("Generator2"), nullptr);
}

TEST_F(EditorTest, TheContentServiceLoadsLevelsAndTutorials) {
  auto& svc = rt().Service<LevelDatabaseService>();
  EXPECT_TRUE(svc.loaded);
  EXPECT_TRUE(svc.report.ok());
  // These counts follow the shipped content and must change when levels are added or removed.
  EXPECT_EQ(svc.database.LevelsCount(), 4);
  EXPECT_EQ(svc.tutorials.tutorials.size(), 1u);
  EXPECT_TRUE(log.Contains("levels: 56 loaded, 0 left out"));
}

TEST_F(EditorTest, TheDriverVerbDescribesLevelsInWorldPositions) {
  const engine::DriverCommand* verb = engine::DriverRegistry::Find("levels");
  ASSERT_NE(verb, nullptr);
  engine::Json counts = (*verb)(engine::Json::object(), rt());
  EXPECT_EQ(counts["main"], 4);
  EXPECT_EQ(counts["leftOut"], 0);
  engine::Json first = (*verb)(engine::Json{{"type", "main"}, {"index", 0}}, rt());
  ASSERT_TRUE(first["ok"].get<bool>());
  bool tutorialCar = false;
  // The world entry is x, height, z, hence indexes 0 and 2. On a lot 30 deep this car's grid
  // record is (16, 16) at 90 degrees, so finding (14.5, 12.5) shows that the verb converts
  // positions.
  for (const auto& car : first["level"]["cars"])
    tutorialCar = tutorialCar || (std::fabs(car["world"][0].get<float>() - 14.5f) < 0.1f &&
                                  std::fabs(car["world"][2].get<float>() - 12.5f) < 0.1f);
  EXPECT_TRUE(tutorialCar);
  // A request that cannot be served is answered with ok set to false.
  EXPECT_FALSE((*verb)(engine::Json{{"type", "block"}}, rt())["ok"].get<bool>());
  EXPECT_FALSE((*verb)(engine::Json{{"type", "sea"}, {"index", 5}}, rt())["ok"].get<bool>());
}
