// Touch on the board: a press picks the car under the finger, a drag of more than 50 pixels
// drives it once, and a press on nothing keeps the car armed before.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/flow/GameState.h"
#include "game/parking/MovableController.h"
#include "game/parking/UITouchHandler.h"
#include "tests/game/parking/CarTestScene.h"

using engine::Vector2;
using engine::Vector3;
using engine::ui::PointerEventData;
using game::GameState;
using game::MovableController;
using game::UITouchHandler;

namespace {

class Touch : public parkingtest::CarScene {
 protected:
  void SetUp() override {
    CarScene::SetUp();
    GameState::isActiveTimeCountDown = true;
    handler = engine::GameObject::Create("TouchHandler")->AddComponent<UITouchHandler>();
    rt().Frame();
    ASSERT_TRUE(handler->isActive) << "no timer service in this scene: active at once";
  }
  Vector2 ScreenOf(MovableController* car) {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(car->Position() + Vector3{0, 1, 0});
    return {s.x, s.y};
  }
  PointerEventData At(Vector2 p, Vector2 press) {
    PointerEventData e;
    e.position = p;
    e.pressPosition = press;
    return e;
  }
  void Press(Vector2 p) {
    PointerEventData e = At(p, p);
    handler->OnPointerDown(e);
  }
  void DragTo(Vector2 press, Vector2 p) {
    PointerEventData e = At(p, press);
    handler->OnDrag(e);
  }
  UITouchHandler* handler = nullptr;
};

}  // namespace

TEST_F(Touch, ADragMustBeLongerThanFiftyPixelsAndMovesTheCarOnce) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  const Vector2 p = ScreenOf(car);
  Press(p);
  ASSERT_TRUE(handler->isMouseDown);
  EXPECT_EQ(handler->dragData.Movable, car);
  DragTo(p, p + Vector2{0, 50});  // exactly 50: nothing yet
  EXPECT_FALSE(car->isMoving);
  EXPECT_EQ(GameState::curStepRemain, 10);
  DragTo(p, p + Vector2{0, 50.5f});  // finger up: forwards
  EXPECT_TRUE(car->isMoving);
  EXPECT_EQ(car->movementDirection.z, 1);
  EXPECT_FALSE(handler->isMouseDown);
  DragTo(p, p + Vector2{0, -300});  // the rest of the gesture is ignored
  EXPECT_EQ(car->movementDirection.z, 1);
  EXPECT_EQ(GameState::curStepRemain, 9);
}

TEST_F(Touch, APressOnNothingKeepsTheArmedCarAndAPausedClockKeepsTheArming) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  const Vector2 p = ScreenOf(car);
  Press(p);
  Press({5, 5});  // a corner of the screen, no car there
  EXPECT_EQ(handler->dragData.Movable, car);
  GameState::isActiveTimeCountDown = false;
  DragTo(p, p + Vector2{0, -200});
  EXPECT_FALSE(car->isMoving) << "no move while the clock is stopped";
  EXPECT_TRUE(handler->isMouseDown);
  GameState::isActiveTimeCountDown = true;
  DragTo(p, p + Vector2{0, -200});  // finger down: reversing
  EXPECT_TRUE(car->isMoving);
  EXPECT_EQ(car->movementDirection.z, -1);
}

TEST_F(Touch, TheShortenPropTakesALongCarAndLeavesAShortOneArmed) {
  MovableController* shortCar = PlaceCar("Movable3x5", 0, 5, 0);
  MovableController* longCar = PlaceCar("Movable3x9", 9, 3, 0);
  GameState::IsReduceCar = 1;
  Press(ScreenOf(shortCar));
  EXPECT_EQ(GameState::IsReduceCar, 1);
  EXPECT_EQ(handler->dragData.Movable, shortCar);
  handler->isMouseDown = false;
  Press(ScreenOf(longCar));
  EXPECT_EQ(GameState::IsReduceCar, 0);
  EXPECT_FALSE(handler->isMouseDown);
  EXPECT_FALSE(longCar->IsActive()) << "spinning away";
  GameState::IsReduceCar = 0;
}

// A see-through car is picked like any other, so the player can drive it through the others; a
// tap on it never spends a prop charge.
TEST_F(Touch, ASeeThroughCarIsDrivenAndNeverTakesACharge) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  car->HyalineModel();
  rt().Frame();
  GameState::IsHyaline = 1;
  const Vector2 p = ScreenOf(car);
  Press(p);
  EXPECT_EQ(GameState::IsHyaline, 1);
  ASSERT_EQ(handler->dragData.Movable, car);
  DragTo(p, p + Vector2{0, 120});
  EXPECT_TRUE(car->isMoving);
  GameState::IsHyaline = 0;
}
