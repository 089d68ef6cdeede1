#pragma once
// Serialised fields of components by name, read from and written to JSON: scene files,
// object templates, clones and the automation driver all go through it.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

/// Shared state of one load or save: the tree root for object references, the file name for
/// error lines, and reference fix-ups that run once the whole tree exists.
struct ArchiveContext {
  GameObject* root = nullptr;
  std::string source;  // file or template name, for error lines
  std::vector<std::function<void()>> fixups;
  int errors = 0;
  /// Resolves a reference text: "." the root, "A/B" a path under the root, "#123" an object id.
  GameObject* Resolve(const std::string& ref) const;
  /// The reference text of an object relative to the root (or "#id" outside the tree).
  std::string RefText(const GameObject* go) const;
  void RunFixups();
  /// Error line for a reference that found no object (or an object without the component).
  void ReportUnresolved(const std::string& where, const std::string& ref, bool objectFound);
};

/// Reads or writes named fields of one JSON object.
class Archive {
 public:
  Archive(Json& j, bool reading, ArchiveContext* ctx, std::string where = "")
      : j_(j), reading_(reading), ctx_(ctx), where_(std::move(where)) {}

  bool IsReading() const { return reading_; }
  bool IsWriting() const { return !reading_; }
  Json& json() { return j_; }
  ArchiveContext* context() const { return ctx_; }

  /// Reads or writes one field. Missing fields keep their value; a field of the wrong type is an
  /// error line naming the file and the field, and keeps its value.
  template <class T>
  Archive& operator()(const char* name, T& value) {
    if (reading_) {
      if (!j_.is_object() || !j_.contains(name)) return *this;
      if (!ReadValue(j_[name], value, name)) Fail(name);
    } else {
      WriteValue(j_[name], value);
    }
    return *this;
  }

  /// Logs a field error naming the file and the field.
  void Fail(const std::string& field, const std::string& why = "wrong type");

  // Value conversions (public so other modules can reuse them).
  bool ReadValue(const Json& j, bool& v, const char*) { return j.is_boolean() ? (v = j.get<bool>(), true) : false; }
  bool ReadValue(const Json& j, std::string& v, const char*) {
    return j.is_string() ? (v = j.get<std::string>(), true) : false;
  }
  bool ReadValue(const Json& j, Vector2& v, const char*);
  bool ReadValue(const Json& j, Vector2Int& v, const char*);
  bool ReadValue(const Json& j, Vector3& v, const char*);
  bool ReadValue(const Json& j, Vector4& v, const char*);
  bool ReadValue(const Json& j, Quaternion& v, const char*);
  bool ReadValue(const Json& j, Color& v, const char*);
  bool ReadValue(const Json& j, Rect& v, const char*);
  template <class T>
  std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, bool> ReadValue(const Json& j, T& v,
                                                                                        const char*) {
    return FitNumber(j, v) == NumberFit::Fits;  // a whole value for integers, in the type's range
  }
  template <class T>
  std::enable_if_t<std::is_enum_v<T>, bool> ReadValue(const Json& j, T& v, const char*) {
    int n = 0;
    if (FitNumber(j, n, true) != NumberFit::Fits) return false;
    v = static_cast<T>(n);
    return true;
  }
  template <class T>
  bool ReadValue(const Json& j, std::vector<T>& v, const char* name) {
    if (!j.is_array()) return false;
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadValue(j[i], out[i], name)) return false;
    v = std::move(out);
    return true;
  }
  // Nested plain records with their own Serialize(Archive&).
  template <class T>
  auto ReadValue(const Json& j, T& v, const char* name) -> decltype(v.Serialize(std::declval<Archive&>()), bool()) {
    if (!j.is_object()) return false;
    Json copy = j;
    Archive sub(copy, true, ctx_, where_ + "." + name);
    v.Serialize(sub);
    return true;
  }
  // Types of other modules with their own JSON form (for example shared assets named by a text):
  // free functions ReadJsonValue(const Json&, T&) -> bool and WriteJsonValue(Json&, const T&),
  // found by argument-dependent lookup.
  template <class T>
  auto ReadValue(const Json& j, T& v, const char*) -> decltype(ReadJsonValue(j, v), bool()) {
    return ReadJsonValue(j, v);
  }
  // References to objects and components: resolved once the whole tree exists.
  bool ReadValue(const Json& j, GameObject*& v, const char* name);
  template <class T>
  std::enable_if_t<std::is_base_of_v<Component, T>, bool> ReadValue(const Json& j, T*& v, const char* name) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string() || !ctx_) return false;
    std::string ref = j.get<std::string>();
    T** slot = &v;
    ArchiveContext* ctx = ctx_;
    std::string where = where_ + "." + name;
    ctx_->fixups.push_back([ctx, ref, slot, where] {
      GameObject* go = ctx->Resolve(ref);
      *slot = go ? go->GetComponent<T>() : nullptr;
      if (!*slot) {
        Log::Write(LogLevel::Error, ctx->source + ": " + where + ": no such component at \"" + ref + "\"");
        ++ctx->errors;
      }
    });
    return true;
  }
  template <class T>
  bool ReadValue(const Json& j, Ref<T>& v, const char* name) {
    T* raw = nullptr;
    Ref<T>* slot = &v;
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string() || !ctx_) return false;
    std::string ref = j.get<std::string>();
    ArchiveContext* ctx = ctx_;
    std::string where = where_ + "." + name;
    ctx_->fixups.push_back([ctx, ref, slot, where] {
      GameObject* go = ctx->Resolve(ref);
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = go;
      } else {
        *slot = go ? go->GetComponent<T>() : nullptr;
      }
      if (!*slot) ctx->ReportUnresolved(where, ref, go != nullptr);
    });
    (void)raw;
    return true;
  }

  void WriteValue(Json& j, bool v) { j = v; }
  void WriteValue(Json& j, const std::string& v) { j = v; }
  void WriteValue(Json& j, Vector2 v) { j = Json::array({v.x, v.y}); }
  void WriteValue(Json& j, Vector2Int v) { j = Json::array({v.x, v.y}); }
  void WriteValue(Json& j, Vector3 v) { j = Json::array({v.x, v.y, v.z}); }
  void WriteValue(Json& j, Vector4 v) { j = Json::array({v.x, v.y, v.z, v.w}); }
  void WriteValue(Json& j, Quaternion v) { j = Json::array({v.x, v.y, v.z, v.w}); }
  void WriteValue(Json& j, Color v) { j = Json::array({v.r, v.g, v.b, v.a}); }
  void WriteValue(Json& j, Rect v) { j = Json::array({v.x, v.y, v.width, v.height}); }
  template <class T>
  std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> WriteValue(Json& j, T v) {
    j = v;
  }
  template <class T>
  std::enable_if_t<std::is_enum_v<T>> WriteValue(Json& j, T v) {
    j = static_cast<int>(v);
  }
  template <class T>
  void WriteValue(Json& j, const std::vector<T>& v) {
    j = Json::array();
    for (auto& e : v) {
      Json x;
      WriteValue(x, e);
      j.push_back(std::move(x));
    }
  }
  template <class T>
  auto WriteValue(Json& j, const T& v) -> decltype(WriteJsonValue(j, v), void()) {
    WriteJsonValue(j, v);
  }
  template <class T>
  auto WriteValue(Json& j, const T& v) -> decltype(const_cast<T&>(v).Serialize(std::declval<Archive&>()), void()) {
    j = Json::object();
    Archive sub(j, false, ctx_, where_);
    const_cast<T&>(v).Serialize(sub);
  }
  void WriteValue(Json& j, GameObject* v) { j = v ? Json(RefText(v)) : Json(nullptr); }
  template <class T>
  std::enable_if_t<std::is_base_of_v<Component, T>> WriteValue(Json& j, T* v) {
    j = v ? Json(RefText(v->gameObject())) : Json(nullptr);
  }
  template <class T>
  void WriteValue(Json& j, const Ref<T>& v) {
    if constexpr (std::is_same_v<T, GameObject>) {
      j = v ? Json(RefText(v.Get())) : Json(nullptr);
    } else {
      j = v ? Json(RefText(v->gameObject())) : Json(nullptr);
    }
  }

 private:
  std::string RefText(const GameObject* go) const;
  Json& j_;
  bool reading_;
  ArchiveContext* ctx_;
  std::string where_;
};

}  // namespace engine
