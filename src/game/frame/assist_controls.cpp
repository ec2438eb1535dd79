/*
 * Fills the corner's assists area with six keys, each showing a setting and its present value.
 * RegisterAssistControls hands Build to GrownUpsCorner, and Build makes one object for each entry
 * that Controls returns. The keys keep no value of their own: a tap runs the entry's step, which
 * writes through Assists, and then its caption, which reads the value back.
 */
#include "game/frame/assist_controls.h"

#include <functional>
#include <string>

#include "framework/localization/localization_manager.h"
#include "framework/store/grown_ups_corner.h"
#include "game/frame/assists.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using framework::LocalizationManager;
using platform::GameObject;
using platform::RectTransform;
using platform::Vec2;

// Two columns by three rows hold exactly the six entries of Controls. A seventh would land in row
// 3, with anchors from -1/3 to 0, below the area.
constexpr int kColumns = 2;
constexpr int kRows = 3;
constexpr float kGap = 16;

std::string T(const char* key, const char* english) {
  return LocalizationManager::GetString(key, english);
}

std::string StepName(VolumeStep step) {
  switch (step) {
    case VolumeStep::Off:
      return T("assist_off", "Off");
    case VolumeStep::Soft:
      return T("assist_soft", "Soft");
    case VolumeStep::Loud:
      // Loud shares the return below the switch, so each path gives a name.
      break;
  }
  return T("assist_loud", "Loud");
}

std::string OnOff(bool on) {
  return on ? T("assist_on", "On") : T("assist_off", "Off");
}

struct Control {
  // Also the name of the key's GameObject.
  const char* name;
  std::function<std::string()> caption;  // what it is and its value now, on two lines
  std::function<void()> step;            // on to the next value
};

// Off, Soft, Loud and round again: Loud is 2, and (2 + 1) % 3 is 0, Off.
void NextVolume(StreamGroup g) {
  Assists::SetVolume(g, VolumeStep((int(Assists::Volume(g)) + 1) % 3));
}

std::vector<Control> Controls() {
  // Captured by value, because the closures are run long after this helper has returned.
  auto volume = [](const char* name, const char* key, const char* english, StreamGroup g) {
    return Control{name, [=] { return T(key, english) + "\n" + StepName(Assists::Volume(g)); },
                   [g] { NextVolume(g); }};
  };
  return {
      {"PlayTime",
       [] {
         const int m = Assists::PlayTimeMinutes();
         return T("assist_play_time", "Play time") + "\n" +
                (m == 0 ? T("assist_off", "Off")
                        : std::to_string(m) + " " + T("assist_minutes", "min"));
       },
       [] {
         // Finds the present choice and takes the one after it, wrapping at the end: 45 is at
         // index 4 of 5, and (4 + 1) % 5 is 0, which is off. PlayTimeMinutes returns only listed
         // values, so the scan finds a match.
         const auto choices = Assists::PlayTimeChoices();
         const int m = Assists::PlayTimeMinutes();
         size_t i = 0;
         while (i < choices.size() && choices[i] != m)
           ++i;
         Assists::SetPlayTimeMinutes(choices[(i + 1) % choices.size()]);
       }},
      {"CalmMotion",
       [] { return T("assist_calm_motion", "Calm motion") + "\n" + OnOff(Assists::CalmMotion()); },
       [] { Assists::SetCalmMotion(!Assists::CalmMotion()); }},
      {"PatientWaiter",
       [] {
         return T("assist_patient_waiter", "Patient waiter") + "\n" +
                OnOff(Assists::PatientWaiter());
       },
       [] { Assists::SetPatientWaiter(!Assists::PatientWaiter()); }},
      volume("MusicVolume", "assist_music", "Music", StreamGroup::MUSIC),
      volume("EffectsVolume", "assist_effects", "Effects", StreamGroup::FX),
      volume("VoiceVolume", "assist_voice", "Voice", StreamGroup::VOICE),
  };
}

// The count is restarted only when the limit has been reached; opening the corner earlier in the
// day leaves it as it is.
void Build(framework::GrownUpsCorner&, RectTransform& area) {
  // Opening the corner is the grown-up's word that the child may play on today.
  if (Assists::IsBedtime()) Assists::GrownUpOpenedCorner();
  const std::vector<Control> controls = Controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    // Entries fill row by row: index 3 gives column 1, row 1.
    const int col = int(i) % kColumns, row = int(i) / kColumns;
    GameObject* go = GameObject::Create(c.name, area.gameObject());
    RectTransform* rt = RectTransform::Of(go);
    // Cells share the area; each key fills its cell less the gap.
    rt->SetAnchorMin({float(col) / kColumns, 1.f - float(row + 1) / kRows});
    // Anchors grow upwards while rows count downwards, hence the subtraction from 1: row 0 spans
    // 2/3 to 1.
    rt->SetAnchorMax({float(col + 1) / kColumns, 1.f - float(row) / kRows});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    // Relative to the stretched anchors, so a negative size shrinks the key by 16 each way, 8 on
    // each side.
    rt->SetSizeDelta({-kGap, -kGap});
    auto* image = go->AddComponent<platform::Image>();
    image->sprite = platform::AssetRef<platform::Sprite>(std::string("art/panels/button_yes"));
    image->type = platform::Image::Type::Sliced;
    GameObject* label_go = GameObject::Create("Label", go);
    RectTransform* lrt = RectTransform::Of(label_go);
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 1});
    lrt->SetPivot({0.5f, 0.5f});
    lrt->SetAnchoredPosition({0, 4});
    lrt->SetSizeDelta({-40, -24});
    auto* label = label_go->AddComponent<platform::Text>();
    label->text = c.caption();
    label->fontSize = 46;
    label->fontStyle = platform::FontStyle::Bold;
    label->alignment = platform::TextAnchor::MiddleCenter;
    label->color = {1, 1, 1, 1};
    // The label covers most of the key and must not take the taps meant for the button.
    label->raycastTarget = false;
    label->bestFit = true;
    label->minFontSize = 22;
    // A handle rather than a pointer, so the listener can tell when the label is gone.
    const platform::Handle<platform::Text> shown(label);
    // The entry is copied because the list ends with Build. The step runs before the caption, or
    // the key would show the old value.
    go->AddComponent<platform::Button>()->onClick.AddListener([c, shown] {
      c.step();
      if (platform::Text* t = shown.Get()) t->text = c.caption();
    });
  }
}

}  // namespace

void RegisterAssistControls() {
  framework::GrownUpsCorner::AddAssist(Build);
}

}  // namespace game
