/*
 * Plays coin bursts on a simulated table and checks them at chosen moments: popped up, in flight
 * to the register, and back at rest. The fixture sets up three coins and a register and notes each
 * started sound. The times passed to Seconds add up within a test, so changing one wait moves
 * every later check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/audio_fixture.h"
#include "game/motion/calm_motion.h"
#include "game/round/coins.h"
#include "game/round/playground_controller.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// Coins starts working on the first frame, so most tests run one before they start a burst.
class CoinsTest : public framework::AudioTest {
 protected:
  CoinsTest() {
    for (int i = 0; i < 4; ++i)
      Clip("CoinDrop_" + std::to_string(i), 0.2);
    // Each entry is clip name and group, as in "CoinDrop_2 FX".
    heard =
        platform::Events().Subscribe<framework::SoundEvent>([this](const framework::SoundEvent& e) {
          if (e.event == "start") started.push_back(e.name + " " + e.group);
        });
    cash_register = GameObject::Create("CashRegister");
    cash_register->transform().SetLocalPosition({5, 3, 2});
    GameObject::Create("PlayGround")->AddComponent<PlaygroundController>()->cash_register =
        cash_register;

    // Inactive until the fields are in, as a scene load does it.
    GameObject* table = GameObject::Create("Table");
    table->SetActive(false);
    table->transform().SetLocalPosition({-2, -1, 0});
    holder = GameObject::Create("Coins", table);
    holder->transform().SetLocalPosition({0, 0.5f, 0});
    for (float x : {-0.2f, 0.f, 0.2f}) {
      GameObject* coin = GameObject::Create("Coin", holder);
      coin->transform().SetLocalPosition({x, 0, 0});
      coin->transform().SetLocalScale({0.4f, 0.4f, 1});
      renderers.push_back(coin->AddComponent<platform::SpriteRenderer>());
    }
    coins = table->AddComponent<Coins>();
    coins->coinsHolder = holder;
    table->SetActive(true);
  }
  // The listener writes into a member of this class, so it must be gone before the members are.
  ~CoinsTest() override { platform::Events().Unsubscribe(heard); }

  // Compares with the pose given in the constructor; change the numbers in both places together.
  void ExpectAtRest() {
    EXPECT_FALSE(holder->activeSelf());
    const float xs[] = {-0.2f, 0.f, 0.2f};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(renderers[i]->color.a, 0.f) << "coin " << i;
      EXPECT_EQ(renderers[i]->transform().localPosition(), (Vec3{xs[i], 0, 0})) << "coin " << i;
      EXPECT_EQ(renderers[i]->transform().localScale(), (Vec3{0.4f, 0.4f, 1})) << "coin " << i;
    }
  }

  GameObject* cash_register = nullptr;
  GameObject* holder = nullptr;
  std::vector<platform::SpriteRenderer*> renderers;
  Coins* coins = nullptr;
  std::vector<std::string> started;
  platform::EventChannel::Id heard = 0;
};

TEST_F(CoinsTest, BurstPopsTheCoinsOneByOneAndFliesThemToTheRegister) {
  Frames(1);
  ExpectAtRest();
  EXPECT_EQ(coins->endPoint.Get(), cash_register);
  // A tenth above the register's z of 2.
  EXPECT_FLOAT_EQ(coins->positionZ, 2.1f);
  // Halfway between the holder, at (-2, -0.5) in the world, and the register at (5, 3): x = (-2 +
  // 5) / 2 and y = (-0.5 + 3) / 2.
  EXPECT_EQ(coins->middlePoint, (Vec3{1.5f, 1.25f, 2.1f}));

  coins->StartCoins();
  EXPECT_TRUE(holder->activeSelf());
  Seconds(0.1);  // the first coin fades in; the third waits its turn
  EXPECT_GT(renderers[0]->color.a, 0.f);
  EXPECT_FLOAT_EQ(renderers[2]->color.a, 0.f);

  Seconds(0.5);  // all popped, none flying yet
  for (platform::SpriteRenderer* r : renderers) {
    EXPECT_FLOAT_EQ(r->color.a, 1.f);
    const Vec3 p = r->transform().localPosition();
    // The bounds are the ranges of the random pop: x from -0.5 to 0.5, y from 1 to 2.
    EXPECT_GE(p.x, -0.5f);
    EXPECT_LE(p.x, 0.5f);
    EXPECT_GE(p.y, 1.f);
    EXPECT_LE(p.y, 2.f);
    EXPECT_FLOAT_EQ(p.z, 2.1f);
    EXPECT_EQ(r->transform().localScale(), (Vec3{1, 1, 0}));
  }

  // Now 1.15 s in. A coin popped as far left as -2.5 must have moved to pass the lower bound, and
  // the register's x is the upper one.
  Seconds(0.55);  // on the way
  for (platform::SpriteRenderer* r : renderers) {
    const float x = r->transform().position().x;
    EXPECT_GT(x, -2.f);
    EXPECT_LT(x, 5.f);
  }
  EXPECT_TRUE(started.empty());

  Seconds(0.5);  // landed: hidden, reset, one clink a coin
  ExpectAtRest();
  ASSERT_EQ(started.size(), 3u);
  // Which of the four clips plays is left open.
  for (const std::string& s : started)
    EXPECT_TRUE(s.starts_with("CoinDrop_") && s.ends_with(" FX"));
}

// Switched on between two bursts: the next one rises in a straight stack, and the game's random
// sequence is where it would have been.
TEST_F(CoinsTest, CalmMotionStacksTheCoinsStraightUpAndDrawsTheSameRandomNumbers) {
  Frames(1);
  coins->StartCoins();
  // Longer than a whole burst, which the test above finds finished after 1.65 s.
  Seconds(1.7);
  ExpectAtRest();
  platform::PlayerPrefs::SetInt(kCalmMotionPref, 1);
  platform::Random::InitState(7);
  coins->StartCoins();
  Seconds(0.6);
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = renderers[i]->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.f) << "coin " << i;
    // Steps of 0.12 give heights of 1.2, 1.32 and 1.44.
    EXPECT_FLOAT_EQ(p.y, 1.2f + 0.12f * float(i)) << "coin " << i;
  }
  // The next number after the burst's draws must equal the one after six draws from the same seed,
  // two per coin. A calm burst that skipped its unused draws would fail here.
  const float next = platform::Random::value();
  platform::Random::InitState(7);
  for (int i = 0; i < 3; ++i)
    platform::Random::Range(-0.5f, 0.5f), platform::Random::Range(1.f, 2.f);
  EXPECT_FLOAT_EQ(next, platform::Random::value());
  Seconds(1.1);
  ExpectAtRest();
  EXPECT_EQ(started.size(), 6u) << "they still land and clink";
}

TEST_F(CoinsTest, ABurstDuringAFlightEndsWithTheLaterReset) {
  Frames(1);
  coins->StartCoins();
  // The second burst begins before the first has landed, and 2 s more is enough for both to end.
  // Each still clinks three times.
  Seconds(1.0);
  coins->StartCoins();
  Seconds(2.0);
  ExpectAtRest();
  EXPECT_EQ(started.size(), 6u);
}

TEST_F(CoinsTest, WithoutAHolderOrARegisterNothingBreaks) {
  auto* lost = GameObject::Create("Lost")->AddComponent<Coins>();
  // The warning comes as soon as the component is added, before any frame. StartCoins must then
  // cope with the missing holder.
  EXPECT_EQ(LogLines(platform::LogLevel::Warning, "have no holder"), 1);
  lost->StartCoins();

  // No frame has run in this test yet, so the register is gone before the coins' first one. The
  // burst must still end at rest, with a single warning.
  cash_register->SetActive(false);
  platform::Object::Destroy(cash_register);
  coins->StartCoins();
  Seconds(2.0);
  ExpectAtRest();
  EXPECT_EQ(LogLines(platform::LogLevel::Warning, "no cash register"), 1);
}

}  // namespace
}  // namespace game
