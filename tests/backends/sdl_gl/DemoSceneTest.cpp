// The game's demo scene drawn offscreen: the lot's ground, a car's body colour, the world-space
// panel's dark text, and the grey blend of a car, each checked where it projects on the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A screen colour with channels from 0 to 1. The spread between the strongest and weakest channel
// tells colour from grey: (0.8, 0.2, 0.2) gives 0.6, and any pure grey gives 0.
struct Rgb {
  float r, g, b;
  float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float spread() const { return std::fmax(r, std::fmax(g, b)) - std::fmin(r, std::fmin(g, b)); }
};

class DemoSceneTest : public testsupport::RuntimeTest {
 protected:
  // The scene is loaded by name in SetUp, so the runtime has to be pointed at the game's own
  // content first.
  void Configure(RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    Screen::SetSize(450, 1000);
    WindowOptions o;
    o.offscreen = true;
    std::string error;
    window = WindowFactory::Create(o, error);
    // A skip here leaves `window` null and the scene unloaded, which is why TearDown tests the
    // pointer.
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    ASSERT_TRUE(rt().LoadSceneNow("Demo"));
    rt().Service<Graphics>().SetRenderer(&window->renderer());
  }
  void TearDown() override {
    // The renderer belongs to the window and is handed over as a plain pointer. It is detached
    // first, and the window is destroyed after the runtime's teardown, so nothing is left drawing
    // through a dead renderer.
    if (window) rt().Service<Graphics>().SetRenderer(nullptr);
    RuntimeTest::TearDown();
    window.reset();
  }
  // Runs one frame and copies its pixels into `image`. At reads that copy, so a change to the
  // scene shows up there after another Draw.
  void Draw() {
    rt().Step(1);
    std::string error;
    ASSERT_TRUE(window->renderer().ReadPixels(image, error)) << error;
  }
  Rgb At(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    // Screen points count y from the bottom and image rows from the top, hence the flip: in a
    // 1000-pixel image y = 0 is row 999.
    Image::Pixel p = image.At(int(s.x), image.height - 1 - int(s.y));
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
  }
  // Null when the car or its renderer is missing, so callers assert before using it.
  MeshRenderer* Body(const std::string& car) {
    GameObject* go = rt().Find(car);
    return go ? go->GetComponentInChildren<MeshRenderer>() : nullptr;
  }
  std::unique_ptr<Window> window;
  Image image;
};

}  // namespace

TEST_F(DemoSceneTest, LotGroundAndCarBodiesShowTheirMaterialColours) {
  rt().Step(30);
  Draw();
  MeshRenderer* body = Body("Car3x5 1");
  ASSERT_NE(body, nullptr);
  // The roof's colour has the hue of the car's paint, lit.
  Color paint = ResolveSurface(body->sharedMaterial().get(), nullptr).color;
  Bounds b = body->bounds();
  // Nine tenths of the half height above the centre lands just under the top of the bounds.
  Rgb roof = At(b.center + Vector3(0, b.extents.y * 0.9f, 0));
  // Dividing by the sum removes brightness and leaves hue: (0.8, 0.2, 0.2) and (0.4, 0.1, 0.1)
  // both have a red share of 0.667, so lighting does not upset the comparison.
  float pr = paint.r / (paint.r + paint.g + paint.b), rr = roof.r / (roof.r + roof.g + roof.b);
  float pg = paint.g / (paint.r + paint.g + paint.b), rg = roof.g / (roof.r + roof.g + roof.b);
  EXPECT_NEAR(rr, pr, 0.12f) << "roof " << roof.r << "," << roof.g << "," << roof.b;
  EXPECT_NEAR(rg, pg, 0.12f);
  EXPECT_GT(roof.spread(), 0.25f);  // a strong colour

  // A free bay of the lot: the pattern's grey-blue ground, lit.
  Rgb lot = At({9.0f, 0.0f, 9.0f});
  EXPECT_GT(lot.b, lot.r) << "lot " << lot.r << "," << lot.g << "," << lot.b;
  EXPECT_LT(lot.spread(), 0.2f);
  EXPECT_GT(lot.luma(), 0.2f);
  EXPECT_LT(lot.luma(), 0.75f);
}

TEST_F(DemoSceneTest, GreyBlendTurnsACarGrey) {
  rt().Step(2);
  MeshRenderer* body = Body("Car3x5 1");
  ASSERT_NE(body, nullptr);
  Bounds b = body->bounds();
  Vector3 roofPoint = b.center + Vector3(0, b.extents.y * 0.9f, 0);
  Draw();
  // Taken now because the next Draw overwrites `image`.
  float before = At(roofPoint).spread();
  MaterialPropertyBlock block;
  // The current block is read before the new value is added, so overrides already on the car are
  // set again with it.
  body->GetPropertyBlock(block);
  block.SetFloat("_GrayscaleIntensity", 1.0f);
  body->SetPropertyBlock(block);
  Draw();
  Rgb grey = At(roofPoint);
  // Without this check a car that was grey from the start would pass the next one.
  EXPECT_GT(before, 0.25f);
  EXPECT_LT(grey.spread(), 0.06f) << grey.r << "," << grey.g << "," << grey.b;
}

TEST_F(DemoSceneTest, WorldPanelTitleDrawsDarkTextInsideItsRect) {
  if (!ui::FontLibrary::Get()) GTEST_SKIP() << "no CJK font on this machine";
  Draw();
  GameObject* title = rt().Find("DemoPanel/Title");
  ASSERT_NE(title, nullptr);
  auto* rect = dynamic_cast<ui::RectTransform*>(title->transform());
  ASSERT_NE(rect, nullptr);
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // The bounds start inside out, so the first corner replaces all four.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (Vector3 c : corners) {
    Vector3 s = Camera::main()->WorldToScreenPoint(c);
    x0 = std::fmin(x0, s.x), x1 = std::fmax(x1, s.x), y0 = std::fmin(y0, s.y), y1 = std::fmax(y1, s.y);
  }
  // Rules out a panel seen edge-on or too small, where the loops below would count next to
  // nothing.
  ASSERT_GT(x1 - x0, 20);
  int dark = 0, total = 0;
  for (int y = int(y0); y < int(y1); ++y)
    for (int x = int(x0); x < int(x1); ++x, ++total) {
      Image::Pixel p = image.At(x, image.height - 1 - y);
      // Channels here are raw 0 to 255 values, unlike those in Rgb.
      if (0.299f * p.r + 0.587f * p.g + 0.114f * p.b < 100) ++dark;
    }
  // More than one pixel in fifty has to be dark: a 10000-pixel rect needs over 200.
  EXPECT_GT(dark, total / 50) << dark << " dark of " << total;
}
