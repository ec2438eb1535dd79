#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {

class Component;

struct RoutineState {
  uint64_t id = 0;
  Handle<Component> host;
  Component* host_raw = nullptr;  // for StopAll on a host that is being destroyed
  std::vector<std::shared_ptr<RoutineFrame>> stack;  // innermost last
  YieldInstruction wait;
  double wait_until = 0;
  int64_t yield_frame = -1;
  int64_t yield_fixed = -1;
  bool done = false;
  bool running = false;
};

// Steps every routine of the engine context at the points of the frame its wait asks for.
class RoutineScheduler {
 public:
  enum class Phase { Fixed, Update, EndOfFrame };

  RoutineHandle Start(Component* host, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* host);
  void Run(Phase phase);
  size_t activeCount() const { return active_.size(); }
  void Clear();

 private:
  void Advance(RoutineState& state);
  bool Ready(RoutineState& state, Phase phase);
  bool HostLive(RoutineState& state);
  void ResumeWaiters(const RoutineState& ended);
  void End(RoutineState& state);
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> active_;
  uint64_t next_id_ = 1;
  bool any_done_ = false;
};

}  // namespace platform
