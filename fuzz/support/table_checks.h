#pragma once

#include <cstddef>

#include "framework/localization/localization_text.h"
#include "support/fuzz_check.h"

inline bool SameEntries(const framework::LocalizationText& a,
                        const framework::LocalizationText& b) {
  if (a.data.size() != b.data.size()) return false;
  for (size_t i = 0; i < a.data.size(); ++i)
    if (a.data[i].key != b.data[i].key || a.data[i].text != b.data[i].text) return false;
  return true;
}

// The lookup finds the first entry of each key (checked on the first few, it is a scan).
inline void CheckLookups(const framework::LocalizationText& table) {
  for (size_t i = 0; i < table.data.size() && i < 16; ++i) {
    const auto& key = table.data[i].key;
    size_t first = 0;
    while (table.data[first].key != key)
      ++first;
    FUZZ_CHECK(table.Item(key, "-") == table.data[first].text);
  }
  FUZZ_CHECK(table.data.size() > 0 || table.Item("k") == framework::LocalizationText::empty);
}
