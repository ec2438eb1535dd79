/*
 * Wires the framework into the engine: it registers component types and installs the startup
 * hooks. The hook before the scene load prepares settings, debug entries, banner links and
 * analytics; the hooks after it start the loader, pause handling, audio, revenue tracking and ads.
 * Banner lifecycles reach the fade and the ordered views through small adapters, kept in one map
 * for as long as they are linked. Much of the code depends on order, since later steps use links
 * and receivers set by earlier ones.
 */
#include "framework/framework_runtime.h"

#include <map>
#include <memory>

#include "framework/ads/ads_interop.h"
#include "framework/ads/ads_manager.h"
#include "framework/ads/banner_lifecycle.h"
#include "framework/ads/banner_listener.h"
#include "framework/analytics/analytics_engine_log.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/analytics/analytics_mobile_log.h"
#include "framework/analytics/revenue_level_analytics.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_framework.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_components.h"
#include "framework/net/network_reachability.h"
#include "framework/panels/alignment.h"
#include "framework/panels/camera_view_box.h"
#include "framework/panels/debug_menu_view.h"
#include "framework/panels/dialogue_panel.h"
#include "framework/panels/ordered_object.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/pause_button.h"
#include "framework/panels/pause_manager.h"
#include "framework/panels/pointer_click_handler.h"
#include "framework/panels/quit_menu.h"
#include "framework/panels/safe_area_alignment.h"
#include "framework/panels/safe_area_container.h"
#include "framework/panels/sliding_panel_button.h"
#include "framework/panels/smart_aspect_ratio.h"
#include "framework/panels/tween_pause.h"
#include "framework/panels/warning_panel.h"
#include "framework/rateme/rate_me_view.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/scenes/loading_widgets.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/service_message.h"
#include "framework/scenes/splash_movie.h"
#include "framework/store/grown_ups_corner.h"
#include "framework/store/store_links.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/input/colliders.h"
#include "platform/ui/canvas.h"

namespace framework {

namespace {
// Nothing could be loaded: the no-connection panel shows over the covered screen.
void ShowNoConnectionOverFade() {
  WarningPanel::ShowNoConnection(/*layer_above_fade=*/true);
}

// The banner lifecycle sits below the fade and the ordered views; these stand for it there.
class BannerLinks : public IFadeCallbackReceiver, public IOrderedView {
 public:
  explicit BannerLinks(BaseBannerLifecycle* l) : lifecycle(l) {}
  void OnScreenBeganToGetDark() override { lifecycle->OnScreenBeganToGetDark(); }
  void OnScreenBecameFullyVisible() override { lifecycle->OnScreenBecameFullyVisible(); }
  void OnVisibilityChanged(bool visible) override { lifecycle->OnVisibilityChanged(visible); }
  // Compares the wrapped lifecycles and not the adapters' addresses. A receiver of another class
  // fails the cast and counts as different.
  bool Equals(const IFadeCallbackReceiver& other) const override {
    auto* o = dynamic_cast<const BannerLinks*>(&other);
    return o && o->lifecycle->Equals(*lifecycle);
  }
  // Not owned: the lifecycle must stay alive until remove_fade_receiver drops its adapter.
  BaseBannerLifecycle* lifecycle;
};
// Holds one adapter per lifecycle, shared by the fade and the ordered views, so that removal
// passes the same pointer that was added. The unique_ptr owns the adapter and keeps its address
// fixed while the map changes.
struct BannerLinksState {
  std::map<BaseBannerLifecycle*, std::unique_ptr<BannerLinks>> links;
  // Creates the adapter on first use, so it does not matter whether the fade or the ordered view
  // is linked first.
  BannerLinks* For(BaseBannerLifecycle* l) {
    auto& slot = links[l];
    if (!slot) slot = std::make_unique<BannerLinks>(l);
    return slot.get();
  }
};

// Fills the function slots through which the banner code reaches the upper layers. It has to run
// before a lifecycle uses them, which is why it sits in the hook before the scene load.
void LinkBannerLifecycle() {
  auto& links = BannerLifecycleLinks::Get();
  links.add_fade_receiver = [](BaseBannerLifecycle* l) {
    ServiceFade::AddReceiver(platform::Statics<BannerLinksState>().For(l));
  };
  links.remove_fade_receiver = [](BaseBannerLifecycle* l) {
    auto& state = platform::Statics<BannerLinksState>();
    auto it = state.links.find(l);
    if (it == state.links.end()) return;
    ServiceFade::RemoveReceiver(it->second.get());
    // The adapter is about to be destroyed, so it leaves the ordered views as well; erasing it
    // first would leave both lists with a dangling pointer. A lifecycle linked again later gets a
    // fresh adapter.
    OrderedViewsManager::RemoveView(it->second.get());
    state.links.erase(it);
  };
  links.add_ordered_view = [](BaseBannerLifecycle* l, int order) {
    OrderedViewsManager::AddView(platform::Statics<BannerLinksState>().For(l), order);
  };
  // Unlike the fade removal, this keeps the adapter, because the fade may still be calling it.
  links.remove_ordered_view = [](BaseBannerLifecycle* l) {
    auto& state = platform::Statics<BannerLinksState>();
    if (auto it = state.links.find(l); it != state.links.end())
      OrderedViewsManager::RemoveView(it->second.get());
  };
  // The store pages decide what the manager's start promotes.
  AdsManager::SetLastPagePromotion(&StoreLinks::StartLastPagePromotion);
  // The lifecycle made with the class hears the fades too.
  links.add_fade_receiver(&AdsManager::bannerLifecycle());
  // The first hook is the same Init that also runs after the scene load, so it can be reached from
  // two places. The second copies just the lifetime revenue and impression depth into the
  // analytics type.
  AdsManager::SetRevenueHooks(&RevenueLevelAnalytics::Init,
                              [](const platform::MediationImpression& meta) {
                                AdImpressionMeta collected;
                                collected.lifetime_revenue = meta.lifetime_revenue;
                                collected.impression_depth = meta.impression_depth;
                                RevenueLevelAnalytics::Collect(collected);
                              });
}
}  // namespace

// Platform input and UI types are registered first, then the framework's own. A new component
// class in this layer needs a line here or in one of the grouped Register calls at the end.
void RegisterFrameworkComponents() {
  platform::RegisterInputComponents();
  platform::RegisterUiComponents();
  using platform::ComponentRegistry;
  ComponentRegistry::Register<Alignment>();
  ComponentRegistry::Register<SafeAreaAlignment>();
  ComponentRegistry::Register<SafeAreaContainer>();
  ComponentRegistry::Register<SmartAspectRatio>();
  ComponentRegistry::Register<CameraViewBox>();
  ComponentRegistry::Register<PointerClickHandler>();
  ComponentRegistry::Register<PauseButton>();
  ComponentRegistry::Register<PauseToggleButton>();
  ComponentRegistry::Register<DialoguePanel>();
  ComponentRegistry::Register<PausePanel>();
  ComponentRegistry::Register<SettingsPanel>();
  ComponentRegistry::Register<OrderedObject>();
  ComponentRegistry::Register<CanvasBlocker>();
  ComponentRegistry::Register<QuitMenu>();
  ComponentRegistry::Register<SlidingPanelButton>();
  ComponentRegistry::Register<WarningPanel>();
  ComponentRegistry::Register<ServiceMessage>();
  ComponentRegistry::Register<LoadingIndicator>();
  ComponentRegistry::Register<LoadingPercent>();
  ComponentRegistry::Register<LoadingProgressRect>();
  ComponentRegistry::Register<ServiceFade>();
  ComponentRegistry::Register<NoInternetPlug>();
  ComponentRegistry::Register<BannerListener>();
  ComponentRegistry::Register<BannerPannelCollider>();
  ComponentRegistry::Register<BannerRoom>();
  RegisterRateMeComponents();
  RegisterStoreComponents();
  RegisterDebugMenuComponents();
  RegisterLocalizationComponents();
  RegisterAudioFrameworkComponents();
}

// Only queues the hooks; their bodies run when the engine reaches each stage. They capture
// nothing, so they do not depend on this call's locals.
void InstallFrameworkHooks(platform::Engine& engine) {
  engine.AddBeforeSceneLoadHook([] {
    // Comes first so that the settings are initialised before the steps below run.
    KRYSettings::Init();
    // Every folder registers its own entries of the diagnostics menu.
    DebugMenu::RegisterFrameworkEntries();
    Languages::RegisterDebugEntries();
    AnalyticsManager::RegisterDebugEntries();
    AdsManager::RegisterDebugEntries();
    RegisterPanelsDebugEntries();
    // Made on the main thread before any service thread can queue work.
    NextFrameCall::CheckAgent();
    // Runs before the ads manager is awakened in the last hook, so the banner slots, page
    // promotion and revenue hooks are already set by then.
    LinkBannerLifecycle();
    // Attached before the loader's StaticAwake starts the move to the first scene, so a failure of
    // that first load is shown too.
    SceneLoaderBase::OnSceneNotFound().Add(&ShowNoConnectionOverFade);
    SplashMovie::Play();
    // The analytics manager is initialised before the two logs subscribe.
    AnalyticsManager::StaticInit();
    AnalyticsMobileLog::Subscribe();
    AnalyticsEngineLog::Subscrbe();
  });
  // The order matters: the loader starts the move to the first scene, then the pause manager
  // starts listening to the application.
  engine.AddAfterSceneLoadHook([] { SceneLoaderBase::StaticAwake(); });
  engine.AddAfterSceneLoadHook([] { PauseManager::StaticAwake(); });
  engine.AddAfterSceneLoadHook([] { TweenPause::StaticAwake(); });
  engine.AddAfterSceneLoadHook([] { FrameTimeOverlay::Restore(); });
  // Sounds start listening to the loader before the first transition covers the screen.
  engine.AddAfterSceneLoadHook([] {
    // Set ahead of Init, so a mute change from that point on can already be passed to the ads.
    AudioControllerBase::SetMuteSoundsReceiver([](bool mute) { AdsInterop::SetMuteSounds(mute); });
    AudioControllerBase::Init();
    AudioControllerBase::AddMuteMusicToHiddenMenu();
  });
  // The revenue milestones wait for remote config; the ads manager feeds them impressions.
  engine.AddAfterSceneLoadHook([] { RevenueLevelAnalytics::Init(); });
  // Registered last, after the audio receiver and the revenue analytics that the ads work with.
  engine.AddAfterSceneLoadHook([] { AdsManager::AwakeManager(); });
}

}  // namespace framework
