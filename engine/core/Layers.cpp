/*
 * Maps layer names to numbers and bit masks through one table of 32 slots, built with default
 * names on first use and changed in place afterwards.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots hold "", so without this test an empty name would match the first of them, layer
  // 3 by default.
  if (name.empty()) return -1;
  auto& n = Names();
  // With duplicate names the lowest layer wins.
  for (int i = 0; i < 32; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : ""; }

int LayerMask::GetMask(std::initializer_list<const char*> names) {
  int mask = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    // "Default" and "UI" give 1 | 32 = 33.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

void LayerMask::ResetNames() {
  auto& n = Names();
  n.fill("");
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
