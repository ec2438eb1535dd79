/*
 * Keeps analytics events and remote values in local files, and opens the store page for a review
 * behind a gate. Events become one JSON line each and go to a size-bounded file through Append.
 * Remote documents are fetched or read from the cache by tasks on one worker thread, checked by
 * CheckDocument and then swapped in as the active values, which the getters read under
 * values_mutex_. LocalRemoteSettings reads a cache file by itself, once. The event files and the
 * cache can each be told to give up their disk space, after which they are no longer written.
 */
#include "platform/services/local_services.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/core/application.h"
#include "platform/core/disk_space.h"
#include "platform/core/durable_file.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/net/web_request.h"

namespace platform {

using nlohmann::json;

// --- event files ---------------------------------------------------------------------------------

BoundedJsonLinesFile::BoundedJsonLinesFile(std::string path, size_t max_bytes)
    : path_(std::move(path)),
      max_bytes_(max_bytes),
      stopped_(std::make_shared<std::atomic<bool>>(false)),
      space_giver_(std::make_unique<SpaceGiver>([path = path_, stopped = stopped_] {
        // The flag goes up before the removal, so an Append that starts later does not bring the
        // file back; a second call gives nothing. The callback works on copies of the path and the
        // shared flag, not on the object.
        if (stopped->exchange(true)) return std::string();
        // The older part first; with none, the file itself is the oldest.
        std::error_code ec;
        // One file goes at most: when the ".1" part is removed, the current file stays on disk but
        // gets no more lines.
        for (const std::string& p : {path + ".1", path}) {
          const auto size = std::filesystem::file_size(p, ec);
          if (!ec && std::filesystem::remove(p, ec))
            return Quoted(p) + " dropped (" + std::to_string(size) + " bytes) and " + Quoted(path) +
                   " no longer written";
        }
        return Quoted(path) + " no longer written";
      })) {}

BoundedJsonLinesFile::~BoundedJsonLinesFile() = default;

void BoundedJsonLinesFile::Append(const std::string& line) {
  if (*stopped_) return;  // gave its space to the progress
  // The newline counts. With a bound of 100 and 90 bytes on disk, a line of 9 still fits exactly,
  // while a line of 10 needs 11 and moves the file aside first.
  const size_t needed = line.size() + 1;
  if (needed > max_bytes_)
    throw std::runtime_error("event of " + std::to_string(needed) + " bytes is over the " +
                             std::to_string(max_bytes_) + "-byte bound of " + Quoted(path_));
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // A missing file sets `ec`, which skips the move, and the open below creates it. A folder that
  // could not be made shows up as a failed open.
  const auto size = std::filesystem::file_size(path_, ec);
  if (!ec && size + needed > max_bytes_) {
    // The move replaces an earlier ".1", so the two parts together stay within about twice the
    // bound and the oldest events are lost.
    std::filesystem::rename(path_, path_ + ".1", ec);
    if (ec) throw std::runtime_error("cannot move " + Quoted(path_) + " aside: " + ec.message());
  }
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  out << line << '\n';
  // Flushed before the check, because a full disk may only show when the buffer is written out.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + Quoted(path_));
}

// JSON has no NaN or infinity, and the library would write them as null, so such a value is
// refused here and the event is not written.
double FiniteNumber(double value, const std::string& name) {
  if (!std::isfinite(value))
    throw std::invalid_argument("parameter " + Quoted(name) + " is not a finite number");
  return value;
}

void LocalMobileAnalytics::LogEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& params) {
  // The ordered type keeps the parameters in the order given. A repeated name keeps its first
  // place and takes the last value.
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& param : params) {
    if (auto* i = std::get_if<int64_t>(&param.value)) {
      p[param.name] = *i;
    } else if (auto* d = std::get_if<double>(&param.value)) {
      p[param.name] = FiniteNumber(*d, param.name);
    } else {
      p[param.name] = std::get<std::string>(param.value);
    }
  }
  // An indent of -1 puts everything on one line, and line breaks inside strings are escaped, so
  // one event stays one line. Invalid UTF-8 is replaced instead of throwing.
  file_.Append(nlohmann::ordered_json{{"event", name}, {"params", std::move(p)}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void LocalEngineAnalytics::CustomEvent(const std::string& name, const EngineAnalyticsData& data) {
  nlohmann::ordered_json d = nlohmann::ordered_json::object();
  for (const auto& [key, value] : data) {
    if (auto* i = std::get_if<int32_t>(&value)) {
      d[key] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      // The float is widened to double before it is written, so 0.1f appears as
      // 0.10000000149011612.
      d[key] = FiniteNumber(*f, key);
    } else {
      d[key] = std::get<std::string>(value);
    }
  }
  file_.Append(nlohmann::ordered_json{{"event", name}, {"data", std::move(d)}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

// --- remote values -----------------------------------------------------------------------------

namespace {

// The key's value; null when there is none.
const json* Entry(const json* values, const std::string& key) {
  // A JSON null counts as no value, the same as a missing key. The pointer returned points into
  // the document and is good only while that lives.
  if (!values || !values->is_object()) return nullptr;
  const auto it = values->find(key);
  return it == values->end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> StringOf(const json* values, const std::string& key) {
  const json* it = Entry(values, key);
  if (!it) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Other types come back as their JSON text: 5 gives "5" and true gives "true".
  return it->dump();
}

std::optional<int64_t> LongOf(const json* values, const std::string& key) {
  const json* it = Entry(values, key);
  if (!it) return std::nullopt;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // Whole numbers only: 3.0 gives 3, while 3.5 gives nothing. The bound lies just under 2^63
    // (about 9.223e18), as casting a double beyond the range of int64_t is undefined.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
      return static_cast<int64_t>(d);
    return std::nullopt;
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    size_t used = 0;
    try {
      const long long v = std::stoll(s, &used);
      // The whole string must be used up: "42" gives 42, but "42px" stops after 2 of 4 characters
      // and gives nothing. Text without a number, or one out of range, throws and ends the same
      // way.
      if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

std::optional<bool> BoolOf(const json* values, const std::string& key) {
  const json* it = Entry(values, key);
  if (!it) return std::nullopt;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  // Only 0 and 1 count as a bool; 2 gives nothing, and so does the float 1.0.
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    if (v == 0 || v == 1) return v == 1;
  }
  return std::nullopt;
}

}  // namespace

// Returns empty for a usable document, otherwise words that fit after "is", such as "not JSON" or
// "a JSON array, not an object". `out` is written only on success.
std::string LocalRemoteConfiguration::CheckDocument(const std::string& text, json* out) {
  // Before any tree is built: a tree 100,000 deep would overflow the stack when it is written.
  if (std::string deep = JsonDepthProblem(text); !deep.empty()) return "JSON " + deep;
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "not JSON";
  if (!doc.is_object()) return std::string("a JSON ") + doc.type_name() + ", not an object";
  if (out) *out = std::move(doc);
  return {};
}

int LocalRemoteSettings::GetInt(const std::string& key, int default_value) {
  const std::optional<int64_t> v = Lookup(key);
  // A value outside the int range gives the default and is not cut down: 2147483648 does not turn
  // negative.
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return default_value;
  return static_cast<int>(*v);
}

std::optional<int64_t> LocalRemoteSettings::Lookup(const std::string& key) {
  if (!loaded_) {
    // Set before reading, so a missing or bad file is not tried again and each lookup then gives
    // no value. A cache written after the first lookup is not seen by this object.
    loaded_ = true;
    std::string text;
    auto doc = std::make_shared<json>();
    if (ReadWholeFile(cache_path_, text, LocalRemoteConfiguration::kMaxDocumentBytes) == 0 &&
        LocalRemoteConfiguration::CheckDocument(text, doc.get()).empty())
      values_ = std::move(doc);
  }
  return LongOf(values_.get(), key);
}

LocalRemoteConfiguration::LocalRemoteConfiguration(LocalRemoteConfigurationOptions options)
    : options_(std::move(options)), space_giver_([this] { return GiveSpace(); }) {}

std::string LocalRemoteConfiguration::GiveSpace() {
  // The activated values stay in memory for this run; the next run fetches afresh.
  if (cache_stopped_.exchange(true)) return {};
  std::error_code ec;
  const auto size = std::filesystem::file_size(options_.cache_path, ec);
  if (ec || !std::filesystem::remove(options_.cache_path, ec))
    return "the remote configuration cache stops";
  return Quoted(options_.cache_path) + " dropped (" + std::to_string(size) +
         " bytes) and no longer written";
}

namespace {
// The text of a document of at most `max` bytes, or why not.
std::string ReadDocumentFile(const std::string& path, std::string& text, int* err_out = nullptr) {
  const int err = ReadWholeFile(path, text, LocalRemoteConfiguration::kMaxDocumentBytes);
  // The raw code lets DoActivate tell a file that does not exist from one that cannot be read.
  if (err_out) *err_out = err;
  if (err == EFBIG)
    return Quoted(path) + " is larger than " +
           std::to_string(LocalRemoteConfiguration::kMaxDocumentBytes) + " bytes";
  if (err != 0) return "cannot read " + Quoted(path) + ": " + ErrorText(err);
  return {};
}
}  // namespace

LocalRemoteConfiguration::~LocalRemoteConfiguration() {
  Shutdown();
}

void LocalRemoteConfiguration::Shutdown() {
  {
    std::lock_guard lock(queue_mutex_);
    stop_ = true;
    // Waiting tasks are dropped and their completions are not called. A task already running goes
    // on, but its completion is held back by stop_.
    tasks_.clear();
  }
  wake_.notify_all();
  // Joined after the lock is released, since Run needs it to see stop_. A completion that calls
  // Shutdown is on the worker itself, and a thread cannot join itself.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void LocalRemoteConfiguration::Queue(std::function<void()> task) {
  std::lock_guard lock(queue_mutex_);
  if (stop_) return;
  tasks_.push_back(std::move(task));
  // The thread starts with the first task, under the lock, so two callers cannot both start one.
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void LocalRemoteConfiguration::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(queue_mutex_);
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run without the lock, so a completion may queue more work. One thread takes the tasks in
    // order, so a fetch and an activation never overlap.
    task();
  }
}

void LocalRemoteConfiguration::ActivateStored(Completion done) {
  Queue([this, done = std::move(done)] { DoActivate(done); });
}

void LocalRemoteConfiguration::FetchAndActivate(Completion done) {
  Queue([this, done = std::move(done)] { DoFetch(done); });
}

// Completions are called on the worker thread. A cache that cannot be used leaves the active
// values as they were; a missing one is reported as success.
void LocalRemoteConfiguration::DoActivate(const Completion& done) {
  std::string text;
  std::string problem;
  auto doc = std::make_shared<json>();
  int err = 0;
  if (std::string unread = ReadDocumentFile(options_.cache_path, text, &err); !unread.empty()) {
    // None yet is the first run, not a problem.
    if (err != ENOENT) problem = std::move(unread);
  } else if (problem = CheckDocument(text, doc.get()); !problem.empty()) {
    problem = "the cache " + Quoted(options_.cache_path) + " is " + problem;
  } else {
    std::lock_guard lock(values_mutex_);
    active_ = std::move(doc);
  }
  if (done && !stop_) done(problem.empty(), problem);
}

std::string LocalRemoteConfiguration::Download(std::string& text) {
  const std::string& source = options_.source;
  if (source.rfind("https://", 0) != 0 && source.find("://") != std::string::npos &&
      source.rfind("file://", 0) != 0)
    return "only https:// addresses and local files are fetched, not " +
           Quoted(WebRequest::RedactedUrl(source));
  if (source.rfind("https://", 0) != 0) {
    const std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    return ReadDocumentFile(path, text);
  }
  WebRequestOptions o;
  o.connect_timeout = options_.timeout_seconds;
  o.timeout = options_.timeout_seconds;
  o.max_body_bytes = kMaxDocumentBytes;
  o.ca_file = options_.ca_file;
  WebRequest request(source, o);
  request.Send();
  // Polled every 10 ms so that stop_ is noticed soon and Shutdown does not have to wait for the
  // timeout.
  while (!request.isDone()) {
    if (stop_) {
      request.Abort();
      return "stopped";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (request.result() != WebRequestResult::Success) {
    std::string why = WebRequestResultName(request.result());
    if (request.responseCode() != 0) why += " " + std::to_string(request.responseCode());
    if (!request.error().empty()) why += ": " + request.error();
    return "fetching " + Quoted(WebRequest::RedactedUrl(source)) + " failed (" + why + ")";
  }
  text = request.text();
  return {};
}

// A document that passes the check becomes active even when it cannot be stored; done then gets
// false with the reason, though the new values are in use. A failed download or check changes
// nothing.
void LocalRemoteConfiguration::DoFetch(const Completion& done) {
  std::string problem;
  // No address is a build that fetches nothing: done, with the values it has.
  if (!options_.source.empty()) {
    std::string text;
    auto doc = std::make_shared<json>();
    problem = Download(text);
    if (problem.empty()) {
      if (std::string bad = CheckDocument(text, doc.get()); !bad.empty()) {
        problem = "the fetched document is " + bad;
      } else if (cache_stopped_) {
        // The disk was found full: the progress needs the space more than the cache.
        std::lock_guard lock(values_mutex_);
        active_ = std::move(doc);
      } else if (std::string failed = WriteFileDurably(options_.cache_path, doc->dump());
                 !failed.empty()) {
        // Still good for this run; the next one starts from the older cache.
        problem = "fetched values not kept: " + failed;
        std::lock_guard lock(values_mutex_);
        active_ = std::move(doc);
      } else {
        // The lock covers only the pointer swap. Downloading, parsing and writing happen before
        // it, so the getters do not wait for them.
        std::lock_guard lock(values_mutex_);
        active_ = std::move(doc);
      }
    }
  }
  if (done && !stop_) done(problem.empty(), problem);
}

std::optional<std::string> LocalRemoteConfiguration::GetString(const std::string& key) {
  // Held while the value is copied out, as a swap could otherwise free the document in the middle
  // of the read. Before any activation there are no values and the result is empty.
  std::lock_guard lock(values_mutex_);
  return StringOf(active_.get(), key);
}
std::optional<int64_t> LocalRemoteConfiguration::GetLong(const std::string& key) {
  std::lock_guard lock(values_mutex_);
  return LongOf(active_.get(), key);
}
std::optional<bool> LocalRemoteConfiguration::GetBool(const std::string& key) {
  std::lock_guard lock(values_mutex_);
  return BoolOf(active_.get(), key);
}

std::string LocalRemoteConfigCachePath(const std::string& data_folder) {
  return (std::filesystem::path(data_folder) / "remote-config.json").string();
}

void LocalInAppReview::RequestReview(std::function<void(bool reached)> done) {
  // Without an argument it reports true, so of the paths here only a gate that was not passed
  // reports false.
  auto finish = [done = std::move(done)](bool reached = true) {
    if (done) done(reached);
  };
  const std::string url = store_page_url_ ? store_page_url_() : std::string();
  // Checked before asking anyone: a bad address must not cost the grown-up a sum.
  if (!IsHttpsUrl(url)) {
    Log::Error("In-app review: the store page address \"" + url +
               "\" is not an https:// address; nothing is opened");
    finish();
    return;
  }
  if (!gate_) {
    // Without a gate nothing may leave the game.
    Log::Warning("In-app review: no parental gate, the store page stays closed");
    finish();
    return;
  }
  // The address and `finish` are captured by copy, so the gate may answer after this method has
  // returned.
  gate_([url, finish](bool passed) {
    if (passed) Application::OpenURL(url);
    finish(passed);
  });
}

// Sets up the two event files and the settings reader in one folder. The event files appear with
// their first event, and the settings are read at the first lookup.
void InstallLocalServices(const std::string& data_folder) {
  const std::filesystem::path dir(data_folder);
  OutsideServices::InstallMobileAnalytics(
      std::make_shared<LocalMobileAnalytics>((dir / "analytics-mobile.jsonl").string()));
  OutsideServices::InstallEngineAnalytics(
      std::make_shared<LocalEngineAnalytics>((dir / "analytics-engine.jsonl").string()));
  OutsideServices::InstallRemoteSettings(
      std::make_shared<LocalRemoteSettings>(LocalRemoteConfigCachePath(data_folder)));
}

}  // namespace platform
