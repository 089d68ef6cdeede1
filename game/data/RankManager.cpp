#include "game/data/RankManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RankManager);

void RankManager::SetImRankData(const std::string& value) { StartCoroutine(SendRank_IE(value)); }

engine::Routine RankManager::SendRank_IE(std::string score) {
  // A platform with a leaderboard would send the score here, after the frame's work.
  co_await engine::WaitForEndOfFrame{};
}

}  // namespace game
