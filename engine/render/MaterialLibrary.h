#pragma once
// The shared materials of one world, loaded by name from content/materials/<name>.json on first
// use and kept for the life of the Runtime.

#include <map>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace engine {

/// Shared materials by name.
class MaterialLibrary : public RuntimeService {
 public:
  explicit MaterialLibrary(Runtime& rt) : rt_(rt) {}
  /// The shared material of that name; nullptr with an error line when no file defines it.
  MaterialRef Get(const std::string& name);
  /// Adds or replaces a shared material (tools, tests and materials made in code).
  void Register(const std::string& name, MaterialRef material);
  /// True when `m` is the shared material of its name.
  bool IsShared(const MaterialRef& m) const;

 private:
  Runtime& rt_;
  std::map<std::string, MaterialRef> materials_;
};

}  // namespace engine
