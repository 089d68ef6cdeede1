#pragma once
// The step tutorials: which levels carry a list of steps, each naming a car and the swipe that
// the player must make with it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/Level.h"

namespace game {

class LevelDatabase;

/// Screen directions of a swipe.
enum class SwipeDirection : int32_t { Left = 0, Top = 1, Right = 2, Down = 3 };

/// "Left", "Top", "Right", "Down"; false for anything else.
bool ParseSwipeDirection(const std::string& text, SwipeDirection& out);
const char* SwipeDirectionName(SwipeDirection d);

/// The steps of one level.
struct TutorialInfo {
  struct TutorialStep {
    int carId = 0;  // index of the car in the level's car list
    SwipeDirection direction = SwipeDirection::Left;
  };
  const Level* level = nullptr;
  std::vector<TutorialStep> steps;
  const TutorialStep& GetStep(int i) const { return steps.at(static_cast<size_t>(i)); }
  int StepsCount() const { return static_cast<int>(steps.size()); }
};

/// Every step tutorial of the game.
struct TutorialDatabase {
  std::vector<TutorialInfo> tutorials;
  /// The first tutorial of `level`, or nullptr.
  const TutorialInfo* Find(const Level* level) const;
};

/// Reads tutorials.json; levels are named by their `name`. A tutorial naming an unknown level, a
/// car the level does not have or a direction outside the four is reported and left out.
bool LoadTutorialDatabase(const std::string& path, const LevelDatabase& levels, TutorialDatabase& out,
                          std::vector<std::string>& errors);

}  // namespace game
