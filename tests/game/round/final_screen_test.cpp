#include "game/round/final_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cafe_fixture.h"
#include "framework/rateme/rate_me_module.h"
#include "game/frame/button_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/levels_controller.h"
#include "game/round/coins.h"
#include "game/round/time_controller.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using platform::GameObject;

// The cafe with its results panel, ended on day index `day` with `earned` coins.
class FinalScreenTest : public CafeTest {
 protected:
  // `before_end` runs in the day's last frame before the clock runs out.
  void EndDay(int day, int earned_over_target, const std::function<void()>& before_end = {}) {
    platform::PlayerPrefs::SetInt("CURRENT_LEVEL", day);
    if (!voices_added_) {
      for (const char* v : {"uv-hp-2", "uv-hp-5", "uv-hp-4", "uv-hp-22", "uv-hp-29", "uv-hp-45",
                            "hp-18", "uv-hp-50", "uv-hp-47"})
        Clip(v, 1.0);
      voices_added_ = true;
    }
    clock = GameObject::Create("Clock")->AddComponent<TimeController>();
    GameObject::Create("Days")->AddComponent<LevelsController>();
    input = GameObject::Create("Input")->AddComponent<InputManager>();
    GameObject* group = GameObject::Create("Results");
    group->AddComponent<platform::CanvasGroup>();
    auto text = [group](const char* name) {
      return GameObject::Create(name, group)->AddComponent<platform::Text>();
    };
    auto object = [group](const char* name) { return GameObject::Create(name, group); };
    results = GameObject::Create("FinalScreen")->AddComponent<FinalScreen>();
    results->winner_group = group;
    results->result_day_text = text("Verdict");
    results->needed_text_sum = text("Target");
    results->earned_text_sum = text("Earned");
    results->bank_text_sum = text("Bank");
    results->total_text_sum = text("Total");
    results->next_day_btn = object("Next");
    results->restart_btn = object("Restart");
    results->menu_btn = object("Menu");
    results->exit_btn = object("Exit");
    results->rate_me_star = object("Star");
    results->catalog_btn = object("Catalog")->AddComponent<ButtonController>();
    results->catalog_btn_shine = object("Shine");
    Build();
    bank_before = MoneyController::BankMoney();
    total_before = MoneyController::TotalMoney();
    pc->AddMoney(MoneyController::LevelMoney() + earned_over_target);
    earned = MoneyController::DayMoney();
    sounds.clear();
    clock->timer = clock->round_time - 0.001f;
    if (before_end) before_end();
    Frames(1);
    // The results wait for a voice line still playing, at most 3 s.
    for (waited = 0; waited < 4 && !pc->IsGameOver(); waited += 1.0 / 60)
      Frames(1);
    ASSERT_TRUE(pc->IsGameOver());
  }
  static bool Shown(const platform::Handle<GameObject>& h) { return h->activeSelf(); }
  std::string Sum(const platform::Handle<platform::Text>& t) const { return t->text; }

  TimeController* clock = nullptr;
  InputManager* input = nullptr;
  FinalScreen* results = nullptr;
  int bank_before = 0, total_before = 0, earned = 0;
  double waited = 0;  // seconds from the clock's end to the results
  bool voices_added_ = false;
};

TEST_F(FinalScreenTest, ThePanelShowsTheVerdictTheSumsAndTheWayOn) {
  // The two sides of the limit: earning exactly the target loses the day, one coin more wins it.
  for (int over : {0, 1}) {
    const bool won = over > 0;
    EndDay(1, over);
    SCOPED_TRACE(won ? "won" : "lost (earned exactly the target)");
    EXPECT_EQ(pc->day_won, won);
    EXPECT_TRUE(Shown(results->winner_group));
    // Long enough for the panel's fade to have reached full alpha.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(results->winner_group->GetComponent<platform::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(results->result_day_text->color.g, won ? 1 : 0);
    EXPECT_EQ(results->result_day_text->color.r, won ? 0 : 1);
    EXPECT_EQ(Sum(results->needed_text_sum), "$45");
    EXPECT_EQ(Sum(results->earned_text_sum), "$" + std::to_string(earned));
    // The day's coins go to the bank and the total on a lost day too; both passes expect the same
    // sums.
    EXPECT_EQ(Sum(results->bank_text_sum), "$" + std::to_string(bank_before + earned));
    EXPECT_EQ(Sum(results->total_text_sum), "$" + std::to_string(total_before + earned));
    EXPECT_EQ(Shown(results->next_day_btn), won);
    EXPECT_EQ(Shown(results->restart_btn), !won);
    // Whether rating is on offer is asked of the module, not fixed here. On a won day the star and
    // the exit button appear together, and the menu button stands in when they are absent.
    const bool rate = won && framework::RateMeModule::IsValidEvaluation();
    EXPECT_EQ(Shown(results->rate_me_star), rate);
    EXPECT_EQ(Shown(results->exit_btn), rate);
    if (won) {
      EXPECT_EQ(Shown(results->menu_btn), !rate);
    }
    // Stays on the panel instead of leaving for the menu.
    Seconds(3);
    // Tests `pc` first, because leaving for the menu could have taken the controller away.
    EXPECT_TRUE(pc && pc->IsGameOver());
    TearDownCafe();
  }
}

TEST_F(FinalScreenTest, TheCatalogButtonComesWithTheFourthDay) {
  // Index 2 is the third day: its results panel is the first with the catalog button active, and
  // the one where it shines. From index 3 it is active without the glow. Winning or losing makes
  // no difference.
  struct Case {
    int day;  // 0-based
    bool enabled, glow;
  } cases[] = {{0, false, false}, {1, false, false}, {2, true, true}, {3, true, false}};
  for (const Case& c : cases) {
    for (int over : {-1, 1}) {
      EndDay(c.day, over);
      SCOPED_TRACE("day " + std::to_string(c.day + 1) + (over > 0 ? " won" : " lost"));
      EXPECT_EQ(results->catalog_btn->is_active, c.enabled);
      EXPECT_EQ(Shown(results->catalog_btn_shine), c.glow);
      TearDownCafe();
    }
  }
}

TEST_F(FinalScreenTest, TouchesWaitForTheThirdFailedDayLine) {
  EndDay(0, -1);
  EXPECT_TRUE(input->IsListenerLocked());
  EXPECT_EQ(sounds, std::vector<std::string>{"uv-hp-45"});
  // The three lines last a second each, so they start at about 0, 1 and 2 s and end at 3 s. The
  // extra 0.05 s puts the checks at 1.05, 2.05 and 3.05 s, just past each change; the lock opens
  // at the last one.
  Seconds(1.05);
  EXPECT_TRUE(input->IsListenerLocked());
  Seconds(1.0);
  EXPECT_TRUE(input->IsListenerLocked());
  EXPECT_EQ(sounds, (std::vector<std::string>{"uv-hp-45", "uv-hp-50", "uv-hp-47"}));
  Seconds(1.0);
  EXPECT_FALSE(input->IsListenerLocked());
  EXPECT_FALSE(results->IsFailDaySoundPlaying());
}

TEST_F(FinalScreenTest, AWonDayPlaysOneSuccessLineAndLocksNothing) {
  EndDay(0, 5);
  ASSERT_EQ(sounds.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test; which success
  // line was chosen is left open.
  EXPECT_EQ(sounds[0].rfind("uv-hp-", 0), 0u) << sounds[0];
  EXPECT_FALSE(input->IsListenerLocked());
}

// A line still playing when the day ends (the waiter's cheer at the last table) is heard to
// its end, but the results wait for it 3 s at most; the verdict's line is never spoken over it.
TEST_F(FinalScreenTest, TheResultsWaitForTheVoiceStillPlayingAtMostThreeSeconds) {
  const struct {
    const char* line;
    double length, wait;
  } cases[] = {{"tumbo-2", 1.0, 1.0}, {"tumbo-5", 5.0, 3.0}};
  for (const auto& c : cases) {
    Clip(c.line, c.length);
    framework::PlayingSound cheer;
    EndDay(0, 5, [&] { cheer = AudioController::PlaySound(c.line, StreamGroup::VOICE); });
    EXPECT_NEAR(waited, c.wait, 0.05) << c.line;
    EXPECT_FALSE(cheer.IsPlaying()) << c.line;
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1].rfind("uv-hp-", 0), 0u) << sounds[1];
    TearDownCafe();
  }
}

// The last table's coins fly to the register before the results come.
TEST_F(FinalScreenTest, TheResultsWaitForTheLastCoinsToLand) {
  Coins* burst = nullptr;
  EndDay(0, 5, [&] {
    GameObject* go = GameObject::Create("Burst", table1->gameObject());
    go->SetActive(false);  // it wakes with its holder set
    GameObject* holder = GameObject::Create("Coins", go);
    GameObject::Create("Coin", holder)->AddComponent<platform::SpriteRenderer>();
    burst = go->AddComponent<Coins>();
    burst->coinsHolder = holder;
    go->SetActive(true);
    table1->coins = burst;
    pc->cash_register = GameObject::Create("Register");
    burst->StartCoins();  // the waiter has just cleared the table
  });
  // One frame, a coin's pop, half a second and the flight.
  EXPECT_NEAR(waited, 1.0 / 60 + 0.083422 + 0.51 + burst->time, 0.05);
  EXPECT_FALSE(burst->IsFlying());
}

// Once the results are up, only their buttons take a finger: the cafe behind them does not.
TEST_F(FinalScreenTest, OnlyThePanelsButtonsTakeTouchesOnceItIsUp) {
  GameObject* buttons = nullptr;
  EndDay(0, 5, [&] {
    buttons = GameObject::Create("Buttons");
    results->buttons_group = buttons;
  });
  EXPECT_EQ(input->modal_root.Get(), buttons);
  TearDownCafe();
}

TEST_F(FinalScreenTest, TheFirstFinishedDayClearsTheMapsIntro) {
  for (int over : {-1, 1}) {
    // Set again for each pass, because the previous one has left it at 0 and the check would then
    // prove nothing.
    platform::PlayerPrefs::SetInt("Intro", 1);
    EndDay(0, over);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Intro"), 0) << over;
    TearDownCafe();
  }
}

}  // namespace
}  // namespace game
