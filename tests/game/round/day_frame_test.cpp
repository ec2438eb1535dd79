#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cafe_fixture.h"
#include "game/frame/levels_controller.h"
#include "game/round/time_controller.h"
#include "platform/ui/canvas_group.h"

namespace game {
namespace {

using platform::GameObject;

// The same names are registered as clips, given to the parrot and counted in ParrotTalks, so a
// change here carries to all three.
constexpr const char* kParrot[] = {"Squawk", "Whistle", "Chirp", "Hello", "Trill"};

// The cafe with its day frame: a clock, the start panel, the closed sign, the prompt and the
// decorations, set on the controller before the day starts.
class DayFrameTest : public CafeTest {
 protected:
  void Day(int decorations = 0, int entertainment = 0, int day = 0) {
    platform::PlayerPrefs::SetInt("DECORATIONS_LEVEL", decorations);
    platform::PlayerPrefs::SetInt("ENTERTAINMENT_LEVEL", entertainment);
    platform::PlayerPrefs::SetInt("CURRENT_LEVEL", day);
    if (!parrot_clips_) {
      for (const char* name : kParrot)
        Clip(name, 0.5);
      parrot_clips_ = true;
    }
    clock = GameObject::Create("Clock")->AddComponent<TimeController>();
    levels = GameObject::Create("Days")->AddComponent<LevelsController>();
    Build();
    auto object = [](const char* name) { return GameObject::Create(name); };
    pc->decorations().plants = object("Plants");
    pc->decorations().picture = object("Picture");
    pc->decorations().curtains = object("Curtains");
    pc->decorations().carpet = object("Carpet");
    pc->decorations().entertainment = object("Entertainment");
    pc->decorations().entertainments = {object("Gramophone"), object("Aquarium"), object("Parrot")};
    parrot = pc->decorations().entertainments[2]->AddComponent<platform::SkeletonAnimation>();
    pc->decorations().parrot_animation = parrot;
    pc->decorations().parrotSounds.assign(std::begin(kParrot), std::end(kParrot));
    pc->decorations().parrotTimer = 0;
    pc->decorations().lamps = {object("Lamp")->AddComponent<platform::SpriteRenderer>()};
    pc->decorations().simple_lamp_sprite = std::string("decor/lamp_simple");
    pc->decorations().new_lamp_sprite = std::string("decor/lamp_new");
    pc->closed_table = object("ClosedSign");
    pc->collect_all_money_anim = object("Prompt");
    cloth = object("Tablecloth")->AddComponent<platform::SpriteRenderer>();
    table1->tablecloth_render = cloth;
    pc->SetupTables();
    pc->SetupDecorations();
    sounds.clear();
    trace.clear();
  }
  bool Shown(const platform::Handle<GameObject>& h) const { return h->activeSelf(); }
  int ParrotTalks() const {
    int n = 0;
    for (const char* name : kParrot)
      n += Played(name);
    return n;
  }
  // The clock runs out in the next frame.
  void EndOfDay() {
    clock->timer = clock->round_time - 0.001f;
    Frames(1);
  }
  bool Traced(const std::string& line) const {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
  }

  TimeController* clock = nullptr;
  LevelsController* levels = nullptr;
  platform::SkeletonAnimation* parrot = nullptr;
  platform::SpriteRenderer* cloth = nullptr;
  bool parrot_clips_ = false;
};

TEST_F(DayFrameTest, DecorationsFollowTheirLevels) {
  struct Case {
    int decorations, entertainment;
    bool cloth, plants, picture, new_lamps, curtains, carpet;
    int shown_entertainment;  // 0: none
  } cases[] = {
      {0, 0, false, false, false, false, false, false, 0},
      {1, 1, true, false, false, false, false, false, 1},
      {4, 2, true, true, true, true, false, false, 2},  // no curtains or carpet yet
      {6, 3, true, true, true, true, true, true, 3},
      {9, 7, true, true, true, true, true, true, 3},  // above the range: the top level
  };
  for (const Case& c : cases) {
    Day(c.decorations, c.entertainment);
    SCOPED_TRACE("decorations " + std::to_string(c.decorations) + ", entertainment " +
                 std::to_string(c.entertainment));
    EXPECT_EQ(cloth->gameObject()->activeSelf(), c.cloth);
    EXPECT_EQ(Shown(pc->decorations().plants), c.plants);
    EXPECT_EQ(Shown(pc->decorations().picture), c.picture);
    EXPECT_EQ(pc->decorations().lamps[0]->sprite.path(),
              c.new_lamps ? "decor/lamp_new" : "decor/lamp_simple");
    EXPECT_EQ(Shown(pc->decorations().curtains), c.curtains);
    EXPECT_EQ(Shown(pc->decorations().carpet), c.carpet);
    EXPECT_EQ(Shown(pc->decorations().entertainment), c.shown_entertainment > 0);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Shown(pc->decorations().entertainments[i]), c.shown_entertainment == i + 1) << i;
    TearDownCafe();
  }
}

TEST_F(DayFrameTest, OnlyTheParrotOfTheTopLevelTalksAndTurnsBetweenItsLines) {
  Day(0, 2);
  Seconds(10);
  EXPECT_EQ(ParrotTalks(), 0) << "the aquarium is quiet";
  TearDownCafe();

  Day(0, 3);
  Frames(1);
  EXPECT_EQ(ParrotTalks(), 1) << "the parrot greets the day at once";
  EXPECT_TRUE(std::fabs(std::remainder(
                  parrot->gameObject()->transform().localEulerAngles().y - 180.f, 360.f)) < 1e-3f)
      << "it faces the other way";
  // The next line is due 3.5 s after the first began: 3.3 s is short of that, and 0.3 s more makes
  // 3.6 s.
  Seconds(3.3);  // its line (0.5 s) and 3 s of quiet
  EXPECT_EQ(ParrotTalks(), 1);
  Seconds(0.3);
  EXPECT_EQ(ParrotTalks(), 2);
  EXPECT_TRUE(std::fabs(std::remainder(parrot->gameObject()->transform().localEulerAngles().y,
                                       360.f)) < 1e-3f)
      << "and back again";
}

TEST_F(DayFrameTest, TheDayEndsOnlyWhenTheGuestsHaveGoneAndEveryTableIsClear) {
  Day();
  table1->SetState(TableState::BUSY);
  table1->AddMoney(12);
  ProbeGuest* guest = Guest("Ann", CustomerState::EATING);
  pc->arrivals().customers.push_back(guest);
  EndOfDay();
  EXPECT_TRUE(pc->is_closed);
  EXPECT_TRUE(Shown(pc->closed_table));
  EXPECT_FALSE(pc->collect_all_money_enabled) << "a guest is still eating";
  Seconds(30);
  EXPECT_FALSE(pc->IsGameOver()) << "the clock is over, the guest is not";

  pc->RemoveCustomer(guest);
  Frames(1);
  EXPECT_TRUE(pc->collect_all_money_enabled) << "only money is left on the table";
  EXPECT_TRUE(Shown(pc->collect_all_money_anim));
  EXPECT_TRUE(Traced("day collect"));
  EXPECT_FALSE(pc->IsGameOver());

  // The waiter picks the money up: the table is being cleaned, free for a guest but not clear.
  table1->StateCleaning();
  EXPECT_EQ(pc->FreeTablesCount(), 1);
  Frames(5);
  EXPECT_FALSE(pc->IsTablesCleared());
  EXPECT_FALSE(pc->IsGameOver());
  table1->StateFree();
  Frames(1);
  EXPECT_TRUE(pc->IsGameOver());
  EXPECT_FALSE(pc->collect_all_money_enabled);
  EXPECT_FALSE(Shown(pc->collect_all_money_anim));
}

// The collect-all-money prompt nags on a day without hints too: after 5 s, then every line's
// length + 5 s, and only while it is on.
// At closing time the sign drops from above and bounces on its nail: out-bounce from world
// height 6 to -0.34 over 1.5 s, touching down first at 1/2.75 of the way and rising again to
// three quarters of the fall at 1.5/2.75.
TEST_F(DayFrameTest, TheClosedSignDropsFromAboveAndBounces) {
  Day();
  pc->closed_table->transform().SetPosition({2, 1, 0.5f});
  pc->closed_table->SetActive(false);
  EndOfDay();
  ASSERT_TRUE(Shown(pc->closed_table));
  const auto y = [&] { return pc->closed_table->transform().position().y; };
  double t = 1.0 / 60;  // it began to fall in the frame the clock ran out
  const auto at = [&](double when) {
    const int frames = int(std::lround((when - t) * 60));
    Frames(frames);
    t += frames / 60.0;
    return y();
  };
  EXPECT_NEAR(y(), 6, 0.15) << "it starts above";
  EXPECT_EQ(pc->closed_table->transform().position().x, 2);
  EXPECT_NEAR(at(0.3), 6 - 6.34 * 7.5625 * 0.04, 0.25) << "falling faster and faster";
  const double landed = at(0.6);
  const double top = at(1.5 * 1.5 / 2.75);
  EXPECT_NEAR(top, 6 - 6.34 * 0.75, 0.05) << "the top of the first bounce";
  EXPECT_GT(top, landed + 0.5) << "up again after touching down";
  EXPECT_NEAR(at(1.6), -0.34, 1e-4) << "it comes to rest";
}

// A shortcut to the end of the day as a win: twice the target on top of what was earned, the
// guests and the tutorial gone at once.
TEST_F(DayFrameTest, WinGameEndsTheDayAtOnceAsAWin) {
  Day();
  ASSERT_TRUE(pc->IsHintActive());
  ProbeGuest* guest = Guest("Ann", CustomerState::EATING);
  platform::Handle<Customer> h = guest;
  pc->arrivals().customers.push_back(guest);
  pc->ShowHint();
  framework::PlayingSound loop = AudioController::PlaySound("cook", StreamGroup::FX, 1, true);
  pc->AddMoney(3);
  const int bank = MoneyController::BankMoney();
  pc->WinGame();
  EXPECT_TRUE(pc->IsGameOver());
  EXPECT_TRUE(pc->day_won);
  EXPECT_EQ(MoneyController::DayMoney(), 3 + 2 * 35);
  EXPECT_EQ(MoneyController::BankMoney(), bank + 73);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("CURRENT_LEVEL"), 1);
  EXPECT_TRUE(pc->arrivals().customers.empty());
  EXPECT_FALSE(pc->IsHintActive());
  EXPECT_FALSE(loop.IsPlaying()) << "every effect stops";
  Frames(1);
  EXPECT_FALSE(h.Alive());
  EXPECT_TRUE(Traced("day over win"));
}

// The collect-all-money prompt nags on a day without hints too: after 5 s, then every line's
// length + 5 s, and only while it is on.
TEST_F(DayFrameTest, TheCollectPromptRepeatsItsLineUntilItIsSwitchedOff) {
  Clip("hp-9", 1.0);
  Clip("hp-17", 1.0);
  Day(0, 0, 1);
  ASSERT_FALSE(pc->IsHintActive());
  pc->EnableCollectAllMoney(true);
  EXPECT_EQ(Played("hp-17"), 1);
  Seconds(4.9);
  EXPECT_EQ(Played("hp-9"), 0);
  Seconds(0.3);
  EXPECT_EQ(Played("hp-9"), 1);
  // The line falls at 5, 11 and 17 s after the prompt went on; this wait reaches 17.2 s.
  Seconds(12);  // two more rounds of 1 s + 5 s
  EXPECT_EQ(Played("hp-9"), 3);
  pc->EnableCollectAllMoney(false);
  Seconds(20);
  EXPECT_EQ(Played("hp-9"), 3);
}

TEST_F(DayFrameTest, AnEmptyCafeClosesAndEndsWithoutThePrompt) {
  Day();
  // With no guest and no money on a table, one frame closes the cafe and ends the day, so the
  // prompt is never due.
  EndOfDay();
  EXPECT_TRUE(pc->IsGameOver());
  EXPECT_FALSE(Traced("day collect"));
  EXPECT_TRUE(Traced("day closed"));
  EXPECT_TRUE(Traced("day over lose"));
}

TEST_F(DayFrameTest, TheDayIsWonOnlyAboveTheTarget) {
  for (int extra : {0, 1}) {
    // Set anew in both passes, as the lost first one leaves 3 behind. Exactly 45 loses, raises the
    // failures from 2 to 3 and keeps the day; 46 wins, clears them and moves the stored day from 1
    // to 2.
    platform::PlayerPrefs::SetInt("FAILED_TIMES_FOR_ROUND", 2);
    Day(0, 0, 1);  // day 2: target 45
    ASSERT_EQ(MoneyController::LevelMoney(), 45);
    // Read after Day, so the check further down is on what this one day adds, won or lost.
    const int bank = MoneyController::BankMoney();
    pc->AddMoney(45 + extra);
    EndOfDay();
    ASSERT_TRUE(pc->IsGameOver());
    EXPECT_EQ(pc->day_won, extra > 0) << extra;
    EXPECT_EQ(MoneyController::BankMoney(), bank + 45 + extra);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("CURRENT_LEVEL"), extra > 0 ? 2 : 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("FAILED_TIMES_FOR_ROUND"), extra > 0 ? 0 : 3);
    TearDownCafe();
  }
}

// The start panel: the intro voice after half a second of real time; the panel fades after the
// voice in game time, so a pause holds it (and the day) back.
TEST_F(DayFrameTest, TheStartPanelHoldsTheDayUntilTheIntroVoiceHasPlayed) {
  Clip("hp-6", 1.0);
  platform::Events().Subscribe<framework::SoundEvent>([this](const framework::SoundEvent& e) {
    if (e.event == "start") sounds.push_back(e.name);
  });
  clock = GameObject::Create("Clock")->AddComponent<TimeController>();
  GameObject* panel = GameObject::Create("StartPanel");
  auto* fade = panel->AddComponent<platform::CanvasGroup>();
  // Set up before the cafe's first frame, so that its Init sees the panel.
  GameObject::Create("Pre")->AddComponent<PlaygroundController>()->start_group = panel;
  PlaygroundController* early = PlaygroundController::Instance();
  Frames(1);
  ASSERT_FALSE(early->IsGameReady());
  EXPECT_FLOAT_EQ(fade->alpha, 1);

  platform::Time::SetTimeScale(0);
  Seconds(0.45);
  EXPECT_EQ(Played("hp-6"), 0);
  Seconds(0.1);
  EXPECT_EQ(Played("hp-6"), 1) << "real time: the pause does not hold the voice";
  Seconds(5);
  EXPECT_FALSE(early->IsGameReady()) << "game time: the pause holds the panel";
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  EXPECT_FLOAT_EQ(clock->timer, 0);

  platform::Time::SetTimeScale(1);
  Seconds(1.4);  // the voice's 1 s and half a second
  EXPECT_FALSE(early->IsGameReady());
  Seconds(0.3);
  EXPECT_LT(fade->alpha, 1) << "fading";
  EXPECT_TRUE(panel->activeSelf());
  Seconds(0.35);
  EXPECT_TRUE(early->IsGameReady());
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace game
