/*
 * Builds three pieces of UI in code: the diagnostics list, the prompt that asks for its code, and
 * the frame-time line. AskAndOpen shows the prompt, and a right code switches to the list's scene.
 * There Build turns DebugMenu's entries into rows; a key that changes its entry goes on through
 * Changed to Refresh, which rereads the values and rebuilds the list when an Info text gains or
 * loses lines. Key callbacks keep a slot in rows_, so the rows and their objects must be replaced
 * together. Prompt and overlay are each held in a static handle that keeps them single.
 */
#include "framework/panels/debug_menu_view.h"

#include <algorithm>
#include <cstdio>

#include "framework/panels/safe_area_container.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/service_container.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"

namespace framework {

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;

namespace {

const Color kBackdrop{0.13f, 0.15f, 0.2f, 1};
const Color kHeader{0.2f, 0.23f, 0.3f, 1};
const Color kKey{0.33f, 0.4f, 0.55f, 1};
const Color kOn{0.2f, 0.55f, 0.3f, 1};
const Color kOff{0.45f, 0.25f, 0.25f, 1};
const Color kArmed{0.8f, 0.35f, 0.1f, 1};
const Color kInk{0.95f, 0.95f, 0.95f, 1};
const Color kDim{0.7f, 0.75f, 0.85f, 1};

constexpr float kGap = 12;
constexpr float kKeyWidth = 190;
constexpr float kInfoLine = 54;

// Sections listed first, in this order; the others follow as they were registered.
const char* const kSectionOrder[] = {"Progress", "Upgrades", "Language",   "Sound",
                                     "Overlays", "Platform", "Advertising"};

// The size is added to the span between the anchors: with anchors {0, 0} and {1, 1}, zero fills
// the parent and a negative size leaves a margin. With equal anchors it is the plain size.
GameObject* Box(GameObject* parent, const char* name, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot,
                Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchorMin(anchor_min);
  rt->SetAnchorMax(anchor_max);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return go;
}

GameObject* Fill(GameObject* parent, const char* name) {
  return Box(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

platform::Image* Paint(GameObject* go, Color color, bool raycast) {
  auto* image = go->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

// The inset is taken off both sides, so 16 narrows the label by 32. Its text takes no raycasts,
// which leaves the touch to the key beneath it. Best fit shrinks a long caption down to size 18;
// callers with several lines turn it off.
Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
            Color color = kInk, float inset = 16) {
  GameObject* go = Box(parent, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, 0});
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->fontStyle = platform::FontStyle::Bold;
  label->alignment = align;
  label->color = color;
  label->raycastTarget = false;
  label->bestFit = true;
  label->minFontSize = 18;
  return label;
}

// A key at the right of its row: `right` is its right edge's distance from the row's.
GameObject* Key(GameObject* parent, const char* name, const std::string& caption, float right,
                float width, std::function<void()> on_click, Color color = kKey) {
  // Anchored and pivoted at mid-height and kGap shorter than the row, the key leaves half a gap
  // above and below.
  GameObject* go = Box(parent, name, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-right, 0},
                       {width, DebugMenuView::kRowHeight - kGap});
  Paint(go, color, true);
  go->AddComponent<platform::Button>()->onClick.AddListener(std::move(on_click));
  Label(go, caption, 52, TextAnchor::MiddleCenter, kInk, 8);
  return go;
}

// The sign is written by hand, so abs drops the number's own: 10 gives "+10" and -10 gives "-10".
std::string SignedText(int n) {
  return (n > 0 ? "+" : "-") + std::to_string(std::abs(n));
}

// The text a row shows for its entry now. An entry without its getter reads as Off, an empty text
// or "?", so building a row for it does not fail.
std::string ValueOf(const DebugMenu::Entry& e) {
  switch (e.kind) {
    case DebugMenu::Kind::Toggle:
      return e.get && e.get() ? "On" : "Off";
    case DebugMenu::Kind::Number:
      return e.get_number ? std::to_string(e.get_number()) : "";
    case DebugMenu::Kind::Choice: {
      // A missing getter becomes -1, which fails the range check just as an index past the options
      // does.
      const int i = e.get_number ? e.get_number() : -1;
      return i >= 0 && i < static_cast<int>(e.options.size()) ? e.options[i] : "?";
    }
    case DebugMenu::Kind::Info:
      return e.text ? e.text() : "";
    case DebugMenu::Kind::Action:
      return "";
  }
  return "";
}

// Counts line breaks plus one: an empty text is one line, and a break at the very end adds a line.
// BuildEntry and Refresh must both count this way, or the list would be rebuilt at each refresh.
int LineCount(const std::string& s) {
  return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

GameObject* MakeCanvas(GameObject* parent, int sorting_order) {
  GameObject* go = GameObject::Create("Canvas", parent);
  auto* canvas = go->AddComponent<platform::Canvas>();
  canvas->renderMode = platform::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sorting_order;
  auto* scaler = go->AddComponent<platform::CanvasScaler>();
  scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = platform::CanvasScaler::ScreenMatchMode::Expand;
  go->AddComponent<platform::GraphicRaycaster>();
  return go;
}

// The prompt now open, if there is one; Ask reads it to refuse a second.
struct CodeState {
  platform::Handle<DebugMenuCode> current;
};
CodeState& C() {
  return platform::Statics<CodeState>();
}

}  // namespace

// ---- the menu

void DebugMenuView::Leave() {
  // Sent before the scene switch, while the menu is still the current screen.
  EmitDebugMenuEvent("leave");
  SceneLoaderBase::SwitchToScene(KRYSettings::settings().first_scene_name);
}

void DebugMenuView::Start() {
  ServiceContainer::CheckEventSystem();
  Build();
}

// Runs from Start and again from Refresh when the layout is out of date. It ends in Refresh
// itself; the rows have just been measured, so unchanged texts do not set off another build.
void DebugMenuView::Build() {
  GameObject* canvas = MakeCanvas(gameObject(), 100);
  // The backdrop lies outside the safe area and so covers the whole screen, while the header and
  // list stay inside.
  Paint(Fill(canvas, "Backdrop"), kBackdrop, false);
  GameObject* safe = Fill(canvas, "SafeArea");
  safe->AddComponent<SafeAreaContainer>();

  GameObject* header = Box(safe, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight});
  Paint(header, kHeader, false);
  Label(header, "Diagnostics", 64, TextAnchor::MiddleLeft, kInk, 32);
  Key(
      header, "Back", "Back", kGap, 340, [] { Leave(); }, kArmed);

  // Takes the header's height off the top only: with a row height of 100, the box is 100 shorter
  // and its centre 50 lower, so the top edge drops by 100 and the bottom edge stays.
  GameObject* scroll =
      Box(safe, "Scroll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -kRowHeight / 2}, {0, -kRowHeight});
  Paint(scroll, {0, 0, 0, 0}, true);  // drags on the gaps move the list too
  scroll->AddComponent<platform::RectMask2D>();
  GameObject* content = Box(scroll, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* scroller = scroll->AddComponent<platform::ScrollRect>();
  scroller->horizontal = false;
  scroller->content = RectTransform::Of(content);
  scroller->viewport = RectTransform::Of(scroll);
  content_ = content;

  // Sections in their order, entries in registration order within each.
  const auto& entries = DebugMenu::entries();
  // Starts from the fixed order and adds each unknown section once, when its first entry is met. A
  // listed section without entries gets no heading, since the heading is made only at the first
  // match below.
  std::vector<std::string> sections(std::begin(kSectionOrder), std::end(kSectionOrder));
  for (const auto& e : entries)
    if (std::find(sections.begin(), sections.end(), e.section) == sections.end())
      sections.push_back(e.section);
  // Emptied before new keys are made, because their slots count from zero again.
  rows_.clear();
  // The distance used so far from the top of the content; it grows downward, so positions take it
  // negated.
  float y = 0;
  for (const std::string& section : sections) {
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].section != section) continue;
      if (!any) {
        GameObject* head = Box(content, ("Section " + section).c_str(), {0, 1}, {1, 1}, {0.5f, 1},
                               {0, -y}, {0, 90});
        Label(head, section, 44, TextAnchor::LowerLeft, kDim, 32);
        // The heading's 90 and a gap of 6.
        y += 96;
        any = true;
      }
      BuildEntry(content, i, y);
    }
  }
  // A row's height more at the end: the last lines scroll clear of a banner at the bottom.
  RectTransform::Of(content)->SetSizeDelta({0, y + kGap + kRowHeight});
  // Noted here so that Update does not take the state just drawn for a change.
  seen_revision_ = DebugMenu::revision();
  Refresh();
}

// Adds one row at y and moves y past it. Callbacks capture the slot and look up row and entry at
// each tap, since a reference into rows_ would dangle when the vector grows.
void DebugMenuView::BuildEntry(GameObject* content, size_t index, float& y) {
  const DebugMenu::Entry& e = DebugMenu::entries()[index];
  // The last value is the time until which a tap counts as confirmed; -1 means not armed.
  Row row{index, {}, 1, -1};
  std::string value = ValueOf(e);
  if (e.kind == DebugMenu::Kind::Info) row.lines = LineCount(value);
  // One line needs 54 + 24 = 78 and is raised to 80; three lines need 186.
  const float height =
      e.kind == DebugMenu::Kind::Info ? std::max(kInfoLine * row.lines + 24, 80.f) : kRowHeight;
  GameObject* go =
      Box(content, e.name.c_str(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-2 * kGap, height});
  y += height + kGap / 2;
  // The index this row will have after the push_back below, so nothing else may be added to rows_
  // in between.
  const size_t slot = rows_.size();

  if (e.kind == DebugMenu::Kind::Info) {
    // The name on the left third, the lines beside it.
    GameObject* name = Box(go, "Name", {0, 0}, {0.34f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Label(name, e.name, 40, TextAnchor::UpperLeft, kDim, 32)->bestFit = false;
    GameObject* lines = Box(go, "Value", {0.34f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Text* text = Label(lines, value, 40, TextAnchor::UpperLeft, kInk, 8);
    // The row's height is worked out for a fixed line height, so the text must not be resized to
    // fit.
    text->bestFit = false;
    row.value = text;
    rows_.push_back(row);
    return;
  }
  Paint(go, kHeader, false);
  float right = kGap;  // where the next key to the left ends
  float value_width = 0;
  GameObject* key_go = nullptr;
  switch (e.kind) {
    case DebugMenu::Kind::Toggle:
      key_go = Key(go, "Switch", "", right, 300, [slot, this] {
        const auto& entry = DebugMenu::entries()[rows_[slot].entry];
        // Flips the value as it is at the tap, which may have changed since the caption was last
        // drawn.
        entry.set(!entry.get());
        Changed(slot);
      });
      right += 300 + kGap;
      break;
    case DebugMenu::Kind::Action:
      key_go = Key(go, "Do", "Do it", right, 420, [slot, this] {
        Row& r = rows_[slot];
        const auto& entry = DebugMenu::entries()[r.entry];
        const float now = platform::Time::unscaledTime();
        // A first tap at 10 s arms the key until 13 s. A tap at 12 s runs the action; one at 13 s
        // or later finds it unarmed and arms it again.
        if (entry.confirm && !(r.armed_until > now)) {
          r.armed_until = now + 3;  // a second tap within 3 s carries it out
          Refresh();
          return;
        }
        // Disarmed before the action runs, so the refresh in Changed puts the plain caption back
        // and the next tap must be confirmed anew.
        r.armed_until = -1;
        if (entry.run) entry.run();
        Changed(slot);
      });
      right += 420 + kGap;
      break;
    case DebugMenu::Kind::Number:
      // Keys are laid from the right edge leftward, so on screen they read -10, -1, +1, +10. With
      // a step of 5 their captions are -50, -5, +5 and +50.
      for (int mult : {10, 1, -1, -10}) {
        const int delta = mult * e.step;
        Key(go, SignedText(mult).c_str(), SignedText(delta), right, kKeyWidth, [slot, delta, this] {
          const auto& entry = DebugMenu::entries()[rows_[slot].entry];
          // A jump past a limit stops on it: 95 plus 10 with a maximum of 100 gives 100. The
          // entry's min must not exceed its max, which clamp requires.
          const int v = std::clamp(entry.get_number() + delta, entry.min, entry.max);
          entry.set_number(v);
          Changed(slot);
        });
        right += kKeyWidth + kGap;
      }
      value_width = 260;
      break;
    case DebugMenu::Kind::Choice:
      for (int dir : {1, -1}) {
        Key(go, dir > 0 ? "Next" : "Previous", dir > 0 ? ">" : "<", right, kKeyWidth,
            [slot, dir, this] {
              const auto& entry = DebugMenu::entries()[rows_[slot].entry];
              const int n = static_cast<int>(entry.options.size());
              if (n == 0) return;
              // The remainder of a negative number is negative in C++, so n is added before the
              // second one. With three options, going back from 0 gives -1, then 2; going on from
              // 2 gives 0.
              entry.set_number(((entry.get_number() + dir) % n + n) % n);
              Changed(slot);
            });
        // After the Next key, room is left for the value, 300 wide with a gap on either side:
        // right goes from 12 to 526, where the Previous key ends.
        right += kKeyWidth + (dir > 0 ? 300 + 2 * kGap : kGap);
      }
      break;
    case DebugMenu::Kind::Info:
      break;
  }
  // The name gets the width the keys leave over.
  GameObject* name = Box(go, "Name", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-right, 0});
  Label(name, e.name, 48, TextAnchor::MiddleLeft, kInk, 32);
  if (key_go) {
    // The key's own caption shows the value (On, Off, Sure?).
    row.value = key_go->GetComponentInChildren<Text>();
  } else {
    // For a choice, 24 + 190 + 150 = 364 puts the value midway between its two keys. For a number,
    // right has reached 820 after four keys, so a value 260 wide is centred at 950.
    const float centre =
        e.kind == DebugMenu::Kind::Choice ? kGap * 2 + kKeyWidth + 150 : right + value_width / 2;
    GameObject* v = Box(go, "Value", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-centre, 0},
                        {e.kind == DebugMenu::Kind::Choice ? 300 : value_width, kRowHeight});
    row.value = Label(v, value, 52, TextAnchor::MiddleCenter, kInk, 4);
    // A number's value stands left of its keys, so the name gives up that width as well.
    if (e.kind == DebugMenu::Kind::Number) {
      RectTransform* n = RectTransform::Of(name);
      n->SetSizeDelta({-(right + value_width), 0});
    }
  }
  rows_.push_back(row);
}

// Runs after a key has changed its entry. Refresh comes last because it may replace the rows.
void DebugMenuView::Changed(size_t slot) {
  const auto& e = DebugMenu::entries()[rows_[slot].entry];
  DebugMenu::Touch();
  // Written to the file as the game's own changes are, so a kill keeps them.
  NextFrameCall::SavePrefs();
  // Read back through the getter, so the event reports the value the entry really holds after the
  // change.
  EmitDebugMenuEvent("change", e.section + "/" + e.name, ValueOf(e));
  Refresh();
}

// Writes the current value into each row and recolours the switches and action keys. An action's
// caption depends on the time as well, as it asks "Sure?" only while armed.
void DebugMenuView::Refresh() {
  const float now = platform::Time::unscaledTime();
  // Only noted during the loop: Build empties rows_, which must not happen while it is being
  // walked.
  bool relayout = false;
  for (Row& r : rows_) {
    const auto& e = DebugMenu::entries()[r.entry];
    std::string v =
        e.kind == DebugMenu::Kind::Action ? (r.armed_until > now ? "Sure?" : "Do it") : ValueOf(e);
    if (e.kind == DebugMenu::Kind::Info && LineCount(v) != r.lines) relayout = true;
    if (r.value) {
      r.value->text = v;
      // The caption's parent is the key's own object, which carries the image to colour.
      if (e.kind == DebugMenu::Kind::Toggle || e.kind == DebugMenu::Kind::Action)
        if (auto* img = r.value->gameObject()->parent()->GetComponent<platform::Image>())
          img->color = e.kind == DebugMenu::Kind::Action ? (r.armed_until > now ? kArmed : kKey)
                       : v == "On"                       ? kOn
                                                         : kOff;
    }
  }
  if (relayout) {
    // A list that grew or shrank: build it again where it is, scrolled as it was (a switch
    // that stores a new preference lengthens the list of them).
    Vec2 scrolled{0, 0};
    if (GameObject* c = content_.Get()) scrolled = RectTransform::Of(c)->anchoredPosition();
    // Walks a copy of the child list, so that destroying children cannot disturb the loop.
    for (GameObject* child : std::vector<GameObject*>(gameObject()->children()))
      platform::Object::Destroy(child);
    rows_.clear();
    Build();
    if (GameObject* c = content_.Get()) RectTransform::Of(c)->SetAnchoredPosition(scrolled);
  }
}

void DebugMenuView::Update() {
  // Info lines follow what they show (screen size, preferences written meanwhile).
  const float now = platform::Time::unscaledTime();
  // Refreshes twice a second, or at once when the revision has moved. This also turns an expired
  // "Sure?" back within about half a second, and on real time it goes on while the game is paused.
  if (now < next_refresh_ && seen_revision_ == DebugMenu::revision()) return;
  next_refresh_ = now + 0.5f;
  seen_revision_ = DebugMenu::revision();
  Refresh();
}

// ---- the code prompt

DebugMenuCode* DebugMenuCode::Ask(std::function<void(bool)> answered) {
  // A refusal still answers, with false and before Ask returns, so a caller waits in vain in
  // neither case. It uses the caller's function by reference and must not be called after the move
  // below.
  auto refuse = [&answered] {
    if (answered) answered(false);
    return nullptr;
  };
  // One prompt at a time; the one already open keeps its own callback.
  if (C().current) return refuse();
  const std::string code = DebugMenu::AccessCode();
  if (code.empty()) {
    platform::Log::Warning("Diagnostics menu: the settings hold no \"debug_menu_code\"");
    return refuse();
  }
  GameObject* go = Fill(ServiceContainer::canvas(), "DebugMenuCode");
  auto* prompt = go->AddComponent<DebugMenuCode>();
  prompt->answered_ = std::move(answered);
  prompt->code_ = code;
  C().current = prompt;
  prompt->Build();
  EmitDebugMenuEvent("prompt");
  return prompt;
}

DebugMenuCode* DebugMenuCode::Current() {
  return C().current.Get();
}

void DebugMenuCode::AskAndOpen() {
  // A refused, closed or failed prompt leaves the player in the current scene.
  Ask([](bool passed) {
    if (!passed) return;
    EmitDebugMenuEvent("open");
    SceneLoaderBase::SwitchToScene(DebugMenuView::kSceneName);
  });
}

void DebugMenuCode::Build() {
  // The fade takes raycasts, so touches beside the panel do not reach what lies under it.
  Paint(Fill(gameObject(), "Fade"), {0.05f, 0.05f, 0.1f, 0.85f}, true);
  GameObject* panel =
      Box(gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1400, 860});
  Paint(panel, kHeader, false);
  GameObject* title = Box(panel, "Title", {0, 1}, {0.5f, 1}, {0, 1}, {0, -60}, {0, 120});
  Label(title, "Code", 72, TextAnchor::MiddleCenter);
  GameObject* field =
      Box(panel, "Entered", {0, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {40, 0}, {-80, 160});
  Paint(field, kBackdrop, false);
  shown_ = Label(field, "", 96, TextAnchor::MiddleCenter);
  GameObject* keys = Box(panel, "Keys", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {640, 780});
  // A phone's number pad: 1 2 3 / 4 5 6 / 7 8 9 / erase 0 close.
  const int layout[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, 0, -2}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      // Numbers below zero are commands: -1 erases and -2 closes.
      const int digit = layout[r][c];
      const std::string name = digit == -1   ? "Erase"
                               : digit == -2 ? "Close"
                                             : "Key " + std::to_string(digit);
      // Keys of 200 by 180 stand 16 apart. Three columns take 632 of the 640 width and four rows
      // 768 of the 780 height.
      GameObject* key =
          Box(keys, name.c_str(), {0, 1}, {0, 1}, {0, 1}, {c * 216.f, -r * 196.f}, {200, 180});
      Paint(key, digit == -2 ? kOff : kKey, true);
      key->AddComponent<platform::Button>()->onClick.AddListener([this, digit] {
        if (digit == -2)
          Cancel();
        else
          Press(digit);
      });
      Label(key,
            digit == -1   ? "<"
            : digit == -2 ? "X"
                          : std::to_string(digit),
            84, TextAnchor::MiddleCenter, kInk, 4);
    }
}

// There is no enter key: the entry is judged as soon as it is as long as the code. With a code of
// four digits, the fourth press ends the prompt, right or wrong, and erasing helps only before
// that.
void DebugMenuCode::Press(int digit) {
  // Finish has taken the callback by then, so a tap after the answer does nothing.
  if (!answered_) return;
  if (digit < 0) {
    if (!entered.empty()) entered.pop_back();
  } else if (digit <= 9) {
    entered += static_cast<char>('0' + digit);
  }
  // Shows one star for each digit entered.
  if (shown_) shown_->text = std::string(entered.size(), '*');
  if (entered.size() < code_.size()) return;
  const bool right = entered == code_;
  if (!right) EmitDebugMenuEvent("wrong");
  Finish(right);
}

void DebugMenuCode::Cancel() {
  Finish(false);
}

// The one way out for a right code, a wrong one and the close key. The callback is moved out
// first, so OnDestroy cannot answer a second time, and it is called last, from a local, as it may
// switch scenes. The current prompt is cleared before that, which lets the callback ask again.
void DebugMenuCode::Finish(bool passed) {
  auto answered = std::move(answered_);
  // A moved-from std::function need not be empty, and both Press and OnDestroy test it.
  answered_ = nullptr;
  if (C().current.Get() == this) C().current.Reset();
  if (!passed) EmitDebugMenuEvent("closed");
  platform::Object::Destroy(gameObject());
  if (answered) answered(passed);
}

// A prompt destroyed without passing through Finish, as when its parent goes, still answers with
// false.
void DebugMenuCode::OnDestroy() {
  if (C().current.Get() == this) C().current.Reset();
  if (auto answered = std::move(answered_)) {
    answered_ = nullptr;
    answered(false);
  }
}

// ---- the frame-time overlay

namespace {
struct OverlayState {
  platform::Handle<FrameTimeOverlay> overlay;
};
OverlayState& O() {
  return platform::Statics<OverlayState>();
}

// The second number in statm is the resident set in pages, counted here as 4096 bytes each: 25600
// pages give 100 MB. The result is 0 where the file cannot be read and on other systems.
double ResidentMegabytes() {
#ifdef __linux__
  unsigned long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    const bool read = std::fscanf(f, "%lu %lu", &pages, &resident) == 2;
    std::fclose(f);
    if (read) return resident * 4096.0 / (1024 * 1024);
  }
#endif
  return 0;
}
}  // namespace

struct OverlayBuilder {
  static FrameTimeOverlay* Make() {
    GameObject* root = GameObject::Create("FrameTimeOverlay");
    // Keeps the overlay through scene switches, so its slow-frame count runs on.
    platform::Object::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<FrameTimeOverlay>();
    // Above everything, the service canvas too; it never takes a touch.
    GameObject* canvas = MakeCanvas(root, ServiceContainer::kCanvasSortingOrder + 1);
    GameObject* safe = Fill(canvas, "SafeArea");
    safe->AddComponent<SafeAreaContainer>();
    GameObject* box = Box(safe, "Box", {0, 1}, {0, 1}, {0, 1}, {8, -8}, {1100, 64});
    // Neither the box nor its label takes raycasts, so touches pass through to the screen below.
    Paint(box, {0, 0, 0, 0.6f}, false);
    overlay->text_ = Label(box, "", 36, TextAnchor::MiddleLeft, {1, 1, 0.6f, 1}, 12);
    overlay->text_->bestFit = false;
    return overlay;
  }
};

// Stores the choice first, then brings the overlay into line with it. Repeating the same value
// neither adds a second overlay nor destroys anything.
void FrameTimeOverlay::SetShown(bool shown) {
  platform::PlayerPrefs::SetInt(kPref, shown ? 1 : 0);
  if (shown && !O().overlay) O().overlay = OverlayBuilder::Make();
  if (!shown && O().overlay) {
    platform::Object::Destroy(O().overlay->gameObject());
    // Cleared by hand, so shown() is false at once, whenever the object itself goes.
    O().overlay.Reset();
  }
}

bool FrameTimeOverlay::shown() {
  return static_cast<bool>(O().overlay);
}

// Brings back an overlay left on in an earlier run; without a stored preference it stays off.
void FrameTimeOverlay::Restore() {
  if (platform::PlayerPrefs::GetInt(kPref, 0) == 1 && !O().overlay)
    O().overlay = OverlayBuilder::Make();
}

// Keeps the frames of the last second and shows the worst of them, so one spike stays readable for
// a second. The count of frames over 33 ms is never reset here and covers the overlay's whole
// life.
void FrameTimeOverlay::Update() {
  const double now = platform::Time::realtimeSinceStartupAsDouble();
  const float ms = platform::Time::unscaledDeltaTime() * 1000.f;
  if (ms > 33.f) ++slow_frames;
  recent_.emplace_back(now, ms);
  // Frames are added in time order, so the old ones are all at the front.
  while (!recent_.empty() && recent_.front().first < now - 1.0)
    recent_.pop_front();
  float worst = 0;
  for (const auto& [t, v] : recent_)
    worst = std::max(worst, v);
  const platform::Renderer* renderer = platform::Renderer::current();
  char line[160];
  std::snprintf(line, sizeof line, "%.1f ms  worst %.1f  >33 ms: %d  draws %d  %.0f MB", ms, worst,
                slow_frames, renderer ? renderer->drawCallsLastFrame() : 0, ResidentMegabytes());
  if (text_) text_->text = line;
}

void RegisterDebugMenuComponents() {
  platform::ComponentRegistry::Register<DebugMenuView>();
  platform::ComponentRegistry::Register<DebugMenuCode>();
  platform::ComponentRegistry::Register<FrameTimeOverlay>();
}

void RegisterPanelsDebugEntries() {
  // The switch reads whether the overlay exists, not the stored preference, so it shows what is on
  // screen.
  DebugMenu::RegisterToggle(
      "Overlays", "Frame time", [] { return FrameTimeOverlay::shown(); },
      [](bool on) { FrameTimeOverlay::SetShown(on); });
}

}  // namespace framework
