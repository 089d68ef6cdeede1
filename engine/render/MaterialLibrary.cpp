/*
 * Keeps one pointer per material name, so renderers asking for the same name share one object.
 * Failed loads are not stored, so the next Get tries the file again.
 */
#include "engine/render/MaterialLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

MaterialRef MaterialLibrary::Get(const std::string& name) {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  std::string path = rt_.options().contentDir + "/materials/" + name + ".json";
  // Comes after the map lookup, so registered names skip it; ".." is refused to keep the path from
  // climbing to a parent folder.
  if (name.empty() || name.find("..") != std::string::npos) {
    Log::Write(LogLevel::Error, "material not found: '" + name + "'");
    return nullptr;
  }
  std::ifstream in(path);
  if (!in) {
    Log::Write(LogLevel::Error, "material not found: " + name + " (no " + path + ")");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json j = Json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) {
    Log::Write(LogLevel::Error, path + ": not valid JSON");
    return nullptr;
  }
  MaterialRef m = Material::FromJson(j, path);
  // The lookup name replaces the file's own, because IsShared finds a material by its name.
  m->name = name;
  materials_[name] = m;
  return m;
}

void MaterialLibrary::Register(const std::string& name, MaterialRef material) {
  if (!material) return;
  material->name = name;
  materials_[name] = std::move(material);
}

bool MaterialLibrary::IsShared(const MaterialRef& m) const {
  auto it = materials_.find(m->name);
  return it != materials_.end() && it->second == m;
}

}  // namespace engine
