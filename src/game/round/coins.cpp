/*
 * Plays a table's coin burst with a small set of coin sprites that are used again for every burst.
 * Awake records where the coins rest and hides them; StartCoins shows the holder and runs Burst,
 * which pops the coins out one by one and then sends them all along a path to the cash register.
 * OnCoinArrived puts everything back for the next burst. The holder's active flag is the shared
 * state: IsFlying reads it to tell whether a burst is still under way.
 */
#include "game/round/coins.h"

#include <string>

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/motion/calm_motion.h"
#include "game/round/playground_controller.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"

namespace game {

namespace {

constexpr float kFadeIn = 0.353657f;
constexpr float kPop = 0.3f;
constexpr float kCalmStackBase = 1.2f;
constexpr float kCalmStackStep = 0.12f;
constexpr float kBetweenCoins = 0.083422f;
constexpr float kBeforeFlight = 0.51f;
constexpr float kDropVolume = 0.3f;
constexpr int kDropClips = 4;  // "CoinDrop_0" ... "CoinDrop_3"
constexpr platform::Color kTransparent{1, 1, 1, 0};

}  // namespace

void Coins::Fields(platform::FieldVisitor& f) {
  f.Field("coinsHolder", coinsHolder);
  f.Field("time", time);
}

void Coins::Awake() {
  platform::GameObject* holder = coinsHolder.Get();
  if (!holder) {
    framework::KRYDebugExtensions::Warning(
        framework::KRYDebug::Game, "Coins on \"" + gameObject()->name() + "\" have no holder");
    return;
  }
  // coins and startCoinsPosition grow together, so index i means the same coin in both;
  // OnCoinArrived relies on this. Children without a sprite are left out of both lists.
  for (platform::GameObject* child : holder->children()) {
    auto* coin = child->GetComponent<platform::SpriteRenderer>();
    if (!coin) continue;
    coin->color = kTransparent;
    coins.emplace_back(coin);
    startCoinsPosition.push_back(child->transform().localPosition());
  }
  // One scale serves for all: each coin is put back to the first one's scale after a flight.
  if (!coins.empty()) startCoinsScale = coins[0]->transform().localScale();
  startPoint = holder->transform().position();
  holder->SetActive(false);
}

void Coins::Start() {
  FindRegister();
}

// The register belongs to the round controller, which registers itself when it wakes; by the
// first frame every object of the scene is awake.
void Coins::FindRegister() {
  // The flag is set only on success, so a lookup that fails in Start is tried again by the next
  // StartCoins.
  if (register_found_) return;
  const PlaygroundController* round = PlaygroundController::Instance();
  platform::GameObject* cash = round ? round->cash_register.Get() : nullptr;
  if (!cash) return;
  register_found_ = true;
  endPoint = cash;
  const platform::Vec3 r = cash->transform().position();
  positionZ = r.z + 0.1f;
  // Halfway in x and y: a holder at (2, 1) and a register at (6, 3) give (4, 2).
  middlePoint = {(startPoint.x + r.x) / 2, (startPoint.y + r.y) / 2, positionZ};
}

void Coins::StartCoins() {
  platform::GameObject* holder = coinsHolder.Get();
  if (!holder) return;
  FindRegister();
  holder->SetActive(true);
  StartCoroutine(Burst());
  if (auto& events = platform::Events(); events.Listening<CoinsBurst>())
    events.Emit(CoinsBurst{*this});
}

platform::Routine Coins::Burst() {
  co_yield nullptr;
  int stacked = 0;
  for (auto& handle : coins) {
    platform::SpriteRenderer* coin = handle.Get();
    if (!coin) continue;
    platform::DoFade(coin, 1.f, kFadeIn).SetEase(platform::Ease::InOutCubic);
    // Drawn either way, so calm motion leaves the game's random sequence as it was.
    float x = platform::Random::Range(-0.5f, 0.5f);
    float y = platform::Random::Range(1.f, 2.f);
    if (CalmMotionOn()) {
      // Calm motion: the coins rise straight into a neat stack instead of bursting apart.
      x = 0;
      // The calm stack starts at 1.2 and rises 0.12 per coin: 1.2, 1.32, 1.44 and so on. Coins
      // whose handle is empty leave no gap.
      y = kCalmStackBase + kCalmStackStep * float(stacked++);
    }
    platform::DoLocalMove(coin->transform(), {x, y, positionZ}, kPop)
        .SetEase(platform::Ease::Linear);
    platform::DoScale(coin->transform(), platform::Vec3{1, 1, 0}, kPop)
        .SetEase(platform::Ease::Linear);
    co_yield platform::WaitForSeconds{kBetweenCoins};
  }
  // The last coin has 0.083 + 0.51 = 0.593 s before the flight, longer than its 0.3 s pop and
  // 0.354 s fade. Shorten these waits too far and the pop and the flight would move the same
  // transform at once.
  co_yield platform::WaitForSeconds{kBeforeFlight};
  CoinsMoveToPoint();
}

bool Coins::IsFlying() const {
  // Without coins the holder is shown but nothing flies that could land and hide it.
  const platform::GameObject* holder = coinsHolder.Get();
  return holder && holder->activeSelf() && !coins.empty();
}

void Coins::CoinsMoveToPoint() {
  platform::GameObject* cash = endPoint.Get();
  if (!cash)
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "Coins: no cash register; they fall back where they "
                                           "started");
  const platform::Vec3 target = cash ? cash->transform().position() : startPoint;
  const std::vector<platform::Vec3> path = {middlePoint, target};
  // The flight can outlast this component, so the callback goes through a handle instead of a raw
  // pointer.
  const platform::Handle<Coins> self(this);
  for (auto& handle : coins) {
    platform::SpriteRenderer* coin = handle.Get();
    if (!coin) continue;
    platform::DoPath(coin->transform(), path, time, platform::PathType::CatmullRom,
                     platform::PathMode::Full3D, 10)
        .SetEase(platform::Ease::Linear)
        .OnComplete([self] {
          if (Coins* c = self.Get()) c->OnCoinArrived();
        });
  }
}

// Runs once per coin; the flights end together, so each coin clinks.
void Coins::OnCoinArrived() {
  // The first arrival already hides the holder and resets every coin. The later ones repeat it,
  // which does no harm and undoes any last step their own flights made after that first reset.
  if (platform::GameObject* holder = coinsHolder.Get()) holder->SetActive(false);
  AudioController::PlaySound("CoinDrop_" + std::to_string(platform::Random::Range(0, kDropClips)),
                             StreamGroup::FX, kDropVolume);
  for (size_t i = 0; i < coins.size(); ++i) {
    platform::SpriteRenderer* coin = coins[i].Get();
    if (!coin) continue;
    coin->color = kTransparent;
    coin->transform().SetLocalScale(startCoinsScale);
    coin->transform().SetLocalPosition(startCoinsPosition[i]);
  }
}

}  // namespace game
