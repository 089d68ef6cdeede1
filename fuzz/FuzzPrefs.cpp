// The preference file: any bytes standing where prefs.json should be (with or without a backup
// beside it). The store must come up, take a write, and a second store on the same folder must
// read back exactly what the first one holds.

#include <cstdint>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietLog();
  const auto& dir = fuzzing::Scratch("prefs");
  fuzzing::Clear(dir);
  std::string file = (dir / "prefs.json").string();
  // The first byte chooses whether the same bytes also stand in the backup.
  bool damagedBackup = size > 0 && (data[0] & 1);
  fuzzing::WriteBytes(file, data, size);
  if (damagedBackup) fuzzing::WriteBytes(file + ".bak", data, size);

  engine::Json held;
  {
    engine::PreferenceStore store(file);
    store.SetInt("fuzz.written", 7);
    fuzzing::Require(store.GetInt("fuzz.written") == 7, "a value just set is read");
    held = store.ToJson();
  }
  engine::PreferenceStore again(file);
  fuzzing::Require(again.ToJson() == held, "a written store reads back the same");
  return 0;
}
