#pragma once
// A set of named shader values (colours, floats, vectors, texture names): the storage of both
// materials and per-renderer property blocks.

#include <map>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Math.h"

namespace engine {

/// Shader values by property id, each a colour, a float, a vector or a texture name.
class ShaderProperties {
 public:
  enum class Kind { Float, Color, Vector, Texture };
  struct Value {
    Kind kind = Kind::Float;
    float f = 0;
    Vector4 v;  // colours and vectors
    std::string texture;
  };

  void SetFloat(int id, float value);
  void SetColor(int id, Color value);
  void SetVector(int id, Vector4 value);
  void SetTexture(int id, const std::string& textureName);
  /// The value, or `fallback` when the property is not set. A colour read as a float gives its red.
  float GetFloat(int id, float fallback = 0) const;
  Color GetColor(int id, Color fallback = Color::white()) const;
  Vector4 GetVector(int id, Vector4 fallback = {}) const;
  std::string GetTexture(int id) const;
  bool Has(int id) const { return values_.count(id) != 0; }
  const Value* Find(int id) const;
  void Remove(int id) { values_.erase(id); }
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  const std::map<int, Value>& values() const { return values_; }
  /// Lays every value of `other` over these.
  void Overlay(const ShaderProperties& other);

  /// JSON object: {"_Color": "#RRGGBBAA", "_Tiling": {"vector": [x, y, z, w]}, "_BlendCoef": 0,
  /// "_MainTex": {"texture": "name"}}. Colours may also be [r, g, b, a] arrays.
  Json ToJson() const;
  /// Reads the form of ToJson; a value of an unknown form is reported with `where` and skipped.
  void FromJson(const Json& j, const std::string& where);

 private:
  std::map<int, Value> values_;
};

}  // namespace engine
