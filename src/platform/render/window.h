#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
  std::string title = "Roller Cafe";
  int width = 1280, height = 720;  // window size in screen coordinates
  bool fullscreen = false;         // the desktop's resolution, no mode change
  bool hidden = false;             // until Show(): nothing to see before the first frame
};

// True when a window can be opened: a display is named in the environment (X11 or Wayland, or
// an explicit SDL video driver) and SDL's video starts on it. It is left running for the window.
bool DisplayAvailable();

// The program's window: resizable, high-DPI aware. Its events go to the input layer and to the
// engine (quit, focus, pause while minimised or hidden), and its drawable size to the screen.
class Window {
 public:
  // Null when no window can be opened; why goes to `error`, or to the log without one.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  // The size, in screen coordinates, Create will open the window at (after DisplayAvailable).
  struct Size {
    int width, height;
    bool display = false;  // full screen at the display's size
  };
  static Size PlannedSize(const WindowOptions& options);
  // The pixels a window of PlannedSize will be drawn in (PlannedPixelRatio times it).
  static Size PlannedPixels(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // In pixels; larger than the window size on high-DPI screens.
  int drawableWidth() const;
  int drawableHeight() const;

  // Shows a window made hidden.
  void Show();
  // Hands every pending event on. Needs the engine context.
  void PumpEvents();
  bool closeRequested() const { return close_requested_; }
  // Tells the screen the drawable size and the display's dots per inch.
  void ReportSize();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  bool owns_video_ = false;
  bool close_requested_ = false;
  bool shown_ = false;     // a window made hidden is not away before its first Show
  bool away_ = false;      // minimised or hidden
  int sleep_timeout_ = 0;  // as last applied to the screen saver
};

}  // namespace platform
