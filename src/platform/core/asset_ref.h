#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// How an asset type is loaded by resource path; specialise next to the asset type:
//   template <> struct AssetLoader<Sprite> { static std::shared_ptr<Sprite> Load(std::string_view);
//   };
template <class T>
struct AssetLoader;

// A reference to an asset by its resource path (what scene files store), loaded on first use
// and cached by the loader. An empty path is the null reference.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path) : path_(std::move(path)) {}
  AssetRef(std::shared_ptr<T> asset, std::string path = {})
      : path_(std::move(path)), asset_(std::move(asset)), resolved_(true) {}

  const std::string& path() const { return path_; }
  void SetPath(std::string path) {
    if (path == path_) return;
    path_ = std::move(path);
    asset_.reset();
    resolved_ = false;
  }
  // The asset, or null when the path is empty or names nothing loadable.
  T* Get() const {
    if (!resolved_) {
      resolved_ = true;
      if (!path_.empty()) asset_ = AssetLoader<T>::Load(path_);
    }
    return asset_.get();
  }
  const std::shared_ptr<T>& shared() const {
    Get();
    return asset_;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  std::string path_;
  mutable std::shared_ptr<T> asset_;
  mutable bool resolved_ = false;
};

}  // namespace platform
