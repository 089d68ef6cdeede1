#pragma once
// The JSON form of parking levels and block boards, and the checks a level must pass before the
// game uses it.

#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "game/level/KindCatalogue.h"
#include "game/level/Level.h"
#include "game/level/Placement.h"

namespace game {

/// Reads a level from its JSON object. Kinds are looked up by name (or index) in `kinds`. Every
/// problem is appended to `errors` as "field: message"; false when there was any.
bool ReadLevelJson(const engine::Json& j, const KindCatalogue& kinds, Level& out, std::vector<std::string>& errors);
/// The JSON object of a level (kinds by name).
engine::Json WriteLevelJson(const Level& level);
/// Reads a block board; the board must have a size whose cell count is a multiple of 4 and at
/// most 120.
bool ReadBlockLevelJson(const engine::Json& j, BlockLevel& out, std::vector<std::string>& errors);
engine::Json WriteBlockLevelJson(const BlockLevel& level);

/// Checks what the JSON reader cannot: every car and obstacle inside the lot and on no other,
/// walkers with paths of at least two points inside the lot. Appends "field: message" errors.
bool ValidateLevelLayout(const Level& level, std::vector<std::string>& errors);

/// The cells a car, obstacle covers.
GridRect Footprint(const MovableObjectData& d, float lotDepth);
GridRect Footprint(const ObstacleData& d, float lotDepth);

/// Reads and checks one level file; errors are "field: message".
bool LoadLevelFile(const std::string& path, const KindCatalogue& kinds, Level& out, std::vector<std::string>& errors);

/// Reads a whole file as JSON; false with `error` set when it cannot be read or does not parse.
bool ReadJsonFile(const std::string& path, engine::Json& out, std::string& error);
/// Writes JSON (indented) through a temporary file renamed over the target.
bool WriteJsonFile(const std::string& path, const engine::Json& j, std::string& error);

}  // namespace game
