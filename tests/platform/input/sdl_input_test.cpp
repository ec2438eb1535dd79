/*
 * Feeds hand-made SDL events to the input layer and reads the result through the engine's Input
 * calls. Events wait until the next frame runs, so the tests follow a pattern of feed, run a
 * frame, then check. The left mouse button appears as touch 0 and fingers as touches from 1 up,
 * with positions in pixels counted from the bottom of an 800 by 600 screen. A press and a release
 * fed together are spread over two frames, so neither is lost.
 */
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include <SDL_touch.h>

#include <optional>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/input.h"

// Synthetic events only: SDL is never initialised, so no display is needed.
namespace platform {
namespace {

// Coordinates are window pixels with y growing downwards, as SDL reports them. The last argument
// names the source mouse, which lets a test pose as the mouse copy SDL makes of a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// Here x and y are fractions of the window from 0 to 1, not pixels. Finger and device together
// identify a touch.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks the events SDL sends while a key is held down.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine already exists when the size is
  // set. The expected positions below depend on these numbers.
  SdlInputTest() { Screen::SetSize(800, 600); }
  // The touch with that id this frame.
  static std::optional<Touch> Find(int id) {
    // Searches by id because the place of a touch in the list says nothing about which finger it
    // is.
    for (int i = 0; i < Input::touchCount(); ++i)
      if (Input::GetTouch(i).fingerId == id) return Input::GetTouch(i);
    return std::nullopt;
  }
  Engine engine_{test::FixtureOptions()};
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroWithYFlipped) {
  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 50));
  engine_.RunFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The y is flipped against the screen height: 600 - 50 = 550.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 550}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{100, 550, 0}));

  // The release was fed before the first frame but held back, so that the press could be seen on
  // its own.
  engine_.RunFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, MotionMovesThePointerAndDragsOnlyWithTheButtonHeld) {
  FeedSdlEvent(MouseMotion(10, 20, 0));
  engine_.RunFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), (Vec3{10, 580, 0}));

  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  engine_.RunFrame();
  FeedSdlEvent(MouseMotion(30, 60, SDL_BUTTON_LMASK));
  engine_.RunFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{30, 540}));
  // Moving down in the window from 20 to 60 lowers the flipped y from 580 to 540, hence -40.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, -40}));
}

TEST_F(SdlInputTest, OtherButtonsAndSdlsMouseCopiesOfFingersAreIgnored) {
  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // ...and the touch copies of the mouse.
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  engine_.RunFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndScreenPixels) {
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  engine_.RunFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  ASSERT_TRUE(Find(1));
  // 0.25 * 800 = 200 across, and 600 - 0.25 * 600 = 450 up. SDL's id 9001 has become 1, the first
  // id after the mouse's 0.
  EXPECT_EQ(Find(1)->position, (Vec2{200, 450}));
  ASSERT_TRUE(Find(2));
  EXPECT_EQ(Find(2)->position, (Vec2{400, 0}));

  FeedSdlEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  // Same finger id on another device: a finger of its own.
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f, 8));
  // This comes from the default device, so it ends touch 1 and not the finger just put down on
  // device 8. Id 1 was still taken when that one arrived, so it got 3.
  FeedSdlEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
  engine_.RunFrame();
  EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(Find(2)->phase, TouchPhase::Moved);
  EXPECT_EQ(Find(2)->position, (Vec2{400, 300}));
  EXPECT_EQ(Find(3)->phase, TouchPhase::Began);

  // Id 1 is free again once its release has been seen.
  engine_.RunFrame();
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.f, 0.f));
  engine_.RunFrame();
  ASSERT_TRUE(Find(1));
  EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
  // The window's top left corner is y = 600 once flipped.
  EXPECT_EQ(Find(1)->position, (Vec2{0, 600}));
}

TEST_F(SdlInputTest, AFingerReleasedInTheFrameItWentDownKeepsItsId) {
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  FeedSdlEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  // A new finger must not inherit the waiting release.
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.5f));
  engine_.RunFrame();
  EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
  EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
  engine_.RunFrame();
  EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
  // Finger 2 had no event since its press, so it is still down and unmoved.
  EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, FocusLossCancelsHeldAndWaitingTouches) {
  FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  engine_.RunFrame();
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  // The mouse press has been seen in a frame and can be cancelled in the next one. The finger's
  // press is still waiting, so it shows as Began first and as Canceled one frame later.
  FeedSdlEvent(FocusLost());
  engine_.RunFrame();
  EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
  engine_.RunFrame();
  EXPECT_FALSE(Find(0));
  EXPECT_EQ(Find(1)->phase, TouchPhase::Canceled);

  // The finger's later release is stale; a new press starts cleanly.
  FeedSdlEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  FeedSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  engine_.RunFrame();
  // A single touch in phase Began shows that the late release neither produced a touch of its own
  // nor ended the new press.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

struct KeyCase {
  SDL_Keycode sdl;
  KeyCode key;
};

TEST_F(SdlInputTest, KeysDownReachGetKeyDownForOneFrame) {
  // Escape is listed twice because the back button on Android arrives as its own SDL key and is
  // mapped to the same code.
  const KeyCase cases[] = {
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_F1, KeyCode::F1},
      {SDLK_F12, KeyCode::F12},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_TAB, KeyCode::Tab},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "SDL key " << c.sdl);
    FeedSdlEvent(Key(c.sdl));
    // Feeding alone changes nothing that game code can see; the key shows up when the frame runs.
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    engine_.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // The second frame clears the press without any key-up event, which also lets the next case
    // use the same key code again.
    engine_.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(c.key));
  }
  EXPECT_EQ(KeyCodeFromSdl(SDLK_F5), KeyCode::F5);
  // Keys without a mapping give None.
  EXPECT_EQ(KeyCodeFromSdl(SDLK_a), KeyCode::None);
}

TEST_F(SdlInputTest, KeyRepeatsAreNotNewPresses) {
  // Fed with no first press before it, so any key-down seen here could come only from the repeat.
  FeedSdlEvent(Key(SDLK_ESCAPE, 1));
  engine_.RunFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
}  // namespace platform
