#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

// A field value: absent, text, 32- or 64-bit integer, single or double, or a truth value (the
// "any other object" of the back ends, sent as its text).
using AnalyticsValue =
    std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

// The fields of one event, in the order they were added; keys are unique.
class AnalyticsFields {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsFields() = default;
  AnalyticsFields(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
      Set(e.first, e.second);
  }

  // Adds the key, or replaces its value.
  void Set(std::string key, AnalyticsValue value) {
    for (Entry& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.emplace_back(std::move(key), std::move(value));
  }
  const AnalyticsValue* Find(std::string_view key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  friend bool operator==(const AnalyticsFields&, const AnalyticsFields&) = default;

 private:
  std::vector<Entry> entries_;
};

// The value as text: numbers in their shortest form, truth values as "True"/"False", absent as
// an empty string.
std::string AnalyticsValueText(const AnalyticsValue& value);

// Text helpers of the analytics checks, counting characters of UTF-8 text, not bytes.
size_t CharacterCount(std::string_view s);
std::string CutCharacters(const std::string& s, size_t limit);
std::string TrimWhitespace(std::string_view s);

}  // namespace framework
