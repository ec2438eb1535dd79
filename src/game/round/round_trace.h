#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// What the cafe round tells an observer (the headless trace): a type ("waiter", "table",
// "dish") and its fields, in order.
struct RoundTraceField {
  std::string key;
  std::variant<int, float, std::string> value;
};

class RoundTrace {
 public:
  using Fields = std::vector<RoundTraceField>;
  using Observer = std::function<void(std::string_view type, const Fields& fields)>;

  static void SetObserver(Observer observer);
  static void Emit(std::string_view type, Fields fields);
  // The fields as written at the call: nothing is built on the heap while nobody observes,
  // as in a played game, where every guest's step would otherwise allocate.
  static void Emit(std::string_view type, std::initializer_list<RoundTraceField> fields);
};

}  // namespace game
