/*
 * Turns property names into shader ids and passes them to the id-based calls or straight to the
 * stored values.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine {

// The name is looked up on each call; code that writes often can keep the id and use the int
// overload.
void MaterialPropertyBlock::SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
void MaterialPropertyBlock::SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
void MaterialPropertyBlock::SetVector(const std::string& name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
Color MaterialPropertyBlock::GetColor(const std::string& name, Color fallback) const {
  return GetColor(Shader::PropertyToID(name), fallback);
}
float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const {
  return GetFloat(Shader::PropertyToID(name), fallback);
}
Vector4 MaterialPropertyBlock::GetVector(const std::string& name) const {
  return props_.GetVector(Shader::PropertyToID(name));
}
// Tells a value set to zero from one not set, which GetFloat's default fallback cannot.
bool MaterialPropertyBlock::HasProperty(const std::string& name) const {
  return props_.Has(Shader::PropertyToID(name));
}

}  // namespace engine
