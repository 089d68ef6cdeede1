/*
 * Maps names to builders and builds a mesh on its first Get, then hands out that same pointer
 * until the name is registered again.
 */
#include "engine/render/MeshLibrary.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Entry {
  MeshLibrary::Builder builder;
  MeshRef built;
};
std::map<std::string, Entry>& Table() {
  // A function-local static is created on first use, so static initialisers in other files can
  // register in any order.
  static std::map<std::string, Entry> table;
  return table;
}
}  // namespace

void MeshLibrary::Register(const std::string& name, Builder builder) {
  Entry& e = Table()[name];
  e.builder = std::move(builder);
  // Holders of the old mesh keep it alive through their own pointers.
  e.built = nullptr;
}

MeshRef MeshLibrary::Get(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end() || !it->second.builder) {
    Log::Write(LogLevel::Error, "mesh not found: '" + name + "'");
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.built) {
    auto mesh = std::make_shared<Mesh>(e.builder());
    mesh->name = name;
    mesh->RecalculateBounds();
    e.built = mesh;
  }
  return e.built;
}

bool MeshLibrary::Has(const std::string& name) {
  auto it = Table().find(name);
  return it != Table().end() && it->second.builder;
}

std::vector<std::string> MeshLibrary::Names() {
  std::vector<std::string> names;
  for (auto& [n, e] : Table())
    if (e.builder) names.push_back(n);
  return names;
}

}  // namespace engine
