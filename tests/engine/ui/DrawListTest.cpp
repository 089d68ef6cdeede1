/*
 * Builds small widget trees through the shared fixture, turns them into a draw list and checks the
 * resulting quads by number. A test sets up canvases and widgets first, then calls
 * BuildUiDrawList, so late changes such as a new window size still count. The list holds canvases,
 * which hold quads with corners, texture area, colour and clip. Expected sizes come from the
 * canvas scale, a 750 by 1670 reference fitted to the window.
 */
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::Image;
using engine::ui::UiDrawList;

class DrawListTest : public uitest::UiTest {};

// The two ratios are window width over 750 and window height over 1670. For 1500x1670 they are 2
// and 1, so match 0 takes the width's 2 and match 1 the height's 1. Expand takes the smaller ratio
// and Shrink the larger: 1280x720 gives about 1.71 and 0.43.
TEST_F(DrawListTest, ScreenCanvasesScaleFromThePortraitReference) {
  Canvas* c = MakeCanvas("Canvas");
  using Mode = engine::ui::ScreenMatchMode;
  struct Case {
    int w, h;
    Mode mode;
    float match, scale;
  } cases[] = {{750, 1670, Mode::MatchWidthOrHeight, 0.5f, 1},
               {375, 835, Mode::MatchWidthOrHeight, 0.5f, 0.5f},
               {1500, 1670, Mode::MatchWidthOrHeight, 0, 2},
               {1500, 1670, Mode::MatchWidthOrHeight, 1, 1},
               // A landscape window shows the whole portrait layout (nothing tall is cut off) ...
               {1280, 720, Mode::Expand, 0.5f, 720.0f / 1670},
               {450, 1000, Mode::Expand, 0.5f, 1000.0f / 1670},
               // ... or the layout covers the window.
               {1280, 720, Mode::Shrink, 0.5f, 1280.0f / 750}};
  for (auto& k : cases) {
    c->screenMatchMode = k.mode;
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFactorFor(k.w, k.h), k.scale, 1e-4) << k.w << "x" << k.h;
  }
  c->screenMatchMode = Mode::MatchWidthOrHeight;
  // A widget anchored to the top-right corner lands in the window's top-right corner.
  engine::Screen::SetSize(450, 1002);
  // At 450x1002 both ratios are 0.6, so the match of 0.5 left by the last case cannot affect the
  // result.
  engine::GameObject* w = MakeWidget(c, "Corner", {0, 0}, {100, 100});
  auto* r = dynamic_cast<engine::ui::RectTransform*>(w->transform());
  r->SetAnchorMin({1, 1});
  r->SetAnchorMax({1, 1});
  r->SetPivot({1, 1});
  UiDrawList list;
  engine::ui::BuildUiDrawList(rt(), list);
  ASSERT_EQ(list.canvases.size(), 1u);
  ASSERT_EQ(list.canvases[0].quads.size(), 1u);
  const auto& q = list.canvases[0].quads[0];
  // Corners run from bottom left to top left, top right and bottom right, with y growing upwards,
  // so corner 2 is the one that must touch the window's corner.
  EXPECT_NEAR(q.corners[2].x, 450, 1e-2);
  EXPECT_NEAR(q.corners[2].y, 1002, 1e-2);
  EXPECT_NEAR(q.corners[2].x - q.corners[0].x, 60, 1e-2);  // 100 units at 0.6 pixels per unit
}

// The canvas with order 5 is made first, so finding "Bottom" at index 0 shows that sorting decides
// and not creation.
TEST_F(DrawListTest, QuadsCarryOrderAlphaFillAndClip) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", -1);
  engine::GameObject* bar = MakeWidget(bottom, "Bar", {0, 0}, {200, 20});
  auto* img = bar->GetComponent<Image>();
  img->sprite = "bar";
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.25f);
  img->color = {1, 0, 0, 0.8f};
  bottom->gameObject()->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.5f;
  engine::GameObject* masked = MakeWidget(top, "Mask", {0, 0}, {100, 100});
  masked->AddComponent<engine::ui::RectMask>();
  MakeWidget(masked->transform(), "Inside", {0, 0}, {300, 300});
  MakeWidget(top, "Invisible", {0, 0}, {10, 10})->GetComponent<Image>()->color.a = 0;

  UiDrawList list;
  engine::ui::BuildUiDrawList(rt(), list);
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].name, "Bottom");
  const auto& fill = list.canvases[0].quads.at(0);
  EXPECT_EQ(fill.kind, engine::ui::UiQuadKind::Sprite);
  EXPECT_EQ(fill.sprite, "bar");
  // A fill of 0.25 cuts both the shape and its texture area: 200 units become 50 and the uv width
  // becomes 0.25, so the picture is cropped and not squeezed. The alpha is the image's 0.8 times
  // the group's 0.5.
  EXPECT_NEAR(fill.corners[3].x - fill.corners[0].x, 50, 1e-3);
  EXPECT_NEAR(fill.uv.width, 0.25f, 1e-4);
  EXPECT_NEAR(fill.color.a, 0.4f, 1e-4);
  const auto& quads = list.canvases[1].quads;
  ASSERT_EQ(quads.size(), 2u);  // the mask's image and the clipped child; the clear image is left out
  EXPECT_TRUE(quads[1].clip);
  // The clip is the mask's 100 units, not the child's own 300.
  EXPECT_NEAR(quads[1].clipRect.width, 100, 1e-3);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBordersAndNativeSizeComesFromTheSprite) {
  engine::ui::SpriteCatalog::Set("panel", {{64, 32}, {10, 8, 10, 8}});
  Canvas* c = MakeCanvas("Canvas");
  engine::GameObject* go = MakeWidget(c, "Frame", {0, 0}, {10, 10});
  auto* img = go->GetComponent<Image>();
  img->sprite = "panel";
  img->SetNativeSize();
  EXPECT_EQ(dynamic_cast<engine::ui::RectTransform*>(go->transform())->size(), Vector2(64, 32));
  // Native size has just made the frame 64 by 32. It is enlarged here so that the borders and the
  // stretched middle differ clearly in size.
  dynamic_cast<engine::ui::RectTransform*>(go->transform())->SetSizeDelta({300, 100});
  img->type = Image::Type::Sliced;
  UiDrawList list;
  engine::ui::BuildUiDrawList(rt(), list);
  const auto& q = list.canvases.at(0).quads;
  ASSERT_EQ(q.size(), 9u);
  // Of the 300 units, 10 go to each side border, which leaves 280 for the middle piece. The
  // corner's texture area is 10 of the sprite's 64 pixels.
  EXPECT_NEAR(q[0].corners[3].x - q[0].corners[0].x, 10, 1e-3);   // corner keeps the border
  EXPECT_NEAR(q[1].corners[3].x - q[1].corners[0].x, 280, 1e-3);  // middle stretches
  EXPECT_NEAR(q[0].uv.width, 10.0f / 64, 1e-5);
  EXPECT_NEAR(q[8].corners[1].y - q[8].corners[0].y, 8, 1e-3);
  // The catalogue is filled through static calls, so this entry could otherwise outlast the test.
  engine::ui::SpriteCatalog::Clear();
}

TEST_F(DrawListTest, TextsBecomeGlyphQuadsRasterisedAtThePixelSize) {
  if (!engine::ui::FontLibrary::Get()) GTEST_SKIP() << "no font";
  Canvas* c = MakeCanvas("Canvas");
  engine::GameObject* go = MakeWidget(c, "Label", {0, 0}, {400, 100}, false);
  auto* t = go->AddComponent<engine::ui::Text>();
  t->SetText("金币 <color=#ff0000>5</color>");
  t->fontSize = 40;
  engine::Screen::SetSize(375, 835);  // half the reference: glyphs at 20 pixels
  UiDrawList list;
  engine::ui::BuildUiDrawList(rt(), list);
  const auto& quads = list.canvases.at(0).quads;
  // The two Chinese characters and the 5 make three quads; the colour tag yields none of its own
  // and only tints the 5.
  ASSERT_EQ(quads.size(), 3u);  // the space has no bitmap
  for (auto& q : quads) {
    EXPECT_EQ(q.kind, engine::ui::UiQuadKind::Glyph);
    ASSERT_NE(q.glyphData, nullptr);
    EXPECT_EQ(q.glyph.pixelSize, 20);
    // The quad is as wide as its bitmap, so one glyph pixel covers one screen pixel and the text
    // is not resampled.
    EXPECT_NEAR(q.corners[2].x - q.corners[0].x, q.glyphData->width, 1e-2);
  }
  EXPECT_EQ(quads[2].color, engine::Color::red());
}

}  // namespace
