#pragma once

#include <string>
#include <vector>

namespace platform {
class SkeletonData;
}

namespace game {

// The skins no guest is wearing. Taking one removes it, so two guests never look alike; the
// first name is never handed out and the last only when two remain, so a skin just given back
// (appended) does not walk straight in again.
class CustomerSkin {
 public:
  // The skeleton's skin names in its order, less `excluded`.
  static void InitList(const platform::SkeletonData& skeleton,
                       const std::vector<std::string>& excluded);
  static bool IsInitialized();
  static std::string GetRandomSkin();
  static void ReturnToSkinList(const std::string& name);
  static const std::vector<std::string>& skinList();
};

}  // namespace game
