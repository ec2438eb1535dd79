/*
 * Passes round events to a single observer; setting another replaces it, and with none set the
 * events are dropped.
 */
#include "game/round/round_trace.h"

#include <utility>

#include "platform/core/engine.h"

namespace game {

namespace {
struct RoundTraceSlot {
  RoundTrace::Observer observer;
};
}  // namespace

// An empty function switches the trace off, since both Emit overloads test the observer before
// calling it.
void RoundTrace::SetObserver(Observer observer) {
  platform::Statics<RoundTraceSlot>().observer = std::move(observer);
}

void RoundTrace::Emit(std::string_view type, Fields fields) {
  const Observer& observer = platform::Statics<RoundTraceSlot>().observer;
  if (observer) observer(type, fields);
}

void RoundTrace::Emit(std::string_view type, std::initializer_list<RoundTraceField> fields) {
  const Observer& observer = platform::Statics<RoundTraceSlot>().observer;
  if (observer) observer(type, Fields(fields));
}

}  // namespace game
