#pragma once
// Materials: a shader name plus named shader values. Shared by every renderer that names them;
// a renderer asked for its own material gets a copy (an instance) that only it uses.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/ShaderProperties.h"

namespace engine {

class Material;
/// Materials are shared: renderers hold them by pointer.
using MaterialRef = std::shared_ptr<Material>;

/// A shader and its values. Render queue 2000 is solid, 3000 and above is see-through.
class Material {
 public:
  Material();
  explicit Material(const std::string& shader);

  std::string name;
  const std::string& shader() const { return shader_; }
  /// Changes the shader; an unknown name is an error line and keeps the old shader.
  void SetShader(const std::string& shader);
  /// The queue given by the file, else 3000 for the see-through shader and 2000 for the others.
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  /// Drawn after the solid objects, blended, without depth writes.
  bool transparent() const { return renderQueue() >= 3000; }

  /// The main colour "_Color".
  Color color() const { return GetColor(ColorId()); }
  void SetColor(Color c) { SetColor(ColorId(), c); }

  void SetColor(const std::string& name, Color c) { props_.SetColor(IdOf(name), c); }
  void SetColor(int id, Color c) { props_.SetColor(id, c); }
  void SetFloat(const std::string& name, float v) { props_.SetFloat(IdOf(name), v); }
  void SetFloat(int id, float v) { props_.SetFloat(id, v); }
  void SetVector(const std::string& name, Vector4 v) { props_.SetVector(IdOf(name), v); }
  void SetVector(int id, Vector4 v) { props_.SetVector(id, v); }
  void SetTexture(const std::string& name, const std::string& texture) { props_.SetTexture(IdOf(name), texture); }
  /// Values not set read as the shader's defaults (white colours, zero floats and vectors).
  Color GetColor(const std::string& name) const { return GetColor(IdOf(name)); }
  Color GetColor(int id) const;
  float GetFloat(const std::string& name) const { return GetFloat(IdOf(name)); }
  float GetFloat(int id) const;
  Vector4 GetVector(const std::string& name) const { return GetVector(IdOf(name)); }
  Vector4 GetVector(int id) const { return props_.GetVector(id); }
  std::string GetTexture(const std::string& name) const { return props_.GetTexture(IdOf(name)); }
  bool HasProperty(const std::string& name) const { return props_.Has(IdOf(name)); }
  const ShaderProperties& properties() const { return props_; }
  ShaderProperties& properties() { return props_; }

  /// A copy named "<name> (Instance)", owned by no renderer yet.
  MaterialRef Clone() const;
  /// The renderer (instance id) that owns this copy, 0 for a shared material.
  uint64_t instanceOwner = 0;

  /// {"name", "shader", "renderQueue" (when set), "properties"}.
  Json ToJson() const;
  /// A new material from the form of ToJson; errors name `where`. Never nullptr.
  static MaterialRef FromJson(const Json& j, const std::string& where);

  static int ColorId();

 private:
  static int IdOf(const std::string& name);
  std::string shader_;
  int renderQueue_ = -1;
  ShaderProperties props_;
};

/// Material fields in files: a text names a shared material (content/materials/<name>.json),
/// an object is a material of its own, null is none.
bool ReadJsonValue(const Json& j, MaterialRef& m);
/// A shared material is written as its name, a copy as the whole object.
void WriteJsonValue(Json& j, const MaterialRef& m);

}  // namespace engine
