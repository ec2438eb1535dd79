#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

// What the store pages, the grown-ups' corner and the update card do, for the trace.
struct StoreEvent {
  std::string_view event;  // corner_open, corner_close, update_check, card_shown, card_closed,
                           // link_refused
  std::string_view detail;  // the page, or why
};
void EmitStoreEvent(std::string_view event, std::string_view detail = {});

// The application's pages outside the game, each named per store platform by the settings.
// Nothing leaves the game except through Open: a grown-up passes the parental gate first, and
// only an https:// address is ever opened.
class StoreLinks {
 public:
  enum class Page { StorePage, PrivacyPolicy, MoreGames };

  static std::string_view Name(Page page);
  // The address for the platform the game runs on (iOS's own, else Android's); the store page
  // falls back to store_page_url when the platform's is empty.
  static std::string Url(Page page);
  static bool CanOpen(Page page);

  // Asks the gate, then opens the page; `done` runs once with whether it opened. A page
  // without an https:// address is refused before anyone is asked.
  static void Open(Page page, std::function<void(bool opened)> done = {});

  // Every way out asks a grown-up through here: the parental gate, or what a test puts there.
  using Gate = std::function<void(std::function<void(bool passed)> answered)>;
  static void AskGrownUp(std::function<void(bool passed)> answered);
  static void SetGate(Gate gate);  // none: the parental gate

  // The step the advertising manager runs once it is made: the maker's other games are never
  // promoted to the child; they are only the "more games" entry in the grown-ups' corner.
  static void StartLastPagePromotion();
};

}  // namespace framework
