// Every label of every screen keeps its text inside its box, in every offered language and on
// the screen shapes of a 16:9 screen, a 19.5:9 phone and a 4:3 tablet.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/localization/init_localization.h"
#include "framework/localization/lang_button.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/rateme/parental_gate.h"
#include "framework/runtime/service_container.h"
#include "framework/store/grown_ups_corner.h"
#include "game/frame/scene_loader.h"
#include "game/frame/scenes.h"
#include "game/game_screens_test.h"
#include "game/motion/text_mesh_controller.h"
#include "game/round/playground_controller.h"
#include "platform/core/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using framework::Language;
using framework::LocalizationManager;

// A label and the texts the game puts in it: table keys, with what the code adds (the largest
// numbers a day shows).
struct Label {
  // Only rows of the screen now up are checked, so a path is looked up only in its own scene.
  Scenes scene;
  const char* path;  // below the scene's Canvas
  // Each key is put into the same label in turn, so a label with several messages is measured with
  // all of them.
  std::vector<std::string> keys;
  // A row without a kind is Plain and shows its string unchanged. The other kinds add a number,
  // and they must also stay on one line.
  enum Kind { Plain, Day, Goal, GoalMoney } kind = Plain;
};

// A path that leads to no text component stops the test for that language, so a label renamed or
// moved in a scene has to be changed here too.
const Label kLabels[] = {
    {Scenes::PlayGround, "SafeArea/TitlePanel/Day", {"game_day"}, Label::Day},
    {Scenes::PlayGround, "SafeArea/TitlePanel/Target", {"game_target"}, Label::Goal},
    {Scenes::PlayGround, "SafeArea/StartPanel/Day", {"day"}, Label::Day},
    {Scenes::PlayGround, "SafeArea/StartPanel/Task", {"task"}, Label::GoalMoney},
    {Scenes::PlayGround, "SafeArea/CollectAllMoney/Text", {"collect_all_money"}},
    {Scenes::PlayGround, "SafeArea/PausePanel/Title", {"game_paused"}},
    {Scenes::PlayGround, "SafeArea/ResultsPanel/Verdict", {"succeded_day", "failed_day"}},
    {Scenes::Catalog, "SafeArea/NotEnoughMoney", {"catalog_no_money"}},
    {Scenes::Catalog,
     "SafeArea/HintWindow/Text",
     {"catalog_tour_1", "catalog_tour_2", "catalog_tour_3"}},
    {Scenes::Map,
     "SafeArea/TextGroup/Line",
     {"map_line_intro", "map_line_move", "map_line_farewell", "voice_hp-2", "voice_hp-3",
      "voice_hp-19", "voice_hp-20", "voice_hp-22", "voice_hp-23", "voice_hp-24"}},
};

// For example, the key "task" with GoalMoney gives the translated string followed by " $9999", and
// "game_target" with Goal ends in " 9999".
std::string Shown(const Label& label, const std::string& key) {
  switch (label.kind) {
    case Label::Day:
      // The controller builds the day's text itself, so its own wording is measured and not a copy
      // kept here.
      return PlaygroundController::DayText(key, 99);
    case Label::Goal:
      return LocalizationManager::GetString(key) + " 9999";
    case Label::GoalMoney:
      return LocalizationManager::GetString(key) + " $9999";
    default:
      return LocalizationManager::GetString(key);
  }
}

// The object at `path` below `from`, active or not.
platform::GameObject* Child(platform::GameObject* from, const std::string& path) {
  // "SafeArea/TitlePanel/Day" takes three steps down; an empty path gives back `from` itself.
  std::istringstream parts(path);
  std::string name;
  // A step that is not found leaves `from` null, which ends the loop and becomes the result; a
  // null start does the same.
  while (from && std::getline(parts, name, '/')) {
    platform::GameObject* next = nullptr;
    // The search does not stop at the first match, so among children of one name the last one is
    // taken.
    for (platform::GameObject* child : from->children())
      if (child->name() == name) next = child;
    from = next;
  }
  return from;
}

// Takes inactive objects as well, unlike ShownLabels, and puts a parent before its children. A
// null root adds nothing.
void Collect(platform::GameObject* go, std::vector<TextMeshController*>& out) {
  if (!go) return;
  if (auto* wrap = go->GetComponent<TextMeshController>()) out.push_back(wrap);
  for (platform::GameObject* child : go->children())
    Collect(child, out);
}

// Every label showing now below `go`, with the path that names it.
void ShownLabels(platform::GameObject* go, const std::string& path,
                 std::vector<std::pair<std::string, platform::Text*>>& out) {
  // An inactive object ends the whole branch, as nothing below it can be showing either.
  if (!go || !go->activeInHierarchy()) return;
  const std::string here = path.empty() ? go->name() : path + "/" + go->name();
  if (auto* text = go->GetComponent<platform::Text>(); text && !text->text.empty())
    out.emplace_back(here, text);
  for (platform::GameObject* child : go->children())
    ShownLabels(child, here, out);
}

// The box is in canvas units and the layout in pixels, so the box is scaled before they are
// compared. A box of 200 by 50 at scale 1.5 allows 301 by 76 pixels, the extra pixel being slack
// for rounding.
void ExpectFits(platform::Text& text, float scale, const std::string& what, bool one_line = false) {
  const platform::Rect box = text.rectTransform()->rect();
  const platform::Text::Layout layout = text.LayoutIn(scale, {box.width, box.height});
  const float w = box.width * scale + 1, h = box.height * scale + 1;
  EXPECT_LE(layout.pixels.x, w) << what << " leaves its box sideways";
  EXPECT_LE(layout.pixels.y, h) << what << " leaves its box at the bottom (font size "
                                << layout.font_size << ")";
  // The widest piece is held to the box apart from the whole layout, so a single word that is too
  // wide is reported as such.
  EXPECT_LE(layout.widest_piece, w) << what << ": a word is cut";
  // A day's number and goal sit on their panel's one line.
  if (one_line) {
    // At font size 40 and scale 1.5 the limit is 96 pixels: room for one line with its spacing,
    // but not for two lines of 60 pixels or more.
    EXPECT_LT(layout.pixels.y, 1.6f * layout.font_size * scale) << what << " wraps";
  }
}

// GameScreensTest already derives from the gtest base, so only the parameter interface is added,
// not a second Test base.
class LabelsFitTest : public GameScreensTest, public ::testing::WithParamInterface<Language> {};

// One run of the game per language goes through four scenes at each of three shapes, twelve
// screens in all. Known texts are first put into the labels by hand, then whatever the screen
// itself shows is measured.
TEST_P(LabelsFitTest, EveryLabelFitsItsBoxOnEveryScreenShape) {
  const Language lang = GetParam();
  // The language is stored before the localization hooks go in, so that the texts are loaded in
  // the language under test.
  Start([this, lang] {
    platform::PlayerPrefs::SetInt(framework::Languages::settings_lang_pref, static_cast<int>(lang));
    framework::InstallLocalizationHooks(engine);  // the texts, as the application starts
  });
  // With another language loaded, everything below would measure the wrong texts, so the test
  // stops here.
  ASSERT_EQ(LocalizationManager::loaded_text_lang(), lang);
  const std::string language(framework::LanguageName(lang));
  for (const auto& [width, height, shape] :
       {std::tuple{1920, 1080, "16:9"}, std::tuple{2340, 1080, "19.5:9"},
        std::tuple{1440, 1080, "4:3"}}) {
    // The size changes before the scenes are switched, so each one opens at the shape it is
    // measured in.
    platform::Screen::SetSize(width, height);
    for (Scenes scene : {Scenes::StartMenu, Scenes::Map, Scenes::PlayGround, Scenes::Catalog}) {
      SceneLoader::SwitchToScene(scene);
      ASSERT_TRUE(ShownAfter(SceneName(scene), 20)) << SceneName(scene);
      platform::GameObject* canvas = platform::GameObject::Find("Canvas");
      ASSERT_TRUE(canvas);
      // Read again for every scene and shape, since a scale found at 16:9 need not hold at 4:3.
      const float scale = canvas->GetComponent<platform::Canvas>()->scaleFactor();
      const std::string where = std::string(" in ") + language + " at " + shape;
      for (const Label& label : kLabels) {
        if (label.scene != scene) continue;
        platform::GameObject* go = Child(canvas, label.path);
        auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
        ASSERT_TRUE(text) << label.path;
        // The label's own text is put back after its keys, so the pass over shown labels below
        // sees what the screen wrote.
        const std::string was = text->text;
        for (const std::string& key : label.keys) {
          text->text = Shown(label, key);
          ExpectFits(*text, scale, key + where + " (\"" + text->text + "\")",
                     label.kind != Label::Plain);
        }
        text->text = was;
      }
      // Whatever the screen shows as it opens, filled by code or by key.
      std::vector<std::pair<std::string, platform::Text*>> shown;
      ShownLabels(canvas, "", shown);
      for (const auto& [path, text] : shown)
        ExpectFits(*text, scale, path + where + " (\"" + text->text + "\")");
      if (scene == Scenes::StartMenu) {
        // The grown-ups' panels over the menu: the gate, the corner and its About page.
        auto check_panel = [&](platform::GameObject* panel, const char* name) {
          // An ASSERT in a lambda leaves only the lambda. The test goes on after a missing panel,
          // which is why the calls below check for null themselves.
          ASSERT_TRUE(panel) << name;
          engine.RunFor(0.5);
          // These panels are measured at the scale of the service container's canvas, not that of
          // the scene's canvas.
          const float service_scale = framework::ServiceContainer::canvas()
                                          ->GetComponent<platform::Canvas>()
                                          ->scaleFactor();
          std::vector<std::pair<std::string, platform::Text*>> texts;
          ShownLabels(panel, "", texts);
          // Without a minimum, a panel that showed no text would pass with nothing measured.
          EXPECT_GE(texts.size(), 2u) << name;
          for (const auto& [path, text] : texts)
            ExpectFits(*text, service_scale, path + where + " (\"" + text->text + "\")");
        };
        framework::ParentalGate* gate = framework::ParentalGate::Ask([](bool) {});
        check_panel(gate ? gate->gameObject() : nullptr, "gate");
        // The gate is cancelled before the corner opens, so the two are not asked to be up
        // together.
        if (gate) gate->Cancel();
        framework::GrownUpsCorner* corner = framework::GrownUpsCorner::Open();
        check_panel(corner ? corner->gameObject() : nullptr, "corner");
        if (corner) {
          // The same panel is measured a second time, now with the About page's texts showing.
          corner->ShowAbout(true);
          check_panel(corner->gameObject(), "About page");
          corner->Close();
        }
        engine.RunFor(0.5);
        // The language button's caption names each offered language in its own words.
        platform::GameObject* go = Child(canvas, "SafeArea/LanguageSettings/Caption/Text");
        auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
        ASSERT_TRUE(text);
        // The caption is not put back afterwards, because the loop goes straight on to another
        // scene.
        for (Language offered : framework::Languages::available_languages()) {
          text->text = framework::LangButton::GetLangText(offered);
          ExpectFits(*text, scale, "the caption \"" + text->text + "\"" + where);
        }
      }
      if (scene == Scenes::Catalog) {
        // The descriptions wrap to their card: two lines, none wider than the card.
        std::vector<TextMeshController*> descriptions;
        Collect(platform::GameObject::Find("Book"), descriptions);
        // Guards against a search that finds few or no descriptions and so leaves the loop little
        // to check.
        EXPECT_GE(descriptions.size(), 18u);
        for (TextMeshController* wrap : descriptions) {
          platform::TextMesh* mesh = wrap->m_textMesh.Get();
          ASSERT_TRUE(mesh);
          if (mesh->text.empty()) continue;
          wrap->WrapText(mesh->text);
          // A copy is kept and written back at the end, so the mesh is left with its wrapped text
          // whatever the measuring does to it.
          const std::string wrapped = mesh->text;
          std::istringstream lines(wrapped);
          std::string line;
          int count = 0;
          while (std::getline(lines, line)) {
            ++count;
            // The wrapper adds up words and spaces measured one by one, a little short of the
            // whole line; the card's margin takes that.
            EXPECT_LE(wrap->GetWordWidth(line), wrap->m_maxWidth * 1.02f)
                << "\"" << line << "\"" << where;
          }
          EXPECT_LE(count, 2) << "\"" << wrapped << "\"" << where;
          mesh->text = wrapped;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsFitTest,
                         ::testing::Values(Language::English, Language::Russian, Language::Spanish,
                                           Language::French, Language::German, Language::Italian,
                                           Language::Portuguese, Language::Japanese),
                         [](const auto& info) {
                           // The language's name becomes the end of the test's name, so it must be
                           // unique and hold only letters, digits or underscores.
                           return std::string(framework::LanguageName(info.param));
                         });

}  // namespace
}  // namespace game
