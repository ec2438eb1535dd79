/*
 * Answers typed lookups of remote values through one service made on demand, and falls back to the
 * caller's default when that service throws. Lookups share a path: Ask gets the service, runs the
 * typed getter and turns an exception into the default. Service and factory sit in one state
 * object, so the factory must be registered before the first call that reaches GetService.
 */
#include "framework/analytics/remote_config.h"

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
struct RemoteConfigState {
  RemoteConfig::Factory factory;
  std::shared_ptr<RemoteConfig::IService> service;
};
RemoteConfigState& S() {
  return platform::Statics<RemoteConfigState>();
}

// The service's answer, or the default; `throwOnNotFound` passes the failure on instead.
template <class T, class Get>
T Ask(T defaultValue, bool throwOnNotFound, Get get) {
  try {
    return get(*RemoteConfig::GetService());
  } catch (const std::exception&) {
    // A bare throw passes on the original exception object, so a caller can still catch
    // KeyNotFoundException by type.
    if (throwOnNotFound) throw;
    return defaultValue;
  }
}
}  // namespace

platform::Routine RemoteConfig::InvalidService::GetEnumerator() {
  co_return;
}

// Replaces only the factory. A service that already exists, the InvalidService included, stays in
// use.
void RemoteConfig::RegisterServiceFactory(Factory factory) {
  S().factory = std::move(factory);
}

std::shared_ptr<RemoteConfig::IService> RemoteConfig::GetService() {
  RemoteConfigState& s = S();
  if (s.service) return s.service;
  if (platform::Application::isMobilePlatform() && s.factory) {
    try {
      // When the factory throws, the service stays null and the fallback below takes over.
      s.service = s.factory();
    } catch (const std::exception& e) {
      Utils::LogException(e, "RemoteConfig");
    }
  }
  if (!s.service) s.service = std::make_shared<InvalidService>();
  return s.service;
}

bool RemoteConfig::FetchNow() {
  const bool started = GetService()->FetchNow();
  KRYDebugExtensions::Log(KRYDebug::Analytics, started ? "Remote config: fetching now"
                                                       : "Remote config: no fetch started");
  return started;
}

// Reads the state directly, so asking does not create the service; before the first use the answer
// is false.
bool RemoteConfig::IsUpdated() {
  const auto& service = S().service;
  return service && service->isDone();
}

// With a finished service the callback runs inside this call, before Update returns.
// InvalidService drops its subscriptions, so there the callback never runs.
void RemoteConfig::Update(Action callback) {
  if (!callback) return;
  const auto service = GetService();
  if (!service->isDone()) {
    service->SubscribeOnUpdated(std::move(callback));
    return;
  }
  callback();
}

void RemoteConfig::UpdateWhileSceneLoading() {
  auto service = GetService();
  // The stand-by service is never done: a loading screen waiting for it would wait forever.
  if (std::dynamic_pointer_cast<InvalidService>(service)) {
    KRYDebugExtensions::Log(KRYDebug::Analytics,
                            "Remote config: no service here, the scene switch does not wait");
    return;
  }
  SceneLoaderBase::AddLoadable(std::move(service));
}

std::string RemoteConfig::GetString(const std::string& key, std::string defaultValue,
                                    bool throwOnNotFound) {
  return Ask(std::move(defaultValue), throwOnNotFound,
             [&](IService& s) { return s.GetString(key); });
}

int RemoteConfig::GetInt(const std::string& key, int defaultValue, bool throwOnNotFound) {
  return Ask(defaultValue, throwOnNotFound, [&](IService& s) { return s.GetInt(key); });
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue, bool throwOnNotFound) {
  return Ask(defaultValue, throwOnNotFound, [&](IService& s) { return s.GetBool(key); });
}

std::optional<RemoteConfig::Dictionary> RemoteConfig::GetDictionary(
    const std::string& key, std::optional<Dictionary> defaultValue, bool throwOnNotFound) {
  // An empty optional from the service counts as an answer: it is returned as it is, without the
  // default and without a throw.
  return Ask(std::move(defaultValue), throwOnNotFound,
             [&](IService& s) { return s.GetDictionary(key); });
}

}  // namespace framework
