/*
 * Looks up the address of an outside page in the settings and opens it only after a grown-up has
 * agreed. Open takes the address from Url once, refuses it if it is not https, and otherwise gives
 * AskGrownUp a callback that opens it. AskGrownUp passes that callback to the gate kept in
 * LinksState, or to ParentalGate when none is set.
 */
#include "framework/store/store_links.h"

#include "framework/rateme/parental_gate.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/event_channel.h"
#include "platform/core/log.h"

namespace framework {

namespace {
struct LinksState {
  // Empty until SetGate fills it. AskGrownUp tests it on each call, so setting an empty Gate
  // brings the parental gate back.
  StoreLinks::Gate gate;
};
LinksState& L() {
  return platform::Statics<LinksState>();
}
}  // namespace

void EmitStoreEvent(std::string_view event, std::string_view detail) {
  // The event carries views, not copies, so the caller's text has to outlive the Emit call.
  if (auto& events = platform::Events(); events.Listening<StoreEvent>())
    events.Emit(StoreEvent{event, detail});
}

std::string_view StoreLinks::Name(Page page) {
  switch (page) {
    case Page::StorePage:
      return "store_page";
    case Page::PrivacyPolicy:
      return "privacy_policy";
    case Page::MoreGames:
      return "more_games";
  }
  return "";
}

std::string StoreLinks::Url(Page page) {
  const KRYSettingsData& s = KRYSettings::settings();
  const bool ios = platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer;
  switch (page) {
    case Page::StorePage: {
      const std::string& own = ios ? s.ios_store_page_url : s.android_store_page_url;
      return own.empty() ? s.store_page_url : own;
    }
    // Unlike the store page, these two have no shared fallback: an empty setting is returned as it
    // is.
    case Page::PrivacyPolicy:
      return ios ? s.ios_policy_url : s.android_policy_url;
    case Page::MoreGames:
      return ios ? s.ios_more_games_url : s.android_more_games_url;
  }
  return {};
}

bool StoreLinks::CanOpen(Page page) {
  return platform::IsHttpsUrl(Url(page));
}

void StoreLinks::Open(Page page, std::function<void(bool opened)> done) {
  const std::string url = Url(page);
  // Checked before asking: a bad address must not cost the grown-up a sum.
  if (!platform::IsHttpsUrl(url)) {
    platform::Log::Error("Store pages: the " + std::string(Name(page)) + " address \"" + url +
                         "\" is not an https:// address; nothing is opened");
    EmitStoreEvent("link_refused", Name(page));
    if (done) done(false);
    return;
  }
  // The callback owns its copies of the address and of done, so it does not depend on Open still
  // running. A failed gate skips OpenURL, and done hears false for that as well as for a failed
  // opening.
  AskGrownUp([url, done = std::move(done)](bool passed) {
    const bool opened = passed && platform::Application::OpenURL(url);
    if (done) done(opened);
  });
}

void StoreLinks::AskGrownUp(std::function<void(bool passed)> answered) {
  if (L().gate)
    L().gate(std::move(answered));
  else
    ParentalGate::Ask(std::move(answered));
}

void StoreLinks::SetGate(Gate gate) {
  L().gate = std::move(gate);
}

void StoreLinks::StartLastPagePromotion() {
  platform::Log::Info(
      "Store pages: no promotion is shown; the other games are in the grown-ups' corner");
}

}  // namespace framework
