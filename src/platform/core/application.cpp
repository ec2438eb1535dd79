#include "platform/core/application.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"

namespace platform {

namespace {
ApplicationState& A() {
  return Engine::Current().app();
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

RuntimePlatform Application::platform() {
  return A().platform;
}
const std::string& Application::version() {
  return A().version;
}
const std::string& Application::identifier() {
  return A().identifier;
}
const std::string& Application::productName() {
  return A().product_name;
}
bool Application::isMobilePlatform() {
  return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isDebugBuild() {
  return A().is_debug_build;
}
const std::string& Application::persistentDataPath() {
  return A().persistent_data_path;
}
const std::string& Application::temporaryCachePath() {
  return A().temporary_cache_path;
}
const std::string& Application::systemLanguage() {
  return A().system_language;
}
NetworkReachability Application::internetReachability() {
  if (A().has_forced_reachability) return A().forced_reachability;
  return ProbeReachability();
}

NetworkReachability ProbeReachability() {
  // A default route on an interface that is up means a network is there; nothing is sent.
  // A desktop has no carrier data, so any route counts as a local network.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    constexpr unsigned long kUp = 0x1;
    if (destination == "00000000" && (f & kUp) && iface != "lo")
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}
void Application::Quit() {
  A().quit_requested = true;
}
bool Application::isQuitRequested() {
  return A().quit_requested;
}
bool Application::isFocused() {
  return A().focused;
}

ScreenOrientation Screen::orientation() {
  return A().orientation;
}
bool Screen::autorotateToPortrait() {
  return A().autorotate_portrait;
}
bool Screen::autorotateToPortraitUpsideDown() {
  return A().autorotate_portrait_upside_down;
}
bool Screen::autorotateToLandscapeLeft() {
  return A().autorotate_landscape_left;
}
bool Screen::autorotateToLandscapeRight() {
  return A().autorotate_landscape_right;
}
bool Handheld::PlayFullScreenMovie(const std::string&, std::string* why_not) {
  if (why_not) *why_not = "no movie player on this platform";
  return false;
}

int Screen::sleepTimeout() {
  return A().sleep_timeout;
}
void Screen::SetSleepTimeout(int value) {
  A().sleep_timeout = value;
}
int Screen::width() {
  return A().screen_width;
}
int Screen::height() {
  return A().screen_height;
}
float Screen::dpi() {
  return A().dpi;
}
PixelRect Screen::safeArea() {
  const ApplicationState& a = A();
  if (!a.has_safe_area)
    return {0, 0, static_cast<float>(a.screen_width), static_cast<float>(a.screen_height)};
  return a.safe_area;
}
void Screen::SetSize(int width, int height) {
  ApplicationState& a = A();
  // Insets stay the same when the window changes size; recompute the area from them.
  const PixelRect old = safeArea();
  const float left = old.x, bottom = old.y;
  const float right = a.screen_width - (old.x + old.width);
  const float top = a.screen_height - (old.y + old.height);
  a.screen_width = width;
  a.screen_height = height;
  a.orientation = width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  if (a.has_safe_area) SetSafeAreaInsets(left, top, right, bottom);
}
void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  ApplicationState& a = A();
  a.has_safe_area = left != 0 || top != 0 || right != 0 || bottom != 0;
  const float w = std::max(0.f, a.screen_width - left - right);
  const float h = std::max(0.f, a.screen_height - top - bottom);
  a.safe_area = {left, bottom, w, h};
}

UserFolders ResolveUserFolders(const std::string& data_dir_override,
                               const std::string& app_folder) {
  if (!data_dir_override.empty()) return {data_dir_override, data_dir_override + "/cache"};
  const std::string home = Env("HOME");
  std::string data = Env("XDG_DATA_HOME");
  std::string cache = Env("XDG_CACHE_HOME");
  // XDG says relative values are to be ignored.
  if (data.empty() || data[0] != '/') data = home.empty() ? std::string() : home + "/.local/share";
  if (cache.empty() || cache[0] != '/') cache = home.empty() ? std::string() : home + "/.cache";
  if (data.empty()) data = "/tmp";
  if (cache.empty()) cache = "/tmp";
  return {data + "/" + app_folder, cache + "/" + app_folder};
}

std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(name);
    if (!v.empty()) return v;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Input

bool Input::GetKeyDown(KeyCode key) {
  const auto& down = Engine::Current().input().down;
  return std::find(down.begin(), down.end(), key) != down.end();
}

void Input::PressKey(KeyCode key) {
  Engine::Current().input().pressed_next.push_back(key);
}

}  // namespace platform
