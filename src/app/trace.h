#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/event_channel.h"
#include "platform/core/log.h"

namespace platform {
class Engine;
}

namespace app {

// The record of a run as JSON Lines: one event per line, each beginning with "frame", "t"
// (game seconds), "rt" (real-clock seconds) and "type", then the fields of its type. Times are
// rounded so the same run prints the same bytes.
class Trace {
 public:
  using Event = nlohmann::ordered_json;
  using Observer = std::function<void(const Event& event)>;

  // `out` may be null: events are then only shown to the observers, and built only while one
  // wants them.
  explicit Trace(std::ostream* out) : out_(out) {}
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The engine whose clock stamps the events and whose event channel feeds them; none: frame 0
  // at time 0, and no feeds.
  void SetEngine(platform::Engine* engine);
  // True when an event of `type` would be written or shown to an observer: check it before
  // building the fields of one.
  bool Wants(std::string_view type) const;
  // `fields` must be an object (or null for none); its keys follow the common ones in order.
  void Emit(std::string_view type, Event fields = Event::object());
  // `type` not empty: the observer is shown only the events of that type.
  int AddObserver(Observer observer, std::string type = {});
  void RemoveObserver(int id);
  // Listens for E on the engine's event channel, subscribed only while the trace wants one of
  // `types` (none: any type that no other feed names).
  template <class E>
  void Feed(std::vector<std::string_view> types, std::function<void(const E&)> write) {
    feeds_.push_back({std::move(types), [write = std::move(write)](platform::EventChannel& c) {
                        return c.Subscribe<E>(write);
                      }});
    Refresh();
  }
  // Hands what is written so far to the file, so a window run can be followed as it plays.
  void Flush();
  // Flushes and ignores every later event (those of the engine's teardown, say).
  void Close();
  // True once writing has failed.
  bool failed() const;

 private:
  struct Slot {
    int id;
    Observer fn;
    std::string type;  // empty: every type
  };
  struct FeedSlot {
    std::vector<std::string_view> types;
    std::function<platform::EventChannel::Id(platform::EventChannel&)> subscribe;
    platform::EventChannel::Id id = 0;  // 0: not subscribed
  };
  bool FeedWanted(const FeedSlot& feed) const;
  // Subscribes the feeds now wanted and unsubscribes the others.
  void Refresh();

  std::ostream* out_;
  platform::Engine* engine_ = nullptr;
  platform::EventChannel* events_ = nullptr;
  std::vector<Slot> observers_;
  std::vector<FeedSlot> feeds_;
  int next_id_ = 1;
  bool closed_ = false;
};

// True when every field of `pattern` (an object) is in `event` with an equal JSON value.
bool EventMatches(const Trace::Event& event, const Trace::Event& pattern);

// The log sink of a traced run; given to the engine so its very first entries are traced.
platform::Logger::Sink TraceLogSink(Trace& trace);
// Feeds the engine's events (scene changes, sounds, stored-preference writes, the round's…)
// into the trace. The trace must outlive the engine, or be closed before the engine goes.
void ConnectTrace(platform::Engine& engine, Trace& trace);

}  // namespace app
