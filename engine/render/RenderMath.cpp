/*
 * Builds model matrices from position, rotation and scale, and chains them up the parent links to
 * reach world space.
 */
#include "engine/render/RenderMath.h"

#include "engine/core/Transform.h"

namespace engine {

glm::mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  glm::mat4 m = glm::mat4_cast(ToGlm(rotation));
  // Scaling the columns equals rotation * scale, so scale acts first, along the local axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
  return m;
}

glm::mat4 LocalToWorldMatrix(const Transform* t) {
  glm::mat4 local = TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() ? LocalToWorldMatrix(t->parent()) * local : local;
}

}  // namespace engine
