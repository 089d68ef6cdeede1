#pragma once
// Procedural animation clips: keyframes of local position, euler angles or scale for the object
// and its children, made in code or read from files.

#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Which local value of a transform a curve drives.
enum class AnimatedProperty { Position, Euler, Scale };

/// One key: a time in seconds and a value.
struct AnimationKey {
  float time = 0;
  Vector3 value;
};

/// Keys of one property of one transform, addressed by a path below the animator's object
/// ("" = the object itself, "Body/LegL" = a grandchild).
struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Euler;
  /// Eased between keys (smoothstep) instead of straight lines.
  bool smooth = true;
  std::vector<AnimationKey> keys;  // sorted by time
  /// The value at `time` (held at the first and last key outside them).
  Vector3 Evaluate(float time) const;
};

/// A named set of curves with a length; a looping clip wraps its time.
struct AnimationClip {
  std::string name;
  float length = 0;  // 0 = the time of the last key
  bool loop = false;
  std::vector<AnimationCurve> curves;
  /// The clip's length, from the keys when not given.
  float Length() const;

  /// {"name", "length", "loop", "curves": [{"path", "property": "position|euler|scale", "smooth",
  /// "keys": [[time, [x, y, z]], ...]}]}. Errors name `where`; false when the clip is unusable.
  static bool FromJson(const Json& j, const std::string& where, AnimationClip& out);
  Json ToJson() const;
};

bool ReadJsonValue(const Json& j, AnimationClip& clip);
void WriteJsonValue(Json& j, const AnimationClip& clip);

/// Clips made in code, by name (game code registers them next to its meshes).
class AnimationClipLibrary {
 public:
  static void Register(const std::string& name, AnimationClip clip);
  /// The clip of that name or nullptr.
  static const AnimationClip* Find(const std::string& name);
};

}  // namespace engine
