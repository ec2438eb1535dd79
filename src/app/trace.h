#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

  // `out` may be null: events are then only shown to the observers.
  explicit Trace(std::ostream* out) : out_(out) {}
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The engine whose clock stamps the events; none: frame 0 at time 0.
  void SetEngine(platform::Engine* engine) { engine_ = engine; }
  // `fields` must be an object (or null for none); its keys follow the common ones in order.
  void Emit(std::string_view type, Event fields = Event::object());
  int AddObserver(Observer observer);
  void RemoveObserver(int id);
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
  };
  std::ostream* out_;
  platform::Engine* engine_ = nullptr;
  std::vector<Slot> observers_;
  int next_id_ = 1;
  bool closed_ = false;
};

// True when every field of `pattern` (an object) is in `event` with an equal JSON value.
bool EventMatches(const Trace::Event& event, const Trace::Event& pattern);

// The log sink of a traced run; given to the engine so its very first entries are traced.
platform::Logger::Sink TraceLogSink(Trace& trace);
// Feeds scene changes, stored-preference writes and the global pause into the trace. The trace
// must outlive the engine, or be closed before the engine goes.
void ConnectTrace(platform::Engine& engine, Trace& trace);

}  // namespace app
