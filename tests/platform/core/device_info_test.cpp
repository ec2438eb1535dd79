/*
 * Checks how a locale string becomes a language id, which environment variable supplies that
 * string, and how network reachability is worked out from routing tables and link states. Most
 * cases sit in tables that one loop runs through the function under test. The environment test
 * changes process-wide variables, so it restores them afterwards. The probe test builds a
 * throwaway directory tree in place of the system's files, which keeps its results independent of
 * the host's network.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

TEST(SystemLanguage, LocaleNamesMapOntoThePlatformNumbering) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // The language part matches in either case and ends at '_' or '-'; codeset and modifier are
  // ignored, so "en_US.UTF-8@euro" gives English. For Chinese the region picks the script: CN and
  // SG simplified, TW and HK traditional. Whole words such as "russian" must not match on their
  // first letters.
  const Case cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"en", SystemLanguage::English},
      {"en_US.UTF-8@euro", SystemLanguage::English},
      {"de-DE", SystemLanguage::German},
      {"PT_br", SystemLanguage::Portuguese},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"ca_ES", SystemLanguage::Catalan},
      {"af_ZA", SystemLanguage::Afrikaans},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
      {"russian", SystemLanguage::Unknown},
      {"\xff\xfe_garbage", SystemLanguage::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
  // Pins the number itself, since the comparisons above would still pass if the enumerators were
  // renumbered.
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}

TEST(SystemLanguage, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", "de_DE", "fr_FR", "ru_RU.UTF-8"},
      {"", "de_DE", "fr_FR", "de_DE"},  // set but empty counts as unset
      {nullptr, nullptr, "fr_FR", "fr_FR"},
      {nullptr, nullptr, nullptr, ""},
  };
  // Same order as the fields of Case and the values array below, because the loops pair them by
  // index.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  // Tells an unset variable from one set to an empty string, so that the restore can unset it
  // again.
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    // Copied at once, since later setenv and unsetenv calls may invalidate the pointer from
    // getenv.
    if (v) saved[i] = v;
  }
  for (const Case& c : cases) {
    const char* values[] = {c.lc_all, c.lc_messages, c.lang};
    for (int i = 0; i < 3; ++i)
      values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(LocaleFromEnvironment(), c.expected);
  }
  for (int i = 0; i < 3; ++i)
    had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST(SystemLanguage, TheApplicationReportsTheEngineLocaleAndForcedReachability) {
  Engine engine(test::FixtureOptions());
  engine.app().system_language = "uk_UA.UTF-8";
  EXPECT_EQ(Application::systemLanguageId(), SystemLanguage::Ukrainian);

  Application::ForceInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::internetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);
  Application::ForceInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::ClearForcedInternetReachability();
  // With the forced value cleared, the answer must equal a direct probe of the host. Comparing the
  // two avoids assuming that the test machine is online or offline.
  EXPECT_EQ(Application::internetReachability(), ProbeReachability());
}

TEST(Reachability, TheProbeReadsRoutesAndLinkStates) {
  namespace fs = std::filesystem;
  const std::string header =
      "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
  const std::string v6_default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "fd000000000000000000000000000001 00000400 00000003 00000000 00000003     wlan0\n";
  // Has the same all-zero destination as v6_default, so a probe that looked at the destination
  // alone would wrongly report a connection.
  const std::string v6_reject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
  struct Case {
    const char* name;
    std::string route;
    std::string ipv6_route;
    const char* operstate;  // of eth0 and wlan0; null: no sysfs entry
    NetworkReachability expected;
  };
  const auto up = NetworkReachability::ReachableViaLocalAreaNetwork;
  const auto none = NetworkReachability::NotReachable;
  // Most IPv4 rows vary one thing from the accepted default route. "route not up", for example,
  // has flags 0002 instead of 0003, and "cable pulled" keeps the route but reports the link as
  // down. An unknown or absent link state does not overrule a usable route.
  const Case cases[] = {
      {"default route", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "",
       "up", up},
      {"tunnel reports unknown", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", "",
       "unknown", up},
      {"no sysfs entry", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", "",
       nullptr, up},
      {"cable pulled", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", "", "down",
       none},
      {"route not up", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n", "", "up",
       none},
      {"only the local subnet", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", "",
       "up", none},
      {"loopback only", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", "", "up",
       none},
      {"IPv6 only", header, v6_default, "up", up},
      {"IPv6 reject route", header, v6_reject, "up", none},
      {"no files", "", "", nullptr, none},
      {"garbage", "\x01\x02 nothing\n\n 00000000", "zz\n", "up", none},
  };
  // A writable array, because mkdtemp replaces the X characters in place.
  char dir_template[] = "/tmp/rc-probe-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const fs::path dir = dir_template;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files are written only for non-empty fields, so leftovers from the previous case would
    // otherwise be read as part of this one.
    fs::remove_all(dir / "proc");
    fs::remove_all(dir / "sys");
    fs::create_directories(dir / "proc");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // probe reads it.
    if (!c.route.empty()) std::ofstream(dir / "proc/route") << c.route;
    if (!c.ipv6_route.empty()) std::ofstream(dir / "proc/ipv6_route") << c.ipv6_route;
    if (c.operstate)
      for (const char* iface : {"eth0", "wlan0"}) {
        fs::create_directories(dir / "sys" / iface);
        std::ofstream(dir / "sys" / iface / "operstate") << c.operstate << "\n";
      }
    EXPECT_EQ(ProbeReachability((dir / "proc").string(), (dir / "sys").string()), c.expected);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
