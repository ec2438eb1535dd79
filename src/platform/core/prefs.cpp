#include "platform/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/disk_space.h"
#include "platform/core/durable_file.h"
#include "platform/core/event_channel.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace platform {

namespace {

using nlohmann::json;
using ValueMap = std::map<std::string, PrefsStore::Value, std::less<>>;

constexpr int kFormat = 1;
// Damaged stores kept beside the file: ".bad" and four older ones.
constexpr int kKeptBadFiles = 5;

// JSON has no infinities or NaN; they are stored as these strings so one bad float cannot
// make the whole file unreadable.
nlohmann::ordered_json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);  // exact; the shortest round-trip text of a double follows
}

// Reverses FloatToJson. Leaves `out` untouched when it returns false.
bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    const double d = j.get<double>();
    // Converting a double beyond the float range is undefined behaviour, so a number such as 1e39
    // is refused before the cast.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan")
    out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf")
    out = std::numeric_limits<float>::infinity();
  else if (s == "-inf")
    out = -std::numeric_limits<float>::infinity();
  else
    return false;
  return true;
}

bool IntFromJson(const json& j, int32_t& out) {
  if (j.is_number_float()) {
    // A whole number written with a point (345.0) is that number.
    const double d = j.get<double>();
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) ||
        d != std::trunc(d))
      return false;
    out = static_cast<int32_t>(d);
    return true;
  }
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  const int64_t i = j.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(i);
  return true;
}

// One entry of "prefs": empty when it reads well (and `key`, `value` are set), else what is
// wrong with it.
std::string ReadEntry(const json& entry, std::string& key, PrefsStore::Value& value) {
  if (!entry.is_object()) return "is not an object";
  const auto k = entry.find("key");
  if (k == entry.end() || !k->is_string()) return "has no string \"key\"";
  key = k->get<std::string>();
  const auto as_int = entry.find("int");
  const auto as_float = entry.find("float");
  const auto as_string = entry.find("string");
  const int kinds =
      (as_int != entry.end()) + (as_float != entry.end()) + (as_string != entry.end());
  if (kinds != 1) return "must hold exactly one of \"int\", \"float\", \"string\"";
  if (as_int != entry.end()) {
    int32_t v = 0;
    if (!IntFromJson(*as_int, v)) return "has a bad \"int\" " + JsonExcerpt(*as_int, 40);
    value = v;
  } else if (as_float != entry.end()) {
    float v = 0.f;
    if (!FloatFromJson(*as_float, v)) return "has a bad \"float\" " + JsonExcerpt(*as_float, 40);
    value = v;
  } else {
    if (!as_string->is_string()) return "has a bad \"string\" " + JsonExcerpt(*as_string, 40);
    value = as_string->get<std::string>();
  }
  return {};
}

// Fills `out` from a parsed file; returns what is wrong with the whole of it, or an empty
// string. A bad entry costs only itself: it is left out and described in `dropped`.
std::string ReadDocument(const json& doc, ValueMap& out, std::vector<std::string>& dropped) {
  if (!doc.is_object()) return "not a JSON object";
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat)
    return "missing or unknown \"format\"";
  const auto prefs = doc.find("prefs");
  if (prefs == doc.end() || !prefs->is_array()) return "\"prefs\" is not an array";
  for (size_t i = 0; i < prefs->size(); ++i) {
    std::string key;
    PrefsStore::Value value;
    if (std::string bad = ReadEntry((*prefs)[i], key, value); !bad.empty()) {
      dropped.push_back("entry " + std::to_string(i) + (key.empty() ? "" : " " + Quoted(key)) +
                        " " + bad);
      continue;
    }
    out.insert_or_assign(std::move(key), std::move(value));
  }
  return {};
}

// Keeps a damaged store beside it as "<path>.bad", the earlier ones as ".bad.1" … ".bad.4"
// (the oldest goes). `move`: the file itself goes aside; otherwise `text` is a copy of it.
// Returns what happened, for the log.
std::string KeepAside(const std::string& path, bool move, std::string_view text) {
  const std::string bad = path + ".bad";
  std::error_code ec;
  const auto name = [&](int n) { return n == 0 ? bad : bad + "." + std::to_string(n); };
  std::filesystem::remove(name(kKeptBadFiles - 1), ec);
  for (int n = kKeptBadFiles - 2; n >= 0; --n)
    if (std::filesystem::exists(name(n), ec)) std::filesystem::rename(name(n), name(n + 1), ec);
  if (move) {
    if (::rename(path.c_str(), bad.c_str()) == 0) return "the file is kept as " + Quoted(bad);
    return "could not keep it as " + Quoted(bad) + ": " + ErrorText(errno);
  }
  if (std::string failed = WriteFileDurably(bad, text); !failed.empty())
    return "could not keep a copy: " + failed;
  return "the damaged file is copied to " + Quoted(bad);
}

std::string DumpEntry(const std::string& key, const PrefsStore::Value& value) {
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();  // "key" first, for people
  entry["key"] = key;
  if (const auto* i = std::get_if<int32_t>(&value))
    entry["int"] = *i;
  else if (const auto* f = std::get_if<float>(&value))
    entry["float"] = FloatToJson(*f);
  else
    entry["string"] = std::get<std::string>(value);
  try {
    // The default error handler throws on invalid UTF-8, which lets the catch below report the key
    // before falling back to replacement characters.
    return entry.dump();
  } catch (const nlohmann::ordered_json::type_error&) {
    // Invalid UTF-8 in a key or string. Saving the rest matters more than those bytes.
    Log::Warning("Stored preference " + Quoted(key) +
                 " is not valid UTF-8; invalid bytes are saved as U+FFFD");
    return entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
}

// One entry a line: still one JSON document, but readable and diffable by hand.
std::string Serialize(const ValueMap& values) {
  // The map iterates in key order, so equal contents always give the same text. An empty store
  // still yields a valid document with an empty array.
  std::string text = "{\"format\":" + std::to_string(kFormat) + ",\"prefs\":[";
  bool first = true;
  for (const auto& [key, value] : values) {
    text += first ? "\n" : ",\n";
    text += DumpEntry(key, value);
    first = false;
  }
  text += "\n]}\n";
  return text;
}

}  // namespace

PrefsStore::PrefsStore(std::string file_path) : path_(std::move(file_path)) {}

void PrefsStore::Load() {
  if (path_.empty()) return;
  values_.clear();
  dirty_ = false;
  synced_ = false;

  std::string text;
  std::string problem;
  if (const int err = ReadWholeFile(path_, text); err == ENOENT) {
    return;  // first run
  } else if (err != 0) {
    problem = ErrorText(err);
  } else {
    try {
      ValueMap loaded;
      std::vector<std::string> dropped;
      problem = JsonDepthProblem(text);
      if (problem.empty()) problem = ReadDocument(json::parse(text), loaded, dropped);
      if (problem.empty()) {
        values_ = std::move(loaded);
        if (dropped.empty()) {
          synced_ = true;
          return;
        }
        // The file stays as it is until the next save writes what was kept.
        for (const std::string& d : dropped)
          Log::Warning("Stored preferences " + Quoted(path_) + ": " + d + "; it is left out");
        Log::Warning("Stored preferences " + Quoted(path_) + ": kept " +
                     std::to_string(values_.size()) + " entries, left out " +
                     std::to_string(dropped.size()) + "; " + KeepAside(path_, false, text));
        return;
      }
    } catch (const json::exception& e) {
      problem = e.what();
    }
  }
  Log::Warning("Stored preferences " + Quoted(path_) + " are unreadable (" + problem +
               "); using defaults, " + KeepAside(path_, true, {}));
}

bool PrefsStore::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (synced_ && !dirty_) return true;
  const std::string text = Serialize(values_);
  int err = 0;
  std::string problem = WriteFileDurably(path_, text, &err);
  if (!problem.empty() && IsOutOfSpace(err)) {
    // The progress comes first: event files and caches give way, then the save tries again.
    std::string given;
    for (const std::string& line : GiveUpSpace())
      given += (given.empty() ? "" : ", ") + line;
    Log::Warning("The disk is full saving " + Quoted(path_) + "; " +
                 (given.empty() ? std::string("nothing else could give way") : given) +
                 "; trying again");
    problem = WriteFileDurably(path_, text, &err);
  }
  if (!problem.empty()) {
    Log::Error("Could not save preferences to " + Quoted(path_) + ": " + problem);
    save_failed_ = true;
    return false;
  }
  dirty_ = false;
  synced_ = true;
  save_failed_ = false;
  return true;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  // Types are not converted: asking for an int under a key that holds the float 2.0 returns the
  // default, just as a missing key does. The other getters follow the same rule.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  Write(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
  Write(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // The view is copied into an owned string, so the caller's buffer need not outlive the call.
  Write(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

// Removing a missing key does not mark the store dirty. Neither delete method notifies the
// observer.
void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

void PrefsStore::Write(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
    dirty_ = true;
  } else if (!(it->second == value)) {
    // Rewriting the same value leaves nothing to save (NaN always counts as a change).
    it->second = std::move(value);
    dirty_ = true;
  }
  if (events_ && events_->Listening<PrefWritten>()) {
    // Copies, so a listener that writes to the store cannot pull them from under itself.
    const std::string written_key = it->first;
    const Value written = it->second;
    events_->Emit(PrefWritten{written_key, written});
  }
}

}  // namespace platform
