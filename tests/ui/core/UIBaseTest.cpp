/*
 * Exercises the widget lookups, edits, tweens and show or hide calls of a UI panel against a small
 * object tree parsed from JSON. The fixture builds that tree on a fresh runtime and steps one
 * frame, which registers the widgets by name; the tests then call the panel or its sub-group and
 * compare the result with the real objects, reached by path. Failures are observed through the
 * captured log, so tests clear it just before the call whose message they expect. Time passes only
 * through Step and Advance, which makes the tween checks repeatable.
 */
#include "ui/core/UIBase.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::LogLevel;

// A panel as the game's panels are: a UIBase of itself, built from data.
class TestPanel : public ui::UIBase<TestPanel> {
 public:
  const char* TypeName() const override { return "TestPanel"; }
};
// Lets the JSON below create the panel from its "TestPanel" type string.
REGISTER_COMPONENT(TestPanel);

// Each node serves a case: Plain_N is a registered widget with no components and no RectTransform,
// Dup_N appears at two depths of the panel, Count_N twice inside the sub-group Slot_S, and
// Secret_N sits below an inactive parent. Glow is an inactive image under a button. Tests depend
// on these names and paths, so a change here can alter what several of them prove.
const char* kPanel = R"({"name": "Panel", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas"}, {"type": "TestPanel"}],
  "children": [{"name": "Content", "transform": {"type": "RectTransform"}, "children": [
    {"name": "Title_N", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "标题"}]},
    {"name": "Icon_N", "transform": {"type": "RectTransform"},
     "components": [{"type": "Image", "fillAmount": 0.5}]},
    {"name": "Play_N", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Glow", "active": false, "transform": {"type": "RectTransform"},
                   "components": [{"type": "Image"}]}]},
    {"name": "Plain_N"},
    {"name": "Dup_N", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "first"}]},
    {"name": "Group", "children": [{"name": "Dup_N", "transform": {"type": "RectTransform"},
                                    "components": [{"type": "Text", "text": "second"}]}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Secret_N", "transform": {"type": "RectTransform"},
                                                      "components": [{"type": "Text", "text": "secret"}]}]},
    {"name": "Slot_S", "transform": {"type": "RectTransform"}, "children": [
      {"name": "Count_N", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "1"}]},
      {"name": "Count_N", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "2"}]},
      {"name": "Hand_N", "transform": {"type": "RectTransform"}, "children": [
        {"name": "Open", "transform": {"type": "RectTransform"}},
        {"name": "Press", "transform": {"type": "RectTransform"}}]}]}]}]})";

// Everything a widget call could change below `go`: objects, components, poses, texts, images.
std::string Snapshot(engine::GameObject* go) {
  // Lists the object, then its children depth first, one line each, so two equal strings mean the
  // same tree in the same order. Numbers go through std::to_string, so differences below six
  // decimals don't show, and of an image's colour only the alpha is recorded.
  std::string out = go->name + (go->activeSelf() ? "" : " (off)");
  engine::Transform* t = go->transform();
  auto v3 = [](engine::Vector3 v) {
    return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
  };
  out += " at " + v3(t->localPosition()) + " scale " + v3(t->localScale());
  for (const auto& c : go->components()) {
    out += std::string(" ") + c->TypeName();
    if (auto* text = dynamic_cast<engine::ui::Text*>(c.get()))
      out += "[" + text->text() + "," + std::to_string(text->fontSize) + "]";
    if (auto* image = dynamic_cast<engine::ui::Image*>(c.get()))
      out += "[" + std::to_string(image->fillAmount()) + "," + std::to_string(image->color.a) + "]";
  }
  out += "\n";
  for (int i = 0; i < t->childCount(); ++i) out += Snapshot(t->GetChild(i)->gameObject());
  return out;
}

class UIBaseTest : public testsupport::RuntimeTest {
 protected:
  // The base SetUp must come first because it makes the runtime used here. A failed ASSERT in
  // SetUp makes GoogleTest skip the test body, so tests can use the pointers without checking
  // them.
  void SetUp() override {
    RuntimeTest::SetUp();
    rt().CreateGameObject("UIRoot")->AddComponent<ui::UIManager>();
    panelGo = rt().InstantiateJson(engine::Json::parse(kPanel), nullptr, "panel");
    ASSERT_NE(panelGo, nullptr);
    rt().Step(1);  // Start: the widgets are marked
    panel = TestPanel::Instance();
    ASSERT_NE(panel, nullptr);
    slot = panel->GetUISubManager("Slot_S");
    ASSERT_NE(slot, nullptr);
  }
  // The path is relative to the panel's root and must exist, since the result of Find is used
  // directly. Inactive objects are found too, unlike in the widget lookup.
  engine::GameObject* Obj(const std::string& path) { return panelGo->transform()->Find(path)->gameObject(); }
  // These pointers don't own anything: once a test destroys panelGo, panel and slot must not be
  // used again.
  engine::GameObject* panelGo = nullptr;
  TestPanel* panel = nullptr;
  ui::UISubManager* slot = nullptr;
};

TEST_F(UIBaseTest, WidgetsRegisterWithTheirPanelOrSubGroupAndDuplicatesAreRefused) {
  EXPECT_EQ(panel->GetWidgetGameObject("Title_N"), Obj("Content/Title_N"));
  EXPECT_EQ(panel->GetText("Title_N"), "标题");
  EXPECT_EQ(panel->GO.Get(), Obj("Content"));
  // Widgets of a sub-group are reached through it, not through the panel.
  EXPECT_EQ(slot->GetText("Count_N"), "1");
  log.Clear();
  EXPECT_EQ(panel->GetWidgetGameObject("Count_N"), nullptr);
  EXPECT_TRUE(log.Contains("该UI未注册Count_N", LogLevel::Warning));
  // The first of two equal names stays: a panel map reports an error, a sub-group a warning.
  EXPECT_EQ(panel->GetText("Dup_N"), "first");
  EXPECT_EQ(slot->GetText("Count_N"), "1");
}

TEST_F(UIBaseTest, DuplicateNamesAreReportedAtTheirLevels) {
  // Re-run the marking on a fresh copy to see the lines it writes.
  log.Clear();
  // The old panel has to go first, because a second live instance of the same class destroys its
  // own object.
  rt().DestroyImmediate(panelGo);
  rt().InstantiateJson(engine::Json::parse(kPanel), nullptr, "panel");
  rt().Step(1);
  EXPECT_TRUE(log.Contains("duplicate key \"Dup_N\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("已注册该UI" + std::string("Count_N"), LogLevel::Warning));
}

TEST_F(UIBaseTest, WidgetsUnderInactiveObjectsAreNeverRegistered) {
  log.Clear();
  panel->SetText("Secret_N", "changed");
  EXPECT_TRUE(log.Contains("该UI未注册Secret_N", LogLevel::Warning));
  // Registration already ran in SetUp's frame, so switching the parent on afterwards doesn't add
  // the widget. The text is therefore read from the component itself.
  Obj("Content/Hidden")->SetActive(true);
  panel->SetText("Secret_N", "changed");
  EXPECT_EQ(Obj("Content/Hidden/Secret_N")->GetComponent<engine::ui::Text>()->text(), "secret");
  EXPECT_EQ(panel->GetText("Secret_N"), std::nullopt);
}

TEST_F(UIBaseTest, SetSelfActiveHidesAWholeSubGroupOrOneWidget) {
  panel->SetSelfActive("Slot_S", false);
  EXPECT_FALSE(Obj("Content/Slot_S")->activeSelf());
  // The group's own flag is what goes off; the child is hidden through its parent, hence the check
  // on the hierarchy.
  EXPECT_FALSE(Obj("Content/Slot_S/Count_N")->activeInHierarchy());
  panel->SetSelfActive("Title_N", false);
  EXPECT_FALSE(Obj("Content/Title_N")->activeSelf());
  EXPECT_TRUE(Obj("Content")->activeSelf());
  slot->SetSelfActive("Hand_N", false);
  EXPECT_FALSE(Obj("Content/Slot_S/Hand_N")->activeSelf());
}

TEST_F(UIBaseTest, MissingWidgetsAndComponentsAreLoggedAndSkipped) {
  log.Clear();
  EXPECT_EQ(panel->GetImageFillAmount("Nothing_N"), -1);
  EXPECT_TRUE(log.Contains("该UI未注册Nothing_N", LogLevel::Warning));
  EXPECT_EQ(panel->GetImageFillAmount("Icon_N"), 0.5f);

  // Nearly all cases use Plain_N, which passes the name lookup and then fails on the component.
  // The input field case uses Title_N, which has a Text but no InputField.
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* message;
    LogLevel level;
  } cases[] = {
      {"fill of a widget without image", [&] { EXPECT_EQ(panel->GetImageFillAmount("Plain_N"), -1); }, "未找到Image",
       LogLevel::Error},
      {"sprite", [&] { EXPECT_EQ(panel->GetImageSprite("Plain_N"), std::nullopt); }, "未找到Image", LogLevel::Error},
      {"rect position",
       [&] {
         panel->SetRectPosition("Plain_N", {1, 2});
       },
       "未找到RectTransform", LogLevel::Warning},
      {"rect tween",
       [&] {
         panel->MoveRectTransformAnchoredPosition("Plain_N", {1, 2}, 1);
       },
       "未找到RectTransform", LogLevel::Warning},
      {"button listener", [&] { panel->AddButtonListener("Plain_N", [] {}); }, "未找到Button", LogLevel::Error},
      {"text", [&] { EXPECT_EQ(panel->GetText("Plain_N"), std::nullopt); }, "未找到Text", LogLevel::Error},
      {"font size", [&] { panel->SetTextFontSize("Plain_N", 3); }, "未找到Text", LogLevel::Error},
      {"input field", [&] { EXPECT_EQ(panel->GetInputFieldText("Title_N"), std::nullopt); }, "未找到InputField",
       LogLevel::Warning},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string before = Snapshot(panelGo);
    // Several cases expect the same message, so without this an earlier case's line could satisfy
    // a later one.
    log.Clear();
    c.op();
    EXPECT_TRUE(log.Contains(c.message, c.level));
    // Skipped means skipped: no component added, nothing moved, now or by a tween later.
    rt().Advance(1.2);
    // The 1.2 s advanced outlasts the 1 s tween requested above, so a tween started by mistake
    // would have moved something by now.
    EXPECT_EQ(Snapshot(panelGo), before);
  }
}

TEST_F(UIBaseTest, ButtonListenersRunInOrderAndADisabledButtonStaysVisible) {
  std::vector<int> calls;
  panel->AddButtonListener("Play_N", [&] { calls.push_back(1); });
  panel->AddButtonListener("Play_N", [&] { calls.push_back(2); });
  auto* button = Obj("Content/Play_N")->GetComponent<engine::ui::Button>();
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  panel->SetButtonActive("Play_N", false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(button->gameObject()->activeInHierarchy());
}

TEST_F(UIBaseTest, PulseRunsOnlyOnButtonsAndKeepsRunningWhileTheContentIsHidden) {
  // Title_N has no Button, so its scale must stay at 1. Play_N is near 0.5 after 0.45 s, close to
  // the end of the first 0.5 s leg, and near 1.5 after 0.95 s, close to the end of the second.
  panel->DOScaleFrame("Title_N", 0.5f, 1.5f, 0.5f);
  panel->DOScaleFrame("Play_N", 0.5f, 1.5f, 0.5f);
  rt().Advance(0.45);
  EXPECT_EQ(Obj("Content/Title_N")->transform()->localScale().x, 1);
  EXPECT_NEAR(Obj("Content/Play_N")->transform()->localScale().x, 0.5f, 0.03f);
  // No frame runs between hiding and showing, so the pulse must simply carry on from where it was;
  // a stopped one would miss 1.5 below.
  panel->SetIsShowPanel(false);
  panel->SetIsShowPanel(true);
  rt().Advance(0.5);
  EXPECT_NEAR(Obj("Content/Play_N")->transform()->localScale().x, 1.5f, 0.03f);
  EXPECT_TRUE(panel->IsShowPanel());
}

TEST_F(UIBaseTest, DragDemonstrationSwapsTheHandsAndLoops) {
  slot->DOMoveFrame("Hand_N", {0, 0}, {100, 0}, 0.5f);
  auto* hand = dynamic_cast<engine::ui::RectTransform*>(Obj("Content/Slot_S/Hand_N")->transform());
  EXPECT_TRUE(Obj("Content/Slot_S/Hand_N/Open")->activeSelf());
  EXPECT_FALSE(Obj("Content/Slot_S/Hand_N/Press")->activeSelf());
  rt().Advance(0.3);
  EXPECT_FALSE(Obj("Content/Slot_S/Hand_N/Open")->activeSelf());
  EXPECT_TRUE(Obj("Content/Slot_S/Hand_N/Press")->activeSelf());
  EXPECT_GT(hand->anchoredPosition().x, 0);
  // 0.3 + 0.45 = 0.75 s, which is 0.05 s into the second round, so the hand must be in the first
  // half of its 100 unit path.
  rt().Advance(0.45);  // one round is 0.7 s: back at the start with the open hand
  EXPECT_LT(hand->anchoredPosition().x, 50);
  EXPECT_TRUE(Obj("Content/Slot_S/Hand_N/Open")->activeSelf());
}

TEST_F(UIBaseTest, ChildImageFadeReachesInactiveImagesAndDoFadeFrameMoves) {
  // Both fades take 0.2 s and get 0.3 s to finish, so the end values can be compared exactly.
  panel->ChildImageDOFade("Play_N", 0, 0.2f);
  rt().Advance(0.3);
  EXPECT_EQ(Obj("Content/Play_N")->GetComponent<engine::ui::Image>()->color.a, 0);
  EXPECT_EQ(Obj("Content/Play_N/Glow")->GetComponent<engine::ui::Image>()->color.a, 0);
  // Starts from the alpha 0 left by the fade above, so reaching 1 shows that the image was faded
  // back in.
  panel->DoFadeFrame("Play_N", {40, 30}, true, 0.2f);
  rt().Advance(0.3);
  EXPECT_EQ(Obj("Content/Play_N")->GetComponent<engine::ui::Image>()->color.a, 1);
  auto* r = dynamic_cast<engine::ui::RectTransform*>(Obj("Content/Play_N")->transform());
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(40, 30));
}

TEST_F(UIBaseTest, PanelsWithoutChildrenAndSecondInstances) {
  // A second panel of the same class destroys its own object.
  engine::GameObject* second = rt().CreateGameObject("Second");
  second->AddComponent<TestPanel>();
  rt().Step(1);
  EXPECT_EQ(rt().Find("Second"), nullptr);
  EXPECT_EQ(TestPanel::Instance(), panel);

  // A panel object without children: no widgets, and showing records the flag with a warning.
  rt().DestroyImmediate(panelGo);
  // The instance must be cleared with its object, otherwise the bare panel below would count as a
  // second one and be destroyed.
  EXPECT_EQ(TestPanel::Instance(), nullptr);
  log.Clear();
  engine::GameObject* bare = rt().CreateGameObject("Bare");
  auto* p = bare->AddComponent<TestPanel>();
  rt().Step(1);
  EXPECT_TRUE(log.Contains("缺少子物体", LogLevel::Warning));
  p->SetIsShowPanel(true);
  EXPECT_TRUE(log.Contains("没有子物体", LogLevel::Warning));
  EXPECT_TRUE(p->IsShowPanel());
}

}  // namespace
