/*
 * Keeps one owning slot per kind of outside service and lends callers plain pointers to what the
 * slots hold. Installers fill the slots that the getters read, so a getter gives null until its
 * service is installed.
 */
#include "platform/services/outside_services.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
struct ServicesState {
  std::shared_ptr<MobileAnalyticsService> mobile;
  std::shared_ptr<EngineAnalyticsService> engine;
  std::shared_ptr<RemoteSettingsService> settings;
  std::shared_ptr<InAppReviewService> review;
  std::shared_ptr<MediationService> mediation;
};
ServicesState& S() {
  return Statics<ServicesState>();
}
}  // namespace

// The pointer is borrowed and adds no owner: a later install of this kind may destroy the service,
// so look it up again instead of storing it.
MobileAnalyticsService* OutsideServices::mobileAnalytics() {
  return S().mobile.get();
}
EngineAnalyticsService* OutsideServices::engineAnalytics() {
  return S().engine.get();
}
RemoteSettingsService* OutsideServices::remoteSettings() {
  return S().settings.get();
}
InAppReviewService* OutsideServices::inAppReview() {
  return S().review.get();
}
MediationService* OutsideServices::mediation() {
  return S().mediation.get();
}
// Replaces the slot's share in the earlier service; passing null empties the slot.
void OutsideServices::InstallMediation(std::shared_ptr<MediationService> service) {
  S().mediation = std::move(service);
}
void OutsideServices::InstallInAppReview(std::shared_ptr<InAppReviewService> service) {
  S().review = std::move(service);
}
void OutsideServices::InstallMobileAnalytics(std::shared_ptr<MobileAnalyticsService> service) {
  S().mobile = std::move(service);
}
void OutsideServices::InstallEngineAnalytics(std::shared_ptr<EngineAnalyticsService> service) {
  S().engine = std::move(service);
}
void OutsideServices::InstallRemoteSettings(std::shared_ptr<RemoteSettingsService> service) {
  S().settings = std::move(service);
}

const char* MediationAdTypeName(MediationAdType type) {
  switch (type) {
    case MediationAdType::Banner:
      return "Banner";
    case MediationAdType::Interstitial:
      return "Interstitial";
    case MediationAdType::Rewarded:
      return "Rewarded";
  }
  // Reached only by a value outside the enumerators, such as a cast 3.
  return "Unknown";
}

}  // namespace platform
