/*
 * Passes round events to the engine's event channel when a RoundEvent listener exists and
 * otherwise does nothing. The event only views the caller's fields, so a listener that keeps them
 * must copy.
 */
#include "game/round/round_trace.h"

#include "platform/core/engine.h"

namespace game {

bool RoundTrace::Listening() {
  return platform::Events().Listening<RoundEvent>();
}

void RoundTrace::Emit(std::string_view type, Fields fields) {
  if (auto& events = platform::Events(); events.Listening<RoundEvent>())
    events.Emit(RoundEvent{type, fields});
}

void RoundTrace::Emit(std::string_view type, std::initializer_list<RoundTraceField> fields) {
  if (auto& events = platform::Events(); events.Listening<RoundEvent>())
    events.Emit(RoundEvent{type, std::span<const RoundTraceField>(fields.begin(), fields.size())});
}

}  // namespace game
