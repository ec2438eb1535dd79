/*
 * Plays an ad service on the local machine, with the clock and random draws in place of a network.
 * Build makes the manager, which keeps the load state per format, while the card on screen, the
 * interstitial clock and the counters live in the LocalMediation it refers to. Show checks
 * IsReady, marks a card as showing and hands it to `present`; Close ends it and goes through
 * Closed, which starts the next load and fires the callbacks. Nothing runs in the background: a
 * load is a time stamp, so readiness is noticed when IsReady is called.
 */
#include "platform/services/local_mediation.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {
double Now() {
  return Time::realtimeSinceStartupAsDouble();
}
}  // namespace

// Pixel sizes are read from the owner's options at each call, so a changed option counts from the
// next one; the size asked for does not alter them.
class LocalBannerView : public MediationBannerView {
 public:
  LocalBannerView(LocalMediation& owner, MediationBannerSize size) : owner_(owner), size_(size) {}
  bool IsReady() const override { return true; }
  void Show() override {
    if (shown_) return;
    shown_ = true;
    Changed();
    if (on_impression)
      on_impression(
          {MediationAdType::Banner, owner_.options().network, owner_.options().creative_id, 0, 0});
  }
  void Hide() override {
    if (!shown_) return;
    shown_ = false;
    Changed();
  }
  void SetPosition(MediationBannerPosition position) override {
    // A move while hidden is only stored, and the next Show sends it out.
    if (position == MediationBannerPosition::Undefined || position == position_) return;
    position_ = position;
    if (shown_) Changed();
  }
  MediationBannerPosition position() const override { return position_; }
  MediationBannerSize size() const override { return size_; }
  std::pair<float, float> SizeInPixels() const override {
    return {owner_.options().banner_width_px, owner_.options().banner_height_px};
  }
  bool shown() const { return shown_; }

 private:
  void Changed() {
    if (owner_.banner_changed)
      owner_.banner_changed(shown_, position_, owner_.options().banner_width_px,
                            owner_.options().banner_height_px);
  }
  LocalMediation& owner_;
  MediationBannerSize size_;
  MediationBannerPosition position_ = MediationBannerPosition::BottomCenter;
  bool shown_ = false;
};

class LocalMediationManager : public MediationManager {
 public:
  explicit LocalMediationManager(LocalMediation& owner, int formats) : owner_(owner) {
    // Bit t enables the type with value t: 5 (binary 101) enables 0 and 2. Disabled formats are
    // loaded too, so SetEnabled can turn one on without a new request.
    for (int t = 0; t < 3; ++t) {
      enabled_[t] = (formats & (1 << t)) != 0;
      Load(t);
    }
  }
  bool IsEnabled(MediationAdType type) const override { return enabled_[Index(type)]; }
  void SetEnabled(MediationAdType type, bool enabled) override { enabled_[Index(type)] = enabled; }
  bool IsReady(MediationAdType type) override {
    const int t = Index(type);
    if (!enabled_[t] || !filled_[t] || Now() < loaded_at_[t]) return false;
    // Fires once per load, at the first poll after it finishes. This comes before the interstitial
    // waits, so on_ready can fire while the result is still false.
    if (!reported_[t]) {
      reported_[t] = true;
      if (on_ready) on_ready(type);
    }
    if (type != MediationAdType::Interstitial) return true;
    const LocalMediationOptions& o = owner_.options_;
    if (o.first_session && Now() - owner_.started_at_ < o.first_session_grace) return false;
    // interval_start_ begins at 0, so an interval of 180 holds the first interstitial until 180 s
    // on the clock; after one closes at 400 the next waits until 580.
    return Now() - owner_.interval_start_ >= o.interstitial_interval;
  }
  void Show(MediationAdType type) override {
    const LocalMediationOptions& o = owner_.options_;
    if (o.fail_to_show || !IsReady(type)) {
      const std::string error = o.fail_to_show ? "The stand-in is set to fail" : "Not ready";
      if (type == MediationAdType::Rewarded) {
        if (on_rewarded_failed) on_rewarded_failed(error);
      } else if (on_interstitial_failed) {
        on_interstitial_failed(error);
      }
      return;
    }
    // Set before the callbacks, so `present` may call Close at once and find a card showing.
    owner_.showing_ = true;
    owner_.showing_type_ = type;
    if (type == MediationAdType::Interstitial) ++owner_.interstitials_shown_;
    ++owner_.depth_;
    if (on_opening)
      on_opening({type, o.network, o.creative_id, 0.01 * owner_.depth_, owner_.depth_});
    if (owner_.present) owner_.present({type, o.network, o.creative_id});
  }
  bool IsTestMode() const override { return owner_.options_.test_mode; }
  void SetMuteAdSounds(bool mute) override { muted = mute; }
  void SetAdsOnReturnToApplication(bool enabled) override { ads_on_return = enabled; }
  MediationBannerView* GetBannerView(MediationBannerSize size) override {
    if (!banner_) banner_ = std::make_unique<LocalBannerView>(owner_, size);
    return banner_.get();
  }

  void Closed(bool watched) {
    const MediationAdType type = owner_.showing_type_;
    owner_.showing_ = false;
    // Loading starts before the callbacks, so a handler that asks IsReady sees the new request and
    // not the ad just used.
    Load(Index(type));
    if (type == MediationAdType::Interstitial) {
      owner_.interval_start_ = Now();
      if (on_interstitial_closed) on_interstitial_closed();
      return;
    }
    if (watched && !owner_.options_.video_closed_early && on_rewarded_completed)
      on_rewarded_completed();
    if (on_rewarded_closed) on_rewarded_closed();
  }

  // Every ad not on screen is requested again, as the fill now says.
  void Reload() {
    for (int t = 0; t < 3; ++t)
      if (!owner_.showing_ || Index(owner_.showing_type_) != t) Load(t);
  }

  bool muted = false;
  bool ads_on_return = false;

 private:
  static int Index(MediationAdType type) { return static_cast<int>(type); }
  void Load(int t) {
    loaded_at_[t] = Now() + owner_.options_.load_seconds;
    reported_[t] = false;
    // Drawn at the request but seen only when the load time is over. At 0.25 a draw of 0.2 fills
    // and 0.3 does not.
    const double fill = owner_.options_.fill_rate;
    filled_[t] =
        fill >= 1 || (fill > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < fill);
  }

  LocalMediation& owner_;
  bool enabled_[3] = {};
  bool filled_[3] = {};
  bool reported_[3] = {};
  double loaded_at_[3] = {};
  std::mt19937 rng_{20270104u};  // its own: the game's random stays as it was
  std::unique_ptr<LocalBannerView> banner_;
};

LocalMediation::LocalMediation(LocalMediationOptions options) : options_(std::move(options)) {
  started_at_ = Now();
  // A configured rate of 0 leaves nothing to go back to, so the switch then turns on 1.0.
  configured_fill_ = options_.fill_rate > 0 ? options_.fill_rate : 1.0;
}

std::optional<MediationTestSwitches> LocalMediation::test_switches() const {
  return MediationTestSwitches{options_.fill_rate > 0, options_.fail_to_show,
                               options_.interstitial_interval};
}

void LocalMediation::SetTestSwitches(const MediationTestSwitches& switches) {
  // Compared before the rate is overwritten; Reload runs last, so its loads use the new rate.
  const bool refill = switches.fill != (options_.fill_rate > 0);
  options_.fill_rate = switches.fill ? configured_fill_ : 0.0;
  options_.fail_to_show = switches.fail_to_show;
  options_.interstitial_interval = std::max(0.f, switches.interstitial_interval);
  if (auto m = manager_.lock(); m && refill) m->Reload();
}

void LocalMediation::ResetInterstitialInterval() {
  interval_start_ = Now();
}

std::shared_ptr<MediationManager> LocalMediation::Build(const MediationRequest& request) {
  request_ = request;
  if ((request.enabled_formats & options_.allowed_formats) == 0 && options_.allowed_formats == 0)
    throw MediationNotSupported("Mediation setup offers no ad format");
  auto manager = std::make_shared<LocalMediationManager>(*this, request.enabled_formats);
  // Held weakly, as the caller owns the manager. The manager has a plain reference to this
  // service, which must outlive it.
  manager_ = manager;
  return manager;
}

void LocalMediation::Close(bool watched) {
  if (!showing_) return;
  if (auto m = manager_.lock()) m->Closed(watched);
}

}  // namespace platform
