/*
 * Runs the components that show or change the language, from text labels to a flag button and a
 * sliding list, and checks what they display. The base fixture offers languages through a settings
 * text, starts the manager on English and hands it tables directly in place of real loads. A
 * switch goes through Languages::SetLanguage, whose announcement reaches the widgets enabled at
 * that moment. Widgets are built on inactive objects and activated once their fields are set,
 * because waking reads those fields. Tests run a frame where work is put off, and check at once
 * where the effect must come with the call.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/localization/lang_button.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/language_text.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_components.h"
#include "framework/localization/localization_manager.h"
#include "framework/localization/sliding_panel.h"
#include "framework/localization/text_localization.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/runtime_fixture.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::LogLevel;
using Texts = std::initializer_list<std::pair<const char*, const char*>>;

// The store set up on English with the offered languages given, and tables installed by hand
// the way a finished text load installs them.
class LocalizedWidgetsTest : public RuntimeTest {
 protected:
  // The argument is pasted into the settings as JSON, so it must be a complete array with its
  // brackets. A test may call this again to change the offer, but has to do so before it builds
  // the widgets meant to see it. The manager starts on English each time.
  void Offer(const std::string& languages_json) {
    KRYSettings::UseSettingsText(R"({"available_languages": )" + languages_json + "}", "test");
    LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), Language::English);
  }
  void SetUp() override { Offer(R"(["English", "Russian"])"); }

  // Leaves the current language alone, so a test can deliver a table before or after the switch to
  // its language.
  static void InstallTable(Language lang, Texts entries) {
    auto table = std::make_shared<LocalizationText>();
    for (const auto& [key, text] : entries)
      table->data.push_back({key, text});
    LocalizationManager::OnTextLoaded(table, true, lang);
  }
  // The two texts differ by the exclamation mark, so a label that looked up the wrong key would
  // show it.
  static void InstallEnglish() {
    InstallTable(Language::English, {{"menu_play", "Play!"}, {"play_btn", "Play"}});
  }
  static void SwitchToRussian() {
    SwitchTo(Language::Russian, {{"menu_play", "Играть!"}, {"play_btn", "Играть"}});
  }
  // What a switch does when its table is already there.
  static void SwitchTo(Language lang, Texts entries) {
    // The table has to come first. SetLanguage announces the switch at once, and labels that
    // refresh on it would otherwise find no text for the new language.
    InstallTable(lang, entries);
    Languages::SetLanguage(lang);
  }

  platform::Text* MakeLabel(const std::string& text, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create("Label", parent ? parent : canvas);
    auto* label = go->AddComponent<platform::Text>();
    label->text = text;
    return label;
  }
  // Adds T with its fields set before it wakes, as a scene load does.
  template <class T, class Configure>
  T* Attach(platform::Component* next_to, Configure configure) {
    // The object ends up active whatever its state was before, and components already on it go
    // through a disable and enable as well.
    GameObject* go = next_to->gameObject();
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    configure(c);
    go->SetActive(true);
    return c;
  }
  template <class T>
  T* Attach(platform::Component* next_to) {
    return Attach<T>(next_to, [](T*) {});
  }
  void Seconds(float s) {
    // Counts in frames of a sixtieth of a second. Adding a half rounds to the nearest frame, so
    // 0.25 gives 15 and 0.55 gives 33 even when the float product falls slightly short.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
      engine.RunFrame();
  }

  // Member initialisers run after the RuntimeTest base is constructed and before SetUp, so the
  // canvas exists by the time the manager is initialised.
  GameObject* canvas = [] {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<platform::Canvas>();
    return go;
  }();
};

// ---------------------------------------------------------------------------------------------
// Labels

TEST_F(LocalizedWidgetsTest, KeyLabelFollowsEverySwitchWhileEnabled) {
  // No frame is run anywhere in this test, so every change it sees must happen inside the call
  // that causes it.
  InstallTable(Language::English, {{"menu_play", "Play!"}});
  platform::Text* label = MakeLabel("Authored");
  auto* key = Attach<LanguageTextKey>(label, [](auto* k) { k->text_key = "menu_play"; });
  EXPECT_EQ(label->text, "Play!");

  // Enabling refreshes and subscribes; the announcement alone refreshes, with no frame run.
  key->SetEnabled(false);
  key->SetEnabled(true);
  SwitchTo(Language::Russian, {{"menu_play", "Играть!"}});
  EXPECT_EQ(label->text, "Играть!");

  // Hidden labels stay as they are and catch up when shown again.
  label->gameObject()->SetActive(false);
  // Goes back to English while the label is hidden, so a label that still listened would give
  // itself away on the next line.
  SwitchTo(Language::English, {{"menu_play", "Play!"}});
  EXPECT_EQ(label->text, "Играть!");
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text, "Play!");
}

TEST_F(LocalizedWidgetsTest, KeyLabelShowsATableThatArrivesAfterTheSwitch) {
  InstallTable(Language::English, {{"menu_play", "Play!"}});
  platform::Text* label = MakeLabel("Authored");
  Attach<LanguageTextKey>(label, [](auto* k) { k->text_key = "menu_play"; });
  engine.RunFrame();
  ASSERT_EQ(label->text, "Play!");

  Languages::SetLanguage(Language::Russian);  // its load has only started
  // The announcement arrives with no Russian table to read. The label must keep the English text
  // and show neither its fallback nor the missing-key text.
  EXPECT_EQ(label->text, "Play!");
  InstallTable(Language::Russian, {{"menu_play", "Играть!"}});
  // Nothing is announced when the table arrives late. The label is given one frame to pick it up.
  engine.RunFrame();
  EXPECT_EQ(label->text, "Играть!");
}

TEST_F(LocalizedWidgetsTest, KeyLabelWithAMissingKeyKeepsItsAuthoredText) {
  platform::Text* label = MakeLabel("Roller Cafe");
  auto* key = Attach<LanguageTextKey>(label, [](auto* k) { k->text_key = "no_such_key"; });
  engine.RunFrame();  // before any table: the authored text
  EXPECT_EQ(label->text, "Roller Cafe");
  InstallEnglish();
  engine.RunFrame();
  EXPECT_EQ(label->text, "Roller Cafe");
  SwitchToRussian();
  EXPECT_EQ(label->text, "Roller Cafe");
  // The label's own text was taken over as its default when it woke. Lookups then pass it as a
  // fallback, which is why the missing key logs nothing below.
  EXPECT_EQ(key->defaultValue, "Roller Cafe");
  EXPECT_EQ(LogLines(LogLevel::Error, "does not exist"), 0);
}

TEST_F(LocalizedWidgetsTest, KeyLabelTakesOnlyItsAuthoredTextAsFallback) {
  // Authored empty: a key missing from the next table must not show the previous language.
  InstallTable(Language::English, {{"menu_play", "Play!"}});
  platform::Text* label = MakeLabel("");
  Attach<LanguageTextKey>(label, [](auto* k) { k->text_key = "menu_play"; });
  engine.RunFrame();
  ASSERT_EQ(label->text, "Play!");
  SwitchTo(Language::Russian, {{"other", "Другое"}});
  // The empty authored text gives no fallback. Had the label taken its default from what it was
  // showing at the switch, "Play!" would appear here in a Russian interface.
  EXPECT_EQ(label->text, "####");
  // Only a minimum is checked, because each refresh of the label may log the miss again.
  EXPECT_GE(LogLines(LogLevel::Error, "Text with key 'menu_play'  does not exist ."), 1);
}

TEST_F(LocalizedWidgetsTest, KeyLabelKeepsAnAuthoredDefaultValue) {
  // An empty table makes the lookup miss, so the label has to choose between its own text and the
  // default set on the component. The one set on the component wins.
  InstallTable(Language::English, {});
  platform::Text* label = MakeLabel("Label text");
  Attach<LanguageTextKey>(label, [](auto* k) {
    k->text_key = "missing";
    k->defaultValue = "Given default";
  });
  EXPECT_EQ(label->text, "Given default");
}

TEST_F(LocalizedWidgetsTest, AliasLabelShowsTheTextOfTheMembersName) {
  InstallEnglish();
  platform::Text* label = MakeLabel("Authored");
  // No alias is set here, so the component uses its default one, which AliasKey turns into
  // play_btn, a key both tables hold.
  auto* alias = Attach<LanguageText>(label);
  EXPECT_EQ(label->text, "Play");
  SwitchToRussian();
  EXPECT_EQ(label->text, "Играть");

  // A table without the key gives the missing-key text, never the authored one.
  SwitchTo(Language::English, {});
  // This is where alias labels differ from key labels, which would fall back to their authored
  // text.
  EXPECT_EQ(label->text, "####");
  EXPECT_EQ(AliasKey(alias->alias), "play_btn");
}

// These components look up their text when they are enabled and do not follow later switches,
// unlike the key and alias labels.
TEST_F(LocalizedWidgetsTest, OneShotLocalizationsFillOnEnableOnly) {
  InstallEnglish();
  platform::Text* label = MakeLabel("Authored");
  Attach<UITextLocalization>(label, [](auto* l) { l->localization_key = "menu_play"; });
  auto* mesh = GameObject::Create("Sign")->AddComponent<platform::TextMesh>();
  mesh->text = "Authored";
  auto* mesh_key =
      Attach<TextMeshLocalization>(mesh, [](auto* l) { l->localization_key = "menu_play"; });
  auto* missing = Attach<UITextLocalization>(MakeLabel("Authored"),
                                             [](auto* l) { l->localization_key = "nope"; });
  engine.RunFrame();
  EXPECT_EQ(label->text, "Play!");
  EXPECT_EQ(mesh->text, "Play!");
  // There is no fallback to the authored text here: a missing key overwrites it.
  EXPECT_EQ(missing->gameObject()->GetComponent<platform::Text>()->text, "####");

  SwitchToRussian();
  engine.RunFrame();
  // Both still show English after the switch and a full frame, which proves that they do not
  // listen.
  EXPECT_EQ(label->text, "Play!");
  EXPECT_EQ(mesh->text, "Play!");
  // The label is enabled again through its object and the mesh text through its component, so both
  // ways of enabling must refresh.
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  mesh_key->SetEnabled(false);
  mesh_key->SetEnabled(true);
  EXPECT_EQ(label->text, "Играть!");
  EXPECT_EQ(mesh->text, "Играть!");
}

// ---------------------------------------------------------------------------------------------
// Toggles

class LangToggleTest : public LocalizedWidgetsTest {
 protected:
  // Toggles are made inactive and woken together, as a scene load does.
  std::vector<platform::Toggle*> MakeToggles(std::initializer_list<Language> langs, bool grouped,
                                             bool authored_on = false) {
    // With the list inactive, nothing below it wakes while the toggles get their state, group and
    // language.
    GameObject* list = GameObject::Create("List", canvas);
    list->SetActive(false);
    // Without a group the toggles are independent, and turning one on leaves the others as they
    // are.
    platform::ToggleGroup* group = grouped ? list->AddComponent<platform::ToggleGroup>() : nullptr;
    std::vector<platform::Toggle*> out;
    for (Language lang : langs) {
      GameObject* go = GameObject::Create(std::string(LanguageName(lang)), list);
      auto* toggle = go->AddComponent<platform::Toggle>();
      // Set without notifying, so that the authored state does not count as a selection during
      // setup.
      toggle->SetIsOnWithoutNotify(authored_on);
      toggle->group = group;
      go->AddComponent<LangToggle>()->lang = lang;
      out.push_back(toggle);
    }
    list->SetActive(true);
    return out;
  }
};

TEST_F(LangToggleTest, ShowsTheCurrentLanguageAndSwitchesOnSelection) {
  const auto toggles = MakeToggles({Language::English, Language::Russian}, true);
  engine.RunFrame();
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_EQ(Languages::GetLanguage(), Language::English);  // showing it switched nothing

  // Selecting Russian switches the language within this call, and the group turns English off.
  // Only saving the choice waits for a frame.
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_FALSE(toggles[0]->isOn());
  engine.RunFrame();  // the choice is saved at the next frame
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Languages::settings_lang_pref),
            static_cast<int>(Language::Russian));
}

TEST_F(LangToggleTest, SelectingTheLanguageInUseChangesNothing) {
  const auto toggles = MakeToggles({Language::English, Language::Russian}, false);
  engine.RunFrame();
  int announced = 0;
  // Counts announcements because the language alone would not tell: setting English again leaves
  // GetLanguage unchanged.
  LocalizationManager::SubscribeOnLanguageLoaded([&announced](Language) { ++announced; });
  // Called directly, since this toggle already shows the current language and is on.
  toggles[0]->gameObject()->GetComponent<LangToggle>()->OnValueChanged(true);
  toggles[1]->SetIsOn(false);  // turning off never switches
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
}

TEST_F(LangToggleTest, TogglesAuthoredOnDoNotSwitchTheLanguageWhileTheListWakes) {
  // Each one coming on turns the others off; the hidden French one leaves none on, and the
  // group then picks the first.
  const auto toggles =
      MakeToggles({Language::Russian, Language::English, Language::French}, true, true);
  engine.RunFrame();
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // A selection made once the list is awake must switch as usual, so whatever holds switching back
  // during waking may not outlast it.
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
}

TEST_F(LangToggleTest, TogglesOfLanguagesNotOfferedHideThemselves) {
  // Narrows the offer before the toggles are made, as they check it when they wake.
  Offer(R"(["English"])");
  const auto toggles = MakeToggles({Language::English, Language::Russian, Language::French}, true);
  engine.RunFrame();
  EXPECT_TRUE(toggles[0]->gameObject()->activeSelf());
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->gameObject()->activeSelf());
  EXPECT_FALSE(toggles[2]->gameObject()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Language button

class LangButtonTest : public LocalizedWidgetsTest {
 protected:
  // Copies go through the scene format, which knows components by their registered names.
  LangButtonTest() {
    platform::RegisterUiComponents();
    RegisterLocalizationComponents();
  }
  // Made inactive, so its fields are in place when it wakes, as after a scene load.
  LangButton* MakeButton(std::initializer_list<const char*> flags, GameObject* settings = nullptr) {
    // Each call points caption at the newest button's label, so a test with several buttons can
    // check only the last one through it.
    GameObject* go = GameObject::Create("LangButton", canvas);
    go->SetActive(false);
    go->AddComponent<platform::Image>();
    auto* button = go->AddComponent<LangButton>();
    for (const char* f : flags)
      button->lang_array.emplace_back(std::string(f));
    caption = MakeLabel("", go);
    button->language_text = caption;
    button->parentSettings = settings;
    go->SetActive(true);
    return button;
  }
  // Pictures are told apart by their resource path.
  static std::string Shown(const LangButton* b) { return b->GetButtonImage()->sprite.path(); }

  platform::Text* caption = nullptr;
};

TEST_F(LangButtonTest, ShowsTheFlagAndCaptionOfEachLanguage) {
  LangButton* button = MakeButton({"Flags/English", "Flags/Russian"});
  EXPECT_EQ(Shown(button), "Flags/English");
  EXPECT_EQ(caption->text, "Language: English");
  // No table is installed in this test, so the caption cannot depend on one.
  Languages::SetLanguage(Language::Russian);
  EXPECT_EQ(Shown(button), "Flags/Russian");
  EXPECT_EQ(caption->text, "Язык: Русский");

  // While disabled it does not follow; enabling catches up.
  button->SetEnabled(false);
  Languages::SetLanguage(Language::English);
  EXPECT_EQ(Shown(button), "Flags/Russian");
  button->SetEnabled(true);
  EXPECT_EQ(Shown(button), "Flags/English");
}

TEST_F(LangButtonTest, IconNamesMatchLanguagesIgnoringCaseAndLaterOnesWin) {
  LangButton* button =
      MakeButton({"Old/English", "Flags/russian", "Flags/Smiley", "New/ENGLISH", "Flags/None"});
  // The language name is the part after the last slash, and the number is the position in
  // lang_array. Old/English at 0 gives way to New/ENGLISH at 3, and Flags/russian keeps 1. Smiley
  // is no language and None is refused, so both are logged and left out.
  EXPECT_EQ(button->lang_icons, (std::vector<std::pair<Language, int>>{{Language::English, 3},
                                                                       {Language::Russian, 1}}));
  EXPECT_EQ(LogLines(LogLevel::Error, "Icon Key should be language name, but is: Smiley"), 1);
  EXPECT_EQ(LogLines(LogLevel::Error, "Icon Key should be language name, but is: None"), 1);
  EXPECT_EQ(Shown(button), "New/ENGLISH");
}

TEST_F(LangButtonTest, ALanguageWithoutFlagKeepsThePictureAndLogs) {
  LangButton* button = MakeButton({"Flags/English"});
  Languages::SetLanguage(Language::Russian);
  // The caption moves on to Russian while the picture stays, so the two are updated independently.
  EXPECT_EQ(Shown(button), "Flags/English");
  EXPECT_EQ(caption->text, "Язык: Русский");
  EXPECT_EQ(LogLines(LogLevel::Error, "Language icon not found for name: Russian"), 1);
  EXPECT_TRUE(button->GetLangSprite(Language::French).path().empty());
}

TEST_F(LangButtonTest, HidesTheLanguageSettingsWhenOnlyOneLanguageIsOffered) {
  GameObject* settings = GameObject::Create("LanguageSettings", canvas);
  // The button has a single flag in both halves of this test. The settings stay here and go below,
  // so the number of offered languages decides and not the number of flags.
  MakeButton({"Flags/English"}, settings);
  EXPECT_TRUE(settings->activeSelf());

  Offer(R"(["English"])");
  GameObject* settings_alone = GameObject::Create("LanguageSettings", canvas);
  MakeButton({"Flags/English"}, settings_alone);
  EXPECT_FALSE(settings_alone->activeSelf());
}

TEST_F(LangButtonTest, CaptionsNameTheLanguageInItself) {
  // GetLangText is called without a button and for languages that are not offered, so it depends
  // on neither.
  const std::pair<Language, const char*> cases[] = {
      {Language::Russian, "Язык: Русский"},    {Language::Ukrainian, "Мова: Українська"},
      {Language::French, "Langue: Française"}, {Language::Japanese, "日本語"},
      {Language::Hindi, "भाषा हिंदी"},          {Language::English, "Language: English"},
      {Language::Arabic, "Language: Arabic"},  {Language::Belarusian, "Мова: Беларуская"},
      {Language::Korean, "언어 한국어"},       {Language::Portuguese, "Idioma: Portugues"},
  };
  for (const auto& [lang, text] : cases)
    EXPECT_EQ(LangButton::GetLangText(lang), text) << LanguageName(lang);
}

TEST_F(LangButtonTest, SpawnTogglesBuildsOneToggleForEachFlag) {
  LangButton* button = MakeButton({"Flags/Russian", "Flags/English", "Flags/French"});
  GameObject* list = GameObject::Create("List", canvas);
  auto* group = list->AddComponent<platform::ToggleGroup>();
  // The handle turns false once its object is destroyed, which a plain pointer could not tell.
  platform::Handle<GameObject> stale = GameObject::Create("Stale", list);
  // A template kept inactive in the scene.
  GameObject* prefab = GameObject::Create("Prefab", canvas);
  prefab->SetActive(false);
  GameObject* face = GameObject::Create("Face", prefab);
  auto* face_image = face->AddComponent<platform::Image>();
  auto* prefab_toggle = prefab->AddComponent<platform::Toggle>();
  // The graphic lies on a child of the template, so each copy has to point at its own child. A
  // reference copied as it stands would make all toggles draw on the template's face.
  prefab_toggle->targetGraphic = face_image;
  prefab->AddComponent<LangToggle>();
  // An odd scale on the template proves that copies are set back to 1 and do not inherit it.
  prefab->transform().SetLocalScale({2, 2, 2});
  button->toggles_parrent = list;
  button->toggle_prefab = prefab;

  button->SpawnToggles();
  engine.RunFrame();  // the old children go at the end of the frame
  EXPECT_FALSE(stale);
  EXPECT_FALSE(prefab->activeSelf());
  // Three copies and no stale child. The French copy is built too and then hides itself, so it
  // still counts.
  ASSERT_EQ(list->children().size(), 3u);
  const std::pair<const char*, bool> expected[] = {
      {"Russian", true}, {"English", true}, {"French", false}};  // French is not offered
  for (size_t i = 0; i < 3; ++i) {
    GameObject* copy = list->children()[i];
    SCOPED_TRACE(copy->name());
    EXPECT_EQ(copy->name(), expected[i].first);
    EXPECT_EQ(copy->activeSelf(), expected[i].second);
    EXPECT_EQ(copy->transform().localScale(), (platform::Vec3{1, 1, 1}));
    EXPECT_EQ(LanguageName(copy->GetComponent<LangToggle>()->lang), expected[i].first);
    auto* toggle = copy->GetComponent<platform::Toggle>();
    EXPECT_EQ(toggle->group.Get(), group);
    auto* image = dynamic_cast<platform::Image*>(toggle->TargetGraphic());
    ASSERT_NE(image, nullptr);
    // The copy must own its picture, or setting its flag would change the template.
    EXPECT_NE(image, face_image);
    EXPECT_EQ(image->sprite.path(), std::string("Flags/") + expected[i].first);
  }
  // Only the current language's toggle is on, and nothing was switched.
  EXPECT_TRUE(list->children()[1]->GetComponent<platform::Toggle>()->isOn());
  EXPECT_FALSE(list->children()[0]->GetComponent<platform::Toggle>()->isOn());
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
}

// ---------------------------------------------------------------------------------------------
// Sliding panel

// A 300x600 panel holding a vertical list of one 100-high toggle per offered language in a
// 300x200 view.
class SlidingPanelTest : public LocalizedWidgetsTest {
 protected:
  static platform::RectTransform* Box(GameObject* parent, const char* name, platform::Vec2 size) {
    auto* rt = platform::RectTransform::Of(GameObject::Create(name, parent));
    rt->SetSizeDelta(size);
    return rt;
  }
  // Builds everything below an inactive root, so the panel finds its list, toggles and arrow
  // complete when it wakes. Without a scroll view the toggles are left out too, and scroll stays
  // null.
  SlidingPanel* MakePanel(int toggles, bool with_scroll = true) {
    GameObject* root = Box(canvas, "Panel", {300, 600})->gameObject();
    root->SetActive(false);
    rotator = Box(canvas, "Arrow", {50, 50});
    if (with_scroll) {
      auto* view = Box(root, "View", {300, 200});
      auto* content = Box(view->gameObject(), "Content", {300, 100.f * toggles});
      // Pivot and anchors sit at the top centre, so a list higher than the view hangs down from
      // the view's upper edge.
      content->SetPivot({0.5f, 1});
      content->SetAnchorMin({0.5f, 1});
      content->SetAnchorMax({0.5f, 1});
      scroll = view->gameObject()->AddComponent<platform::ScrollRect>();
      scroll->content = content;
      scroll->horizontal = false;
      const auto& langs = Languages::available_languages();
      for (int i = 0; i < toggles; ++i) {
        GameObject* item = Box(content->gameObject(), "Item", {300, 100})->gameObject();
        item->AddComponent<platform::Toggle>();
        // Items beyond the offered languages get Thai, which no test here offers, so they hide
        // themselves.
        item->AddComponent<LangToggle>()->lang =
            i < static_cast<int>(langs.size()) ? langs[static_cast<size_t>(i)] : Language::Thai;
      }
    }
    auto* panel = root->AddComponent<SlidingPanel>();
    // A fraction of the panel's own size: 0.5 of its 300 width and -1 of its 600 height put the
    // open position at (150, -600).
    panel->slide_direction = {0.5f, -1};
    panel->Rotator = rotator;
    root->SetActive(true);
    engine.RunFrame();  // Init runs at its first frame
    return panel;
  }
  static platform::Vec3 Position(const SlidingPanel* p) {
    return p->Slider->transform().localPosition();
  }
  float Angle() const { return rotator->transform().localEulerAngles().z; }

  platform::RectTransform* rotator = nullptr;
  platform::ScrollRect* scroll = nullptr;
};

TEST_F(SlidingPanelTest, StartsHiddenAtItsParentsOriginWithItsToggles) {
  SlidingPanel* panel = MakePanel(3);  // the third toggle's language is not offered
  EXPECT_FALSE(panel->sliderShown);
  EXPECT_FALSE(panel->isMoving);
  EXPECT_EQ(Position(panel), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(Angle(), 0);
  // Three toggles were made, but only those of English and Russian count. The panel collects its
  // list after the third one has hidden itself.
  ASSERT_EQ(panel->children.size(), 2u);
  EXPECT_EQ(panel->children[1]->lang, Language::Russian);
  // Shown, the target is the size times the slide direction; hidden, it is the origin.
  EXPECT_EQ(panel->GetSlidingTarget(true, panel->Slider.Get()), (platform::Vec2{150, -600}));
  EXPECT_EQ(panel->GetSlidingTarget(false, panel->Slider.Get()), (platform::Vec2{0, 0}));
}

TEST_F(SlidingPanelTest, ShowMenuSlidesOutAndBackInItsDuration) {
  SlidingPanel* panel = MakePanel(2);
  panel->ShowMenu();
  EXPECT_TRUE(panel->sliderShown);
  EXPECT_TRUE(panel->isMoving);
  Seconds(0.25f);  // about half way (the first step came with the call)
  // The slide takes about half a second, or 30 frames, so one frame moves about 600 / 30 = 20
  // units and turns the arrow 180 / 30 = 6 degrees. The tolerances of 25 and 8 leave room for one
  // frame more or less.
  EXPECT_NEAR(Position(panel).y, -300, 25);
  EXPECT_NEAR(Angle(), 90, 8);
  Seconds(0.3f);
  EXPECT_FALSE(panel->isMoving);
  // Compared exactly: the last step has to land on the target and not merely come close to it.
  EXPECT_EQ(Position(panel), (platform::Vec3{150, -600, 0}));
  EXPECT_EQ(Angle(), 180);

  panel->ShowMenu();
  Seconds(0.55f);
  EXPECT_FALSE(panel->sliderShown);
  EXPECT_FALSE(panel->isMoving);
  EXPECT_EQ(Position(panel), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(Angle(), 0);
}

TEST_F(SlidingPanelTest, ASecondCallDuringTheMovementTurnsItAround) {
  SlidingPanel* panel = MakePanel(2);
  panel->ShowMenu();
  Seconds(0.25f);
  const platform::Vec3 halfway = Position(panel);
  panel->ShowMenu();
  EXPECT_FALSE(panel->sliderShown);
  engine.RunFrame();
  // The open position lies at negative y, so a larger y means the panel is moving back towards the
  // origin.
  EXPECT_GT(Position(panel).y, halfway.y);  // already heading back
  // Longer than a whole slide, so the way back is finished wherever the panel turned round.
  Seconds(0.6f);
  EXPECT_EQ(Position(panel), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(Angle(), 0);
  EXPECT_FALSE(panel->isMoving);
}

TEST_F(SlidingPanelTest, MovesWhileTheGameIsPaused) {
  SlidingPanel* panel = MakePanel(2);
  // At time scale zero, scaled time stands still, so the slide can only end if it runs on unscaled
  // time.
  platform::Time::SetTimeScale(0);
  panel->ShowMenu();
  Seconds(0.6f);
  EXPECT_EQ(Position(panel), (platform::Vec3{150, -600, 0}));
  EXPECT_FALSE(panel->isMoving);
}

TEST_F(SlidingPanelTest, OpeningScrollsToTheCurrentLanguageAtTheNextFrame) {
  Offer(R"(["English", "French", "German", "Russian", "Spanish", "Italian", "Polish"])");
  // The table is empty because only the current language matters for scrolling.
  SwitchTo(Language::Russian, {});  // the fourth of seven
  SlidingPanel* panel = MakePanel(7);
  ASSERT_EQ(panel->children.size(), 7u);
  // Index 3 is the middle of seven rows, with three on either side, hence half way.
  EXPECT_FLOAT_EQ(panel->GetScrollPos(3), 0.5f);
  // Moves the list away from 0.5, so that the check right after ShowMenu can tell a scroll that is
  // put off from one that is already done.
  scroll->SetVerticalNormalizedPosition(1);
  panel->ShowMenu();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  engine.RunFrame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);

  // Closing does not scroll; a horizontal list takes the position as it is.
  SwitchTo(Language::Polish, {});
  panel->ShowMenu();
  engine.RunFrame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
  scroll->vertical = false;
  scroll->horizontal = true;
  // The vertical position must not follow the 0.25 passed here once the list scrolls horizontally.
  panel->ScrollToActive(0.25f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(SlidingPanelTest, ScrollPositionOfAShortList) {
  SlidingPanel* panel = MakePanel(1);
  // A single row leaves nothing to scroll, and after the clear below there is no row 0 at all.
  // Both must give 1, so a position worked out from the number of rows has to treat these cases
  // apart.
  EXPECT_EQ(panel->GetScrollPos(0), 1);
  panel->children.clear();
  EXPECT_EQ(panel->GetScrollPos(0), 1);
}

TEST_F(SlidingPanelTest, WithoutAScrollViewItWarnsAndStillSlides) {
  // Without a view there are no toggles to collect and nothing to scroll on opening. The target
  // comes from the panel's own size, so it is the same as in the other tests.
  SlidingPanel* panel = MakePanel(0, false);
  EXPECT_EQ(LogLines(LogLevel::Warning, "SlidingPanel have no ScrollRect in childrens"), 1);
  EXPECT_TRUE(panel->children.empty());
  panel->ShowMenu();
  Seconds(0.55f);
  EXPECT_EQ(Position(panel), (platform::Vec3{150, -600, 0}));
}

}  // namespace
}  // namespace framework
