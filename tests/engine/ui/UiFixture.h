#pragma once
// A screen the size of the layout's reference (so canvas units are pixels) and helpers that
// build widgets in code for the engine UI tests.

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

namespace uitest {

class UiTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Screen::SetSize(750, 1670);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::Screen::SetSize(450, 1000);
  }
  engine::ui::Canvas* MakeCanvas(const std::string& name, int order = 0) {
    engine::GameObject* go = rt().CreateGameObject(name);
    auto* c = go->AddComponent<engine::ui::Canvas>();
    c->sortingOrder = order;
    return c;
  }
  /// A widget with a rect centred at `center` (pixels from the parent's centre) of `size`.
  engine::GameObject* MakeWidget(engine::Component* parent, const std::string& name, engine::Vector2 center,
                                 engine::Vector2 size, bool image = true) {
    engine::GameObject* go = rt().CreateGameObject(name, parent->transform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    if (image) go->AddComponent<engine::ui::Image>();
    return go;
  }
  /// Screen point of a position given from the screen's centre.
  static engine::Vector2 FromCenter(float x, float y) { return {375 + x, 835 + y}; }
};

}  // namespace uitest
