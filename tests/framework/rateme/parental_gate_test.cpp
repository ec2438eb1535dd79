/*
 * Exercises the arithmetic gate that guards grown-up actions, on the game's real assets with a
 * fixed seed and a simulated clock. Gates are opened through `Open()`, whose callback appends the
 * verdict to `answers`, so the length of that vector tells whether a gate has finished. Digits go
 * in through `Press`, or through the template's own buttons, and the gate judges them without a
 * separate confirm step. Because one gate may be open at a time, each round must finish or cancel
 * its gate before the next opens. The last test leaves the fixture's gate aside and checks the
 * store-page path with a scripted answer instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/localization/localization_manager.h"
#include "framework/rateme/parental_gate.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/services/local_services.h"

namespace framework {
namespace {

// The game's own gate template.
class ParentalGateTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists when the components
  // are registered.
  ParentalGateTest() { RegisterFrameworkComponents(); }
  // Static because it is called from the initializer of `engine`, while the fixture is still being
  // built. The fixed seed makes the drawn factors repeat from run to run, and preferences are not
  // kept between runs.
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.seed = 11;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // Returns null when another gate is open; the callback is then still called, with false. The
  // callback writes into this fixture, so the fixture's `answers` must outlive the gate.
  ParentalGate* Open() {
    return ParentalGate::Ask([this](bool passed) { answers.push_back(passed); });
  }
  // Feeds the leading digit first, as a player would: 56 becomes Press(5), then Press(6).
  static void Type(ParentalGate* gate, int number) {
    for (char c : std::to_string(number))
      gate->Press(c - '0');
  }

  // Before the engine: a gate still open when the engine goes answers into it.
  std::vector<bool> answers;
  platform::Engine engine{Options()};
  platform::LogCapture log;
};

// Each answer typed in turn: 'r' right, 'w' wrong.
TEST_F(ParentalGateTest, TwoRightAnswersInARowOpenItAndThreeWrongOnesCloseIt) {
  struct Case {
    const char* answers;
    std::optional<bool> result;  // none: still open after them
  };
  // A wrong answer breaks the run of right ones, so in `rwr` the last answer counts as the first
  // of a new run. Wrong answers are not forgiven by a right one between them: `rwwrw` collects its
  // third at the end and closes the gate.
  const Case cases[] = {
      {"rr", true},          {"r", std::nullopt}, {"wrr", true},  {"wwrr", true},
      {"rwr", std::nullopt}, {"rwrr", true},      {"www", false}, {"rwwrw", false},
  };
  for (const Case& c : cases) {
    answers.clear();
    ParentalGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    for (const char* a = c.answers; *a; ++a) {
      // No verdict may arrive before the last letter of the case; the factors are also read from a
      // gate that is known to be unanswered.
      ASSERT_TRUE(answers.empty()) << c.answers;
      // Read again for every answer, since the gate can set a new task after judging one.
      const int product = gate->first * gate->second;
      Type(gate, *a == 'r' ? product : product + 1);
    }
    if (c.result) {
      EXPECT_EQ(answers, std::vector<bool>{*c.result}) << c.answers;
      EXPECT_EQ(ParentalGate::Current(), nullptr) << c.answers;
    } else {
      EXPECT_TRUE(answers.empty()) << c.answers;
      // Frees the single slot, or the next round's `Open()` would be refused. The false this may
      // add to `answers` is dropped by the clear at the top of the loop.
      gate->Cancel();
    }
    engine.RunFrame();
  }
}

TEST_F(ParentalGateTest, FactorsFromThreeToNineAndEraseMendsATypo) {
  // Holds ordered pairs, so 3 times 8 and 8 times 3 count as two.
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 300; ++i) {
    ParentalGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    for (int task = 0; task < ParentalGate::kTasksToPass; ++task) {
      ASSERT_GE(gate->first, 3);
      ASSERT_LE(gate->first, 9);
      ASSERT_GE(gate->second, 3);
      ASSERT_LE(gate->second, 9);
      seen.insert({gate->first, gate->second});
      const int product = gate->first * gate->second;
      // For 56 this presses 6, erases it, then types 5 and 6. A one-digit product is left out
      // because its first key would already be a complete answer, leaving nothing to erase.
      if (product >= 10) {  // a typo in a two-digit answer, erased
        gate->Press((std::to_string(product)[0] - '0' + 1) % 10);
        gate->Press(-1);
      }
      Type(gate, product);
    }
    engine.RunFrame();
  }
  // One entry per gate and all true: had an erased digit still counted, some gate would have
  // stayed open or judged a wrong answer.
  EXPECT_EQ(answers, std::vector<bool>(300, true));
  // Seven values for each factor give 7 * 7 = 49 ordered pairs, so every combination must turn up
  // within the 300 gates.
  EXPECT_EQ(seen.size(), 49u);
}

// The task is written in words of the language in use, from its table; never in digits.
TEST_F(ParentalGateTest, TheTaskIsWrittenInWordsInEveryLanguageTable) {
  EXPECT_EQ(ParentalGate::TaskText(7, 8), "seven times eight = ?");
  const std::filesystem::path folder = RC_FIXTURES_DIR "/../../assets/resources/LanguageText";
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    const std::string content(std::istreambuf_iterator<char>(in), {});
    std::shared_ptr<LocalizationText> table;
    ASSERT_TRUE(LocalizationText::TryParse(content, TextFormat::JsonSingleRoot, table))
        << entry.path();
    // Each table is installed in turn as the English one, whatever language its file holds, so the
    // gate reads its words from the table under test without switching the language setting.
    LocalizationManager::OnTextLoaded(table, true, Language::English);
    ++tables;
    const std::string task = table->Item("parental_gate_task", "");
    EXPECT_NE(task.find("{0}"), std::string::npos) << entry.path();
    EXPECT_NE(task.find("{1}"), std::string::npos) << entry.path();
    for (int n = 3; n <= 9; ++n) {
      const std::string word = table->Item("parental_gate_" + std::to_string(n), "");
      ASSERT_FALSE(word.empty()) << entry.path() << " " << n;
      // Ties the table to the gate: the word looked up for `n` must be the one that appears in the
      // finished sentence.
      EXPECT_NE(ParentalGate::TaskText(n, 3).find(word), std::string::npos) << entry.path();
    }
    ParentalGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->question->text.find_first_of("0123456789"), std::string::npos)
        << gate->question->text;
    gate->Cancel();
    engine.RunFrame();
  }
  // Without this, an empty folder would pass, because the loop would check nothing.
  EXPECT_GE(tables, 2);
}

TEST_F(ParentalGateTest, TheKeysTheCloseButtonAndTheBackKeyOfTheTemplateWork) {
  ParentalGate* gate = Open();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->question->text, ParentalGate::TaskText(gate->first, gate->second));
  EXPECT_EQ(gate->title->text, "Ask a grown-up");
  const std::string product = std::to_string(gate->first * gate->second);
  std::vector<ParentalGateKey*> keys;
  // A `std::function` rather than `auto`, because the lambda has to call itself by name to walk
  // the whole tree below the gate.
  std::function<void(platform::GameObject*)> collect = [&](platform::GameObject* go) {
    if (auto* k = go->GetComponent<ParentalGateKey>()) keys.push_back(k);
    for (auto* child : go->children())
      collect(child);
  };
  collect(gate->gameObject());
  ASSERT_EQ(keys.size(), 11u);  // 0 to 9 and erase
  for (auto* k : keys)
    if (k->digit == product[0] - '0') k->button->onClick.Invoke();
  // A single key press shows just the leading digit, for example 5 when the product is 56.
  EXPECT_EQ(gate->answer->text, product.substr(0, 1));
  gate->close_button->onClick.Invoke();
  EXPECT_EQ(answers, std::vector<bool>{false});
  engine.RunFrame();

  // The phone's back key.
  ASSERT_NE(Open(), nullptr);
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFrame();
  engine.RunFrame();
  // The first false came from the close button, the second from the back key; both count as a
  // refusal.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(ParentalGate::Current(), nullptr);
}

// How often a child gets through by guessing, over 1,000 gates per way of guessing: random
// digits, or the likeliest first digit of a product and then random digits. `one_task` is how
// often the first three answers held a right one: what a gate of a single task would let by.
TEST_F(ParentalGateTest, GuessingGetsThroughFewerThanTwoGatesInAHundred) {
  // Tallies the leading digits of all 49 products. The digit 2 leads 13 of them, more than any
  // other, with 3 and 4 next at 9 each, so `likeliest` comes out as 2.
  int first_digits[10] = {};
  for (int a = 3; a <= 9; ++a)
    for (int b = 3; b <= 9; ++b)
      ++first_digits[std::to_string(a * b)[0] - '0'];
  const int likeliest =
      static_cast<int>(std::max_element(first_digits, first_digits + 10) - first_digits);
  platform::RandomSource guesser(2024);
  constexpr int kGates = 1000;
  for (const bool likely_first : {false, true}) {
    answers.clear();
    int one_task = 0;
    for (int g = 0; g < kGates; ++g) {
      ParentalGate* gate = Open();
      ASSERT_NE(gate, nullptr);
      const size_t done = static_cast<size_t>(g);
      std::vector<bool> outcomes;  // each answer: right or wrong
      // Each gate adds exactly one verdict, so after `g` finished gates the size is `g` until the
      // current one ends.
      while (answers.size() == done) {
        const int right = gate->right_answers, wrong = gate->wrong_answers;
        bool first_digit = true;
        // One answer: digits until the gate judges it.
        while (answers.size() == done && gate->right_answers == right &&
               gate->wrong_answers == wrong) {
          gate->Press(likely_first && first_digit ? likeliest : guesser.Range(0, 10));
          first_digit = false;
        }
        // Once the gate has closed, its verdict stands for the last answer, since a pass ends on a
        // right answer and a refusal on a wrong one. Otherwise a grown count of right answers
        // marks a right one.
        outcomes.push_back(answers.size() > done ? answers.back() : gate->right_answers > right);
      }
      // A gate can pass after two answers, so the end is capped at the number there are.
      const auto three = outcomes.begin() + std::min<std::ptrdiff_t>(3, std::ssize(outcomes));
      const bool right_within_three = std::find(outcomes.begin(), three, true) != three;
      one_task += right_within_three;
      engine.RunFrame();
    }
    const int passed = static_cast<int>(std::count(answers.begin(), answers.end(), true));
    std::printf("parental gate, %s: %d of %d gates passed (%.1f %%); one task alone: %.1f %%\n",
                likely_first ? "likeliest first digit, then random" : "random digits", passed,
                kGates, 100.0 * passed / kGates, 100.0 * one_task / kGates);
    // The bound is 1000 * 2 / 100 = 20, so at most 19 passes are accepted. The one-task figure is
    // printed for comparison and not checked.
    EXPECT_LT(passed, kGates * 2 / 100) << likely_first;
  }
}

TEST_F(ParentalGateTest, OneGateAtATimeAndDestroyedMeansRefused) {
  ParentalGate* gate = Open();
  ASSERT_NE(gate, nullptr);
  // The second request is refused at once, and the gate already open is left as it was.
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{false});
  platform::Object::Destroy(gate->gameObject());
  engine.RunFrame();
  // Destroying the object without an answer still calls the callback, so whoever asked is not left
  // waiting.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_NE(Open(), nullptr);
}

// The review stand-in on a phone: the store page opens only past the gate, only over https.
TEST_F(ParentalGateTest, TheReviewStandInOpensTheStorePageOnlyPastTheGate) {
  struct Case {
    const char* url;
    std::optional<bool> gate_answer;  // none: the gate must not be asked
    bool opened;
  };
  // The scheme is matched without regard to case, while an address with no host, with a user name
  // or with a space is turned down before the gate is asked.
  const Case cases[] = {
      {"https://store.example/app?id=1", true, true},
      {"https://store.example/app", false, false},
      {"http://store.example/app", std::nullopt, false},
      {"HTTPS://store.example/app", true, true},
      {"https://", std::nullopt, false},
      {"https://user@store.example/", std::nullopt, false},
      {"https://store.example/a b", std::nullopt, false},
      {"file:///etc/passwd", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> opened;
    platform::Application::SetUrlOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    int asked = 0;
    platform::LocalInAppReview review([&] { return std::string(c.url); },
                                      [&](std::function<void(bool)> answer) {
                                        ++asked;
                                        answer(*c.gate_answer);
                                      });
    int done = 0;
    std::vector<bool> reached;
    review.RequestReview([&](bool r) {
      ++done;
      reached.push_back(r);
    });
    EXPECT_EQ(done, 1) << c.url;
    // Only a gate not passed is no rating; a bad address is the settings' fault, not the player's.
    EXPECT_EQ(reached, std::vector<bool>{c.gate_answer.value_or(true)}) << c.url;
    EXPECT_EQ(asked, c.gate_answer ? 1 : 0) << c.url;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    // The engine layer refuses the same addresses on its own, whoever asks.
    opened.clear();
    // Here a present `gate_answer` just means that the address is acceptable. The case refused at
    // the gate therefore opens when asked for directly, as this call does not go through the gate.
    EXPECT_EQ(platform::Application::OpenURL(c.url), c.gate_answer.has_value()) << c.url;
    EXPECT_EQ(opened.size(), c.gate_answer ? 1u : 0u) << c.url;
  }
}

}  // namespace
}  // namespace framework
