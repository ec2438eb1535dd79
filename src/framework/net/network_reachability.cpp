/*
 * Holds a routine until there is a connection the player allows, and separately shows a cover
 * while the device is offline. The wait is polled: each KeepWaiting reads the connection, decides
 * whether to go on, and opens or closes one warning through ShowMessage and HideMessage. The
 * player's answer to the carrier-data warning goes into a flag shared by all waits, so the next
 * step already obeys it.
 */
#include "framework/net/network_reachability.h"

#include "framework/localization/languages.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {

using platform::NetworkReachability;

namespace {

struct NetworkWaitState {
  bool isUseWiFiOnly = false;
};

bool Russian() {
  return Languages::GetLanguage() == Language::Russian;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WaitAllowInternet

WaitAllowInternet::WaitAllowInternet(Predicate IsStillWaitReachable_, Predicate isDisplayDialog_)
    : IsStillWaitReachable(std::move(IsStillWaitReachable_)),
      isDisplayDialog(std::move(isDisplayDialog_)) {}

// The engine may already be gone at shutdown, and then the panel is not touched.
WaitAllowInternet::~WaitAllowInternet() {
  // A routine killed mid-wait must not leave its warning behind.
  if (platform::Engine::CurrentOrNull()) HideMessage();
}

bool WaitAllowInternet::isUseWiFiOnly() {
  return platform::Statics<NetworkWaitState>().isUseWiFiOnly;
}

void WaitAllowInternet::SetUseWiFiOnly(bool value) {
  platform::Statics<NetworkWaitState>().isUseWiFiOnly = value;
}

std::string WaitAllowInternet::LangTextWaitNetworcConnection() {
  return Russian() ? "Ожидание сетевого подключения" : "Waiting for network connection";
}

bool WaitAllowInternet::KeepWaiting() {
  const NetworkReachability state = platform::Application::internetReachability();
  const bool allowed =
      state == NetworkReachability::ReachableViaLocalAreaNetwork ||
      (state == NetworkReachability::ReachableViaCarrierDataNetwork && !isUseWiFiOnly());
  if (allowed) {
    HideMessage();
    return false;
  }
  // The caller's predicate can end the wait without an allowed connection, so the end of a wait
  // does not prove that there is one.
  if (IsStillWaitReachable && !IsStillWaitReachable()) {
    HideMessage();
    return false;
  }
  const auto code = static_cast<uint8_t>(state);
  // A changed state closes the old warning, which spoke of another state, and waits one more step.
  // The first step lands here too, as kNoState matches no state: offline, step one stores the code
  // and step two can show the warning.
  if (code != currentReachability_) {
    currentReachability_ = code;
    HideMessage();
    return true;
  }
  // Hiding also clears dialogVisible_, so the warning returns once the predicate allows it again.
  if (isDisplayDialog && !isDisplayDialog()) {
    HideMessage();
    return true;
  }
  // Shown once per state: a warning the player closed stays closed.
  if (dialogVisible_) return true;
  ShowMessage(state);
  return true;
}

void WaitAllowInternet::ShowMessage(NetworkReachability state) {
  const bool ru = Russian();
  WarningPanel* shown = nullptr;
  // Carrier data gets this far only while WiFi-only is on; otherwise KeepWaiting has already ended
  // the wait.
  if (state == NetworkReachability::ReachableViaCarrierDataNetwork) {
    shown = WarningPanel::Show(
        ru ? "Рекомендуется использовать только сеть WiFi" : "Recommended to use WiFi only", true,
        true);
    if (shown) {
      platform::Handle<WarningPanel> self(shown);
      shown->SetToggle(ru ? "Использовать WiFi сеть" : "Using WiFi only", nullptr, true)
          ->OnAccept(
              [self] {
                bool value = true;
                // The toggle is read at the moment of accepting. If the panel is gone, comes from
                // an empty prefab or gives no value, the flag stays as it was.
                if (self && !self->is_empty_prefab && self->TryGetToggleValue(value))
                  SetUseWiFiOnly(value);
              },
              true)
          ->OnCancel([] { SetUseWiFiOnly(false); }, true);
    }
  } else {
    shown = WarningPanel::Show(LangTextWaitNetworcConnection(), true, true);
    if (shown) shown->SetEndlessProgress(true);
  }
  panel_ = shown;
  // Set even when no panel came back, so Show is not tried again at every step.
  dialogVisible_ = true;
}

void WaitAllowInternet::HideMessage() {
  if (dialogVisible_ && panel_) panel_->HideMessage();
  panel_.Reset();
  dialogVisible_ = false;
}

// ---------------------------------------------------------------------------------------------
// NoInternetPlug

void NoInternetPlug::Fields(platform::FieldVisitor& f) {
  f.Field("plug", plug);
  f.Field("forAssetBundlesOnly", forAssetBundlesOnly);
}

void NoInternetPlug::OnEnable() {
  // Leaving here keeps the plug as it is and starts no check, so OnPointerClick ignores touches as
  // well.
  if (forAssetBundlesOnly && !KRYSettings::settings().asset_bundle_storage_enabled) return;
  // Sets the plug at once instead of leaving it to the repeating call.
  Refresh();
  platform::Handle<NoInternetPlug> self(this);
  action = DelayedCallHandler::InvokeRepeating(
      this,
      [self] {
        if (self) self->Refresh();
      },
      kRefreshInterval, false, false);
}

void NoInternetPlug::OnDisable() {
  DelayedCallHandler::StopDelayedCall(action);
  action = {};
}

void NoInternetPlug::Refresh() {
  if (plug)
    plug->SetActive(platform::Application::internetReachability() ==
                    NetworkReachability::NotReachable);
}

void NoInternetPlug::OnPointerClick(platform::PointerEventData&) {
  if (!action.IsRunning()) return;
  // Read afresh, because the plug may lag behind the connection by up to one interval.
  if (platform::Application::internetReachability() != NetworkReachability::NotReachable) return;
  if (platform::EventSystem* events = platform::EventSystem::current())
    events->SetSelectedGameObject(gameObject());
}

}  // namespace framework
