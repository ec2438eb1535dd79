#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/panels/warning_panel.h"
#include "platform/core/application.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/event_system.h"

namespace framework {

// A routine's wait for a connection the player allows. Each step reads the connection state;
// after one frame in the same unallowed state the framework's warning panel is shown above the
// fade, once per state.
class WaitAllowInternet : public platform::CustomYieldInstruction {
 public:
  using Predicate = std::function<bool()>;

  // currentReachability before the first step: a value no state has.
  static constexpr uint8_t kNoState = 255;

  explicit WaitAllowInternet(Predicate IsStillWaitReachable = nullptr,
                             Predicate isDisplayDialog = nullptr);
  ~WaitAllowInternet() override;

  // When true, carrier data does not count as allowed. Starts false each run; not stored.
  static bool isUseWiFiOnly();
  static void SetUseWiFiOnly(bool value);

  bool KeepWaiting() override;
  void HideMessage();

  bool dialogVisible() const { return dialogVisible_; }
  uint8_t currentReachability() const { return currentReachability_; }
  platform::Handle<WarningPanel> panel() const { return panel_; }

  // "Ожидание сетевого подключения" in Russian, else "Waiting for network connection".
  static std::string LangTextWaitNetworcConnection();

  Predicate IsStillWaitReachable;
  Predicate isDisplayDialog;

 private:
  void ShowMessage(platform::NetworkReachability state);

  bool dialogVisible_ = false;
  platform::Handle<WarningPanel> panel_;
  uint8_t currentReachability_ = kNoState;
};

class NetworkReachabilityHandler {
 public:
  // The same flag as WaitAllowInternet::isUseWiFiOnly.
  static bool isUseWiFiOnly() { return WaitAllowInternet::isUseWiFiOnly(); }
  static void SetUseWiFiOnly(bool value) { WaitAllowInternet::SetUseWiFiOnly(value); }
  static std::string LangTextWaitNetworcConnection() {
    return WaitAllowInternet::LangTextWaitNetworcConnection();
  }
  static std::shared_ptr<WaitAllowInternet> WaitAllowLoading() {
    return std::make_shared<WaitAllowInternet>();
  }
  static std::shared_ptr<WaitAllowInternet> WaitAllowLoading(
      WaitAllowInternet::Predicate IsStillWaitReachable,
      WaitAllowInternet::Predicate isDisplayDialog) {
    return std::make_shared<WaitAllowInternet>(std::move(IsStillWaitReachable),
                                               std::move(isDisplayDialog));
  }
};

// Covers its area with `plug` while the device is offline, checking every second of game time
// while enabled.
class NoInternetPlug : public platform::Component, public platform::IPointerClickHandler {
  RC_COMPONENT(NoInternetPlug)
 public:
  static constexpr float kRefreshInterval = 1.f;

  platform::Handle<platform::GameObject> plug;
  bool forAssetBundlesOnly = false;
  platform::RoutineHandle action;

  void Fields(platform::FieldVisitor& f) override;
  // Shows plug exactly while there is no connection.
  void Refresh();
  // A touch while the check runs and the device is offline selects this object in the UI
  // event dispatcher.
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace framework
