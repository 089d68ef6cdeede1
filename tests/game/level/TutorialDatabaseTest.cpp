// Step tutorials name a level, its cars and the swipe directions; bad ones are left out.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/TutorialDatabase.h"
#include "tests/support/TestSupport.h"

using namespace game;

TEST(TutorialDatabase, BadTutorialsAreNamedAndLeftOut) {
  LevelDatabase db;
  db.kinds = KindCatalogue::Standard();
  auto level = std::make_shared<Level>();
  level->name = "one";
  // Two blank cars are enough, since only the index is checked: carId 0 and 1 are valid and 2 is
  // the first one outside.
  level->movableObjects.resize(2);
  db.ChallengeLevelTap.push_back({{level}});
  testsupport::TempDir dir;
  std::string path = dir.str() + "/tutorials.json";
  std::ofstream(path) << R"({"tutorials": [
    {"level": "one", "steps": [{"carId": 1, "direction": "Right"}, {"carId": 0, "direction": "Top"}]},
    {"level": "two", "steps": []},
    {"level": "one", "steps": [{"carId": 2, "direction": "Left"}]},
    {"level": "one", "steps": [{"carId": 0, "direction": "Up"}]}]})";
  engine::LogCapture log;
  TutorialDatabase t;
  std::vector<std::string> errors;
  // Refusing three of the four tutorials does not make the load itself fail.
  ASSERT_TRUE(LoadTutorialDatabase(path, db, t, errors));
  ASSERT_EQ(t.tutorials.size(), 1u);
  EXPECT_EQ(errors.size(), 3u);
  // Messages number tutorials by their place in the file, not among those kept, so the third entry
  // is tutorials[2] although only one survives.
  EXPECT_TRUE(log.Contains("tutorials[1].level: no level is named \"two\""));
  EXPECT_TRUE(log.Contains("tutorials[2].steps[0].carId: not a car of level \"one\""));
  EXPECT_TRUE(log.Contains("tutorials[3].steps[0].direction: must be Left, Top, Right or Down"));
  const TutorialInfo* info = t.Find(level.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->StepsCount(), 2);
  // Steps keep the order of the file, so car 1 comes before car 0.
  EXPECT_EQ(info->GetStep(0).carId, 1);
  EXPECT_EQ(info->GetStep(1).direction, SwipeDirection::Top);
  // The numeric value is pinned as well, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(SwipeDirection::Down), 3);
}
