#include "platform/input/sdl_input.h"

#include <SDL_touch.h>
#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/input/touches.h"

namespace platform {

namespace {

// Which of our touch ids each SDL finger that is down has.
struct FingerMap {
  struct Link {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };
  FingerMap() { links.reserve(TouchTracker::kMaxTouches); }
  std::vector<Link> links;

  Link* Find(SDL_TouchID device, SDL_FingerID finger) {
    for (Link& l : links)
      if (l.device == device && l.finger == finger) return &l;
    return nullptr;
  }
  // The smallest id from 1 that no finger, touch or waiting event holds, so ids stay small and
  // a finger never inherits events of the one before it.
  int FreeId(const TouchTracker& touches) const {
    for (int id = 1;; ++id) {
      bool taken = touches.InUse(id);
      for (const Link& l : links)
        taken = taken || l.id == id;
      if (!taken) return id;
    }
  }
};

// Window coordinates (top left, y down) to screen pixels (bottom left, y up). Mouse events come
// in window units, which differ from the drawable's pixels on high-density displays.
Vec2 FromWindow(Uint32 window_id, float x, float y) {
  float scale_x = 1, scale_y = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(window_id)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      scale_x = static_cast<float>(Screen::width()) / static_cast<float>(ww);
      scale_y = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    }
  }
  return {x * scale_x, static_cast<float>(Screen::height()) - y * scale_y};
}

// Finger coordinates are normalized to the window.
Vec2 FromNormalized(float x, float y) {
  return {x * static_cast<float>(Screen::width()),
          (1.f - y) * static_cast<float>(Screen::height())};
}

void FeedMouse(const SDL_Event& e, TouchTracker& touches) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const Vec2 p = FromWindow(e.motion.windowID, static_cast<float>(e.motion.x),
                                static_cast<float>(e.motion.y));
      touches.SetMousePosition(p);
      if (e.motion.state & SDL_BUTTON_LMASK) touches.Queue(0, TouchAction::Move, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p = FromWindow(e.button.windowID, static_cast<float>(e.button.x),
                                static_cast<float>(e.button.y));
      touches.Queue(0, e.type == SDL_MOUSEBUTTONDOWN ? TouchAction::Down : TouchAction::Up, p);
      break;
    }
  }
}

void FeedFinger(const SDL_Event& e, TouchTracker& touches) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  // The mouse is touch 0 already.
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  FingerMap& map = Statics<FingerMap>();
  FingerMap::Link* link = map.Find(f.touchId, f.fingerId);
  const Vec2 p = FromNormalized(f.x, f.y);
  switch (e.type) {
    case SDL_FINGERDOWN:
      if (!link) {
        map.links.push_back({f.touchId, f.fingerId, map.FreeId(touches)});
        link = &map.links.back();
      }
      touches.Queue(link->id, TouchAction::Down, p);
      break;
    case SDL_FINGERMOTION:
      if (link) touches.Queue(link->id, TouchAction::Move, p);
      break;
    case SDL_FINGERUP:
      if (!link) break;
      touches.Queue(link->id, TouchAction::Up, p);
      std::erase_if(map.links, [&](const FingerMap::Link& l) { return &l == link; });
      break;
  }
}

}  // namespace

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back key
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    default:
      return KeyCode::None;
  }
}

void FeedSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL's mouse copies of finger events are skipped: the fingers are touches of their own.
      if (e.motion.which != SDL_TOUCH_MOUSEID) FeedMouse(e, Touches());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) FeedMouse(e, Touches());
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FeedFinger(e, Touches());
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) return;
      if (const KeyCode k = KeyCodeFromSdl(e.key.keysym.sym); k != KeyCode::None)
        Input::PressKey(k);
      break;
    case SDL_WINDOWEVENT:
      // A release that happens outside a window without focus never reaches us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Touches().CancelAll();
        Statics<FingerMap>().links.clear();
      }
      break;
  }
}

}  // namespace platform
