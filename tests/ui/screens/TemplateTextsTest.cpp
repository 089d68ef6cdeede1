// Every text of every panel template shows its whole default text in its rect. A text whose
// first line is taller than its rect is cut away entirely (vertical truncation drops lines that
// do not fit), so a number field a few pixels too short shows nothing at all on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace {

// Line breaks and spaces may move when a text wraps; every other character must be shown.
std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\n' && c != ' ' && c != '\r' && c != '\t') out += c;
  return out;
}

class TemplateTexts : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
};

TEST_F(TemplateTexts, EveryDefaultTextFitsItsRect) {
  namespace fs = std::filesystem;
  fs::path root = testsupport::GameContent() + "/templates/ui";
  engine::GameObject* canvas = rt().CreateGameObject("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  int texts = 0;
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.path().extension() != ".json") continue;
    std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    engine::GameObject* panel = rt().Instantiate("ui/" + name, canvas->transform());
    if (!panel) panel = rt().Instantiate(name, canvas->transform());
    ASSERT_NE(panel, nullptr);
    for (auto* text : panel->GetComponentsInChildren<engine::ui::Text>(true)) {
      std::string wanted = Printable(engine::ui::RichText::StripTags(text->text()));
      if (wanted.empty()) continue;
      ++texts;
      std::string shown = Printable(text->Layout().visibleText);
      EXPECT_EQ(shown, wanted) << text->gameObject()->transform()->Path() << " (font size " << text->fontSize
                               << ") shows only part of its text";
    }
  }
  EXPECT_GT(texts, 0);
}

}  // namespace
