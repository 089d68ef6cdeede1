// The screen's safe area (a phone's notch and home bar): bars and buttons placed against the
// screen's edges move inside it, backgrounds stretched over the screen still cover all of it,
// and the reference layout is scaled to fit the safe area.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/UiWalk.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Screen;
using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::RectTransform;

class SafeAreaTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    Screen::SetSafeInsets({});
    uitest::UiTest::TearDown();
  }
  RectTransform* Add(engine::Component* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 anchored, Vector2 size) {
    auto* r = rt().CreateGameObject(name, parent->transform())->AddComponent<RectTransform>();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(anchored);
    return r;
  }
  static engine::Rect ScreenRect(RectTransform* r) {
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
};

TEST_F(SafeAreaTest, InsetsLeaveASafeAreaWithRoomOnBothAxes) {
  struct Case {
    Screen::Insets insets;
    engine::Rect safe;
  } cases[] = {
      {{}, {0, 0, 750, 1670}},
      {{0, 100, 0, 70}, {0, 70, 750, 1500}},
      {{30, 0, 50, 0}, {30, 0, 670, 1670}},
      // Insets past the screen are shrunk to leave half of each axis.
      {{0, 3000, 0, 1000}, {0, 208.75f, 750, 835}},
      {{-5, std::nanf(""), 0, 0}, {0, 0, 750, 1670}},
  };
  for (const Case& c : cases) {
    Screen::SetSafeInsets(c.insets);
    engine::Rect s = Screen::SafeArea();
    EXPECT_NEAR(s.x, c.safe.x, 1e-3) << c.insets.top;
    EXPECT_NEAR(s.y, c.safe.y, 1e-3) << c.insets.top;
    EXPECT_NEAR(s.width, c.safe.width, 1e-3) << c.insets.top;
    EXPECT_NEAR(s.height, c.safe.height, 1e-3) << c.insets.top;
  }
}

TEST_F(SafeAreaTest, EdgeWidgetsMoveInsideTheInsetsAndBackgroundsStillCoverTheScreen) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->screenMatchMode = engine::ui::ScreenMatchMode::Expand;
  const Vector2 all0{0, 0}, all1{1, 1}, mid{0.5f, 0.5f};
  RectTransform* background = Add(canvas, "Background", all0, all1, mid, {}, {});
  RectTransform* top = Add(canvas, "TopBar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 100});
  RectTransform* wide = Add(canvas, "WideTop", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 80});
  RectTransform* bottom = Add(canvas, "Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 100});
  RectTransform* centred = Add(canvas, "Panel", mid, mid, mid, {}, {600, 900});
  // A panel stretched over the screen with a bar inside it: the bar moves too.
  RectTransform* content = Add(Add(canvas, "Screen", all0, all1, mid, {}, {}), "Content", all0, all1, mid, {}, {});
  RectTransform* nested = Add(content, "NestedTop", {0, 1}, {0, 1}, {0, 1}, {}, {100, 100});
  RectTransform* dim = Add(content, "Dim", all0, all1, mid, {}, {});
  // Inside a panel of its own size the layout is the panel's business.
  RectTransform* inPanel = Add(centred, "PanelTitle", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, {100, 50});
  // A widget placed over a point of the 3D scene keeps the whole screen as its frame.
  RectTransform* follower = Add(canvas, "Follower", all0, all0, all0, {}, {10, 10});
  follower->SetIgnoreSafeArea(true);

  engine::ui::RefreshLayout(rt());
  const engine::Rect panelTitleBefore = ScreenRect(inPanel);
  const engine::Rect panelBefore = ScreenRect(centred);

  Screen::SetSafeInsets({0, 100, 0, 70});  // a notch above, a home bar below
  engine::ui::RefreshLayout(rt());
  const float s = canvas->scaleFactor();
  EXPECT_NEAR(s, 1500.0f / 1670.0f, 1e-4) << "the reference height fits the safe area";

  struct Expect {
    RectTransform* r;
    float x0, y0, x1, y1;  // screen pixels; NAN where not checked
  } expects[] = {
      {background, 0, 0, 750, 1670},        {dim, 0, 0, 750, 1670},
      {top, NAN, NAN, NAN, 1570 - 10 * s},  {wide, 0, NAN, 750, 1570},
      {bottom, NAN, 70 + 20 * s, NAN, NAN}, {nested, 0, NAN, NAN, 1570},
      {follower, 0, 0, NAN, NAN},
  };
  for (const Expect& e : expects) {
    engine::Rect r = ScreenRect(e.r);
    const std::string what = e.r->gameObject()->name;
    auto near = [&](float got, float want, const char* edge) {
      if (std::isnan(want)) return;
      EXPECT_NEAR(got, want, 0.01) << what << " " << edge;
    };
    near(r.xMin(), e.x0, "left");
    near(r.yMin(), e.y0, "bottom");
    near(r.xMax(), e.x1, "right");
    near(r.yMax(), e.y1, "top");
  }
  // The centred panel sits in the middle of the safe area, smaller by the scale.
  EXPECT_NEAR(ScreenRect(centred).center().y, 70 + 750, 0.01);
  EXPECT_NEAR(ScreenRect(centred).height, 900 * s, 0.01);
  // Its title keeps its place in it.
  EXPECT_NEAR(ScreenRect(inPanel).yMax() - ScreenRect(centred).yMax(), panelTitleBefore.yMax() - panelBefore.yMax(),
              0.01);

  // Insets taken away again (the phone turned back): everything is where it was.
  Screen::SetSafeInsets({});
  engine::ui::RefreshLayout(rt());
  EXPECT_NEAR(ScreenRect(top).yMax(), 1660, 0.01);
  EXPECT_NEAR(ScreenRect(bottom).yMin(), 20, 0.01);
  EXPECT_NEAR(ScreenRect(nested).yMax(), 1670, 0.01);
}

}  // namespace
