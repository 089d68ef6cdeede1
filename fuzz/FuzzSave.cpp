// Record files of the save manager: any bytes in a record file, read as a typed record and as
// plain JSON. A record that reads is saved and must read back the same.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/SaveManager.h"

namespace {

// The shapes the game's records take: numbers, texts, lists and maps of them, a nested record.
struct Stage {
  int index = 0;
  bool unlocked = false;
  std::vector<int> stars;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Stage, index, unlocked, stars)
};
struct Record {
  int coins = 0;
  int64_t lastSeen = 0;
  float volume = 1.0f;
  std::string name;
  std::vector<Stage> stages;
  std::map<std::string, int> skins;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, coins, lastSeen, volume, name, stages, skins)
};

struct World {
  World() {
    engine::RuntimeOptions o;
    o.dataDir = (fuzzing::Scratch("save") / "data").string();
    o.streamingAssetsDir = (fuzzing::Scratch("save") / "json").string();
    o.fixedFrameTime = 1.0 / 60.0;
    std::filesystem::create_directories(o.streamingAssetsDir);
    rt = std::make_unique<engine::Runtime>(o);
    save = rt->CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
    folder = o.streamingAssetsDir;
  }
  std::unique_ptr<engine::Runtime> rt;
  game::SaveManager* save = nullptr;
  std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietLog();
  static World world;
  fuzzing::WriteBytes(world.folder / "record.json", data, size);

  std::optional<engine::Json> plain = world.save->ReadJson<engine::Json>("/record.json");
  std::optional<Record> record = world.save->ReadJson<Record>("/record.json");
  if (record) {
    world.save->SaveJson("/record.json", *record);
    std::optional<Record> again = world.save->ReadJson<Record>("/record.json");
    fuzzing::Require(again.has_value(), "a saved record reads back");
    fuzzing::Require(engine::Json(*again) == engine::Json(*record), "a saved record reads back the same");
  }
  (void)plain;
  return 0;
}
