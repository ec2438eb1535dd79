#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace framework {

// "1", "1.2", "1.10.3": numbers joined by single dots; anything else is none.
std::optional<std::vector<uint32_t>> ParseDottedVersion(std::string_view text);
// Negative, zero or positive as a is older, the same or newer than b ("1.2" is "1.2.0",
// "1.10" is newer than "1.9"); none when either is not a dotted version.
std::optional<int> CompareDottedVersions(std::string_view a, std::string_view b);

enum class UpdateNeed { None, Newer, Required };

// The update card's rules. The remote configuration names the newest version and the lowest
// one still supported. Older than the newest: the card comes on the start menu at most once a
// day; older than the lowest supported: at every start. Either way the game goes on playing.
class AppUpdate {
 public:
  static constexpr const char* kNewestKey = "newest_version";
  static constexpr const char* kLowestKey = "lowest_supported_version";
  static constexpr const char* kShownDayPref = "AppUpdate:card_day";

  // An empty value names nothing; a bad one is ignored with one warning.
  static UpdateNeed Need(const std::string& running, const std::string& newest,
                         const std::string& lowest);
  static bool CardDue(UpdateNeed need, int64_t today, int64_t shown_day);

  // Whole days since 1970-01-01 (UTC), unless a test set the day.
  static int64_t Today();
  static void SetTodayForTests(std::optional<int64_t> day);

  // Once per run, when the remote values are in: shows the card when it is due.
  static void CheckOnce();
};

// The card itself: a friendly picture the child can close with the big cross, a line for the
// grown-up and an update button that opens the store page past the parental gate.
class UpdateCard : public platform::Component {
  RC_COMPONENT(UpdateCard)
 public:
  static constexpr const char* kTemplate = "UpdateCard";

  platform::Handle<platform::Text> message;
  platform::Handle<platform::Button> update_button;
  platform::Handle<platform::Button> close_button;

  static UpdateCard* Show(UpdateNeed need);
  static UpdateCard* Current();
  void Close();
  void OpenStorePage();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnDestroy() override;

 private:
  int update_listener_ = 0;
  int close_listener_ = 0;
};

// Placed on the start menu: asks for the update check when the menu starts.
class AppUpdateCheck : public platform::Component {
  RC_COMPONENT(AppUpdateCheck)
 protected:
  void Start() override;
};

}  // namespace framework
