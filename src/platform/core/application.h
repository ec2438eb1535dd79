#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// The platform's numbering of system languages: 1 to 39 as the framework's languages.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A rectangle in pixels with its origin at the bottom left of the screen, y up.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Facts about the running application and device, owned by the engine context.
struct ApplicationState {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string version;
  std::string identifier = "com.rollercafe.game";
  std::string product_name = "Roller Cafe";
  std::string system_language;  // a locale name such as "ru_RU.UTF-8"; empty when unknown
  std::string persistent_data_path;
  std::string temporary_cache_path;
  bool is_debug_build = false;
  bool has_forced_reachability = false;
  NetworkReachability forced_reachability = NetworkReachability::NotReachable;
  bool quit_requested = false;
  bool focused = true;
  bool paused = false;
  // Desktops stay landscape and never rotate.
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool autorotate_portrait = false;
  bool autorotate_portrait_upside_down = false;
  bool autorotate_landscape_left = true;
  bool autorotate_landscape_right = false;
  int sleep_timeout = -2;  // the system setting
  // Where OpenURL sends an address; none: the system's browser (tests and headless runs set
  // one so nothing leaves the machine).
  std::function<bool(const std::string& url)> url_opener;
  // The drawable size in pixels and the part of it not covered by notches or rounded corners.
  int screen_width = 1920;
  int screen_height = 1080;
  bool has_safe_area = false;  // false: the whole screen
  PixelRect safe_area;
  float dpi = 96.f;
};

class Application {
 public:
  static RuntimePlatform platform();
  static const std::string& version();
  static const std::string& identifier();
  static const std::string& productName();
  static bool isEditor() { return false; }
  static bool isPlaying() { return true; }
  static bool isMobilePlatform();
  // Makes the platform queries answer as another device would (the --platform option, tests).
  static void SetPlatform(RuntimePlatform platform);
  static bool isDebugBuild();
  static const std::string& persistentDataPath();
  static const std::string& temporaryCachePath();
  // The locale from LC_ALL, LC_MESSAGES or LANG, as the process was started with.
  static const std::string& systemLanguage();
  // The device language from systemLanguage(); Unknown when it names none.
  static SystemLanguage systemLanguageId();
  // The forced state when one is set, else a probe of the routing table.
  static NetworkReachability internetReachability();
  // Pins internetReachability() to `state` (tests, the --offline flag).
  static void ForceInternetReachability(NetworkReachability state);
  static void ClearForcedInternetReachability();
  // Asks the main loop to end after the current frame; components get OnApplicationQuit.
  static void Quit();
  static bool isQuitRequested();
  static bool isFocused();
  // Opens an https:// address in the system's browser; false, with an error in the log, for
  // any other address or when the system cannot open it.
  static bool OpenURL(const std::string& url);
  static void SetUrlOpener(std::function<bool(const std::string& url)> opener);
};

// True for an https:// address with a host and no spaces or control characters: the only
// kind of address the game hands to the system.
bool IsHttpsUrl(std::string_view url);

// Full-screen movie playback. The desktop build has no movie decoder, so playing answers false
// with the reason; a phone build fills this in.
class Handheld {
 public:
  static bool PlayFullScreenMovie(const std::string& path, std::string* why_not = nullptr);
};

class Screen {
 public:
  static ScreenOrientation orientation();
  static bool autorotateToPortrait();
  static bool autorotateToPortraitUpsideDown();
  static bool autorotateToLandscapeLeft();
  static bool autorotateToLandscapeRight();
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  static int width();
  static int height();
  static float dpi();
  static PixelRect safeArea();
  // The window layer (or a test) reports the drawable size and the insets here.
  static void SetSize(int width, int height);
  // Insets in pixels from the left, top, right and bottom edges.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

// Where per-user data and cache live: XDG folders, or both under an explicit data folder.
struct UserFolders {
  std::string data;
  std::string cache;
};
UserFolders ResolveUserFolders(const std::string& data_dir_override, const std::string& app_folder);
// Whether a network is there, from the routing table (no traffic is sent): a default route,
// IPv4 or IPv6, on an interface other than loopback whose link is not down.
NetworkReachability ProbeReachability();
// The same from other folders standing for /proc/net and /sys/class/net.
NetworkReachability ProbeReachability(const std::string& proc_net,
                                      const std::string& sys_class_net);
// The locale from the environment (LC_ALL, then LC_MESSAGES, then LANG); empty if none is set.
std::string LocaleFromEnvironment();
// A POSIX locale name ("ru_RU.UTF-8", "zh_TW", "pt") as a system language; "C", "POSIX" and
// anything unknown give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace platform
