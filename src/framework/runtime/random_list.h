#pragma once

#include <cstdlib>
#include <vector>

#include "framework/runtime/utils.h"

namespace framework {

// A list served in one shuffled cyclic order. Growing or shrinking it by a single element keeps
// the order; a change of two or more reshuffles at the next Get.
template <class T>
class RandomList : public std::vector<T> {
 public:
  explicit RandomList(size_t capacity = 0) { this->reserve(capacity); }
  template <class Source>
  explicit RandomList(const Source& source) : std::vector<T>(source.begin(), source.end()) {}
  RandomList(std::initializer_list<T> items) : std::vector<T>(items) {}

  // The next element of the cycle; T{} for an empty list.
  T Get() {
    const int count = static_cast<int>(this->size());
    if (count == 0) return T{};
    if (std::abs(last_shuffled - count) > 1) {
      Utils::ShuffleThis(static_cast<std::vector<T>&>(*this));
      last_shuffled = count;
      index = 0;
    }
    index = (index + 1) % count;
    return (*this)[index];
  }
  void ForceShuffle() { last_shuffled = -3; }

  int index = 0;

 private:
  int last_shuffled = -3;
};

}  // namespace framework
