#pragma once
// Layer names (0-31) and tags: project data read from content/project.json.

#include <initializer_list>
#include <string>

namespace engine {

/// Layer numbers by name and masks of layers, like the project's layer table.
struct LayerMask {
  /// The layer with this name, or -1.
  static int NameToLayer(const std::string& name);
  /// The name of a layer, or "" when it has none.
  static std::string LayerToName(int layer);
  /// Bit mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<const char*> names);
  /// Names a layer (used by the project loader and tests).
  static void SetLayerName(int layer, const std::string& name);
  /// Back to the built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").
  static void ResetNames();
};

}  // namespace engine
