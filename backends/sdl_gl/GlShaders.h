#pragma once
// The renderer's GLSL ES 3.00 programs (the same text runs on desktop ES contexts and WebGL 2),
// and a small helper that compiles and links them with readable errors.

#include <epoxy/gl.h>

#include <string>

namespace backends::sdl_gl {

/// Sources of the built-in programs.
struct ShaderSources {
  /// Lit meshes: bodies, see-through bodies, the parking pattern, water, unlit (MODE and
  /// SHADOWS defines pick the variant).
  static const char* SceneVertex();
  static const char* SceneFragment();
  /// Depth only, for the shadow map.
  static const char* ShadowVertex();
  static const char* ShadowFragment();
  /// Camera-facing particle discs.
  static const char* ParticleVertex();
  static const char* ParticleFragment();
  /// UI quads: solid, sprite, glyph coverage; radial fill.
  static const char* UiVertex();
  static const char* UiFragment();
};

/// Compiles and links a program; 0 with `error` on failure. A fragment source without its own
/// "#version" line gets "#version 300 es" and then `defines` ("#define MODE 1\n...").
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error, const std::string& defines = "");

}  // namespace backends::sdl_gl
