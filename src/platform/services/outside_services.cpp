/*
 * Keeps the four installed services in one state object obtained through Statics, so a getter sees
 * what the matching Install call stored. The state shares ownership while the getters lend raw
 * pointers, so installing another service or null gives up its hold on the earlier one, and a
 * pointer kept across an install may dangle.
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
};
// Looked up on each call rather than cached, since the state belongs to the engine context.
ServicesState& S() {
  return Statics<ServicesState>();
}
}  // namespace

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

}  // namespace platform
