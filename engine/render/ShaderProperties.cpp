/*
 * Stores shader values by property id and converts them to and from JSON. Each setter records a
 * kind next to the value, and the getters go through Find and use that kind to convert or fall
 * back. In JSON the ids are replaced by names through the Shader table, because ids depend on the
 * order of first use.
 */
#include "engine/render/ShaderProperties.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace engine {

void ShaderProperties::SetFloat(int id, float value) {
  // Creates the entry or reuses the old one. Fields of an earlier kind may stay behind, so readers
  // must check kind first.
  Value& v = values_[id];
  v.kind = Kind::Float;
  v.f = value;
}

void ShaderProperties::SetColor(int id, Color c) {
  Value& v = values_[id];
  v.kind = Kind::Color;
  v.v = {c.r, c.g, c.b, c.a};
}

void ShaderProperties::SetVector(int id, Vector4 value) {
  Value& v = values_[id];
  v.kind = Kind::Vector;
  v.v = value;
}

void ShaderProperties::SetTexture(int id, const std::string& name) {
  Value& v = values_[id];
  v.kind = Kind::Texture;
  v.texture = name;
}

const ShaderProperties::Value* ShaderProperties::Find(int id) const {
  auto it = values_.find(id);
  return it == values_.end() ? nullptr : &it->second;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
  const Value* v = Find(id);
  if (!v || v->kind == Kind::Texture) return fallback;
  // Colours and vectors share v, so this gives red or x.
  return v->kind == Kind::Float ? v->f : v->v.x;
}

Color ShaderProperties::GetColor(int id, Color fallback) const {
  const Value* v = Find(id);
  if (!v || v->kind == Kind::Texture) return fallback;
  // A single number reads as an opaque grey: 0.5 becomes (0.5, 0.5, 0.5, 1).
  if (v->kind == Kind::Float) return {v->f, v->f, v->f, 1};
  return {v->v.x, v->v.y, v->v.z, v->v.w};
}

Vector4 ShaderProperties::GetVector(int id, Vector4 fallback) const {
  const Value* v = Find(id);
  if (!v || v->kind == Kind::Texture) return fallback;
  if (v->kind == Kind::Float) return {v->f, 0, 0, 0};
  return v->v;
}

std::string ShaderProperties::GetTexture(int id) const {
  const Value* v = Find(id);
  return v && v->kind == Kind::Texture ? v->texture : std::string();
}

void ShaderProperties::Overlay(const ShaderProperties& other) {
  for (auto& [id, v] : other.values_) values_[id] = v;
}

Json ShaderProperties::ToJson() const {
  Json j = Json::object();
  for (auto& [id, v] : values_) {
    const std::string& name = Shader::PropertyName(id);
    switch (v.kind) {
      case Kind::Float:
        j[name] = v.f;
        break;
      case Kind::Color:
        j[name] = Color(v.v.x, v.v.y, v.v.z, v.v.w).ToHtml();
        break;
      case Kind::Vector:
        // Wrapped in a named object because FromJson takes a bare array as a colour.
        j[name] = {{"vector", {v.v.x, v.v.y, v.v.z, v.v.w}}};
        break;
      case Kind::Texture:
        j[name] = {{"texture", v.texture}};
        break;
    }
  }
  return j;
}

// Merges into the present values: properties that j does not name stay as they are, and so does
// one whose value is rejected.
void ShaderProperties::FromJson(const Json& j, const std::string& where) {
  if (!j.is_object()) {
    Log::Write(LogLevel::Error, where + ": shader properties must be a JSON object");
    return;
  }
  for (auto& [name, val] : j.items()) {
    int id = Shader::PropertyToID(name);
    Color c;
    if (val.is_number()) {
      SetFloat(id, val.get<float>());
    } else if (val.is_string() && Color::TryParseHtml(val.get<std::string>(), c)) {
      SetColor(id, c);
    } else if (val.is_array() && (val.size() == 3 || val.size() == 4) && val[0].is_number() && val[1].is_number() &&
               val[2].is_number() && (val.size() == 3 || val[3].is_number())) {
      // With three numbers alpha becomes 1.
      SetColor(id, {val[0].get<float>(), val[1].get<float>(), val[2].get<float>(),
                    val.size() == 4 ? val[3].get<float>() : 1.0f});
    } else if (val.is_object() && val.contains("vector") && val["vector"].is_array()) {
      Vector4 v;
      const Json& a = val["vector"];
      float* out[4] = {&v.x, &v.y, &v.z, &v.w};
      // Elements past the fourth are ignored; missing or non-numeric ones leave that component at
      // its default.
      for (size_t i = 0; i < a.size() && i < 4; ++i)
        if (a[i].is_number()) *out[i] = a[i].get<float>();
      SetVector(id, v);
    } else if (val.is_object() && val.contains("texture") && val["texture"].is_string()) {
      SetTexture(id, val["texture"].get<std::string>());
    } else {
      Log::Write(LogLevel::Error, where + "." + name + ": not a colour, number, vector or texture: " + val.dump());
    }
  }
}

}  // namespace engine
