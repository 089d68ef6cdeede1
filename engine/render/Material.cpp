/*
 * Resolves material values through shader property ids, picks the draw queue, and converts
 * materials to and from JSON. FromJson starts from a default material and applies each usable
 * field, so a bad field costs an error line and not the whole material. The two free functions
 * handle material references: they use the current Runtime's MaterialLibrary to turn a name into a
 * shared pointer, and write a pointer back as a name when the library holds that same object.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Shader.h"

namespace engine {

Material::Material() : shader_(Shader::Lit) {}

// Starts on the lit shader so that an unknown name, which SetShader refuses, still leaves a usable
// one.
Material::Material(const std::string& shader) : shader_(Shader::Lit) { SetShader(shader); }

void Material::SetShader(const std::string& shader) {
  if (!Shader::Exists(shader)) {
    Log::Write(LogLevel::Error, "material " + name + ": unknown shader '" + shader + "'");
    return;
  }
  shader_ = shader;
}

int Material::renderQueue() const {
  // Negative means unset, so the shader decides: the see-through one yields 3000, which also makes
  // transparent() true.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ == Shader::Transparent ? 3000 : 2000;
}

int Material::IdOf(const std::string& name) { return Shader::PropertyToID(name); }

int Material::ColorId() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

Color Material::GetColor(int id) const {
  // Colours default to white, except the added light, which defaults to none.
  static const int albedo = Shader::PropertyToID("_Albedo");
  return props_.GetColor(id, id == albedo ? Color(0, 0, 0, 0) : Color::white());
}

float Material::GetFloat(int id) const { return props_.GetFloat(id, 0.0f); }

MaterialRef Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  // The copy constructor took the owner along; zero lets the renderer that asked for the clone
  // claim it.
  m->instanceOwner = 0;
  return m;
}

Json Material::ToJson() const {
  Json j = {{"name", name}, {"shader", shader_}, {"properties", props_.ToJson()}};
  if (renderQueue_ >= 0) j["renderQueue"] = renderQueue_;
  return j;
}

MaterialRef Material::FromJson(const Json& j, const std::string& where) {
  auto m = std::make_shared<Material>();
  if (!j.is_object()) {
    Log::Write(LogLevel::Error, where + ": a material must be a JSON object");
    return m;
  }
  if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
  if (j.contains("shader")) {
    if (j["shader"].is_string() && Shader::Exists(j["shader"].get<std::string>()))
      m->SetShader(j["shader"].get<std::string>());
    else if (j["shader"].is_string())
      Log::Write(LogLevel::Error, where + ".shader: unknown shader '" + j["shader"].get<std::string>() + "'");
    else
      Log::Write(LogLevel::Error, where + ".shader: must be a text");
  }
  if (j.contains("renderQueue")) {
    if (j["renderQueue"].is_number_integer())
      m->renderQueue_ = j["renderQueue"].get<int>();
    else
      Log::Write(LogLevel::Error, where + ".renderQueue: must be an integer");
  }
  if (j.contains("properties")) m->props_.FromJson(j["properties"], where + ".properties");
  return m;
}

bool ReadJsonValue(const Json& j, MaterialRef& m) {
  if (j.is_null()) {
    m = nullptr;
    return true;
  }
  if (j.is_string()) {
    // A name resolves only while a Runtime is current; on failure m keeps its old value.
    if (!Runtime::HasCurrent()) return false;
    MaterialRef found = Runtime::Current().Service<MaterialLibrary>().Get(j.get<std::string>());
    if (!found) return false;
    m = found;
    return true;
  }
  if (j.is_object()) {
    m = Material::FromJson(j, "material " + j.value("name", std::string("(inline)")));
    return true;
  }
  return false;
}

void WriteJsonValue(Json& j, const MaterialRef& m) {
  // Ownership and pointer identity decide the form: a clone named "Red (Instance)" that the
  // library does not hold is written whole, so its changed values are kept.
  if (!m) {
    j = nullptr;
  } else if (m->instanceOwner == 0 && Runtime::HasCurrent() &&
             Runtime::Current().Service<MaterialLibrary>().IsShared(m)) {
    j = m->name;
  } else {
    j = m->ToJson();
  }
}

}  // namespace engine
