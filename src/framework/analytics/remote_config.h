#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/scenes/loadable.h"

namespace framework {

// A key the configuration does not hold.
class KeyNotFoundException : public std::out_of_range {
 public:
  explicit KeyNotFoundException(const std::string& key)
      : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

// Typed access to the remote configuration, whether or not the platform has a service.
class RemoteConfig {
 public:
  // A dictionary value: JSON null, a truth value, an integer, a number or text (arrays and
  // objects as their JSON text), in the document's order.
  using DictionaryValue = std::variant<std::monostate, bool, int64_t, double, std::string>;
  using Dictionary = std::vector<std::pair<std::string, DictionaryValue>>;
  using Action = std::function<void()>;

  class IService : public ILoadable {
   public:
    // Throw KeyNotFoundException (or another error) when there is no such value.
    virtual std::string GetString(const std::string& key) = 0;
    virtual int GetInt(const std::string& key) = 0;
    virtual bool GetBool(const std::string& key) = 0;
    // None when the key has no value.
    virtual std::optional<Dictionary> GetDictionary(const std::string& key) = 0;
    // Runs `action` on the main thread once fresh values are in.
    virtual void SubscribeOnUpdated(Action action) = 0;
    // Fetches again now (the diagnostics menu); false when it cannot (none, or one running).
    virtual bool FetchNow() { return false; }
  };

  // Stands in where no service exists: never done, and holds no keys.
  class InvalidService : public IService {
   public:
    std::string identifier() const override { return "Invalid Remote Config"; }
    bool isDone() const override { return false; }
    float progress() const override { return 0.f; }
    std::optional<std::string> GetProgressBytesString() override { return std::string(); }
    platform::Routine GetEnumerator() override;
    void Dispose() override {}
    std::string GetString(const std::string& key) override { throw KeyNotFoundException(key); }
    int GetInt(const std::string& key) override { throw KeyNotFoundException(key); }
    bool GetBool(const std::string& key) override { throw KeyNotFoundException(key); }
    std::optional<Dictionary> GetDictionary(const std::string& key) override {
      throw KeyNotFoundException(key);
    }
    void SubscribeOnUpdated(Action) override {}
  };

  // Makes the phone's service; registered at start-up by the program, so the framework does not
  // depend on the module that holds it.
  using Factory = std::function<std::shared_ptr<IService>()>;
  static void RegisterServiceFactory(Factory factory);

  static bool IsUpdated();
  // Asks the service for fresh values at once; false where there is none or one is running.
  static bool FetchNow();
  // At once when the service is done; else when it is (on the main thread, a frame later).
  static void Update(Action callback);
  // The next scene switch waits for the service.
  static void UpdateWhileSceneLoading();

  static std::string GetString(const std::string& key, std::string defaultValue,
                               bool throwOnNotFound = false);
  static int GetInt(const std::string& key, int defaultValue, bool throwOnNotFound = false);
  static bool GetBool(const std::string& key, bool defaultValue, bool throwOnNotFound = false);
  static std::optional<Dictionary> GetDictionary(const std::string& key,
                                                 std::optional<Dictionary> defaultValue = {},
                                                 bool throwOnNotFound = false);

  // Made on first use: the registered service on a phone, else (or when making it fails) an
  // InvalidService.
  static std::shared_ptr<IService> GetService();
};

}  // namespace framework
