#pragma once
// Per-renderer shader values laid over the renderer's materials without copying them (the grey
// fade and the start flash of a car write here).

#include <string>

#include "engine/render/ShaderProperties.h"

namespace engine {

/// Named shader values that a renderer lays over its materials.
class MaterialPropertyBlock {
 public:
  void SetColor(const std::string& name, Color c);
  void SetColor(int id, Color c) { props_.SetColor(id, c); }
  void SetFloat(const std::string& name, float v);
  void SetFloat(int id, float v) { props_.SetFloat(id, v); }
  void SetVector(const std::string& name, Vector4 v);
  void SetVector(int id, Vector4 v) { props_.SetVector(id, v); }
  /// The value set, or `fallback` when none was (black, transparent for colours; 0 for floats).
  Color GetColor(const std::string& name, Color fallback = Color::clear()) const;
  Color GetColor(int id, Color fallback = Color::clear()) const { return props_.GetColor(id, fallback); }
  float GetFloat(const std::string& name, float fallback = 0) const;
  float GetFloat(int id, float fallback = 0) const { return props_.GetFloat(id, fallback); }
  Vector4 GetVector(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  bool isEmpty() const { return props_.empty(); }
  void Clear() { props_.Clear(); }
  const ShaderProperties& properties() const { return props_; }

 private:
  ShaderProperties props_;
};

}  // namespace engine
