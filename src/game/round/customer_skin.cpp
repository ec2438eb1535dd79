/*
 * Keeps the pool of skin names that guests draw from and give back. InitList replaces the pool
 * with the skeleton's names, a draw removes the name it returns, and ReturnToSkinList appends it
 * again, so the order of the list decides which names can come next.
 */
#include "game/round/customer_skin.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/motion/skeleton_data.h"

namespace game {

namespace {

struct SkinPool {
  bool initialized = false;
  std::vector<std::string> skinList;
};

SkinPool& Pool() {
  return platform::Statics<SkinPool>();
}

}  // namespace

void CustomerSkin::InitList(const platform::SkeletonData& skeleton,
                            const std::vector<std::string>& excluded) {
  SkinPool& pool = Pool();
  pool.initialized = true;
  pool.skinList.clear();
  for (const std::string& name : skeleton.SkinNames())
    if (std::find(excluded.begin(), excluded.end(), name) == excluded.end())
      pool.skinList.push_back(name);
}

bool CustomerSkin::IsInitialized() {
  return Pool().initialized;
}

std::string CustomerSkin::GetRandomSkin() {
  std::vector<std::string>& list = Pool().skinList;
  const int count = static_cast<int>(list.size());
  // Fewer than two names breaks the pick rule; a guest still gets a look, never a shared one.
  if (count < 2) {
    platform::Log::Warning("Customer: the skin pool holds fewer than two names");
    if (count == 0) return "default";
    std::string name = list.front();
    list.clear();
    return name;
  }
  // The upper bound is exclusive: five names draw from indices 1 to 3, while two names give
  // Range(1, 1), which leaves index 1.
  const int at = platform::Random::Range(1, std::max(1, count - 1));
  std::string name = std::move(list[at]);
  list.erase(list.begin() + at);
  return name;
}

void CustomerSkin::ReturnToSkinList(const std::string& name) {
  // "default" is the fallback for an empty pool; adding it here would let it be drawn later as an
  // ordinary skin.
  if (name.empty() || name == "default") return;
  Pool().skinList.push_back(name);
}

const std::vector<std::string>& CustomerSkin::skinList() {
  return Pool().skinList;
}

}  // namespace game
