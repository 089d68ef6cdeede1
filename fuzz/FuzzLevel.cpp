// Level and block-board files: any bytes through the JSON reader and the layout checks. A level
// that reads must also survive being written and read back with the same content.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/level/KindCatalogue.h"
#include "game/level/LevelFiles.h"

using engine::Json;

namespace {

// Loaded once, on the first call, and shared by all later inputs. A catalogue that fails to load
// aborts the run, since no level could be read against it.
const game::KindCatalogue& Kinds() {
  static const game::KindCatalogue kinds = [] {
    game::KindCatalogue k;
    Json j;
    std::string why;
    std::vector<std::string> errors;
    fuzzing::Require(game::ReadJsonFile(std::string(PARKING_CONTENT_DIR) + "/levels/database.json", j, why) &&
                         game::KindCatalogue::FromJson(j, k, errors),
                     "the shipped kind catalogue loads");
    return k;
  }();
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietLog();
  // The last argument turns exceptions off: text that is not JSON comes back as a discarded value
  // and the input ends there.
  Json j = Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;

  std::vector<std::string> errors;
  game::Level level;
  if (game::ReadLevelJson(j, Kinds(), level, errors)) {
    // The layout errors are not looked at; a level with a bad layout still goes through the round
    // trip.
    game::ValidateLevelLayout(level, errors);
    Json written = game::WriteLevelJson(level);
    game::Level again;
    std::vector<std::string> againErrors;
    fuzzing::Require(game::ReadLevelJson(written, Kinds(), again, againErrors), "a level read back after writing");
    // Compares the two written forms rather than the input, which may differ from what the writer
    // puts out.
    fuzzing::Require(game::WriteLevelJson(again) == written, "a level written twice is the same");
  }

  // The same JSON is now tried as a block board, whether or not it was read as a level.
  errors.clear();
  game::BlockLevel board;
  if (game::ReadBlockLevelJson(j, board, errors)) {
    Json written = game::WriteBlockLevelJson(board);
    game::BlockLevel again;
    std::vector<std::string> againErrors;
    fuzzing::Require(game::ReadBlockLevelJson(written, again, againErrors), "a board read back after writing");
    fuzzing::Require(game::WriteBlockLevelJson(again) == written, "a board written twice is the same");
  }
  return 0;
}
