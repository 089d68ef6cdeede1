/*
 * Keeps one table from type name to factory, which registrars fill and Create reads. The map is
 * ordered, so Names comes out sorted.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {
// The table is built on first use, so a registrar in another source file can run during static
// initialisation, whichever file is initialised first.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  Factories()[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> n;
  for (auto& kv : Factories()) n.push_back(kv.first);
  return n;
}

}  // namespace engine
