#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// What the cafe round tells a listener (the headless trace): a type ("waiter", "table",
// "dish") and its fields, in order.
struct RoundTraceField {
  std::string key;
  std::variant<int, float, std::string> value;
};

// Emitted on the engine's event channel by RoundTrace::Emit.
struct RoundEvent {
  std::string_view type;
  std::span<const RoundTraceField> fields;
};

class RoundTrace {
 public:
  using Fields = std::vector<RoundTraceField>;

  // Whether anyone listens: a caller that gathers its fields in a vector asks first.
  static bool Listening();
  static void Emit(std::string_view type, Fields fields);
  // The fields as written at the call: nothing is built on the heap, as in a played game,
  // where every guest's step would otherwise allocate.
  static void Emit(std::string_view type, std::initializer_list<RoundTraceField> fields);
};

}  // namespace game
