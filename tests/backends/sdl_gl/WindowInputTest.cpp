// Mouse and touch events of the SDL window become the UI event system's pointer events in
// screen pixels with the origin at the bottom-left; touch-made mouse events are not doubled.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "backends/sdl_gl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class WindowInputTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    WindowOptions o;
    o.offscreen = true;
    std::string error;
    window = backends::sdl_gl::SdlWindow::Open(o, testsupport::GameContent(), error);
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    window.reset();
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
    }
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  const ui::PointerEventData& Pump(int pointer = 0) {
    EXPECT_TRUE(window->PumpEvents(rt()));
    rt().Step(1);  // the event system handles its queue in the input phase
    return rt().Service<ui::EventSystem>().Pointer(pointer);
  }
  std::unique_ptr<backends::sdl_gl::SdlWindow> window;
};

}  // namespace

TEST_F(WindowInputTest, MousePressMoveReleaseArriveWithTheBottomLeftOrigin) {
  EXPECT_EQ(Screen::width, 450);
  EXPECT_EQ(Screen::height, 1000);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  const ui::PointerEventData& down = Pump();
  EXPECT_TRUE(down.pressed);
  EXPECT_FLOAT_EQ(down.position.x, 100);
  EXPECT_FLOAT_EQ(down.position.y, 800);
  Mouse(SDL_MOUSEMOTION, 160, 100);
  EXPECT_FLOAT_EQ(Pump().position.y, 900);
  Mouse(SDL_MOUSEBUTTONUP, 160, 100);
  EXPECT_FALSE(Pump().pressed);
  // A mouse event SDL made up from a touch is dropped: the finger event itself counts.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(Pump().pressed);
}

TEST_F(WindowInputTest, FingersArePointersStartingAtZero) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  const ui::PointerEventData& first = Pump(0);
  EXPECT_TRUE(first.pressed);
  EXPECT_FLOAT_EQ(first.position.x, 225);
  EXPECT_FLOAT_EQ(first.position.y, 750);
  Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f);
  EXPECT_TRUE(Pump(1).pressed);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  EXPECT_FALSE(Pump(0).pressed);
  EXPECT_TRUE(Pump(1).pressed);
  // The free id 0 goes to the next finger down.
  Finger(SDL_FINGERDOWN, 79, 0.2f, 0.5f);
  EXPECT_TRUE(Pump(0).pressed);
  EXPECT_FLOAT_EQ(rt().Service<ui::EventSystem>().Pointer(0).position.x, 90);
}
