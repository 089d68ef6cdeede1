/*
 * Loads the step tutorials and ties each to a level of the loaded database, so the levels must be
 * loaded first. A tutorial is kept only if its level and all its steps check out; the others are
 * reported and dropped whole.
 */
#include "game/level/TutorialDatabase.h"

#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"

namespace game {

using engine::Json;

// The names stand in the order of the enum's values, so the index converts straight to a
// direction. Matching is case-sensitive, and out is left alone on failure.
bool ParseSwipeDirection(const std::string& t, SwipeDirection& out) {
  static const char* names[] = {"Left", "Top", "Right", "Down"};
  for (int i = 0; i < 4; ++i)
    if (t == names[i]) {
      out = static_cast<SwipeDirection>(i);
      return true;
    }
  return false;
}

const char* SwipeDirectionName(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::Left:
      return "Left";
    case SwipeDirection::Top:
      return "Top";
    case SwipeDirection::Right:
      return "Right";
    case SwipeDirection::Down:
      return "Down";
  }
  return "?";
}

// Compares addresses, not names: the level must be the very object that the loader got from
// FindLevel, and a copy finds nothing.
const TutorialInfo* TutorialDatabase::Find(const Level* level) const {
  for (const auto& t : tutorials)
    if (t.level == level) return &t;
  return nullptr;
}

// Returns false, with out untouched, only when the file or its tutorials list is unusable. Dropped
// tutorials add to errors but still give true.
bool LoadTutorialDatabase(const std::string& path, const LevelDatabase& levels, TutorialDatabase& out,
                          std::vector<std::string>& errors) {
  auto fail = [&](const std::string& m) {
    errors.push_back(path + ": " + m);
    engine::Debug::LogError(path + ": " + m);
  };
  Json j;
  std::string why;
  if (!ReadJsonFile(path, j, why)) {
    fail(why);
    return false;
  }
  if (!j.is_object() || !j.contains("tutorials") || !j["tutorials"].is_array()) {
    fail("tutorials: missing or not a list");
    return false;
  }
  TutorialDatabase db;
  for (size_t i = 0; i < j["tutorials"].size(); ++i) {
    const Json& t = j["tutorials"][i];
    std::string where = "tutorials[" + std::to_string(i) + "]";
    if (!t.is_object() || !t.contains("level") || !t["level"].is_string()) {
      fail(where + ".level: missing; tutorial left out");
      continue;
    }
    std::string name = t["level"].get<std::string>();
    TutorialInfo info;
    info.level = levels.FindLevel(name);
    if (!info.level) {
      fail(where + ".level: no level is named \"" + name + "\"; tutorial left out");
      continue;
    }
    bool good = t.contains("steps") && t["steps"].is_array();
    if (!good) fail(where + ".steps: missing or not a list; tutorial left out");
    // The good flag guards the loop condition, so t["steps"] is not read when it is missing or not
    // a list.
    for (size_t k = 0; good && k < t["steps"].size(); ++k) {
      const Json& s = t["steps"][k];
      std::string sw = where + ".steps[" + std::to_string(k) + "]";
      TutorialInfo::TutorialStep step;
      // The type is tested before the number is read, and carId must lie in 0 to MovableCount() -
      // 1: with 12 cars, 11 passes and 12 drops the tutorial.
      if (!s.is_object() || !s.contains("carId") || !s["carId"].is_number_integer() || s["carId"].get<int>() < 0 ||
          s["carId"].get<int>() >= info.level->MovableCount()) {
        fail(sw + ".carId: not a car of level \"" + name + "\"; tutorial left out");
        good = false;
        break;
      }
      step.carId = s["carId"].get<int>();
      if (!s.contains("direction") || !s["direction"].is_string() ||
          !ParseSwipeDirection(s["direction"].get<std::string>(), step.direction)) {
        fail(sw + ".direction: must be Left, Top, Right or Down; tutorial left out");
        good = false;
        break;
      }
      info.steps.push_back(step);
    }
    // An empty steps list passes, giving a tutorial whose StepsCount is 0.
    if (good) db.tutorials.push_back(std::move(info));
  }
  out = std::move(db);
  return true;
}

}  // namespace game
