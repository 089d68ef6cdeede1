#pragma once
// The renderer's GLSL ES 3.00 programs (the same text runs on desktop ES contexts and WebGL 2),
// and a small helper that compiles and links them with readable errors.

#include <epoxy/gl.h>

#include <string>

namespace backends::sdl_gl {

/// Sources of the built-in programs.
struct ShaderSources {
  /// Lit meshes: bodies, see-through bodies, the parking pattern, water, unlit (u_mode).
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

/// Compiles and links a program; 0 with `error` on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace backends::sdl_gl
