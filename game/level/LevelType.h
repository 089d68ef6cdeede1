#pragma once
// The type of the game being played; part of the game state.

#include <cstdint>
#include <string>

namespace game {

/// Which series a game plays. `parking` is declared and never set.
enum class LevelType : int32_t { main = 0, challenge = 1, parking = 2, block = 3, sea = 4 };

/// "main", "challenge", ... for logs and tools.
inline const char* LevelTypeName(LevelType t) {
  switch (t) {
    case LevelType::main:
      return "main";
    case LevelType::challenge:
      return "challenge";
    case LevelType::parking:
      return "parking";
    case LevelType::block:
      return "block";
    case LevelType::sea:
      return "sea";
  }
  return "unknown";
}

}  // namespace game
