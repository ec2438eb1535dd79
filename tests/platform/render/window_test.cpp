/*
 * Checks how a window stands in for the display: whether one can be opened at all, how its size
 * reaches Screen, and how SDL's window events turn into application state. Environment variables
 * choose the SDL driver, so they are set before the window is created and put back last. The event
 * tests queue SDL events by hand and then pump the window, which is when focus, pause and quit
 * change.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/render/window.h"
#include "render_test_support.h"

namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned; nullopt records that the variable was not set.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Newest first, so a name set twice ends with the value it had before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowDisplay, NoneNamedInTheEnvironment) {
  ScopedEnv env;
  env.Set("DISPLAY", nullptr);
  // An empty value counts as no display, just like an unset one.
  env.Set("WAYLAND_DISPLAY", "");
  env.Set("SDL_VIDEODRIVER", nullptr);
  EXPECT_FALSE(DisplayAvailable());
}

// SDL's dummy video driver gives real windows (drawn in memory) without a display.
class WindowEvents : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body but still runs TearDown, where resetting a null
  // window_ does nothing.
  void SetUp() override {
    env_.Set("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(DisplayAvailable());
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    std::string why;
    window_ = Window::Create(o, &why);
    ASSERT_NE(window_, nullptr) << why;
  }
  void TearDown() override {
    // The window has to go before the video subsystem that owns it shuts down.
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Push(Uint8 window_event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = window_event;
    // The id ties the event to this window. SDL copies the event into its queue, so the local may
    // go out of scope.
    e.window.windowID = SDL_GetWindowID(window_->sdl());
    SDL_PushEvent(&e);
  }

  // Declared first, so destroyed last: the environment is restored after the engine is gone.
  ScopedEnv env_;
  Engine engine_{test::FixtureOptions()};
  std::unique_ptr<Window> window_;
};

TEST_F(WindowEvents, DrawsAndReportsItsSize) {
  auto renderer = Renderer::CreateForWindow(window_->sdl(), false);
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->offscreen());
  EXPECT_EQ(renderer->width(), 640);
  EXPECT_EQ(renderer->height(), 360);
  window_->ReportSize();
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  renderer->Clear(test::kRed);
  EXPECT_TRUE(test::SameColor(renderer->ReadPixel(10, 10), test::kRed));
  renderer->Present();
  // A resize reaches the screen with the next pump.
  SDL_SetWindowSize(window_->sdl(), 500, 400);
  window_->PumpEvents();
  EXPECT_EQ(Screen::width(), 500);
  EXPECT_EQ(Screen::height(), 400);
}

TEST_F(WindowEvents, BecomeApplicationEvents) {
  window_->PumpEvents();  // whatever opening the window queued
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  window_->PumpEvents();
  EXPECT_FALSE(Application::isFocused());
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  Push(SDL_WINDOWEVENT_MINIMIZED);
  window_->PumpEvents();
  EXPECT_TRUE(Application::isFocused());
  EXPECT_TRUE(engine_.app().paused);
  Push(SDL_WINDOWEVENT_RESTORED);
  window_->PumpEvents();
  EXPECT_FALSE(engine_.app().paused);
  // Hidden is away as minimised is, once however many ways it goes.
  int pauses = 0;
  struct Counter : Component {
    int* count = nullptr;
    // Adds 1 for a pause and 0 for a resume, so only pauses are counted.
    void OnApplicationPause(bool paused) override { *count += paused; }
  };
  GameObject::Create("Listener")->AddComponent<Counter>()->count = &pauses;
  engine_.RunFrame();
  Push(SDL_WINDOWEVENT_HIDDEN);
  Push(SDL_WINDOWEVENT_MINIMIZED);
  window_->PumpEvents();
  EXPECT_TRUE(engine_.app().paused);
  EXPECT_EQ(pauses, 1);
  // One SHOWN ends the pause, though HIDDEN and MINIMIZED both came before it.
  Push(SDL_WINDOWEVENT_SHOWN);
  window_->PumpEvents();
  EXPECT_FALSE(engine_.app().paused);
  EXPECT_FALSE(window_->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window_->PumpEvents();
  EXPECT_TRUE(window_->closeRequested());
  EXPECT_TRUE(Application::isQuitRequested());
}

}  // namespace
}  // namespace platform
