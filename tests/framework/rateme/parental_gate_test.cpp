#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/rateme/parental_gate.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/local_services.h"

namespace framework {
namespace {

// The game's own gate template.
class ParentalGateTest : public ::testing::Test {
 protected:
  ParentalGateTest() { RegisterFrameworkComponents(); }
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.seed = 11;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  ParentalGate* Open() {
    return ParentalGate::Ask([this](bool passed) { answers.push_back(passed); });
  }
  static void Type(ParentalGate* gate, int number) {
    for (char c : std::to_string(number))
      gate->Press(c - '0');
  }

  // Before the engine: a gate still open when the engine goes answers into it.
  std::vector<bool> answers;
  platform::Engine engine{Options()};
  platform::LogCapture log;
};

TEST_F(ParentalGateTest, TheRightSumOpensItAndThreeWrongOnesCloseIt) {
  struct Case {
    int wrong_first;  // wrong answers before the right one
    bool passed;
  };
  for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
    answers.clear();
    ParentalGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    for (int i = 0; i < c.wrong_first; ++i) {
      ASSERT_TRUE(answers.empty());
      Type(gate, gate->first + gate->second + 1);
    }
    if (c.passed) Type(gate, gate->first + gate->second);
    EXPECT_EQ(answers, std::vector<bool>{c.passed}) << c.wrong_first;
    EXPECT_EQ(ParentalGate::Current(), nullptr);
    engine.RunFrame();
  }
}

TEST_F(ParentalGateTest, SumsAlwaysNeedTwoDigitsAndEraseMendsATypo) {
  for (int i = 0; i < 200; ++i) {
    ParentalGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    const int sum = gate->first + gate->second;
    ASSERT_GE(sum, 10);
    ASSERT_LE(sum, 18);
    gate->Press((sum / 10 + 1) % 10);
    gate->Press(-1);
    Type(gate, sum);
    engine.RunFrame();
  }
  EXPECT_EQ(answers, std::vector<bool>(200, true));
}

TEST_F(ParentalGateTest, TheKeysAndTheCloseButtonOfTheTemplateWork) {
  ParentalGate* gate = Open();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->question->text,
            std::to_string(gate->first) + " + " + std::to_string(gate->second) + " = ?");
  EXPECT_EQ(gate->title->text, "Ask a grown-up");
  const std::string sum = std::to_string(gate->first + gate->second);
  std::vector<ParentalGateKey*> keys;
  std::function<void(platform::GameObject*)> collect = [&](platform::GameObject* go) {
    if (auto* k = go->GetComponent<ParentalGateKey>()) keys.push_back(k);
    for (auto* child : go->children())
      collect(child);
  };
  collect(gate->gameObject());
  ASSERT_EQ(keys.size(), 11u);  // 0 to 9 and erase
  for (auto* k : keys)
    if (k->digit == sum[0] - '0') k->button->onClick.Invoke();
  EXPECT_EQ(gate->answer->text, sum.substr(0, 1));
  gate->close_button->onClick.Invoke();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ParentalGateTest, OneGateAtATimeAndDestroyedMeansRefused) {
  ParentalGate* gate = Open();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{false});
  platform::Object::Destroy(gate->gameObject());
  engine.RunFrame();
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
    review.RequestReview([&] { ++done; });
    EXPECT_EQ(done, 1) << c.url;
    EXPECT_EQ(asked, c.gate_answer ? 1 : 0) << c.url;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    // The engine layer refuses the same addresses on its own, whoever asks.
    opened.clear();
    EXPECT_EQ(platform::Application::OpenURL(c.url), c.gate_answer.has_value()) << c.url;
    EXPECT_EQ(opened.size(), c.gate_answer ? 1u : 0u) << c.url;
  }
}

}  // namespace
}  // namespace framework
