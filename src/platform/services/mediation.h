#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An advertising mediation service as the framework drives it. A desktop has none; the phone
// stand-in (local_mediation.h) plays one locally. Everything is called and calls back on the
// main thread.

// The service's ad types and banner positions, numbered as the service numbers them.
enum class MediationAdType { Banner = 0, Interstitial = 1, Rewarded = 2 };
enum class MediationBannerPosition {
  TopCenter = 0,
  TopLeft = 1,
  TopRight = 2,
  BottomCenter = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Undefined = 7,
};
const char* MediationAdTypeName(MediationAdType type);

struct MediationBannerSize {
  int width = 320;  // density-independent points
  int height = 50;
  bool operator==(const MediationBannerSize&) const = default;
};
inline constexpr MediationBannerSize kStandardBanner{320, 50};

// What the service reports of one impression.
struct MediationImpression {
  MediationAdType type = MediationAdType::Interstitial;
  std::string network;
  std::string creative_id;  // may be empty
  double lifetime_revenue = 0;
  int impression_depth = 0;
};

// How the manager is built; the stand-in keeps the last request so tests can read the flags.
struct MediationRequest {
  // Bits 1 banner, 2 interstitial, 4 rewarded.
  int enabled_formats = 0;
  // Extras for one ad network, in the order given.
  std::vector<std::pair<std::string, std::string>> network_extras;
};

// The service's settings the framework sets before building a manager.
struct MediationSettings {
  bool callbacks_on_main_thread = false;
  bool analytics_collection = false;
  bool interstitial_when_video_pays_less = false;
  bool consent_accepted = false;
  // A child's application: the ad request is marked child-directed and asks for ads that are
  // not personalised. Set by the framework, never switched off.
  bool child_directed = true;
  bool non_personalized = true;
};

class MediationBannerView {
 public:
  virtual ~MediationBannerView() = default;
  virtual bool IsReady() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(MediationBannerPosition position) = 0;
  virtual MediationBannerPosition position() const = 0;
  virtual MediationBannerSize size() const = 0;
  // The banner's rectangle on the screen, in pixels.
  virtual std::pair<float, float> SizeInPixels() const = 0;

  std::function<void(const MediationImpression&)> on_impression;
  std::function<void(const std::string& error)> on_failed;
};

class MediationManager {
 public:
  virtual ~MediationManager() = default;
  virtual bool IsEnabled(MediationAdType type) const = 0;
  virtual void SetEnabled(MediationAdType type, bool enabled) = 0;
  virtual bool IsReady(MediationAdType type) = 0;
  virtual void Show(MediationAdType type) = 0;
  virtual bool IsTestMode() const = 0;
  virtual void SetMuteAdSounds(bool mute) = 0;
  virtual void SetAdsOnReturnToApplication(bool enabled) = 0;
  virtual MediationBannerView* GetBannerView(MediationBannerSize size) = 0;

  // Opening of an interstitial or rewarded video (with its impression).
  std::function<void(const MediationImpression&)> on_opening;
  std::function<void(const std::string& error)> on_interstitial_failed;
  std::function<void()> on_interstitial_closed;
  std::function<void(const std::string& error)> on_rewarded_failed;
  std::function<void()> on_rewarded_completed;
  std::function<void()> on_rewarded_closed;
  // An ad of the type has loaded (for the trace).
  std::function<void(MediationAdType type)> on_ready;
};

// The setup does not offer the requested formats on this device.
class MediationNotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a test stand-in lets a tester switch (from the diagnostics menu); a real service has
// none of it.
struct MediationTestSwitches {
  bool fill = true;                 // loads bring ads
  bool fail_to_show = false;        // every show fails
  float interstitial_interval = 0;  // seconds at least between two interstitials
  bool operator==(const MediationTestSwitches&) const = default;
};

class MediationService {
 public:
  virtual ~MediationService() = default;
  virtual bool debug() const = 0;
  // Bits 1 banner, 2 interstitial, 4 rewarded.
  virtual int allowed_formats() const = 0;
  // The banner size chosen in the setup, or none; clearing it keeps the service from making a
  // banner of its own.
  virtual const MediationBannerSize* setup_banner_size() const = 0;
  virtual void ClearSetupBannerSize() = 0;
  virtual void ResetInterstitialInterval() = 0;
  virtual void Configure(const MediationSettings& settings) = 0;
  // Throws MediationNotSupported, or another exception for any other failure.
  virtual std::shared_ptr<MediationManager> Build(const MediationRequest& request) = 0;

  // None for a real service.
  virtual std::optional<MediationTestSwitches> test_switches() const { return std::nullopt; }
  // Takes effect at once: without fill, the ads loaded already are gone too.
  virtual void SetTestSwitches(const MediationTestSwitches&) {}
};

}  // namespace platform
