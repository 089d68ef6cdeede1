#pragma once
// Shader names the renderer knows and shader property ids: a property name maps to one id for
// the whole run, so components can look it up once ("_Albedo", "_Tiling", ...).

#include <string>

namespace engine {

/// Shader property ids and the names of the built-in shaders.
struct Shader {
  /// Lit body: "_Color" x vertex colour (vertex alpha is the paint mask), "_Albedo" added light,
  /// "_GrayscaleIntensity" blend to grey (0 own colours, 1 fully grey), optional "_MainTex".
  static constexpr const char* Lit = "Lit";
  /// Lit and see-through: like Lit, blended by "_Color".a, drawn after the solid objects.
  static constexpr const char* Transparent = "Transparent";
  /// Ground with parking bays: "_Tiling" (bays across, bays along), "_BlendCoef" (0 pattern, 1 plain).
  static constexpr const char* ParkingPattern = "ParkingPattern";
  /// Animated water surface for the sea levels.
  static constexpr const char* Water = "Water";
  /// Flat colour without light ("_Color" x vertex colour x "_MainTex").
  static constexpr const char* Unlit = "Unlit";

  /// The id of a property name; the same name always gives the same id.
  static int PropertyToID(const std::string& name);
  /// The name of an id, or "" for an id never handed out.
  static const std::string& PropertyName(int id);
  /// True when the renderer has a shader of that name.
  static bool Exists(const std::string& shaderName);
};

}  // namespace engine
