/*
 * Stands in for the outside services with in-memory recorders, so tests can inspect what would
 * have been sent. AnalyticsTest installs the mobile and engine recorders before a test body runs
 * and listens for AnalyticsEvent on the shared event bus; the remote settings fake is left for a
 * test to install. A recorder's `fail` flag stays in force until it is cleared.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/analytics/analytics_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/runtime_fixture.h"
#include "platform/core/application.h"
#include "platform/services/outside_services.h"

namespace framework {

// The outside services as recorders; `fail` makes the next calls throw.
class FakeMobileAnalytics : public platform::MobileAnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<platform::AnalyticsParameter> params;
  };
  void LogEvent(const std::string& name,
                const std::vector<platform::AnalyticsParameter>& params) override {
    // Throws before recording, so a failed event does not show up in `events`.
    if (fail) throw std::runtime_error("mobile service is down");
    events.push_back({name, params});
  }
  std::vector<Event> events;
  bool fail = false;
};

class FakeEngineAnalytics : public platform::EngineAnalyticsService {
 public:
  struct Event {
    std::string name;
    platform::EngineAnalyticsData data;
  };
  void CustomEvent(const std::string& name, const platform::EngineAnalyticsData& data) override {
    if (fail) throw std::runtime_error("engine service is down");
    events.push_back({name, data});
  }
  void SetLimitUserTracking(bool limit) override { limited = limit; }
  void SetDeviceStatsEnabled(bool enabled) override { device_stats = enabled; }
  std::vector<Event> events;
  bool fail = false;
  bool limited = false;
  // Starts opposite to `limited`, so that switching statistics off is visible as a change.
  bool device_stats = true;
};

// Holds one key at a time: Set replaces the earlier key and value, and a lookup of another key
// gives the caller's default.
class FakeRemoteSettings : public platform::RemoteSettingsService {
 public:
  int GetInt(const std::string& key, int default_value) override {
    return key == key_ && value ? *value : default_value;
  }
  void Set(std::string key, int v) {
    key_ = std::move(key);
    value = v;
  }
  std::optional<int> value;

 private:
  std::string key_;
};

// A fresh context with recording services installed; the platform is the desktop until a test
// says otherwise. `seen` holds what passed the checks (the trace's view).
class AnalyticsTest : public RuntimeTest {
 protected:
  AnalyticsTest() {
    platform::OutsideServices::InstallMobileAnalytics(mobile);
    platform::OutsideServices::InstallEngineAnalytics(engine_service);
    platform::Events().Subscribe<AnalyticsEvent>([this](const AnalyticsEvent& e) {
      // Copies the fields so they can be checked after the event has been handled; an event
      // without fields is stored with an empty set.
      seen.push_back({e.name, e.fields ? *e.fields : AnalyticsFields{}});
    });
  }
  void BePhone(platform::RuntimePlatform p = platform::RuntimePlatform::Android) {
    platform::Application::SetPlatform(p);
  }
  struct Seen {
    std::string name;
    AnalyticsFields fields;
  };

  // These initialisers run before the constructor body, which hands both recorders over for
  // installation. The test shares ownership and can read them later.
  std::shared_ptr<FakeMobileAnalytics> mobile = std::make_shared<FakeMobileAnalytics>();
  std::shared_ptr<FakeEngineAnalytics> engine_service = std::make_shared<FakeEngineAnalytics>();
  std::vector<Seen> seen;
};

}  // namespace framework
