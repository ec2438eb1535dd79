#pragma once

// Puts each frame's heap allocations down to what happened in it: the round's trace events and
// the sounds started, noted during the frame without touching the heap, then tallied per kind
// of frame (its events, sorted and joined) after the frame's allocations have been counted.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "game/round/round_trace.h"
#include "platform/core/engine.h"

namespace bench {

// The round's events and the sounds started in one frame.
struct FrameEvents {
  static constexpr size_t kMost = 32, kLength = 40;
  std::array<std::array<char, kLength>, kMost> keys{};
  size_t count = 0;

  void Note(std::string_view a, std::string_view b) {
    if (count == kMost) return;
    char* out = keys[count++].data();
    const size_t n = std::min(a.size(), kLength - 1);
    std::copy_n(a.data(), n, out);
    size_t m = 0;
    if (!b.empty() && n + 1 < kLength - 1) {
      out[n] = ' ';
      m = std::min(b.size(), kLength - 2 - n);
      std::copy_n(b.data(), m, out + n + 1);
      ++m;
    }
    out[n + m] = '\0';
  }
  std::vector<platform::EventChannel::Id> subscriptions;

  void Listen() {
    auto& events = platform::Events();
    subscriptions.push_back(events.Subscribe<game::RoundEvent>([this](const game::RoundEvent& e) {
      const auto& f = e.fields;
      const std::string* what = f.empty() ? nullptr : std::get_if<std::string>(&f[0].value);
      // A guest's event names the guest first; its state is the telling part.
      if (e.type == "customer" && f.size() > 1) what = std::get_if<std::string>(&f[1].value);
      if (e.type == "table" || e.type == "coins") what = nullptr;
      Note(e.type, what ? std::string_view(*what) : std::string_view());
    }));
    subscriptions.push_back(
        events.Subscribe<framework::SoundEvent>([this](const framework::SoundEvent& e) {
          if (e.event == "start") Note("sound", "start");
        }));
  }
  void Stop() {
    for (platform::EventChannel::Id id : subscriptions)
      platform::Events().Unsubscribe(id);
    subscriptions.clear();
  }
};

// Per kind of frame (its events, sorted and joined), the frames and their allocations.
struct AllocsByEvent {
  std::map<std::string, std::pair<uint64_t, uint64_t>> kinds;

  void Add(FrameEvents& e, uint64_t allocs) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < e.count; ++i)
      keys.emplace_back(e.keys[i].data());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::string kind;
    for (const std::string& k : keys)
      kind += (kind.empty() ? "" : " + ") + k;
    auto& [frames, total] = kinds[kind.empty() ? "(no event)" : kind];
    ++frames;
    total += allocs;
    e.count = 0;
  }
  void Print(const char* name) const {
    std::fprintf(stderr, "%s: allocations by the events of a frame (frames, mean allocations)\n",
                 name);
    for (const auto& [kind, v] : kinds)
      std::fprintf(stderr, "  %6llu  %8.2f  %s\n", static_cast<unsigned long long>(v.first),
                   static_cast<double>(v.second) / static_cast<double>(v.first), kind.c_str());
  }
};

}  // namespace bench
