/*
 * Loads remote configuration through a platform service and answers typed lookups. The constructor
 * activates stored values, Activated then starts a fetch whether or not that worked, and Finish
 * marks the service done and releases waiting callbacks to NextFrameCall. FetchNow repeats the
 * fetch and ends in the same Finish. Without a service the object is done from the start and its
 * lookups find no key.
 */
#include "framework/analytics/config_service.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/json_text.h"

namespace framework {

namespace {
// A line for the log, written on the main thread.
void LogLater(std::string line) {
  NextFrameCall::Add(
      [line = std::move(line)] { KRYDebugExtensions::Warning(KRYDebug::Analytics, line); });
}
}  // namespace

ConfigService::ConfigService(std::shared_ptr<platform::RemoteConfigurationService> service)
    : service_(std::move(service)) {
  if (!service_) {
    isDone_ = true;
    return;
  }
  service_->ActivateStored([this](bool ok, const std::string& problem) { Activated(ok, problem); });
}

ConfigService::~ConfigService() {
  // The callbacks given to the service capture a raw this, and the shared service can outlive this
  // object, so dropping the pointer alone would not stop them.
  if (service_) service_->Shutdown();
}

void ConfigService::Activated(bool ok, const std::string& problem) {
  if (!ok && !problem.empty()) LogLater("Remote config: no earlier values activated: " + problem);
  service_->FetchAndActivate([this](bool done, const std::string& why) { Finish(done, why); });
}

bool ConfigService::FetchNow() {
  // The values stay in use meanwhile, so isDone_ stays as it is.
  if (!service_ || !isDone_ || refetching_.exchange(true)) return false;
  service_->FetchAndActivate([this](bool done, const std::string& why) { Finish(done, why); });
  return true;
}

void ConfigService::Finish(bool ok, const std::string& problem) {
  refetching_ = false;
  // A failed fetch still completes below, so waiting routines and callbacks are not held up
  // forever.
  if (!ok) LogLater("Remote config: fetch failed, keeping the activated values: " + problem);
  std::vector<RemoteConfig::Action> pending;
  {
    std::lock_guard lock(mutex_);
    isDone_ = true;
    // Setting the flag and taking the list under one lock means a subscriber is either in this
    // list or sees isDone_ and queues itself. The actions are handed on after the lock is
    // released.
    pending.swap(OnUpdated);
  }
  for (RemoteConfig::Action& action : pending)
    NextFrameCall::Add(std::move(action));
}

void ConfigService::SubscribeOnUpdated(RemoteConfig::Action action) {
  if (!action) return;
  std::unique_lock lock(mutex_);
  if (!isDone_) {
    OnUpdated.push_back(std::move(action));
    return;
  }
  // Finished meanwhile: it still comes through the queue, never from inside this call.
  lock.unlock();
  NextFrameCall::Add(std::move(action));
}

platform::Routine ConfigService::GetEnumerator() {
  // Ends without waiting a frame if loading is already done.
  while (!isDone_)
    co_yield platform::NextFrame{};
}

std::string ConfigService::GetString(const std::string& key) {
  if (auto v = service_ ? service_->GetString(key) : std::nullopt) return *v;
  throw KeyNotFoundException(key);
}

int ConfigService::GetInt(const std::string& key) {
  const std::optional<int64_t> v = service_ ? service_->GetLong(key) : std::nullopt;
  if (!v) throw KeyNotFoundException(key);
  // 3000000000 throws here instead of being cut to a wrong number.
  if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    throw std::overflow_error("Remote value '" + key + "' is outside the 32-bit range");
  return static_cast<int>(*v);
}

bool ConfigService::GetBool(const std::string& key) {
  if (auto v = service_ ? service_->GetBool(key) : std::nullopt) return *v;
  throw KeyNotFoundException(key);
}

std::optional<RemoteConfig::Dictionary> ConfigService::GetDictionary(const std::string& key) {
  // A missing key or a JSON null gives nullopt, where the scalar getters throw for a missing key;
  // malformed text or another JSON type throws.
  const std::optional<std::string> text = service_ ? service_->GetString(key) : std::nullopt;
  if (!text) return std::nullopt;
  // Depth first: a value nested 100,000 deep would overflow the stack when dumped below.
  std::string problem;
  const auto doc = platform::ParseJsonText<nlohmann::ordered_json>(*text, &problem);
  if (doc.is_discarded()) throw std::invalid_argument("Remote value '" + key + "' is " + problem);
  if (doc.is_null()) return std::nullopt;
  if (!doc.is_object())
    throw std::invalid_argument("Remote value '" + key + "' is a JSON " + doc.type_name() +
                                ", not an object");
  RemoteConfig::Dictionary out;
  for (const auto& [name, value] : doc.items()) {
    // A null member matches no branch below and keeps this default value.
    RemoteConfig::DictionaryValue v;
    if (value.is_boolean()) {
      v = value.get<bool>();
    } else if (value.is_number_integer()) {
      // Unsigned values past the 64-bit signed range keep their text.
      if (value.is_number_unsigned() &&
          value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        v = value.dump();
      else
        v = value.get<int64_t>();
    } else if (value.is_number_float()) {
      v = value.get<double>();
    } else if (value.is_string()) {
      v = value.get<std::string>();
    } else if (!value.is_null()) {
      // Nested arrays and objects are kept as JSON text, so [1,2] becomes "[1,2]".
      v = value.dump();
    }
    out.emplace_back(name, std::move(v));
  }
  return out;
}

}  // namespace framework
