/*
 * Samples keyframe curves and converts clips to and from JSON. FromJson checks the input and sorts
 * the keys by time, an order that Evaluate's search and Length both rely on. Where a clip value is
 * read from JSON, it may be an inline object or the name of a clip registered in the library,
 * which is one table for the whole process.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {

Vector3 AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return {};
  // Outside the keyed range the end values hold. These two tests also ensure that the search below
  // finds a key on both sides of `t`.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than `t`, so `lo` is the last one at or before it. When two keys
  // share a time, the second applies from that moment on, which makes a jump.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float u = span > 0 ? (t - lo->time) / span : 1.0f;
  // Eases in and out: with keys at 1 and 3, t = 1.5 gives u = 0.25, which becomes 0.15625. The
  // ends 0 and 1 stay put.
  if (smooth) u = u * u * (3.0f - 2.0f * u);
  return Vector3::LerpUnclamped(lo->value, hi->value, u);
}

float AnimationClip::Length() const {
  // A positive length wins even when keys lie beyond it. Otherwise the latest key decides: curves
  // ending at 0.5 and 1.25 give 1.25, and a clip without keys gives 0.
  if (length > 0) return length;
  float end = 0;
  for (const AnimationCurve& c : curves)
    if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
  return end;
}

namespace {
const char* PropertyText(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Position:
      return "position";
    case AnimatedProperty::Scale:
      return "scale";
    default:
      return "euler";
  }
}
bool ReadVec3(const Json& j, Vector3& v) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& e : j)
    if (!e.is_number()) return false;
  // Written only once all three elements have proved to be numbers, so a failed read leaves `v`
  // alone.
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}
}  // namespace

bool AnimationClip::FromJson(const Json& j, const std::string& where, AnimationClip& out) {
  auto fail = [&](const std::string& why) {
    Log::Write(LogLevel::Error, where + ": " + why);
    return false;
  };
  if (!j.is_object()) return fail("a clip must be a JSON object");
  // Filled apart from `out`, which therefore keeps its old content when any check fails.
  AnimationClip clip;
  if (j.contains("name") && j["name"].is_string()) clip.name = j["name"].get<std::string>();
  if (j.contains("length")) {
    if (!j["length"].is_number()) return fail("length must be a number");
    clip.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return fail("loop must be true or false");
    clip.loop = j["loop"].get<bool>();
  }
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) return fail("curves must be a list");
    for (size_t i = 0; i < j["curves"].size(); ++i) {
      const Json& c = j["curves"][i];
      std::string at = "curves[" + std::to_string(i) + "]";
      if (!c.is_object()) return fail(at + " must be an object");
      AnimationCurve curve;
      curve.path = c.value("path", std::string());
      // A curve without a property drives the euler angles. "rotation" is accepted as another word
      // for it, and ToJson writes it back as "euler".
      std::string prop = c.value("property", std::string("euler"));
      if (prop == "position")
        curve.property = AnimatedProperty::Position;
      else if (prop == "euler" || prop == "rotation")
        curve.property = AnimatedProperty::Euler;
      else if (prop == "scale")
        curve.property = AnimatedProperty::Scale;
      else
        return fail(at + ".property: unknown property '" + prop + "' (position, euler, scale)");
      // A value of another type is ignored here and the default stays, whereas a wrong `loop` or
      // `length` rejects the clip.
      if (c.contains("smooth") && c["smooth"].is_boolean()) curve.smooth = c["smooth"].get<bool>();
      if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        return fail(at + ".keys: needs a list of [time, [x, y, z]]");
      for (const Json& k : c["keys"]) {
        AnimationKey key;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadVec3(k[1], key.value))
          return fail(at + ".keys: each key is [time, [x, y, z]]");
        key.time = k[0].get<float>();
        curve.keys.push_back(key);
      }
      // Keys may be listed in any order. The stable sort keeps keys of equal time in file order,
      // which decides the direction of a jump.
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
      clip.curves.push_back(std::move(curve));
    }
  }
  out = std::move(clip);
  return true;
}

Json AnimationClip::ToJson() const {
  Json j = {{"name", name}, {"loop", loop}, {"curves", Json::array()}};
  // Left out when not positive, so a clip read back still takes its length from its keys.
  if (length > 0) j["length"] = length;
  for (const AnimationCurve& c : curves) {
    Json keys = Json::array();
    for (const AnimationKey& k : c.keys) keys.push_back({k.time, {k.value.x, k.value.y, k.value.z}});
    j["curves"].push_back(
        {{"path", c.path}, {"property", PropertyText(c.property)}, {"smooth", c.smooth}, {"keys", keys}});
  }
  return j;
}

bool ReadJsonValue(const Json& j, AnimationClip& clip) {
  if (j.is_string()) {
    const AnimationClip* found = AnimationClipLibrary::Find(j.get<std::string>());
    if (!found) return false;
    // Takes a copy, so registering another clip under this name later does not change it.
    clip = *found;
    return true;
  }
  return AnimationClip::FromJson(j, "clip " + (j.is_object() ? j.value("name", std::string("?")) : std::string("?")),
                                 clip);
}

void WriteJsonValue(Json& j, const AnimationClip& clip) { j = clip.ToJson(); }

namespace {
std::map<std::string, AnimationClip>& ClipTable() {
  // Built on first use, so clips can be registered even during static initialisation.
  static std::map<std::string, AnimationClip> t;
  return t;
}
}  // namespace

void AnimationClipLibrary::Register(const std::string& name, AnimationClip clip) {
  clip.name = name;
  // Replaces a clip of the same name in place: pointers from Find stay valid and then show the new
  // clip.
  ClipTable()[name] = std::move(clip);
}

const AnimationClip* AnimationClipLibrary::Find(const std::string& name) {
  auto it = ClipTable().find(name);
  return it == ClipTable().end() ? nullptr : &it->second;
}

}  // namespace engine
