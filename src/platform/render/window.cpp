#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/render/pixel_ratio.h"

namespace platform {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool StartVideo() {
  // The main loop handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool DisplayAvailable() {
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) return false;
  // Left running on success: starting it again for the window would cost as much again.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && !StartVideo()) return false;
  // With a display that does not answer, SDL settles for a driver that shows nothing; that
  // counts as no display unless it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !EnvSet("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [error](std::string why) {
    if (error)
      *error = std::move(why);
    else
      Log::Error(why);
  };
  std::unique_ptr<Window> w(new Window());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (!StartVideo()) {
      fail(std::string("cannot start the video: ") + SDL_GetError());
      return nullptr;
    }
    w->owns_video_ = true;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  const Size size = PlannedSize(options);
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (size.display) flags |= SDL_WINDOW_BORDERLESS;
  }
  auto open = [&](Uint32 extra) {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            size.width, size.height, flags | extra);
  };
  // Made for OpenGL from the start, the renderer need not remake the window (desktops); a
  // plain window still takes any renderer. Asked for SDL's software renderer (SDL_RENDER_DRIVER),
  // the window loads no OpenGL at all and is drawn straight into its own pixels, not through an
  // OpenGL texture: on a machine without a graphics card that starts 60-90 ms sooner.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = wanted && SDL_strcasecmp(wanted, "software") == 0;
  if (software)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  else if (driver == "x11" || driver == "wayland")
    w->window_ = open(SDL_WINDOW_OPENGL);
  if (!w->window_) w->window_ = open(0);
  if (!w->window_) {
    fail(std::string("cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 240);
  w->shown_ = !options.hidden;
  return w;
}

Window::Size Window::PlannedSize(const WindowOptions& options) {
  Size size{std::max(1, options.width), std::max(1, options.height)};
  // Full screen is the window manager's favour; without one (a kiosk, a bare X server) the
  // window keeps its windowed size while SDL already reports the display's. Opening it at the
  // display's size makes both agree either way.
  SDL_Rect bounds;
  if (options.fullscreen && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) == 0 &&
      bounds.w > 0 && bounds.h > 0)
    size = {bounds.w, bounds.h, true};
  return size;
}

Window::Size Window::PlannedPixels(const WindowOptions& options) {
  Size size = PlannedSize(options);
  const float ratio = PlannedPixelRatio();
  if (ratio == 1.f) return size;
  // As SDL sizes a high-DPI canvas.
  size.width = std::max(1, static_cast<int>(std::floor(size.width * ratio)));
  size.height = std::max(1, static_cast<int>(std::floor(size.height * ratio)));
  return size;
}

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
  if (owns_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return h;
}

void Window::Show() {
  SDL_ShowWindow(window_);
  shown_ = true;
}

void Window::ReportSize() {
  Engine& engine = Engine::Current();
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w > 0 && h > 0) Screen::SetSize(w, h);
  // Pixels per inch of the display the window is on, when the system knows it.
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
    engine.app().dpi = dpi;
}

void Window::PumpEvents() {
  Engine& engine = Engine::Current();
  if (const int timeout = Screen::sleepTimeout(); timeout != sleep_timeout_) {
    sleep_timeout_ = timeout;
    // -1 is "never sleep"; anything else leaves the screen saver to the system.
    if (timeout == -1)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    FeedSdlEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        close_requested_ = true;
        Application::Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.SendApplicationPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.SendApplicationPause(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            ReportSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SendApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SendApplicationFocus(false);
            break;
          // Out of sight, as a phone's app in the background; once per stay away.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (shown_ && !away_) engine.SendApplicationPause(true);
            away_ = shown_;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            if (away_) engine.SendApplicationPause(false);
            away_ = false;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
