/*
 * Turns the object's pose and the lens settings into view and projection matrices, and uses them
 * to convert between screen and world points and to test boxes against the view. The matrices are
 * computed afresh on each call, so a moved object or resized screen needs no update step. Enabling
 * and disabling keep the camera listed in the current RenderScene, and main and allCameras search
 * that list.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderScene.h"

namespace engine {

REGISTER_COMPONENT(Camera);

void Camera::Serialize(Archive& ar) {
  ar("fieldOfView", fieldOfView_)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)("backgroundColor",
                                                                                                backgroundColor);
  // The value read goes through the setter, so a file cannot bypass the clamping.
  if (ar.IsReading()) SetFieldOfView(fieldOfView_);
}

void Camera::OnEnable() {
  if (RenderScene* s = RenderScene::Current()) s->Add(this);
}

void Camera::OnDisable() {
  if (RenderScene* s = RenderScene::Current()) s->Remove(this);
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (RenderScene* s = RenderScene::Current())
    for (Camera* c : s->cameras())
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Camera::SetFieldOfView(float degrees) {
  if (!(degrees > 0.01f)) degrees = 0.01f;  // also catches NaN
  if (degrees > 179.0f) degrees = 179.0f;
  fieldOfView_ = degrees;
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
// Falling back to 1 pixel keeps aspect and the screen conversions from dividing by zero.
int Camera::pixelWidth() const { return Screen::width > 0 ? Screen::width : 1; }
int Camera::pixelHeight() const { return Screen::height > 0 ? Screen::height : 1; }

glm::mat4 Camera::worldToCameraMatrix() const {
  // Scale of the camera object is ignored: only its pose matters.
  glm::mat4 pose = TRS(transform()->position(), transform()->rotation(), Vector3(1, 1, 1));
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  float nearZ = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // far must lie beyond near, or the depth terms of the projection divide by zero. With near 0.3
  // and far 0.1, far becomes 0.3003.
  float farZ = farClipPlane > nearZ * 1.001f ? farClipPlane : nearZ * 1.001f;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), nearZ, farZ);
}

glm::mat4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  float nx = screenPoint.x / float(pixelWidth()) * 2.0f - 1.0f;
  float ny = screenPoint.y / float(pixelHeight()) * 2.0f - 1.0f;
  glm::mat4 inv = glm::inverse(viewProjectionMatrix());
  // Clip depth -1 is the near plane and 1 the far plane, matching the NO projection. The division
  // by w undoes the perspective.
  glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  glm::vec3 nearPoint = glm::vec3(a) / a.w, farPoint = glm::vec3(b) / b.w;
  return Ray(FromGlm(nearPoint), FromGlm(farPoint - nearPoint));
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  glm::vec4 view = worldToCameraMatrix() * glm::vec4(p.x, p.y, p.z, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // A point behind the camera still gets a finite answer; its z tells the caller.
  float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  // view.z is in world units because the view matrix carries no scale. It is negative behind the
  // camera, where the negative w also mirrors x and y.
  return {(clip.x / w + 1.0f) * 0.5f * float(pixelWidth()), (clip.y / w + 1.0f) * 0.5f * float(pixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  // Along the pixel's ray, the point whose depth in front of the camera is z.
  Ray ray = ScreenPointToRay(screenPoint);
  Vector3 forward = transform()->forward();
  Vector3 eye = transform()->position();
  float along = Vector3::Dot(ray.direction, forward);
  // A ray almost at right angles to forward never reaches the wanted depth; its origin is returned
  // instead of dividing by nearly zero.
  if (std::fabs(along) < 1e-6f) return ray.origin;
  // The ray starts on the near plane, so that depth is subtracted first: for z = 10, near 0.3 and
  // along 1, t is 9.7.
  float t = (screenPoint.z - Vector3::Dot(ray.origin - eye, forward)) / along;
  return ray.GetPoint(t);
}

bool Camera::IsVisible(const Bounds& b) const {
  // Gribb-Hartmann planes of the view-projection matrix, tested against the box's corners.
  glm::mat4 m = glm::transpose(viewProjectionMatrix());
  // glm stores columns, so after the transpose m[i] is row i. Inside means -w <= x <= w, which
  // gives row 3 plus or minus row 0; y and z work alike.
  glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const glm::vec4& pl : planes) {
    glm::vec3 n(pl);
    // r is how far the box reaches along the normal. Only when d + r is negative is the whole box
    // outside this plane. The planes need no normalizing, as only the sign counts.
    float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
    float d = glm::dot(n, ToGlm(b.center)) + pl.w;
    if (d + r < 0) return false;
  }
  return true;
}

Camera* Camera::main() {
  if (!Runtime::HasCurrent()) return nullptr;
  // The first enabled camera of the first active object tagged "MainCamera", objects taken in
  // the order they were made (their ids grow), found among the scene's cameras without a list.
  RenderScene* scene = RenderScene::Current();
  if (!scene) return nullptr;
  Camera* best = nullptr;
  for (Camera* cam : scene->cameras()) {
    if (!cam->isActiveAndEnabled() || !cam->gameObject()->CompareTag("MainCamera")) continue;
    if (!best) {
      best = cam;
      continue;
    }
    const auto goId = cam->gameObject()->GetInstanceID(), bestGoId = best->gameObject()->GetInstanceID();
    // Comparing ids makes the result independent of the order of the list; the camera's own id
    // settles ties on one object.
    if (goId < bestGoId || (goId == bestGoId && cam->GetInstanceID() < best->GetInstanceID())) best = cam;
  }
  return best;
}

}  // namespace engine
