// Reading the configuration asset.

#include "game/flow/GameConfigurations.h"

#include <fstream>

#include "engine/core/Log.h"

namespace game {

// Fills the car tuning values from a JSON file. Load checks that the file opens and holds an
// object, then hands it to GameConfigurations::Serialize, which reads the speeds and the list of
// CollisionData stages.
void CollisionData::Serialize(engine::Archive& ar) {
  // An ease is written by its number or its name ("OutSine").
  if (ar.IsReading() && ar.json().is_object() && ar.json().contains("easeFunction") &&
      ar.json()["easeFunction"].is_string()) {
    engine::Ease e;
    if (engine::EaseFromName(ar.json()["easeFunction"].get<std::string>(), e))
      easeFunction = e;
    else
      ar.Fail("easeFunction", "unknown ease");
  } else {
    ar("easeFunction", easeFunction);
  }
  ar("duration", duration)("offset", offset);
}

void GameConfigurations::Serialize(engine::Archive& ar) {
  ar("maxSpeed", maxSpeed)("acceleration", acceleration)("collisionData", collisionData);
}

bool GameConfigurations::Load(const std::string& contentDir, const std::string& name, GameConfigurations& out) {
  std::string path = contentDir + "/config/" + name + ".json";
  std::ifstream in(path);
  if (!in) {
    engine::Debug::LogError(path + ": configuration asset not found; the defaults are used");
    return false;
  }
  // The last argument turns parse exceptions off, so broken text comes back as a discarded value
  // and is caught by the test below.
  engine::Json j = engine::Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError(path + ": not a JSON object; the defaults are used");
    return false;
  }
  engine::ArchiveContext ctx;
  ctx.source = path;
  engine::Archive ar(j, true, &ctx, "GameConfigurations");
  // Reads into the caller's object in place. A bad field does not change the result, which is true
  // from here on.
  out.Serialize(ar);
  return true;
}

}  // namespace game
