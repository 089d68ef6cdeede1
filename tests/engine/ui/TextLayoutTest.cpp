/*
 * Checks text measuring, line breaking, alignment and colouring against a real font loaded from
 * the system. Each test gets a fresh Font from the fixture, builds settings with Box and reads the
 * glyphs, line widths and visible text that LayoutText returns. The expected numbers rest on the
 * font size of 20, at which a Chinese character is 20 units wide.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Font.h"

namespace {

using engine::ui::Font;
using engine::ui::LayoutText;
using engine::ui::TextAnchor;
using engine::ui::TextLayoutSettings;

const char* kSystemFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so no test meets a null font on a
    // machine without this file.
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no system CJK font";
    font = Font::Load(kSystemFont, 2);
    ASSERT_NE(font, nullptr);
  }
  TextLayoutSettings Box(float w, float h, TextAnchor a = TextAnchor::UpperLeft) {
    TextLayoutSettings s;
    s.fontSize = 20;
    s.extents = {w, h};
    s.alignment = a;
    return s;
  }
  std::unique_ptr<Font> font;
};

TEST_F(TextLayoutTest, FontHasChineseAndLatinAndMeasuresWithoutAWindow) {
  EXPECT_EQ(font->familyName(), "Noto Sans CJK SC");
  EXPECT_TRUE(font->MissingCharacters("金币不足 Coins 0123").empty());
  // Chinese characters are one em wide; the text measures as the sum of its advances.
  EXPECT_NEAR(font->Advance(U'金', 20), 20, 0.01);
  auto size = engine::ui::MeasureText(font.get(), "金币AB", 20);
  EXPECT_NEAR(size.x, 40 + font->Advance('A', 20) + font->Advance('B', 20), 0.01);
  EXPECT_NEAR(size.y, font->Metrics(20).lineHeight, 0.01);
  // A glyph bitmap is rasterised on the CPU and cached.
  const auto& g = font->GetGlyph(U'金', 32);
  EXPECT_TRUE(g.present);
  EXPECT_GT(g.width, 10);
  EXPECT_EQ(g.pixels.size(), static_cast<size_t>(g.width * g.height));
  // Comparing addresses shows that the second request returns the cached glyph and not an equal
  // new one.
  EXPECT_EQ(&font->GetGlyph(U'金', 32), &g);
}

TEST_F(TextLayoutTest, BreaksLinesWhereTheLanguageAllows) {
  struct Case {
    const char* what;
    const char* text;
    float width;
    const char* shown;
  } cases[] = {
      {"forced breaks", "第一行\n第二行", 1000, "第一行\n第二行"},
      {"Latin wraps at spaces", "tap to start", 70, "tap to\nstart"},
      {"Chinese wraps between any two characters", "取消看视频获得奖励", 100, "取消看视频\n获得奖励"},
      {"no line starts with a comma", "一二三四，五", 80, "一二三\n四，五"},
      {"a word wider than the line breaks inside", "abcdefghijklmnop", 60, nullptr},
  };
  for (const Case& c : cases) {
    auto r = LayoutText(font.get(), c.text, Box(c.width, 1000));
    // A null expectation leaves the break positions open and checks just the line count and
    // widths. With 20 units a character, a width of 100 holds five. A width of 80 holds four,
    // which would leave the comma to open the next line, so the fourth character moves down with
    // it.
    if (c.shown) {
      EXPECT_EQ(r.visibleText, c.shown) << c.what;
    }
    EXPECT_GE(r.lineCount, 2) << c.what;
    for (float w : r.lineWidths) EXPECT_LE(w, c.width + 0.01f) << c.what;
  }
}

TEST_F(TextLayoutTest, AlignsTheBlockAndDropsLinesThatDoNotFit) {
  float lh = font->Metrics(20).lineHeight;
  auto centre = LayoutText(font.get(), "金币", Box(100, 100, TextAnchor::MiddleCenter));
  ASSERT_EQ(centre.glyphs.size(), 2u);
  // Two characters take 40 of the 100 units: centred they start at (100 - 40) / 2 = 30, and
  // right-aligned at 100 - 40 = 60.
  EXPECT_NEAR(centre.glyphs[0].x, 30, 0.01);
  auto right = LayoutText(font.get(), "金币", Box(100, 100, TextAnchor::LowerRight));
  EXPECT_NEAR(right.glyphs[0].x, 60, 0.01);
  // Baselines grow upwards, so the lower block has the smaller value.
  EXPECT_LT(right.glyphs[0].baseline, centre.glyphs[0].baseline);
  // Room for two and a half lines shows two; a line that fits partly is dropped whole.
  auto cut = LayoutText(font.get(), "一\n二\n三", Box(100, lh * 2.5f));
  EXPECT_EQ(cut.lineCount, 2);
  EXPECT_EQ(cut.visibleText, "一\n二");
}

TEST_F(TextLayoutTest, ColourTagsColourTheirCharactersOnly) {
  TextLayoutSettings s = Box(500, 100);
  s.color = engine::Color::white();
  auto r = LayoutText(font.get(), "剩余<color='#0062ff'>5</color>步", s);
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.visibleText, "剩余5步");
  EXPECT_EQ(r.glyphs[0].color, engine::Color::white());
  // Glyph 2 is the digit, because the tags yield no glyphs and do not shift the indices.
  EXPECT_NEAR(r.glyphs[2].color.r, 0, 1e-4);
  EXPECT_EQ(r.glyphs[3].color, engine::Color::white());
  s.richText = false;
  EXPECT_EQ(LayoutText(font.get(), "<color=red>x</color>", s).visibleText, "<color=red>x</color>");
}

}  // namespace
