#pragma once
// Conversions between the engine's value types and GLM matrices, and the world matrix of a
// transform, shared by the scene-side render components and the GL backend.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace engine {

class Transform;

/// GLM vector of an engine vector.
inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
/// Engine vector of a GLM vector.
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
/// GLM quaternion of an engine quaternion (same rotation).
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
/// Linear colour as a GLM vector.
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

/// Translation * rotation * scale.
glm::mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
/// Local-to-world matrix of a transform, through every parent (exact for non-uniform scales).
glm::mat4 LocalToWorldMatrix(const Transform* t);

}  // namespace engine
