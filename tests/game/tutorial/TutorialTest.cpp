// The tutorials on the real game scene, headless: the drag-car tutorial of main level 0 (only on
// first play, frozen and greyed cars, the hand over the tutorial car, ended by the car's drive
// out and not by its tap, left without being marked done on the way back to the menu, never
// started on a level without the tutorial car), and the step tutorial of the first challenge
// level (the swipe classification, a wrong-direction swipe ignored, the pointer's way, the last
// step freeing every car).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"
#include "game/data/DataManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/GameStatesUI.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialUI.h"
#include "tests/support/TestSupport.h"
#include "ui/core/UIBehavior.h"
#include "ui/core/UISubManager.h"

using engine::Vector2;
using engine::Vector3;
using game::GameController;
using game::LevelObjectsSpawner;
using game::MovableController;
using game::SwipeDirection;
using game::TutorialController;
using game::TutorialManager;
using game::TutorialUI;

namespace {

class Tutorial : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
  }
  void TearDown() override {
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  // The game scene up to its menu, with the board's touch handler awake.
  void ToMenu() {
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    rt().Step(2);
    GameController::IsStartStage = true;
    rt().Advance(4.5);
    handler = engine::GameObject::Find("TouchHandler")->GetComponent<game::UITouchHandler>();
    ASSERT_TRUE(handler->isActive);
  }
  void StartMain() {
    GameController::StartGame_MainType();
    rt().Advance(3);
  }
  MovableController* Car(int i) { return LevelObjectsSpawner::GetCar(i); }
  std::vector<MovableController*> Others(MovableController* car) {
    std::vector<MovableController*> v;
    for (MovableController* c : LevelObjectsSpawner::movables)
      if (c != car) v.push_back(c);
    return v;
  }
  static bool Grey(MovableController* c) {
    return c->movableRenderer->sharedMaterial() && c->movableRenderer->sharedMaterial()->name == "TutorialGrey";
  }
  Vector2 ScreenOf(MovableController* car) {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(car->Position());
    return {s.x, s.y};
  }
  // A press on the car and a drag by `delta` screen pixels (finger movement), through the board.
  void Swipe(MovableController* car, Vector2 fingerMove) {
    engine::ui::PointerEventData e;
    e.position = e.pressPosition = ScreenOf(car);
    handler->OnPointerDown(e);
    e.position = e.pressPosition + fingerMove;
    handler->OnDrag(e);
  }
  bool Done() { return game::DataManager::Instance()->GetTutorialData(0)->IsFinish(); }
  // Whether the HUD's remove-cars button takes presses (the tutorial switches all five together).
  bool PropButtonsEnabled() {
    ui::UISubManager* group = game::GameStatesUI::Instance()->GetUISubManager("Prop2_S");
    ui::UIBehavior* button = group ? group->GetUIBehavior("PropButton_N") : nullptr;
    return button && button->gameObject()->GetComponent<engine::ui::Button>()->IsInteractable();
  }

  game::UITouchHandler* handler = nullptr;
};

}  // namespace

TEST_F(Tutorial, FirstPlayOfMainLevelZeroFreezesAllButTheTutorialCarUntilItDrivesOut) {
  ToMenu();
  TutorialUI* hand = TutorialUI::Instance();
  ASSERT_NE(hand, nullptr);
  GameController::StartGame_MainType();
  rt().Advance(0.3);
  TutorialManager* tutorial = TutorialManager::Instance();
  ASSERT_TRUE(tutorial->IsDragCarTutorialRunning());
  EXPECT_FALSE(hand->IsShowDragCarTutorial()) << "the hand comes 0.4 s after the start";
  rt().Advance(2.7);  // the spawn has woken every car and the HUD has shown its buttons by now
  EXPECT_TRUE(hand->IsShowDragCarTutorial());
  EXPECT_FALSE(PropButtonsEnabled());
  MovableController* car = tutorial->TutorialCar();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(Vector3::Distance(car->Position(), {14.5f, 0, 12.5f}), 0.1f);
  EXPECT_TRUE(car->IsActive());
  EXPECT_FALSE(Grey(car));
  for (MovableController* c : Others(car)) {
    EXPECT_FALSE(c->IsActive()) << c->gameObject()->name;
    EXPECT_TRUE(Grey(c)) << c->gameObject()->name;
  }
  // The hand presses on the tutorial car, however the lot is framed.
  engine::GameObject* handWidget = engine::GameObject::Find("DragCarTutorialHand_N");
  ASSERT_NE(handWidget, nullptr);
  auto* handRect = dynamic_cast<engine::ui::RectTransform*>(handWidget->transform());
  EXPECT_EQ(handRect->anchoredPosition(), TutorialUI::kHandStart);

  // A frozen car does not move, and a tap on the tutorial car does not end the tutorial.
  MovableController* other = Others(car).front();
  const Vector3 parked = other->Position();
  Swipe(other, {0, 120});
  Swipe(other, {120, 0});
  car->OnMouseDown();
  rt().Advance(1);
  EXPECT_EQ(other->Position(), parked);
  EXPECT_FALSE(other->isMoving);
  EXPECT_TRUE(tutorial->IsDragCarTutorialRunning());
  EXPECT_FALSE(Done());

  // Its drive out does.
  Swipe(car, {120, 0});
  EXPECT_TRUE(car->isMoving);
  rt().Advance(3);
  EXPECT_FALSE(tutorial->IsDragCarTutorialRunning());
  EXPECT_TRUE(Done());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DragCarTutorial", 0), 1);
  EXPECT_FALSE(hand->IsShowDragCarTutorial());
  EXPECT_FALSE(handWidget->activeInHierarchy());
  EXPECT_TRUE(PropButtonsEnabled());
  for (MovableController* c : Others(car)) {
    EXPECT_TRUE(c->IsActive()) << c->gameObject()->name;
    EXPECT_FALSE(Grey(c)) << c->gameObject()->name;
  }

  // Never again: not on a replay of level 0, not on a new start.
  GameController::ReplayLevel();
  rt().Advance(4);
  EXPECT_FALSE(tutorial->IsDragCarTutorialRunning());
  for (MovableController* c : LevelObjectsSpawner::movables) EXPECT_TRUE(c->IsActive()) << c->gameObject()->name;
  EXPECT_FALSE(hand->IsShowDragCarTutorial());
}

TEST_F(Tutorial, TheWayBackToTheMenuLeavesTheTutorialUndoneAndTheNextStartShowsItAgain) {
  ToMenu();
  StartMain();
  TutorialManager* tutorial = TutorialManager::Instance();
  ASSERT_TRUE(tutorial->IsDragCarTutorialRunning());
  std::vector<MovableController*> frozen = Others(tutorial->TutorialCar());
  GameController::ReturnMainInterface();
  rt().Step(1);
  EXPECT_FALSE(tutorial->IsDragCarTutorialRunning());
  EXPECT_FALSE(TutorialUI::Instance()->IsShowDragCarTutorial());
  EXPECT_FALSE(Done());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("DragCarTutorial"));
  for (MovableController* c : frozen) EXPECT_FALSE(Grey(c)) << "own materials back before the pool takes it";
  rt().Advance(3);
  StartMain();
  EXPECT_TRUE(tutorial->IsDragCarTutorialRunning());
  EXPECT_TRUE(TutorialUI::Instance()->IsShowDragCarTutorial());
}

TEST_F(Tutorial, ALevelWithoutTheTutorialCarGetsNoTutorialAndNoFrozenCar) {
  ToMenu();
  GameController::StartGame_ChallengeType(3);
  rt().Advance(3);
  ASSERT_FALSE(LevelObjectsSpawner::movables.empty());
  for (MovableController* c : LevelObjectsSpawner::movables)
    ASSERT_GT(Vector3::Distance(c->Position(), TutorialManager::kTutorialCarPosition), 0.1f);
  log.Clear();
  TutorialManager::Instance()->DragCarTutorialEvent();
  rt().Advance(1);
  EXPECT_FALSE(TutorialManager::Instance()->IsDragCarTutorialRunning());
  EXPECT_FALSE(TutorialUI::Instance()->IsShowDragCarTutorial());
  EXPECT_TRUE(PropButtonsEnabled());
  EXPECT_TRUE(log.Contains("本关没有教程车"));
  for (MovableController* c : LevelObjectsSpawner::movables) {
    EXPECT_TRUE(c->IsActive()) << c->gameObject()->name;
    EXPECT_FALSE(Grey(c)) << c->gameObject()->name;
  }
}

TEST(TutorialSwipe, ADragIsClassifiedByItsLongerSideAndATieCountsAsVertical) {
  // Drags are press minus current position: a finger moving left gives a positive x.
  struct Case {
    Vector2 delta;
    SwipeDirection expected;
  };
  const Case cases[] = {
      {{100, 0}, SwipeDirection::Left},  {{-100, 0}, SwipeDirection::Right}, {{0, 100}, SwipeDirection::Down},
      {{0, -100}, SwipeDirection::Top},  {{80, -79}, SwipeDirection::Left},  {{60, 60}, SwipeDirection::Down},
      {{-60, 60}, SwipeDirection::Down}, {{60, -60}, SwipeDirection::Top},   {{-60, -60}, SwipeDirection::Top},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TutorialController::Classify(c.delta), c.expected) << c.delta.x << ", " << c.delta.y;
}

TEST_F(Tutorial, TheStepTutorialTakesOnlyTheShownSwipeOfTheShownCarAndFreesEveryCarAfterTheLast) {
  ToMenu();
  GameController::StartGame_ChallengeType(0);
  rt().Advance(3);
  ASSERT_TRUE(TutorialController::Active());
  ASSERT_EQ(TutorialController::steps.size(), 3u);
  EXPECT_EQ(TutorialController::CurrentStepId, 0);
  EXPECT_TRUE(TutorialController::TutorialCanvas()->activeInHierarchy());
  EXPECT_FALSE(TutorialManager::Instance()->IsDragCarTutorialRunning()) << "the drag-car tutorial is main level 0's";
  game::GameUIController* menu = game::UIController::GameUI();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->replayButton->gameObject()->activeInHierarchy()) << "no replay in the middle of the lesson";
  EXPECT_FALSE(menu->skipButton->gameObject()->activeInHierarchy());

  const Vector2 finger[] = {{-120, 0}, {0, 120}, {120, 0}, {0, -120}};  // Left, Top, Right, Down
  auto opposite = [](SwipeDirection d) { return static_cast<SwipeDirection>((static_cast<int>(d) + 2) % 4); };
  for (size_t step = 0; step < TutorialController::steps.size(); ++step) {
    SCOPED_TRACE(step);
    MovableController* car = TutorialController::CurrentCar();
    ASSERT_NE(car, nullptr);
    const SwipeDirection dir = TutorialController::steps[step].direction;
    for (MovableController* c : LevelObjectsSpawner::movables)
      if (!c->IsFinishing() && !c->isMoving && c != car) {
        EXPECT_FALSE(c->IsInteractable());
      }
    EXPECT_TRUE(car->IsInteractable());

    // The pointer goes the step's way over the car.
    Vector2 from, to;
    ASSERT_TRUE(TutorialController::PointerPath(from, to));
    const Vector2 way = to - from;
    const bool agrees = dir == SwipeDirection::Left    ? way.x < 0
                        : dir == SwipeDirection::Right ? way.x > 0
                        : dir == SwipeDirection::Top   ? way.y > 0
                                                       : way.y < 0;
    EXPECT_TRUE(agrees) << way.x << ", " << way.y;
    // And it is drawn over the car: the canvases fitted as for a frame on the screen.
    engine::ui::RefreshLayout(rt());
    engine::Vector3 corners[4];
    dynamic_cast<engine::ui::RectTransform*>(TutorialController::PointerImage()->transform())->GetWorldCorners(corners);
    const Vector2 drawn{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    EXPECT_LT((drawn - ScreenOf(car)).magnitude(), 60.0f) << drawn.x << ", " << drawn.y;

    // The wrong way: nothing moves, the step stays, the drag stays armed, the pointer goes on.
    const int moves = GameController::curStepRemain;
    Swipe(car, finger[static_cast<int>(opposite(dir))]);
    EXPECT_FALSE(car->isMoving);
    EXPECT_TRUE(handler->isMouseDown);
    EXPECT_EQ(TutorialController::CurrentStepId, static_cast<int>(step));
    EXPECT_EQ(GameController::curStepRemain, moves);
    if (step == 0) {
      // A whole round later the pointer has shown itself again, and the drag is still armed.
      float brightest = 0;
      for (int f = 0; f < 4 * 60; ++f) {
        rt().Step(1);
        if (f > 60) brightest = std::max(brightest, TutorialController::PointerImage()->color.a);
      }
      EXPECT_GT(brightest, 0.9f);
      EXPECT_TRUE(handler->isMouseDown);
      EXPECT_FALSE(car->isMoving);
    }

    // The right way moves the car and moves the tutorial on.
    engine::ui::PointerEventData e;
    e.pressPosition = ScreenOf(car);
    e.position = e.pressPosition + finger[static_cast<int>(dir)];
    handler->OnDrag(e);
    EXPECT_TRUE(car->isMoving);
    EXPECT_FALSE(handler->isMouseDown);
    rt().Advance(0.4);
    EXPECT_FALSE(LevelObjectsSpawner::movables.back()->IsInteractable() &&
                 LevelObjectsSpawner::movables.front()->IsInteractable())
        << "the cars stay locked while the pointer fades out";
    rt().Advance(0.2);
    if (step + 1 < TutorialController::steps.size()) {
      EXPECT_EQ(TutorialController::CurrentStepId, static_cast<int>(step) + 1);
      EXPECT_TRUE(TutorialController::Active());
    }
  }
  EXPECT_FALSE(TutorialController::Active());
  EXPECT_EQ(TutorialController::CurrentStepId, -1);
  EXPECT_FALSE(TutorialController::TutorialCanvas()->activeInHierarchy());
  for (MovableController* c : LevelObjectsSpawner::movables) EXPECT_TRUE(c->IsInteractable()) << c->gameObject()->name;
}
