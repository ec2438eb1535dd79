/*
 * Runs the grown-ups' corner, a panel with the version, the store and policy links, the credits
 * and extra parts added by other code. The usual way in asks the parental gate first and opens the
 * panel only when it is passed. Opening instantiates the template, fills and wires whichever parts
 * it has, captures the Escape key and runs the registered builders. Destruction undoes the wiring
 * and the key capture. The open corner and the builders live in one shared state, so builders
 * outlast any single corner and run again at each opening.
 */
#include "framework/store/grown_ups_corner.h"

#include <algorithm>
#include <vector>

#include "framework/localization/localization_manager.h"
#include "framework/panels/key_listener.h"
#include "framework/rateme/parental_gate.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/runtime/service_container.h"
#include "framework/store/app_update.h"
#include "framework/store/store_links.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/services/outside_services.h"

namespace framework {

namespace {
struct CornerState {
  platform::Handle<GrownUpsCorner> current;
  // Kept in the order they were added, which is also the order they run in when a corner opens.
  std::vector<std::pair<int, GrownUpsCorner::AssistBuilder>> assists;
  // Counts up and is not wound back after a removal, so an old id cannot remove somebody else's
  // builder.
  int next_assist = 1;
};
CornerState& C() {
  return platform::Statics<CornerState>();
}

// What the licences ask to be named. A key's text holds "{0}" where the names go.
struct Credit {
  const char* key;
  const char* lead_in;  // the English text, when a table lacks the key
  const char* names;
};
// The credits appear in this order, one line per entry.
constexpr Credit kCredits[] = {
    {"corner_credit_english", "English voice: {0}",
     "festival, cmu_us_slt_arctic_hts (CMU ARCTIC), © 2003 Carnegie Mellon University"},
    {"corner_credit_russian", "Russian voice: {0}",
     "festival, msu_ru_nsh_clunits, © 2005 Nickolay V. Shmyrev"},
    {"corner_credit_pico", "Spanish, French, German and Italian voices: {0}",
     "SVOX Pico, © 2008-2009 SVOX AG, © 2009 The Android Open Source Project, "
     "Apache-2.0"},
    {"corner_credit_portuguese", "Brazilian Portuguese voice: {0}",
     "RHVoice, Leticia-F123, © Olga Yakovleva, Fernando H. F. Botelho, CC BY-SA 4.0 "
     "(creativecommons.org/licenses/by-sa/4.0)"},
    {"corner_credit_japanese", "Japanese voice: {0}",
     "Open JTalk, nitech_jp_atr503_m001, © 2003-2012 Nagoya Institute of Technology, "
     "© 2003-2008 Tokyo Institute of Technology, CC BY 3.0 "
     "(creativecommons.org/licenses/by/3.0)"},
    {"corner_credit_changes",
     "All voices are raised in pitch, slowed a little and evened in level.", ""},
    {"corner_credit_fonts", "Fonts: {0}", "Noto Sans, Noto Sans CJK, SIL Open Font License 1.1"},
};
}  // namespace

void GrownUpsCorner::AskAndOpen() {
  // Spares the grown-up a gate when the corner is already open. Open() checks again, since the
  // gate's answer arrives through a callback and a corner may have opened meanwhile.
  if (C().current) return;
  StoreLinks::AskGrownUp([](bool passed) {
    if (passed) Open();
  });
}

// Does not ask the gate itself; AskAndOpen() is the entry that does. Returns the corner already
// open, if there is one, or null when the template is missing or lacks the component.
GrownUpsCorner* GrownUpsCorner::Open() {
  if (C().current) return C().current.Get();
  auto original = platform::Resources::LoadTemplate(kTemplate);
  if (!original) {
    platform::Log::Error("Grown-ups' corner: template \"GrownUpsCorner\" not found");
    return nullptr;
  }
  platform::GameObject* go = ServiceContainer::InstantiateUI(original);
  GrownUpsCorner* corner = go ? go->GetComponentInChildren<GrownUpsCorner>() : nullptr;
  if (!corner) {
    platform::Log::Error("Grown-ups' corner: the template has no GrownUpsCorner");
    if (go) platform::Object::Destroy(go);
    return nullptr;
  }
  // Set before the builders run, so that Current() already finds the corner from inside a builder
  // and a nested Open() returns it instead of making a second.
  C().current = corner;
  if (corner->version)
    corner->version->text = LocalizationManager::GetString("corner_version", "Version") + " " +
                            platform::Application::version();
  // The actions hold the bare `corner` pointer. That works because Connect() records each listener
  // and OnDestroy() removes them all.
  corner->Connect(corner->close_button, [corner] { corner->Close(); });
  corner->Connect(corner->policy_button, [corner] { corner->OpenPolicy(); });
  corner->Connect(corner->rate_button, [corner] { corner->RateUs(); });
  corner->Connect(corner->more_games_button, [corner] { corner->OpenMoreGames(); });
  corner->Connect(corner->about_button, [corner] { corner->ShowAbout(true); });
  corner->Connect(corner->about_close_button, [corner] { corner->ShowAbout(false); });
  if (corner->credits) corner->credits->text = CreditsText();
  // Puts the panel in front and the about page away, whatever state the template was saved in.
  corner->ShowAbout(false);
  // Under a gate asked from the corner, which captures the keys in its turn.
  KeyListener::AddKey(platform::KeyCode::Escape);
  KeyListener::Capture(KeyListener::Listener::Bind(corner, &GrownUpsCorner::OnKey));
  // A link that could not open is not offered.
  auto show_if = [](platform::Handle<platform::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
  };
  show_if(corner->policy_button, StoreLinks::CanOpen(StoreLinks::Page::PrivacyPolicy));
  show_if(corner->rate_button, StoreLinks::CanOpen(StoreLinks::Page::StorePage));
  show_if(corner->more_games_button, StoreLinks::CanOpen(StoreLinks::Page::MoreGames));
  if (corner->assists) {
    // A copy: a builder may add or remove others.
    const auto builders = C().assists;
    // Because of the copy, a builder removed by an earlier one still runs this time, and one added
    // during the loop waits for the next opening.
    for (const auto& [id, build] : builders)
      if (build) build(*corner, *corner->assists);
  }
  EmitStoreEvent("corner_open");
  return corner;
}

GrownUpsCorner* GrownUpsCorner::Current() {
  return C().current.Get();
}

// Takes effect from the next opening; a corner already open is not extended. Keep the returned id
// for RemoveAssist().
int GrownUpsCorner::AddAssist(AssistBuilder build) {
  const int id = C().next_assist++;
  C().assists.emplace_back(id, std::move(build));
  return id;
}

// An unknown id changes nothing. What the builder has already put into an open corner stays there.
void GrownUpsCorner::RemoveAssist(int id) {
  auto& a = C().assists;
  a.erase(std::remove_if(a.begin(), a.end(), [id](const auto& e) { return e.first == id; }),
          a.end());
}

void GrownUpsCorner::Connect(platform::Handle<platform::Button>& button,
                             std::function<void()> action) {
  // A button the template lacks is skipped. The button is stored with its listener id because an
  // id is removed through the button that gave it out.
  if (button) listeners_.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void GrownUpsCorner::Close() {
  // Let go at once, so Current() no longer returns this corner and a new one can be opened.
  if (C().current.Get() == this) C().current.Reset();
  EmitStoreEvent("corner_close");
  platform::Object::Destroy(gameObject());
}

void GrownUpsCorner::OpenPolicy() {
  StoreLinks::Open(StoreLinks::Page::PrivacyPolicy);
}

void GrownUpsCorner::RateUs() {
  // The phone's review asks the gate itself; without one the store page is the review.
  if (platform::OutsideServices::inAppReview())
    RateMeModule::RateApplication();
  else
    StoreLinks::Open(StoreLinks::Page::StorePage);
}

void GrownUpsCorner::OpenMoreGames() {
  StoreLinks::Open(StoreLinks::Page::MoreGames);
}

void GrownUpsCorner::ShowAbout(bool shown) {
  // Without an about page the panel must stay, or hiding it would leave nothing on view.
  if (!about) return;
  about->gameObject()->SetActive(shown);
  // The panel and the about page take turns: exactly one of them is active after this when both
  // exist.
  if (panel) panel->gameObject()->SetActive(!shown);
}

bool GrownUpsCorner::about_shown() const {
  return about && about->gameObject()->activeSelf();
}

void GrownUpsCorner::OnKey(platform::KeyCode key) {
  if (key != platform::KeyCode::Escape) return;
  // Escape goes back one step at a time: from the about page to the panel, and from the panel out
  // of the corner.
  if (about_shown())
    ShowAbout(false);
  else
    Close();
}

// Open() calls this once, so a change of language shows in the credits only at the next opening.
std::string GrownUpsCorner::CreditsText() {
  std::string text;
  for (const Credit& c : kCredits) {
    std::string line = LocalizationManager::GetString(c.key, c.lead_in);
    // Puts the names in place of "{0}": "Fonts: {0}" becomes "Fonts: Noto Sans, Noto Sans CJK, SIL
    // Open Font License 1.1". The names are the same in every language; only the text around them
    // is looked up.
    LocalizationManager::FillIn(line, 0, c.names);
    // The break goes before each line but the first, so the text does not end in an empty line.
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// `listeners_` is left out: Open() fills it at run time through Connect().
void GrownUpsCorner::Fields(platform::FieldVisitor& f) {
  f.Field("version", version);
  f.Field("close_button", close_button);
  f.Field("policy_button", policy_button);
  f.Field("rate_button", rate_button);
  f.Field("more_games_button", more_games_button);
  f.Field("assists", assists);
  f.Field("panel", panel);
  f.Field("about_button", about_button);
  f.Field("about", about);
  f.Field("about_close_button", about_close_button);
  f.Field("credits", credits);
}

void GrownUpsCorner::OnDestroy() {
  // A button may be destroyed before the corner, so each handle is tested first.
  for (auto& [button, id] : listeners_)
    if (button) button->onClick.RemoveListener(id);
  listeners_.clear();
  // Must name the same object and method as the capture in Open(), since that pair is what
  // identifies the listener.
  KeyListener::Release(KeyListener::Listener::Bind(this, &GrownUpsCorner::OnKey));
  // Only a corner that is still the current one clears the handle; after Close() another may have
  // taken its place.
  if (C().current.Get() == this) C().current.Reset();
}

void OpenGrownUpsCorner::OnButtonClick() {
  GrownUpsCorner::AskAndOpen();
}

// Covers the update card's components as well as the corner's, so one call registers both.
void RegisterStoreComponents() {
  platform::ComponentRegistry::Register<GrownUpsCorner>();
  platform::ComponentRegistry::Register<OpenGrownUpsCorner>();
  platform::ComponentRegistry::Register<UpdateCard>();
  platform::ComponentRegistry::Register<AppUpdateCheck>();
}

}  // namespace framework
