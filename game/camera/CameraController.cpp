/*
 * Stands the game's camera where a lot fills the width of a portrait screen, and moves it between
 * menu and play. Awake turns the editor's field of view into the horizontal angle hfov, and
 * GetCameraPosition works out the standing point from it. Awake must therefore run before any
 * framing: hfov is 0 until then, and the distance is divided by its tangent. The menu and game
 * views compute a target, then let Glide move the camera while DoRotate turns it. The opening is a
 * chain of its own: the Init routine hides the loading panel, FovAnimation blends the field of
 * view, and its end shows the start panel.
 */
#include "game/camera/CameraController.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "game/camera/CameraHooks.h"
#include "game/flow/GameState.h"
#include "game/level/Level.h"
#include "game/level/LevelDatabase.h"

namespace game {

using engine::Vector3;

REGISTER_COMPONENT(CameraController);

CameraController* CameraController::instance = nullptr;
engine::Camera* CameraController::mainCamera = nullptr;
float CameraController::hfov = 0;

namespace {

engine::StaticReset resetCamera([] { CameraController::hfov = 0; });

// Shared by the move and the turn, so that both parts of a change of view take the same time.
constexpr float kGlide = 0.5f;
constexpr const char* kMoveId = "camera_move";
constexpr const char* kFovId = "camera_fov";

engine::Transform* CamTransform() {
  CameraController* c = CameraController::Instance();
  return c ? c->transform() : nullptr;
}

// The forward axis of euler angles (pitch, yaw, roll).
Vector3 ForwardOf(Vector3 euler) { return engine::Quaternion::Euler(euler) * Vector3::forward(); }

Vector3 LotCentre(const Level& level) { return Vector3{level.size.x, 0, level.size.y} * 0.5f; }

void Glide(Vector3 target) {
  engine::Transform* t = CamTransform();
  if (!t) return;
  auto& tweens = engine::TweenService::Get();
  // Drops a glide still under way, otherwise two tweens would pull the camera to different
  // targets.
  tweens.Kill(kMoveId);
  tweens.DOMove(t, target, kGlide).SetEase(engine::Ease::InOutSine).SetId(kMoveId);
}

}  // namespace

void CameraController::Serialize(engine::Archive& ar) {}

void CameraController::Awake() {
  instance = this;
  mainCamera = gameObject()->GetComponent<engine::Camera>();
  if (!mainCamera) {
    engine::Debug::LogError("未找到Camera");
    return;
  }
  // The editor's field of view must be read before it is set to 45 below. The tangent of the half
  // angle scales with the screen's sides, not the angle itself: 60 degrees vertical gives about 29
  // degrees horizontal at 750 by 1670.
  float v = mainCamera->fieldOfView() * engine::Mathf::Deg2Rad;
  hfov = 2.0f * std::atan(std::tan(v / 2.0f) * kDesignWidth / kDesignHeight);
  mainCamera->SetFieldOfView(45.0f);
}

void CameraController::OnDestroy() {
  // A camera that has registered itself since then stays registered when this one goes.
  if (instance == this) {
    instance = nullptr;
    mainCamera = nullptr;
  }
}

Vector3 CameraController::Position() {
  engine::Transform* t = CamTransform();
  return t ? t->position() : Vector3{};
}
void CameraController::SetPosition(Vector3 p) {
  if (engine::Transform* t = CamTransform()) t->SetPosition(p);
}
engine::Quaternion CameraController::Rotation() {
  engine::Transform* t = CamTransform();
  return t ? t->rotation() : engine::Quaternion::identity();
}
void CameraController::SetRotation(engine::Quaternion q) {
  if (engine::Transform* t = CamTransform()) t->SetRotation(q);
}
Vector3 CameraController::Euler() {
  engine::Transform* t = CamTransform();
  return t ? t->eulerAngles() : Vector3{};
}
void CameraController::SetEuler(Vector3 e) {
  if (engine::Transform* t = CamTransform()) t->SetEulerAngles(e);
}
Vector3 CameraController::Forward() {
  engine::Transform* t = CamTransform();
  return t ? t->forward() : Vector3::forward();
}

float CameraController::FieldOfView() { return mainCamera ? mainCamera->fieldOfView() : 0.0f; }

// Limits what callers ask for; the opening animation writes to the camera directly and does not
// pass through here.
void CameraController::SetFieldOfView(float value) {
  if (!mainCamera) return;
  mainCamera->SetFieldOfView(engine::Mathf::Clamp(value, kMinFov, kMaxFov));
}

float CameraController::OpeningFov(int levelFov) { return levelFov >= 40 ? static_cast<float>(levelFov) : 50.0f; }

int CameraController::LevelFov() { return GameState::LevelDatabase().GetCameraFOV(GameState::CurrentLevelId.Get()); }

// d is the distance at which `width` just spans hfov. The camera rises by h and steps back along
// the ground until its line of sight meets the centre. With forward (0, -0.6, 0.8) and d 100, h is
// 60 and the step back is 80, so it stands at centre + (0, 60, -80), 100 away.
Vector3 CameraController::GetCameraPosition(Vector3 centerPoint, float width, Vector3 forward) {
  float d = width / (2.0f * std::tan(hfov / 2.0f));
  float h = std::fabs(forward.y * d);
  // Also keeps a level view, where forward.y is 0, away from the division below.
  if (forward.y >= 0) {
    // A camera that does not look down cannot frame the ground; stay above the centre.
    engine::Debug::LogError("相机朝向必须向下");
    return centerPoint + Vector3{0, h, 0};
  }
  return centerPoint + Vector3{0, h, 0} - Vector3{forward.x, 0, forward.z} * (-h / forward.y);
}

void CameraController::ResetEuler() { SetEuler({kMenuPitch, 0, 0}); }

engine::Routine CameraController::DoRotate(Vector3 finalRotation, float duration, engine::Ease ease) {
  Vector3 start = Euler();
  // Avoids the long way round: a yaw of 350 becomes -10, so a turn to 0 covers 10 degrees instead
  // of 350.
  if (start.y > 180.0f) start.y -= 360.0f;
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    if (elapsed >= duration) break;
    float k = engine::EaseEvaluate(ease, elapsed / duration);
    SetEuler(start + (finalRotation - start) * k);
  }
  // Sets the exact end angles, whatever the length of the last frame; a duration of 0 comes
  // straight here.
  SetEuler(finalRotation);
}

void CameraController::Init(const Level& level) {
  Vector3 c = LotCentre(level);
  Vector3 e = Euler();
  // The position is worked out for yaw 0, the same yaw that is set below, so that the view stays
  // centred on the lot.
  Vector3 f = ForwardOf({e.x, 0, e.z});
  SetPosition(GetCameraPosition(c, level.size.x + 5.0f, f));
  SetEuler({e.x, 0, e.z});
}

void CameraController::ChangeAngleToMenuPosition(const Level& level) {
  ResetEuler();
  Vector3 target = GetCameraPosition(LotCentre(level), level.size.x + 5.0f, ForwardOf({kMenuPitch, 0, 0}));
  // Level 2 has a fixed height and depth; x still comes from the framing.
  if (GameState::CurrentLevelId.Get() == 2) target = {target.x, 119.5f, -55.1f};
  Glide(target);
  StartCoroutine(DoRotate({kMenuPitch, 0, 0}, kGlide, engine::Ease::InOutSine));
  ResetEuler();
}

void CameraController::ChangeAngleToGamePosition(const Level& level) {
  Vector3 c = LotCentre(level);
  // Frames the lot's diagonal plus a margin of 1, unlike the menu, which uses the width plus 5: a
  // lot of 30 by 40 gives 51.
  float w = Vector3{level.size.x, level.size.y, 0}.magnitude() + 1.0f;
  bool main = GameState::levelType == LevelType::main;
  int id = GameState::CurrentLevelId.Get();
  // Levels of another type bring their own pose, main levels 1 and 2 get a pitch of 75, and other
  // main levels keep the angles the camera has now.
  if (!main) {
    SetEuler(level.camareAngle);
  } else if (id == 1 || id == 2) {
    SetEuler({75, 0, 0});
  }
  // Read after the angles are chosen, because both the framing and the turn below use them.
  Vector3 e = Euler();
  Vector3 target;
  if (!main) {
    target = level.camarePos;
  } else {
    target = GetCameraPosition(c, w, ForwardOf(e));
    // The first three main levels replace the computed height and depth by fixed values and keep
    // the computed x.
    if (id == 1) target = {target.x, 140.0f, -7.0f};
    if (id == 2) target = {target.x, 175.0f, -8.9f};
    if (id == 3) target = {target.x, 209.7f, -11.7f};
  }
  Glide(target);
  StartCoroutine(DoRotate(e, kGlide, engine::Ease::InOutSine));
  ResetEuler();
  SetFieldOfView(static_cast<float>(LevelFov()));
}

void CameraController::ChangeCameraPosAndAngle(Vector3 finalPosition, Vector3 finalRotation) {
  Glide(finalPosition);
  StartCoroutine(DoRotate(finalRotation, kGlide, engine::Ease::InOutSine));
}

engine::Routine CameraController::Init() {
  co_await engine::WaitForSeconds(1.0f);
  CameraHooks::HideLoadingPanel();
  co_await engine::NextFrame{};
  FovAnimation([] { CameraHooks::ShowStartPanel(); });
}

void CameraController::FovAnimation(std::function<void()> action) {
  if (!mainCamera) {
    // Nothing to animate; the hand-over still happens, or the menu never becomes touchable.
    engine::Debug::LogError("未找到Camera");
    if (action) action();
    return;
  }
  float target = OpeningFov(LevelFov());
  auto& tweens = engine::TweenService::Get();
  tweens.Kill(kFovId);
  engine::Camera* cam = mainCamera;
  // Held by a shared pointer, so copies of the completion callback refer to one and the same
  // action.
  auto done = std::make_shared<std::function<void()>>(std::move(action));
  cam->SetFieldOfView(45.0f);
  tweens
      .To(
          cam, [cam] { return cam->fieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); }, target, 1.5f)
      .SetEase(engine::Ease::OutBack)
      .SetId(kFovId)
      .OnComplete([cam, target, done] {
        // Puts the field of view exactly on the target, which OutBack overshoots on its way,
        // before the hand-over runs.
        cam->SetFieldOfView(target);
        if (*done) (*done)();
      });
}

}  // namespace game
