/*
 * Feeds presses, moves, releases and typed text to the EventSystem at screen points and checks
 * which object reacts, and in what order. The fixture stacks a panel with a button on a higher
 * canvas than a board that covers the screen, so most tests ask whether the upper objects take a
 * press or let it through. Recorder keeps the board's events as words, and the button's listeners
 * add to a shared list of clicks. Later tests cover text entry and the mouse state that the same
 * pointer calls produce, which a component reads once per frame.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::ui::Button;
using engine::ui::EventSystem;
using engine::ui::PointerEventData;

// Records every pointer event it receives, like the board's touch handler.
class Recorder : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
 public:
  // Kept in order of arrival, so tests can compare whole sequences and also notice an extra or
  // missing event.
  std::vector<std::string> events;
  Vector2 lastDrag;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    events.push_back("drag");
    // Measured from where the press began, not from the previous move, so after several moves it
    // holds the whole distance.
    lastDrag = e.position - e.pressPosition;
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

class EventSystemTest : public uitest::UiTest {
 protected:
  // The base SetUp runs first because the canvases are made with its helpers. The panel is 800
  // high around y 400, so it spans 0 to 800 above the centre, and the button sits in its middle.
  // Two listeners are added so that their order can be checked.
  void SetUp() override {
    UiTest::SetUp();
    auto* boardCanvas = MakeCanvas("BoardCanvas", 0);
    board = MakeWidget(boardCanvas, "Board", {0, 0}, {750, 1670})->AddComponent<Recorder>();
    auto* panelCanvas = MakeCanvas("PanelCanvas", 1);
    panel = MakeWidget(panelCanvas, "Panel", {0, 400}, {750, 800});  // covers the top half
    button = MakeWidget(panel->transform(), "Button", {0, 0}, {200, 100})->AddComponent<Button>();
    button->AddListener([this] { clicks.push_back("first"); });
    button->AddListener([this] { clicks.push_back("second"); });
  }
  // A frame runs after the press and another after the release, so the two fall in separate
  // frames.
  void Tap(Vector2 p) {
    auto& es = EventSystem::Get();
    es.PointerDown(p);
    rt().Step(1);
    es.PointerUp(p);
    rt().Step(1);
  }
  Vector2 ButtonPoint() const { return FromCenter(0, 400); }
  // Inside the panel, which reaches 375 to each side and up to 800, but well clear of the button,
  // which ends at x 100 and y 450.
  Vector2 PanelPoint() const { return FromCenter(300, 700); }
  Vector2 BoardPoint() const { return FromCenter(0, -400); }

  // These point to objects made in the runtime by SetUp; the fixture does not delete them itself.
  Recorder* board = nullptr;
  engine::GameObject* panel = nullptr;
  Button* button = nullptr;
  std::vector<std::string> clicks;
};

// The panel has no pointer handler of its own, yet it still stops the press from reaching the
// board beneath.
TEST_F(EventSystemTest, APanelAboveTheBoardTakesTheEventsItCovers) {
  Tap(PanelPoint());
  EXPECT_TRUE(board->events.empty());
  Tap(BoardPoint());
  EXPECT_EQ(board->events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(EventSystem::Get().RaycastScreen(PanelPoint()), panel);
}

TEST_F(EventSystemTest, ClickListenersRunInOrderOnlyWhileTheButtonIsUsable) {
  Tap(ButtonPoint());
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));

  // The first two cases switch off the button itself. The third puts a group on its parent, which
  // shows that the setting reaches down to children; destroying that group at once restores the
  // button.
  struct Case {
    const char* what;
    std::function<void()> disable, restore;
  } cases[] = {
      {"component disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
      {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
      {"group not interactable", [&] { panel->AddComponent<engine::ui::CanvasGroup>()->interactable = false; },
       [&] { rt().DestroyImmediate(panel->GetComponent<engine::ui::CanvasGroup>()); }},
  };
  for (auto& c : cases) {
    clicks.clear();
    c.disable();
    Tap(ButtonPoint());
    EXPECT_TRUE(clicks.empty()) << c.what;
    EXPECT_TRUE(board->events.empty()) << c.what << ": a disabled button still covers the board";
    EXPECT_TRUE(button->gameObject()->activeInHierarchy()) << c.what;
    c.restore();
  }
  // The last case left the list empty, so two entries mean one tap that ran both listeners, and
  // that each restore worked.
  Tap(ButtonPoint());
  EXPECT_EQ(clicks.size(), 2u);
}

// A button shrunk to nothing (hidden by scaling it to 0) covers no point at all: it must not
// swallow presses anywhere on the screen, on itself or on the board below it.
TEST_F(EventSystemTest, AButtonScaledToNothingTakesNoPresses) {
  // Zero on both axes, then on x alone and y alone: one flat axis is enough to leave no area.
  for (engine::Vector3 scale : {engine::Vector3{0, 0, 1}, engine::Vector3{0, 1, 1}, engine::Vector3{1, 0, 1}}) {
    button->transform()->SetLocalScale(scale);
    clicks.clear();
    board->events.clear();
    Tap(ButtonPoint());
    Tap(BoardPoint());
    EXPECT_TRUE(clicks.empty()) << scale.x << " x " << scale.y;
    // The tap at the button's place lands on the panel, so the board holds just the three events
    // of the second tap.
    EXPECT_EQ(board->events, (std::vector<std::string>{"down", "up", "click"})) << scale.x << " x " << scale.y;
  }
  button->transform()->SetLocalScale({1, 1, 1});
  Tap(ButtonPoint());
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameButton) {
  auto& es = EventSystem::Get();
  es.PointerDown(ButtonPoint());
  // The panel is the button's parent, but releasing over it does not count as releasing over the
  // button.
  es.PointerUp(PanelPoint());
  rt().Step(1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, AGroupThatLetsThePointerThroughUncoversTheBoard) {
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  // The group sits on the panel, so the button inside stops catching presses too, and the tap at
  // its place falls through to the board.
  group->blocksRaycasts = false;
  Tap(ButtonPoint());
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(board->events.front(), "down");
  // Hidden panels take nothing either.
  group->blocksRaycasts = true;
  // Blocking has been switched back on, so only the inactive panel can explain why the board is
  // reached now.
  panel->SetActive(false);
  board->events.clear();
  Tap(ButtonPoint());
  EXPECT_EQ(board->events.front(), "down");
}

TEST_F(EventSystemTest, DragEventsReachTheDragHandlerPastTheThreshold) {
  auto& es = EventSystem::Get();
  Vector2 p = BoardPoint();
  es.PointerDown(p);
  es.PointerMove(p + Vector2{5, 0});  // under the threshold: still a press
  rt().Step(1);
  EXPECT_EQ(board->events, (std::vector<std::string>{"down"}));
  // This one move of 60 crosses the threshold and yields both "begin" and the first "drag"; the
  // move to 90 adds the second.
  es.PointerMove(p + Vector2{0, 60});
  es.PointerMove(p + Vector2{0, 90});
  rt().Step(1);
  es.PointerUp(p + Vector2{0, 90});
  rt().Step(1);
  // A press that became a drag ends with "up" and then "end", without a "click".
  EXPECT_EQ(board->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(board->lastDrag, Vector2(0, 90));
}

// The object that took the press keeps the drag, so the release over the button goes to the board
// and does not click the button.
TEST_F(EventSystemTest, ADragStartedOnTheBoardStaysWithItOverAPanel) {
  auto& es = EventSystem::Get();
  es.PointerDown(BoardPoint());
  es.PointerMove(ButtonPoint());
  es.PointerUp(ButtonPoint());
  rt().Step(1);
  EXPECT_EQ(board->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
  EXPECT_TRUE(clicks.empty());
}

// The icon has no button, so the search climbs to its parent. The board yields false although its
// Recorder handles clicks, and so does a null object.
TEST_F(EventSystemTest, SubmitPressesTheButtonAtOrAboveTheHitObject) {
  engine::GameObject* icon = MakeWidget(button->gameObject()->transform(), "Icon", {0, 0}, {10, 10});
  EXPECT_TRUE(EventSystem::ExecuteSubmit(icon));
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(EventSystem::ExecuteSubmit(board->gameObject()));
  EXPECT_FALSE(EventSystem::ExecuteSubmit(nullptr));
}

TEST_F(EventSystemTest, PressesOnNothingGoToTheFallbackHandler) {
  // With the board gone, nothing lies under BoardPoint. The board pointer must not be used from
  // here on.
  rt().DestroyImmediate(board->gameObject());
  engine::GameObject* world = rt().CreateGameObject("World");
  auto* rec = world->AddComponent<Recorder>();
  EventSystem::Get().SetFallbackHandler(world);
  Tap(BoardPoint());
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
  // The button takes this tap, so the fallback's count stays at the three events of the first one.
  Tap(ButtonPoint());
  EXPECT_EQ(rec->events.size(), 3u);
}

TEST_F(EventSystemTest, AnInputFieldTakesTypedTextAfterATap) {
  engine::GameObject* fieldGo = MakeWidget(panel->transform(), "Field", {0, -200}, {300, 60});
  engine::GameObject* label = MakeWidget(fieldGo->transform(), "Label", {0, 0}, {300, 60}, false);
  auto* text = label->AddComponent<engine::ui::Text>();
  auto* field = fieldGo->AddComponent<engine::ui::InputField>();
  field->textComponent = text;
  // The limit counts characters, not bytes. After the two Chinese ones, "abc" has room for "a" and
  // "b" only; the backspace then removes "b", leaving three.
  field->characterLimit = 4;
  std::string ended;
  field->AddEndEditListener([&](const std::string& s) { ended = s; });
  auto& es = EventSystem::Get();
  es.TypeText("ignored");  // nothing selected yet
  // The field lies 200 below the panel's centre at 400, which is 200 above the middle of the
  // screen.
  Tap(FromCenter(0, 200));
  es.TypeText("金币");
  es.TypeText("abc");
  es.Backspace();
  rt().Step(1);
  EXPECT_EQ(field->text(), "金币a");
  EXPECT_EQ(text->text(), "金币a");
  Tap(BoardPoint());  // a press elsewhere ends the editing
  EXPECT_EQ(ended, "金币a");
  EXPECT_FALSE(field->isFocused());
}

}  // namespace

namespace {
// Reads the mouse-style state in Update, as a per-frame mouse driver does.
class MouseWatcher : public engine::Component {
 public:
  std::vector<std::string> frames;
  // Adds one line per frame: the words that apply, in the fixed order down, held, up, then the
  // pointer's x as a whole number.
  void Update() override {
    using engine::Input;
    std::string f;
    if (Input::GetMouseButtonDown(0)) f += "down ";
    if (Input::GetMouseButton(0)) f += "held ";
    if (Input::GetMouseButtonUp(0)) f += "up ";
    f += std::to_string(static_cast<int>(Input::mousePosition.x));
    frames.push_back(f);
  }
};
}  // namespace

TEST_F(EventSystemTest, PointerEventsAlsoDriveTheMouseStateOfTheirFrame) {
  auto* w = rt().CreateGameObject("Watcher")->AddComponent<MouseWatcher>();
  auto& es = EventSystem::Get();
  es.PointerDown({100, 200});
  rt().Step(1);
  es.PointerMove({150, 200});
  rt().Step(1);
  es.PointerUp({160, 200});
  rt().Step(1);
  es.PointerDown({10, 20});  // a tap within one frame is both down and up
  es.PointerUp({10, 20});
  rt().Step(1);
  // "down" and "up" each last a single frame. The frame of a release is no longer "held", and
  // neither is the last one, where the tap began and ended before the step.
  EXPECT_EQ(w->frames, (std::vector<std::string>{"down held 100", "held 150", "up 160", "down up 10"}));

  // Buttons beyond the three of a mouse answer false whatever the pointers do, and a pointer of
  // such a number leaves the real buttons alone.
  using engine::Input;
  auto noneBeyond = [] {
    // Takes a negative number, the first one past the buttons 0 to 2, the pointer number used
    // below and a very large one.
    for (int b : {-1, 3, 7, 1 << 20}) {
      SCOPED_TRACE(b);
      EXPECT_FALSE(Input::GetMouseButton(b));
      EXPECT_FALSE(Input::GetMouseButtonDown(b));
      EXPECT_FALSE(Input::GetMouseButtonUp(b));
    }
  };
  es.PointerDown({30, 40});
  es.PointerDown({50, 60}, 7);
  rt().Step(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  noneBeyond();
  // Lifting pointer 7 must not look like a release of button 0, which the first pointer still
  // holds down.
  es.PointerUp({50, 60}, 7);
  rt().Step(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  noneBeyond();
}
