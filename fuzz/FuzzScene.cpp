// Scene and template files: any bytes built into objects on a fresh world with the game's content
// and every component type, run for a few frames and torn down. A JSON object with an "objects"
// array is a scene; anything else is tried as one template node.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "fuzz/FuzzSupport.h"

using engine::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietLog();
  Json j = Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;

  const auto& dir = fuzzing::Scratch("scene");
  fuzzing::Clear(dir);
  engine::RuntimeOptions options;
  options.dataDir = dir.string();
  options.fixedFrameTime = 1.0 / 60.0;
  {
    auto rt = std::make_unique<engine::Runtime>(options);
    if (j.is_object() && j.contains("objects") && j["objects"].is_array()) {
      for (const Json& node : j["objects"]) rt->InstantiateJson(node, nullptr, "scenes/Fuzz");
    } else {
      rt->InstantiateJson(j, nullptr, "templates/Fuzz");
    }
    rt->Step(3);
  }
  engine::StaticState::ResetAll();
  return 0;
}
