/*
 * Turns JSON values into engine value types, and object references into text and back. Plain
 * values are converted at once, while a reference to a GameObject only queues a closure in the
 * context's fixups; RunFixups later calls Resolve for it, so a reference may name an object that
 * is built after the field is read. Failures go to the log and raise the context's error count
 * instead of throwing.
 */
#include "engine/core/Archive.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// May have filled part of out when it returns false, so callers pass a local array and assign the
// field only on success.
bool Floats(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// "#<id>", built by appending: g++ 12 at -O3 warns (-Wrestrict, a known false positive) about
// "#" + std::to_string(...), which inserts the literal in front of the number's string.
std::string IdRef(uint64_t id) {
  std::string text = "#";
  text += std::to_string(id);
  return text;
}
}  // namespace

GameObject* ArchiveContext::Resolve(const std::string& ref) const {
  if (ref.empty()) return nullptr;
  if (ref[0] == '#') {
    // "#123" gives 123; text without leading digits gives 0. This branch comes before the root
    // test, so ids resolve without a root.
    uint64_t id = std::strtoull(ref.c_str() + 1, nullptr, 10);
    return Runtime::HasCurrent() ? Runtime::Current().FindById(id) : nullptr;
  }
  if (!root) return nullptr;
  if (ref == ".") return root;
  Transform* t = root->transform()->Find(ref);
  return t ? t->gameObject() : nullptr;
}

std::string ArchiveContext::RefText(const GameObject* go) const {
  if (!go) return "";
  if (go == root) return ".";
  if (root && go->transform()->IsChildOf(root->transform())) {
    std::string p = go->name;
    // Climbs to the root and leaves its name out: B under A under the root gives "A/B", the form
    // Resolve looks up from the root.
    for (Transform* t = go->transform()->parent(); t && t != root->transform(); t = t->parent())
      p = t->gameObject()->name + "/" + p;
    return p;
  }
  return IdRef(go->GetInstanceID());
}

void ArchiveContext::ReportUnresolved(const std::string& where, const std::string& ref, bool objectFound) {
  Log::Write(LogLevel::Error,
             source + ": " + where + ": " +
                 (objectFound ? "the object \"" + ref + "\" lacks the component" : "no such object \"" + ref + "\""));
  ++errors;
}

void ArchiveContext::RunFixups() {
  // Running from a moved-out list lets a fix-up queue another one without disturbing this loop;
  // the new one waits for the next RunFixups.
  auto f = std::move(fixups);
  fixups.clear();
  for (auto& fn : f) fn();
}

void Archive::Fail(const std::string& field, const std::string& why) {
  std::string src = ctx_ ? ctx_->source : std::string("?");
  Log::Write(LogLevel::Error, src + ": " + (where_.empty() ? "" : where_ + ".") + field + ": " + why);
  if (ctx_) ++ctx_->errors;
}

std::string Archive::RefText(const GameObject* go) const {
  if (ctx_) return ctx_->RefText(go);
  return go ? IdRef(go->GetInstanceID()) : "";
}

bool Archive::ReadValue(const Json& j, Vector2& v, const char*) {
  float f[2];
  if (!Floats(j, f, 2)) return false;
  v = {f[0], f[1]};
  return true;
}
bool Archive::ReadValue(const Json& j, Vector2Int& v, const char*) {
  // Stricter than the float vectors: [1.0, 2] is refused because 1.0 is not stored as an integer.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
  v = {j[0].get<int>(), j[1].get<int>()};
  return true;
}
bool Archive::ReadValue(const Json& j, Vector3& v, const char*) {
  float f[3];
  if (!Floats(j, f, 3)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
bool Archive::ReadValue(const Json& j, Vector4& v, const char*) {
  float f[4];
  if (!Floats(j, f, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
bool Archive::ReadValue(const Json& j, Quaternion& v, const char*) {
  float f[4];
  // The length decides the meaning: four numbers are x, y, z, w and get normalised, three are
  // angles.
  if (Floats(j, f, 4)) {
    v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    return true;
  }
  if (Floats(j, f, 3)) {  // euler angles
    v = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
  }
  return false;
}
bool Archive::ReadValue(const Json& j, Color& v, const char*) {
  if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), v);
  float f[4];
  if (Floats(j, f, 4)) {
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (Floats(j, f, 3)) {
    v = {f[0], f[1], f[2], 1};
    return true;
  }
  return false;
}
bool Archive::ReadValue(const Json& j, Rect& v, const char*) {
  float f[4];
  if (!Floats(j, f, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

bool Archive::ReadValue(const Json& j, GameObject*& v, const char* name) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string() || !ctx_) return false;
  std::string ref = j.get<std::string>();
  // The closure writes through this address later, so the field must stay in place, and the
  // context alive, until RunFixups has run.
  GameObject** slot = &v;
  ArchiveContext* ctx = ctx_;
  std::string where = where_ + "." + name;
  ctx_->fixups.push_back([ctx, ref, slot, where] {
    *slot = ctx->Resolve(ref);
    if (!*slot) ctx->ReportUnresolved(where, ref, false);
  });
  return true;
}

}  // namespace engine
