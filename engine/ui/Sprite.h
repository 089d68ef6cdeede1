#pragma once
// Sprites by name: the size of each sprite's image and its nine-slice border, so that images can
// take their native size and stretch their borders without knowing about textures. The manifest
// content/sprites/sprites.json (written with the sprites) is read on first use, headless too;
// the renderer adds the sizes of images the manifest does not list. A sprite nobody registered
// has the size 100 x 100 and no border.

#include <string>

#include "engine/core/Math.h"

namespace engine::ui {

/// What the layout needs to know of a sprite.
struct SpriteInfo {
  /// Size of the image in pixels.
  Vector2 size{100, 100};
  /// Nine-slice border in pixels: left, bottom, right, top.
  Vector4 border{0, 0, 0, 0};
};

/// The sprites of the process by name.
struct SpriteCatalog {
  /// Registers or replaces a sprite.
  static void Set(const std::string& name, SpriteInfo info);
  /// Whether the sprite was registered.
  static bool Has(const std::string& name);
  /// The sprite's info, or the default when unknown.
  static SpriteInfo Get(const std::string& name);
  /// Registers every sprite of a manifest ({"sprites": [{name, size, border}]}); answers how many.
  static int LoadManifest(const std::string& path);
  /// Forgets every sprite (tests).
  static void Clear();
};

}  // namespace engine::ui
