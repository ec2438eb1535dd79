#pragma once

#include <functional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

// A table's coin burst: when the waiter clears the table the coins pop out one after another
// and fly in an arc to the cash register with a clink.
class Coins : public platform::Component {
  RC_COMPONENT(Coins)
 public:
  platform::Handle<platform::GameObject> coinsHolder;  // the coins are its children
  float time = 0.7658422f;                             // seconds of the flight

  std::vector<platform::Handle<platform::SpriteRenderer>> coins;
  std::vector<platform::Vec3> startCoinsPosition;
  platform::Vec3 startCoinsScale{1, 1, 1};
  platform::Vec3 startPoint;
  platform::Handle<platform::GameObject> endPoint;  // the round controller's cash register
  float positionZ = 0;
  platform::Vec3 middlePoint;

  void StartCoins();
  void CoinsMoveToPoint();
  // From the burst's start until the coins have landed in the register.
  bool IsFlying() const;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::Routine Burst();
  void FindRegister();
  void OnCoinArrived();
  bool register_found_ = false;
};

// Every burst of a table's coins (for the trace).
struct CoinsBurst {
  const Coins& coins;
};

}  // namespace game
