/*
 * Hands out property ids from one table shared by the whole process and checks shader names
 * against the built-in ones.
 */
#include "engine/render/Shader.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {
struct PropertyTable {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyTable& Table() {
  static PropertyTable t;
  return t;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
  PropertyTable& t = Table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The id is the index the name is about to get in names, so PropertyName can look it up
  // directly; entries must never be removed or reordered.
  int id = static_cast<int>(t.names.size());
  t.names.push_back(name);
  t.ids.emplace(name, id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  PropertyTable& t = Table();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : none;
}

bool Shader::Exists(const std::string& s) {
  return s == Lit || s == Transparent || s == ParkingPattern || s == Water || s == Unlit;
}

}  // namespace engine
