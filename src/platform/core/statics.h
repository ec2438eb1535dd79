#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// The state of "static" classes, kept per engine context so every test starts fresh.
// Statics<T>() (engine.h) returns the current context's T, made on first use and destroyed with the
// context (in reverse order of creation).
class StaticStore {
 public:
  StaticStore() = default;
  StaticStore(const StaticStore&) = delete;
  StaticStore& operator=(const StaticStore&) = delete;
  ~StaticStore() { Clear(); }

  template <class T>
  T& Get() {
    auto it = index_.find(typeid(T));
    if (it != index_.end()) return *static_cast<T*>(items_[it->second].get());
    auto owned = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(owned.get());
    index_.emplace(typeid(T), items_.size());
    items_.push_back(std::move(owned));
    return *raw;
  }
  void Clear() {
    while (!items_.empty())
      items_.pop_back();
    index_.clear();
  }

 private:
  std::unordered_map<std::type_index, size_t> index_;
  std::vector<std::shared_ptr<void>> items_;
};

}  // namespace platform
