#pragma once
// One tutorial's completion flag, kept by the player data store.

namespace game {

/// One tutorial's completion flag.
class TutorialData {
 public:
  bool IsFinish() const { return isFinish; }
  void SetIsFinish(bool v) { isFinish = v; }

 private:
  bool isFinish = false;
};

}  // namespace game
