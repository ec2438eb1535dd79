/*
 * Answers questions about the running application, its device and its screen from the one
 * ApplicationState that the current engine owns, so the static functions keep no state of their
 * own and throw when there is no engine. Setters change that same state, and the matching getters
 * see it at once. The free functions for routes, addresses, folders and locales work from their
 * arguments, the environment or system files alone; the engine's constructor uses the folder and
 * locale ones to fill the state. Key presses go to the engine's input queue and show up in its
 * next frame.
 */
#include "platform/core/application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// The reference points into the engine, so the strings the getters below return by reference live
// no longer than it does.
ApplicationState& A() {
  return Engine::Current().app();
}

// An unset variable and one set to nothing both give an empty string, which the callers take as
// "not set".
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
// Follows SetPlatform, so a desktop run told to act as Android answers true here.
bool Application::isMobilePlatform() {
  return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
void Application::SetPlatform(RuntimePlatform platform) {
  A().platform = platform;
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
// Parsed again on each call from the stored locale name; an empty name gives Unknown.
SystemLanguage Application::systemLanguageId() {
  return SystemLanguageFromLocale(A().system_language);
}
// A forced state wins without touching any file. Otherwise each call reads the tables again, so
// the answer follows a network that comes or goes.
NetworkReachability Application::internetReachability() {
  if (A().has_forced_reachability) return A().forced_reachability;
  return ProbeReachability();
}
void Application::ForceInternetReachability(NetworkReachability state) {
  A().has_forced_reachability = true;
  A().forced_reachability = state;
}
// The forced value stays stored but counts for nothing until the flag is set again.
void Application::ClearForcedInternetReachability() {
  A().has_forced_reachability = false;
}

NetworkReachability ProbeReachability() {
  return ProbeReachability("/proc/net", "/sys/class/net");
}

namespace {
// An interface whose link is known to be down cannot carry the route. "unknown" is what
// tunnels and some drivers report while working, so only a definite "down" state counts.
bool InterfaceUp(const std::string& sys_class_net, const std::string& iface) {
  std::ifstream state(sys_class_net + "/" + iface + "/operstate");
  std::string s;
  if (!(state >> s)) return true;  // no sysfs entry: trust the route's own up flag
  return s != "down" && s != "lowerlayerdown" && s != "notpresent" && s != "dormant";
}
}  // namespace

// IPv4 routes are tried first, and the first usable default route ends the search. A table that
// cannot be opened yields no lines, so with neither table the answer is NotReachable.
NetworkReachability ProbeReachability(const std::string& proc_net,
                                      const std::string& sys_class_net) {
  // A default route on an interface that is up means a network is there; nothing is sent.
  // A desktop has no carrier data, so any route counts as a local network.
  constexpr unsigned long kUp = 0x1;
  {
    std::ifstream routes(proc_net + "/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
      std::istringstream fields(line);
      std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
      // The mask is the eighth column, so all eight must be read; a shorter row is skipped.
      if (!(fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
        continue;
      // The flags are hexadecimal text: "0003" gives 3, and 3 & kUp is 1, so that route is up.
      const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
      // Destination and mask must both be zero: a row with destination 00000000 and mask 00000080
      // covers half the address space and is no default route. The link state comes last, so its
      // file is read just for rows that pass the rest.
      if (destination == "00000000" && mask == "00000000" && (f & kUp) && iface != "lo" &&
          InterfaceUp(sys_class_net, iface))
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  // IPv6-only networks: a default route (::/0) that is up and not the reject route.
  std::ifstream routes6(proc_net + "/ipv6_route");
  std::string line;
  // This table has no header line, so the first line is already a route.
  while (std::getline(routes6, line)) {
    std::istringstream fields(line);
    std::string dest, dest_len, src, src_len, next_hop, metric, refcnt, use, flags, iface;
    if (!(fields >> dest >> dest_len >> src >> src_len >> next_hop >> metric >> refcnt >> use >>
          flags >> iface))
      continue;
    const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    constexpr unsigned long kReject = 0x200;
    // Addresses here are 32 hex digits without colons, and the prefix length is hex too. Flags
    // 00450003 pass; 00200200 fail, having the reject bit and not the up bit.
    if (dest == std::string(32, '0') && dest_len == "00" && (f & kUp) && !(f & kReject) &&
        iface != "lo" && InterfaceUp(sys_class_net, iface))
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}
// Just raises a flag for isQuitRequested to report; the running frame goes on to its end.
void Application::Quit() {
  A().quit_requested = true;
}
bool Application::isQuitRequested() {
  return A().quit_requested;
}
bool Application::isFocused() {
  return A().focused;
}

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  // The size test above keeps these indices in range. The cast matters because std::tolower is
  // undefined for negative char values.
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  // The host ends at the first '/', '?' or '#'; it may carry a port but no user name.
  const std::string_view rest = url.substr(scheme.size());
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos) return false;
  // Checks the whole address, not just the host. Comparing as unsigned keeps UTF-8 bytes above
  // 0x7f from looking negative and being taken for control characters.
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '\\' || c == '"' || c == '<' || c == '>';
  });
}

// The check comes before the choice of opener, so an installed opener also gets just addresses
// that passed it.
bool Application::OpenURL(const std::string& url) {
  if (!IsHttpsUrl(url)) {
    Log::Error("Refused to open \"" + url + "\": only https:// addresses are opened");
    return false;
  }
  // The opener's own answer is passed on, and a false from it is not logged here.
  if (A().url_opener) return A().url_opener(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error(std::string("Could not open the browser: ") + SDL_GetError());
    return false;
  }
  return true;
}

// An empty function brings back the system's browser.
void Application::SetUrlOpener(std::function<bool(const std::string& url)> opener) {
  A().url_opener = std::move(opener);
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
// The path is ignored, and why_not may be null.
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
// Without insets the area is worked out from the current size, so it needs no update on a resize.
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
  // Measured against the old size, so this must come before the new size is stored. At 1920x1080
  // an area of {100, 20, 1720, 1030} gives right 100 and top 30; widening to 2400 then gives {100,
  // 20, 2200, 1030}.
  const float right = a.screen_width - (old.x + old.width);
  const float top = a.screen_height - (old.y + old.height);
  a.screen_width = width;
  a.screen_height = height;
  // A square counts as landscape.
  a.orientation = width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  if (a.has_safe_area) SetSafeAreaInsets(left, top, right, bottom);
}
void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  ApplicationState& a = A();
  // Four zero insets switch back to the whole screen.
  a.has_safe_area = left != 0 || top != 0 || right != 0 || bottom != 0;
  // Insets larger than the screen give an empty area, not a negative size.
  const float w = std::max(0.f, a.screen_width - left - right);
  const float h = std::max(0.f, a.screen_height - top - bottom);
  // With y up, the bottom inset is the origin's y, and the top inset only lowers the height.
  a.safe_area = {left, bottom, w, h};
}

UserFolders ResolveUserFolders(const std::string& data_dir_override,
                               const std::string& app_folder) {
  // An explicit folder is used as it is, without app_folder, and the cache goes inside it.
  if (!data_dir_override.empty()) return {data_dir_override, data_dir_override + "/cache"};
  const std::string home = Env("HOME");
  std::string data = Env("XDG_DATA_HOME");
  std::string cache = Env("XDG_CACHE_HOME");
  // XDG says relative values are to be ignored.
  if (data.empty() || data[0] != '/') data = home.empty() ? std::string() : home + "/.local/share";
  if (cache.empty() || cache[0] != '/') cache = home.empty() ? std::string() : home + "/.cache";
  // Reached when neither the XDG variable nor HOME helps. If that holds for both, data and cache
  // share one folder under /tmp.
  if (data.empty()) data = "/tmp";
  if (cache.empty()) cache = "/tmp";
  // With HOME=/h and no XDG variables this gives /h/.local/share/<app_folder> and
  // /h/.cache/<app_folder>.
  return {data + "/" + app_folder, cache + "/" + app_folder};
}

std::string LocaleFromEnvironment() {
  // The first variable that is not empty wins; an empty one is passed over like an unset one.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(name);
    if (!v.empty()) return v;
  }
  return {};
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const size_t end = locale.find_first_of("_.@-");
  // With no separator, end is npos and the whole name is the code.
  std::string code(locale.substr(0, end));
  for (char& c : code)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string territory;
  // Just '_' and '-' introduce a territory. In "de.UTF-8" the first separator is '.', so the
  // codeset is not taken for one.
  if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
    const std::string_view rest = locale.substr(end + 1);
    // "zh_TW.UTF-8" leaves "TW", and "zh-Hant" becomes "HANT" after upper-casing.
    territory = std::string(rest.substr(0, rest.find_first_of(".@")));
    for (char& c : territory)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Looked for in the whole name, since a territory and a codeset may stand before it.
  const std::string_view modifier = locale.find('@') == std::string_view::npos
                                        ? std::string_view{}
                                        : locale.substr(locale.find('@') + 1);
  if (code == "zh") {
    // Traditional script in Taiwan, Hong Kong and Macau, or when the locale says so.
    if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "HANT" ||
        modifier == "Hant")
      return SystemLanguage::ChineseTraditional;
    // Plain "zh" and "zh_CN" end here; the script-neutral SystemLanguage::Chinese is not returned.
    return SystemLanguage::ChineseSimplified;
  }
  struct Code {
    const char* code;
    SystemLanguage lang;
  };
  // Several codes may share a language: "iw" and "in" are the former codes of Hebrew and
  // Indonesian, and "nb" and "nn" are the two written forms of Norwegian.
  static constexpr Code kCodes[] = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
      {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
      {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
      {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
  };
  // "C.UTF-8" has become "c" by now and matches no entry, so it falls through to Unknown.
  for (const Code& c : kCodes)
    if (code == c.code) return c.lang;
  return SystemLanguage::Unknown;
}

// ---------------------------------------------------------------------------------------------
// Input

bool Input::GetKeyDown(KeyCode key) {
  // Holds the keys queued before this frame began, so a press reads as down for one frame.
  const auto& down = Engine::Current().input().down;
  return std::find(down.begin(), down.end(), key) != down.end();
}

// Waits until the next RunFrame swaps the queue in, so code running earlier and later in that
// frame sees the same press.
void Input::PressKey(KeyCode key) {
  Engine::Current().input().pressed_next.push_back(key);
}

}  // namespace platform
