#pragma once
// The leaderboard's entry points. This platform has no leaderboard: the score of a won main
// level is accepted and goes nowhere; the platform's answers are accepted and do nothing.

#include <string>

#include "engine/core/Routine.h"
#include "ui/core/Singleton.h"

namespace game {

/// The leaderboard manager (single instance).
class RankManager : public ui::Singleton<RankManager> {
 public:
  const char* TypeName() const override { return "RankManager"; }
  void Awake() override { ui::Singleton<RankManager>::Awake(); }

  /// The score of a won main level (its used time in whole seconds, as text).
  void SetImRankData(const std::string& value);
  void GetImRankData() {}
  void GetRank() {}
  /// Entry for the platform's answer to a score.
  void RankCallBack(bool isSuccess, const std::string& msg) {}
  /// Entry for the platform's login answer.
  void LoginSuccess(const std::string& code, const std::string& anonymousCode, bool isLogin) {}

 private:
  engine::Routine SendRank_IE(std::string score);
};

}  // namespace game
