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

#include "platform/core/durable_file.h"
#include "platform/core/event_channel.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace platform {

namespace {

using nlohmann::json;
using ValueMap = std::map<std::string, PrefsStore::Value, std::less<>>;

constexpr int kFormat = 1;

// JSON has no infinities or NaN; they are stored as these strings so one bad float cannot
// make the whole file unreadable.
nlohmann::ordered_json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);  // exact; the shortest round-trip text of a double follows
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    const double d = j.get<double>();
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

// Fills `out` from a parsed file; returns what is wrong with it, or an empty string.
std::string ReadDocument(const json& doc, ValueMap& out) {
  if (!doc.is_object()) return "not a JSON object";
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat)
    return "missing or unknown \"format\"";
  const auto prefs = doc.find("prefs");
  if (prefs == doc.end() || !prefs->is_array()) return "\"prefs\" is not an array";
  for (size_t i = 0; i < prefs->size(); ++i) {
    const json& entry = (*prefs)[i];
    const auto bad = [i](const char* what) { return "entry " + std::to_string(i) + " " + what; };
    if (!entry.is_object()) return bad("is not an object");
    const auto key = entry.find("key");
    if (key == entry.end() || !key->is_string()) return bad("has no string \"key\"");
    const auto as_int = entry.find("int");
    const auto as_float = entry.find("float");
    const auto as_string = entry.find("string");
    const int kinds =
        (as_int != entry.end()) + (as_float != entry.end()) + (as_string != entry.end());
    if (kinds != 1) return bad("must hold exactly one of \"int\", \"float\", \"string\"");
    PrefsStore::Value value;
    if (as_int != entry.end()) {
      int32_t v = 0;
      if (!IntFromJson(*as_int, v)) return bad("has a bad \"int\"");
      value = v;
    } else if (as_float != entry.end()) {
      float v = 0.f;
      if (!FloatFromJson(*as_float, v)) return bad("has a bad \"float\"");
      value = v;
    } else {
      if (!as_string->is_string()) return bad("has a bad \"string\"");
      value = as_string->get<std::string>();
    }
    out.insert_or_assign(key->get<std::string>(), std::move(value));
  }
  return {};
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
      problem = JsonDepthProblem(text);
      if (problem.empty()) problem = ReadDocument(json::parse(text), loaded);
      if (problem.empty()) {
        values_ = std::move(loaded);
        synced_ = true;
        return;
      }
    } catch (const json::exception& e) {
      problem = e.what();
    }
  }

  const std::string bad = path_ + ".bad";
  std::string line =
      "Stored preferences " + Quoted(path_) + " are unreadable (" + problem + "); using defaults";
  if (::rename(path_.c_str(), bad.c_str()) == 0) {
    line += ", the file is kept as " + Quoted(bad);
  } else {
    line += "; could not keep it as " + Quoted(bad) + ": " + ErrorText(errno);
  }
  Log::Warning(line);
}

bool PrefsStore::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (synced_ && !dirty_) return true;
  if (const std::string problem = WriteFileDurably(path_, Serialize(values_)); !problem.empty()) {
    Log::Error("Could not save preferences to " + Quoted(path_) + ": " + problem);
    return false;
  }
  dirty_ = false;
  synced_ = true;
  return true;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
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
  Write(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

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
