#pragma once

#include <functional>
#include <string>

#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/pointer_click_handler.h"
#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/asset_ref.h"
#include "platform/core/scene.h"
#include "platform/motion/animator.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace framework {

// The framework's modal message box on the service canvas, configured by chained setters after
// a Show. Several can be on screen; only the newest is registered. Without its template the
// panel is a bare component on which the setters do nothing.
class WarningPanel : public AgentObject<WarningPanel>, public IOrderedView {
  RC_COMPONENT(WarningPanel)
 public:
  using Action = std::function<void()>;
  static constexpr const char* kTemplate = "WarningPanel";
  static constexpr float kDestroyDelay = 0.5f;

  platform::Handle<platform::Animator> animator;
  platform::Handle<platform::RectTransform> panel;
  platform::Handle<platform::Text> tigle_text;
  platform::Handle<platform::Text> warning_text;
  platform::Handle<platform::Toggle> toggle;
  platform::Handle<platform::Text> toggle_text;
  platform::Handle<platform::Image> image;
  platform::Handle<platform::Image> process_indicator;
  platform::Handle<platform::Button> accept_button;
  platform::Handle<platform::Button> cancel_button;
  // The full-screen background behind the box; its taps run click_on_fade.
  platform::Handle<PointerClickHandler> fade;

  SafeEvent<void()> click_on_fade;
  bool is_empty_prefab = false;
  bool endless_process_enabled = false;
  float close_delay = -20;  // -10 or less: no timed hiding pending
  bool disposed = false;

  void Fields(platform::FieldVisitor& f) override;

  static WarningPanel* Show(bool layer_above_fade, bool isOrderedView = true);
  static WarningPanel* Show(const std::string& message, bool layer_above_fade,
                            bool isOrderedView = true);
  // Keeps a literal from choosing the bool overload.
  static WarningPanel* Show(const char* message, bool layer_above_fade, bool isOrderedView = true) {
    return Show(std::string(message), layer_above_fade, isOrderedView);
  }
  static WarningPanel* ShowWarningTryLater(bool layer_above_fade = true, bool isOrderedView = true);
  static WarningPanel* ShowPleaseWait(bool layer_above_fade = true, bool externalLink = true);
  static WarningPanel* ShowNoConnection(bool layer_above_fade = true, bool isOrderedView = true);
  static WarningPanel* ShowUpdateApplication();
  static void Hide();
  static bool IsShown();

  WarningPanel* SetTitle(const std::string& message);
  WarningPanel* SetMessage(const std::string& message);
  WarningPanel* SetToggle(const std::string& toggle_message,
                          std::function<void(bool)> on_toggle = nullptr, bool def_value = true);
  WarningPanel* SetImage(platform::AssetRef<platform::Sprite> sprite, bool isBlinking = false);
  WarningPanel* OnAccept(Action on_accept, bool close_on_accept = true);
  WarningPanel* OnCancel(Action on_cancel, bool cloase_on_cancel = true);
  WarningPanel* OnFadeClick(Delegate<void()> on_fade_click, bool close_on_click);
  WarningPanel* SetEndlessProgress(bool with_rotation = true);
  WarningPanel* HideMessage(float delay);
  // The panel belongs to that screen: when the scene is unloaded (replaced by a switch) the
  // panel goes at once, unseen under the covering fade. Panels the services show over a
  // covered screen (the loader's no-connection warning) belong to no scene.
  WarningPanel* CloseWithScene(platform::Scene scene);

  bool TryGetToggleValue(bool& value) const;
  void SetProgress(float percent);
  void HideProgressIndicator();
  void HideMessage();

  void OnVisibilityChanged(bool visible) override;

 protected:
  void Update() override;

 private:
  void HideNow() { HideMessage(); }
  void CloseAtOnce();
  void StartEndlessRoutine();
  void StopEndlessProgress();
  platform::Routine EndlessProgress();

  bool rotating_ = false;
  bool mirrored_edge_ = false;
  int cancel_hide_listener_ = 0;
  int fade_listener_ = 0;
};

}  // namespace framework
