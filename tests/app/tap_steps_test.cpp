/*
 * Tests how a tap given as an object path or as a point turns into touches, at two levels.
 * TapStepsTest builds a small scene in an engine of its own, calls the step functions directly,
 * and reads the result from a probe that logs touches and from a click counter. TapScripts runs
 * the whole program with a script and looks at the exit status and error text. The pixel values
 * expected in the first group all depend on the screen size, camera and canvas set up in the
 * fixture's constructor.
 */
#include "app/tap_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/input.h"
#include "platform/input/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;
using platform::GameObject;
using platform::Vec2;

// Writes down every touch phase it sees, frame by frame.
class TouchProbe : public platform::Component {
  RC_COMPONENT(TouchProbe)
 public:
  struct Seen {
    int finger;
    platform::TouchPhase phase;
    Vec2 position;
  };
  std::vector<Seen> seen;

 protected:
  // Runs once per engine frame, so a touch that lasts several frames is logged once for each of
  // them. The size of the log therefore also tells how many frames a tap took.
  void Update() override {
    for (int i = 0; i < platform::Input::touchCount(); ++i) {
      const platform::Touch t = platform::Input::GetTouch(i);
      seen.push_back({t.fingerId, t.phase, t.position});
    }
  }
};

// A 2340 x 1080 screen, a camera at (1, 0) showing 10 units of height (108 px a unit), and a
// UI canvas scaled to a 1920 x 1080 reference.
class TapStepsTest : public ::testing::Test {
 protected:
  // The engine member is already constructed when this body runs, so the scene objects have an
  // engine to live in. Changing the screen size or the camera here shifts the pixel values
  // expected by the tests below.
  TapStepsTest() {
    platform::Screen::SetSize(2340, 1080);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({1, 0, -10});
    cam->AddComponent<platform::Camera>()->isMain = true;
    probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<platform::EventSystem>();
    es->AddComponent<platform::StandaloneInputModule>();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* scaler = canvas->AddComponent<platform::CanvasScaler>();
    scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Expand uses the smaller of the two ratios: 2340 / 1920 is about 1.22 and 1080 / 1080 is 1,
    // so the scale is 1 and canvas units equal pixels.
    scaler->screenMatchMode = platform::CanvasScaler::ScreenMatchMode::Expand;
    canvas->AddComponent<platform::GraphicRaycaster>();
  }

  // A button whose lower left corner sits `position` canvas units from the canvas's.
  platform::Button* MakeButton(GameObject* parent, const std::string& name, Vec2 position) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = platform::RectTransform::Of(go);
    // With both anchors and the pivot at the lower left corner, the anchored position is simply
    // that corner, and the size delta is the full size, 200 by 100.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta({200, 100});
    go->AddComponent<platform::Image>();
    auto* button = go->AddComponent<platform::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return button;
  }

  // Runs one step and returns its error text, empty on success. The step functions advance the
  // game only through the callback, which here runs a real engine frame and reports true each
  // time. Any kind other than "tap" is treated as a tap at a point.
  std::string Step(const char* kind, const json& value, const json& step = json::object()) {
    const FrameRunner frame = [this] {
      engine.RunFrame();
      return true;
    };
    return std::string(kind) == "tap" ? RunTapStep(value, frame) : RunTapAtStep(value, step, frame);
  }

  platform::Engine engine{platform::test::FixtureOptions()};
  TouchProbe* probe = nullptr;
  GameObject* canvas = nullptr;
  int clicks = 0;
};

TEST_F(TapStepsTest, PathsStartAtARootOfTheActiveSceneOrTheKeptObjects) {
  GameObject* shelf = GameObject::Create("Shelf");
  GameObject::Create("Cup", shelf);
  // Two roots share the name Shelf, and only the second has a Plate. A search that stopped at the
  // first root of that name would miss it.
  GameObject* second = GameObject::Create("Shelf");
  GameObject* plate = GameObject::Create("Plate", second);
  GameObject* kept = GameObject::Create("Music");
  GameObject* speaker = GameObject::Create("Speaker", kept);
  // The kept object leaves the active scene's roots, and its child is switched off, so one lookup
  // covers both conditions.
  platform::Object::DontDestroyOnLoad(kept);
  speaker->SetActive(false);

  EXPECT_EQ(FindByPath("Shelf/Plate"), plate) << "the second Shelf holds the Plate";
  EXPECT_EQ(FindByPath("Music/Speaker"), speaker) << "kept across loads, inactive";
  // A path must begin with a root's name, so "Plate" alone fails although such a child exists.
  // Empty parts from doubled, leading or trailing slashes are not skipped over; they match
  // nothing.
  for (const char* missing : {"Plate", "Shelf/Fork", "Shelf//Plate", "/Shelf", "Shelf/", ""})
    EXPECT_EQ(FindByPath(missing), nullptr) << missing;
}

TEST_F(TapStepsTest, ColliderCentreGoesThroughTheCamera) {
  GameObject* guest = GameObject::Create("Guest");
  guest->transform().SetPosition({3, -1, 0});
  guest->transform().SetLocalScale({2, 2, 1});
  // The offset is scaled with the object: 3 + 0.5 * 2 = 4 and -1 + 0.25 * 2 = -0.5 give the
  // collider's centre in the world.
  guest->AddComponent<platform::CircleCollider2D>()->offset = {0.5f, 0.25f};
  Vec2 screen;
  std::string error;
  ASSERT_TRUE(TapPoint(*guest, screen, error)) << error;
  // World (4, -0.5): 3 units right of the camera and half a unit down.
  EXPECT_NEAR(screen.x, 1170 + 3 * 108, 1e-2);
  EXPECT_NEAR(screen.y, 540 - 0.5f * 108, 1e-2);
}

TEST_F(TapStepsTest, UiRectangleCentreIsInScreenPixels) {
  // The corner at (100, 50) plus half of the 200 by 100 size puts the centre at (200, 100).
  platform::Button* button = MakeButton(canvas, "Play", {100, 50});
  Vec2 screen;
  std::string error;
  ASSERT_TRUE(TapPoint(*button->gameObject(), screen, error)) << error;
  // Expand keeps the 1080 height: one canvas unit is one pixel here.
  EXPECT_NEAR(screen.x, 200, 1e-3);
  EXPECT_NEAR(screen.y, 100, 1e-3);

  GameObject* plain = GameObject::Create("Plain");
  EXPECT_FALSE(TapPoint(*plain, screen, error));
  EXPECT_EQ(error, "has neither a collider nor a UI rectangle to tap");
}

TEST_F(TapStepsTest, TapIsAPressAndAReleaseThroughTheInputQueue) {
  MakeButton(canvas, "Play", {100, 50});
  ASSERT_EQ(Step("tap", "Canvas/Play"), "");
  EXPECT_EQ(clicks, 1);
  // Exactly two entries mean the press and the release fall in consecutive logged frames, with no
  // held or moved phase between them.
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[0].phase, platform::TouchPhase::Began);
  EXPECT_EQ(probe->seen[1].phase, platform::TouchPhase::Ended);
  EXPECT_EQ(probe->seen[0].finger, probe->seen[1].finger);
  EXPECT_EQ(probe->seen[0].position, (Vec2{200, 100}));
}

TEST_F(TapStepsTest, TapAtTakesScreenOrWorldPoints) {
  MakeButton(canvas, "Play", {100, 50});
  // The point lies inside the button, which covers 100 to 300 across and 50 to 150 up.
  ASSERT_EQ(Step("tap_at", json::array({150, 80})), "");
  EXPECT_EQ(clicks, 1);
  // World (-2, -2) is 3 units left of the camera and 2 below it, so it lands at (846, 324), away
  // from the button. The first tap filled entries 0 and 1 of the log, which is why this one is
  // read at index 2.
  ASSERT_EQ(Step("tap_at", json::array({-2, -2}), {{"space", "world"}}), "");
  ASSERT_EQ(probe->seen.size(), 4u);
  EXPECT_NEAR(probe->seen[2].position.x, 1170 - 3 * 108, 1e-2);
  EXPECT_NEAR(probe->seen[2].position.y, 540 - 2 * 108, 1e-2);
  // Naming the screen space gives the same result as leaving it out. The count reaches 2 and not 3
  // because the world tap before it hit no button.
  ASSERT_EQ(Step("tap_at", json::array({150, 80}), {{"space", "screen"}}), "");
  EXPECT_EQ(clicks, 2);
}

TEST_F(TapStepsTest, StepsThatCannotTapSayWhy) {
  GameObject::Create("Plain");
  GameObject::Create("Hidden")->SetActive(false);
  GameObject* far = GameObject::Create("Far");
  // At 99 units right of the camera the centre falls at 1170 + 99 * 108 = 11862 pixels, far beyond
  // the 2340 of the screen.
  far->transform().SetPosition({100, 0, 0});
  far->AddComponent<platform::BoxCollider2D>();
  struct Case {
    const char* kind;
    json value;
    json step;
    const char* says;
  };
  const Case cases[] = {
      {"tap", 5, {}, "needs an object path"},
      {"tap", "", {}, "needs an object path"},
      {"tap", "Canvas/Nothing", {}, "finds no object \"Canvas/Nothing\""},
      {"tap", "Plain", {}, "\"Plain\" has neither a collider nor a UI rectangle"},
      {"tap", "Hidden", {}, "\"Hidden\" is not active"},
      {"tap", "Far", {}, "\"Far\" lands outside the 2340x1080 screen"},
      {"tap_at", json::array({1}), {}, "needs a point [x, y]"},
      {"tap_at", json::array({"a", 2}), {}, "needs a point [x, y]"},
      {"tap_at", json::array({1, 2}), {{"space", "moon"}}, "\"space\" needs"},
      {"tap_at", json::array({3000, 2}), {}, "lands outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // An empty {} in the table makes a null JSON value, not an empty object, so it is replaced
    // before the step looks for its "space" field.
    const std::string why = Step(c.kind, c.value, c.step.is_null() ? json::object() : c.step);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  EXPECT_TRUE(probe->seen.empty()) << "no failed step touched the screen";
}

TEST_F(TapStepsTest, WorldPointsNeedACamera) {
  platform::Object::Destroy(GameObject::Find("Main Camera"));
  // A frame runs after the destruction so that the steps below meet a scene with no camera in it.
  engine.RunFrame();
  GameObject::Create("Guest")->AddComponent<platform::BoxCollider2D>();
  // Both messages are compared whole: a tap by path names its object, while a tap at a point has
  // no name to give.
  EXPECT_EQ(Step("tap", "Guest"), "\"Guest\" has a collider but no camera shows it");
  EXPECT_EQ(Step("tap_at", json::array({0, 0}), {{"space", "world"}}),
            "has a world point but no camera shows it");
}

// The whole program: the screens' sprite buttons and the map answer taps given by path and by
// point, through the game's touch dispatcher.
class TapScripts : public AppTest {};

TEST_F(TapScripts, ScreenControlsAnswerTapsAndBadTargetsEndTheRun) {
  // World point (0, 0) is tapped on the map to go on from there; the run ends well only if the
  // cafe becomes visible within 10 seconds.
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}},
    {"tap": "PlayButton"},
    {"until": {"type": "transition", "event": "visible", "target": "Map"}, "timeout": 5},
    {"tap_at": [0, 0], "space": "world"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 10}
  ])",
                                {"--size", "2340x1080", "--safe-area", "100,0,0,0"});
  ASSERT_EQ(r.status, kExitOk) << r.err;

  // The wait is step 1, so the failing tap is reported as step 2, and the problem has to fit on
  // one line.
  const RunResult bad = RunScript(R"([
    {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}},
    {"tap": "Canvas/SafeArea/NoSuchButton"}
  ])");
  EXPECT_EQ(bad.status, kExitStepFailed);
  EXPECT_TRUE(IsOneLineProblem(bad.err));
  EXPECT_NE(bad.err.find("step 2 (tap) finds no object"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace app
