// The camera: projections agree with each other for the framings the game uses, the screen
// origin is bottom-left, and the main camera is found by tag.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Screen::SetSize(450, 1000);
  }
  void TearDown() override {
    Screen::SetSize(450, 1000);
    RuntimeTest::TearDown();
  }
  // A camera placed the way the game frames a lot: on the line through the lot's centre along
  // -forward, at the distance where a span of `width` fills the horizontal field of view of the
  // 750 x 1670 design screen.
  Camera* FrameLot(float sizeX, float sizeY, Vector3 euler, float fov) {
    auto* go = rt().CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(fov);
    float hfov = 2.0f * std::atan(std::tan(fov * Mathf::Deg2Rad / 2.0f) * 750.0f / 1670.0f);
    Vector3 center(sizeX / 2, 0, sizeY / 2);
    float width = std::sqrt(sizeX * sizeX + sizeY * sizeY) + 1.0f;
    Vector3 f = Quaternion::Euler(euler) * Vector3::forward();
    float d = width / (2.0f * std::tan(hfov / 2.0f));
    float h = std::fabs(f.y * d);
    go->transform()->SetPosition(center + Vector3(0, h, 0) - Vector3(f.x, 0, f.z) * (-h / f.y));
    go->transform()->SetEulerAngles(euler);
    return cam;
  }
  static Vector3 HitGround(const Ray& r) { return r.GetPoint(-r.origin.y / r.direction.y); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, ScreenRayAndWorldPointAgreeForTheLotFraming) {
  struct Case {
    int w, h;
    Vector3 euler;
    float fov;
  } cases[] = {{450, 1000, {55, 0, 0}, 50},
               {450, 1000, {75, 0, 0}, 45},
               {900, 2000, {55, 0, 0}, 60},
               {1000, 450, {60, 0, 0}, 45}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    Camera* cam = FrameLot(15, 15, c.euler, c.fov);
    // The lot's centre lies on the camera axis: the middle of the screen.
    Vector3 mid = cam->WorldToScreenPoint({7.5f, 0, 7.5f});
    EXPECT_NEAR(mid.x, c.w / 2.0f, 1e-2f);
    EXPECT_NEAR(mid.y, c.h / 2.0f, 1e-2f);
    for (float x : {0.0f, 3.0f, 7.5f, 15.0f})
      for (float z : {0.0f, 11.0f, 15.0f}) {
        Vector3 world(x, 0, z);
        Vector3 s = cam->WorldToScreenPoint(world);
        EXPECT_GT(s.z, cam->nearClipPlane);
        ExpectNear(HitGround(cam->ScreenPointToRay(s)), world, 2e-3f);
        ExpectNear(cam->ScreenToWorldPoint(s), world, 2e-3f);
      }
    // A portrait screen shows the whole lot.
    if (c.h > c.w)
      for (Vector3 corner : {Vector3(0, 0, 0), Vector3(15, 0, 0), Vector3(0, 0, 15), Vector3(15, 0, 15)}) {
        Vector3 s = cam->WorldToScreenPoint(corner);
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, c.w);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, c.h);
      }
    rt().DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndRaysStartOnTheNearPlane) {
  Camera* cam = FrameLot(15, 15, {55, 0, 0}, 50);
  // The far edge of the lot (large z) is higher on the screen; +x is to the right.
  Vector3 nearEdge = cam->WorldToScreenPoint({7.5f, 0, 0}), farEdge = cam->WorldToScreenPoint({7.5f, 0, 15});
  Vector3 left = cam->WorldToScreenPoint({0, 0, 7.5f}), right = cam->WorldToScreenPoint({15, 0, 7.5f});
  EXPECT_LT(nearEdge.y, farEdge.y);
  EXPECT_LT(left.x, right.x);
  Ray r = cam->ScreenPointToRay({10, 20, 0});
  float depth = Vector3::Dot(r.origin - cam->transform()->position(), cam->transform()->forward());
  EXPECT_NEAR(depth, cam->nearClipPlane, 1e-3f);
  EXPECT_NEAR(r.direction.magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, VisibilityIsAFrustumTestOfBounds) {
  Camera* cam = FrameLot(15, 15, {55, 0, 0}, 50);
  struct Case {
    Vector3 center;
    bool visible;
  } cases[] = {
      {{7.5f, 0.5f, 7.5f}, true},   // on the lot
      {{0, 0.5f, 0}, true},         // a corner
      {{7.5f, 0.5f, 200}, false},   // far down the road
      {{-60, 0.5f, 7.5f}, false},   // off to the left
      {{7.5f, 0.5f, -200}, false},  // behind the camera
  };
  for (const Case& c : cases) EXPECT_EQ(cam->IsVisible(Bounds(c.center, {3, 1, 5})), c.visible) << c.center.x;
  // A box straddling the screen edge still counts.
  Vector3 edge = cam->ScreenToWorldPoint({-1, 500, 30});
  EXPECT_TRUE(cam->IsVisible(Bounds(edge, {1, 1, 1})));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* untagged = rt().CreateGameObject("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  auto* off = rt().CreateGameObject("Off");
  off->tag = "MainCamera";
  auto* offCam = off->AddComponent<Camera>();
  offCam->SetEnabled(false);
  auto* on = rt().CreateGameObject("On");
  on->tag = "MainCamera";
  auto* onCam = on->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), onCam);
  offCam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), offCam);
  off->SetActive(false);
  EXPECT_EQ(Camera::main(), onCam);
  (void)untagged;
}

TEST_F(CameraTest, FieldsLoadFromFilesAndBadValuesAreKeptSane) {
  Json node = {{"name", "Cam"},
               {"tag", "MainCamera"},
               {"components", Json::array({{{"type", "Camera"}, {"fieldOfView", 45}, {"farClipPlane", 300}}})}};
  GameObject* go = rt().InstantiateJson(node, nullptr, "inline");
  ASSERT_NE(go, nullptr);
  Camera* cam = go->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 300);
  cam->SetFieldOfView(-5);
  EXPECT_GT(cam->fieldOfView(), 0);
  cam->SetFieldOfView(500);
  EXPECT_LE(cam->fieldOfView(), 179);
}
