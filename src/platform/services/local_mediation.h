#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/mediation.h"

namespace platform {

// How the local mediation stand-in behaves (from the settings).
struct LocalMediationOptions {
  double fill_rate = 1.0;               // share of loads that bring an ad
  float load_seconds = 2.f;             // from a request to a loaded ad
  float interstitial_interval = 180.f;  // at least this long between interstitials
  // No interstitial this long after the start of the very first session.
  float first_session_grace = 600.f;
  bool first_session = true;
  bool fail_to_show = false;        // every show fails
  bool video_closed_early = false;  // rewarded videos are closed before the end
  std::string creative_id = "house-test-1";
  std::string network = "HouseTestAds";
  int allowed_formats = 7;
  bool debug = false;
  bool test_mode = false;
  float banner_height_px = 100.f;
  float banner_width_px = 640.f;
  float close_after = 3.f;     // the close button of an interstitial works after this (at most 5)
  float video_seconds = 15.f;  // a rewarded video's length
};

// A card on screen: the game draws it and reports how it ended.
struct LocalAdCard {
  MediationAdType type = MediationAdType::Interstitial;
  std::string network;
  std::string creative_id;
};

// A mediation service played on the desktop: no network, ads are cards the game draws itself
// (see `present`). Times are real time since start-up. The last request and settings are kept so
// tests and the trace can check the child-safety flags.
class LocalMediation : public MediationService {
 public:
  explicit LocalMediation(LocalMediationOptions options);

  bool debug() const override { return options_.debug; }
  int allowed_formats() const override { return options_.allowed_formats; }
  const MediationBannerSize* setup_banner_size() const override {
    return has_setup_size_ ? &setup_size_ : nullptr;
  }
  void ClearSetupBannerSize() override { has_setup_size_ = false; }
  void ResetInterstitialInterval() override;
  void Configure(const MediationSettings& settings) override { settings_ = settings; }
  std::shared_ptr<MediationManager> Build(const MediationRequest& request) override;
  std::optional<MediationTestSwitches> test_switches() const override;
  void SetTestSwitches(const MediationTestSwitches& switches) override;

  const MediationRequest& last_request() const { return request_; }
  const MediationSettings& settings() const { return settings_; }
  LocalMediationOptions& options() { return options_; }

  // Draws a full-screen card; the card calls Close (and, for a finished video, Complete).
  std::function<void(const LocalAdCard&)> present;
  // The banner as the game draws it: shown or hidden, where, and its size in pixels.
  std::function<void(bool shown, MediationBannerPosition position, float width, float height)>
      banner_changed;
  // The card's end: `watched` is true for a rewarded video seen to the end.
  void Close(bool watched);
  // Fails the card being shown (a show that could not start).
  bool showing() const { return showing_; }
  MediationAdType showing_type() const { return showing_type_; }
  int interstitials_shown() const { return interstitials_shown_; }

 private:
  friend class LocalMediationManager;
  LocalMediationOptions options_;
  double configured_fill_ = 1.0;  // what the fill switch turns back on
  MediationRequest request_;
  MediationSettings settings_;
  MediationBannerSize setup_size_ = kStandardBanner;
  bool has_setup_size_ = true;
  double interval_start_ = 0;
  double started_at_ = 0;
  bool showing_ = false;
  MediationAdType showing_type_ = MediationAdType::Interstitial;
  int interstitials_shown_ = 0;
  int depth_ = 0;
  std::weak_ptr<class LocalMediationManager> manager_;
};

}  // namespace platform
