/*
 * Creates, fills and closes the framework's message box. A Show call unregisters the current
 * panel, builds a new one and returns it, and each setter returns the panel so that calls chain.
 * Closing, whether by button, background tap, timer or Hide, goes through HideMessage, which
 * unregisters at once but destroys the object after the hide animation has had kDestroyDelay; a
 * scene unload uses CloseAtOnce instead. The disposed flag keeps the normal closing from running
 * twice. Delayed work and button listeners hold a Handle and test it, since the panel may be gone
 * by the time they run.
 */
#include "framework/panels/warning_panel.h"

#include <cmath>
#include <memory>

#include "framework/panels/panel_texts.h"
#include "framework/runtime/catched_exception.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/do_smooth_instruction.h"
#include "framework/runtime/service_container.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace framework {

namespace {

std::string PleaseWaitText(Language lang) {
  switch (lang) {
    case Language::Arabic:
      return "ارجوك انتظر";
    case Language::Chinese:
      return "请耐心等待";
    case Language::French:
      return "S'il vous plaît, attendez";
    case Language::German:
      return "Warten Sie mal";
    case Language::Italian:
      return "Attendere prego";
    case Language::Polish:
      return "Proszę czekać";
    case Language::Portuguese:
      return "Por favor aguarde";
    case Language::Russian:
      return "Пожалуйста, подождите";
    case Language::Spanish:
      return "Por favor espera";
    default:
      return "Please wait";
  }
}

void SetShown(const platform::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void WarningPanel::Fields(platform::FieldVisitor& f) {
  f.Field("animator", animator);
  f.Field("panel", panel);
  f.Field("tigle_text", tigle_text);
  f.Field("warning_text", warning_text);
  f.Field("toggle", toggle);
  f.Field("toggle_text", toggle_text);
  f.Field("image", image);
  f.Field("process_indicator", process_indicator);
  f.Field("accept_button", accept_button);
  f.Field("cancel_button", cancel_button);
  f.Field("fade", fade);
}

// The new panel is read back from Instance() once CheckUIAgent succeeds, and that can be null,
// hence the inner test. On failure a bare component is added and marked is_empty_prefab, so
// setters such as SetMessage return early and a chain still runs through. Callers should allow for
// a null result, as the other Show functions do.
WarningPanel* WarningPanel::Show(bool layer_above_fade, bool isOrderedView) {
  // The registered panel stays on screen; the new one takes its place.
  if (Instance()) RegisterInstance(nullptr);
  // Beneath the fade screen unless asked to be above it.
  if (CheckUIAgent(kTemplate, !layer_above_fade)) {
    WarningPanel* created = Instance();
    if (created) {
      // A fade_listener_ of 0 means not yet connected, so the background never gets a second
      // forwarding listener from here.
      if (created->fade && created->fade_listener_ == 0) {
        platform::Handle<WarningPanel> self = created;
        created->fade_listener_ = created->fade->click.AddListener([self](auto*) {
          if (self && self->click_on_fade) self->click_on_fade.Invoke();
        });
      }
      // A panel above the fade does not join the ordered views, whatever isOrderedView says.
      if (isOrderedView && !layer_above_fade) OrderedViewsManager::AddView(created, 0);
      if (created->animator) created->animator->SetTrigger("Show");
    }
  } else {
    WarningPanel* bare = ServiceContainer::AddComponent<WarningPanel>();
    bare->is_empty_prefab = true;
  }
  return Instance();
}

WarningPanel* WarningPanel::Show(const std::string& message, bool layer_above_fade,
                                 bool isOrderedView) {
  WarningPanel* p = Show(layer_above_fade, isOrderedView);
  return p ? p->SetMessage(message) : p;
}

// A panel already registered is returned as it is, with its own message, so setters chained on the
// result change that panel.
WarningPanel* WarningPanel::ShowWarningTryLater(bool layer_above_fade, bool isOrderedView) {
  if (WarningPanel* shown = Instance()) return shown;
  return Show(PanelLanguage() == Language::Russian
                  ? "Ой, что-то сломалось. Пожалуйста, повторите попытку позже."
                  : "Oh, something broken. Please try again later.",
              layer_above_fade, isOrderedView);
}

// The second argument is handed on as isOrderedView. A tap on the background dismisses the panel,
// because OnFadeClick is told to close.
WarningPanel* WarningPanel::ShowPleaseWait(bool layer_above_fade, bool externalLink) {
  WarningPanel* p = Show(layer_above_fade, externalLink);
  if (!p) return p;
  return p->SetMessage(PleaseWaitText(PanelLanguage()))
      ->SetEndlessProgress(true)
      ->OnFadeClick(nullptr, true);
}

WarningPanel* WarningPanel::ShowNoConnection(bool layer_above_fade, bool isOrderedView) {
  WarningPanel* p = Show(layer_above_fade, isOrderedView);
  if (!p) return p;
  return p->SetImage(platform::AssetRef<platform::Sprite>("Nointernet"), true);
}

WarningPanel* WarningPanel::ShowUpdateApplication() {
  WarningPanel* p = Show(true, true);
  if (!p) return p;
  const bool ru = PanelLanguage() == Language::Russian;
  p->SetMessage(ru ? "Пожалуйста, обновите игру!" : "Please update!");
  p->SetTitle(ru ? "Вышло важное обновление!" : "Update is available!");
  platform::Handle<WarningPanel> self = p;
  return p->OnAccept(
      [self] {
        // The store page opener joins with the platform services; until then it only closes.
        if (platform::Application::platform() != platform::RuntimePlatform::Android && self)
          self->HideMessage();
      },
      false);
}

void WarningPanel::Hide() {
  if (WarningPanel* p = Instance()) p->HideMessage();
}

bool WarningPanel::IsShown() {
  return Instance() != nullptr;
}

WarningPanel* WarningPanel::SetTitle(const std::string& message) {
  if (is_empty_prefab || !tigle_text) return this;
  SetShown(tigle_text.Get(), true);
  tigle_text->text = message;
  return this;
}

WarningPanel* WarningPanel::SetMessage(const std::string& message) {
  if (is_empty_prefab || !warning_text) return this;
  SetShown(warning_text.Get(), true);
  warning_text->text = message;
  return this;
}

WarningPanel* WarningPanel::SetToggle(const std::string& toggle_message,
                                      std::function<void(bool)> on_toggle, bool def_value) {
  if (is_empty_prefab || !toggle) return this;
  // An empty message hides the toggle and leaves its value and listeners alone.
  if (toggle_message.empty()) {
    SetShown(toggle.Get(), false);
    return this;
  }
  SetShown(toggle.Get(), true);
  if (toggle_text) toggle_text->text = toggle_message;
  // The old listeners go first and the new one is added last, so setting def_value calls neither
  // of them.
  toggle->onValueChanged.RemoveAllListeners();
  toggle->SetIsOn(def_value);
  if (on_toggle) toggle->onValueChanged.AddListener(std::move(on_toggle));
  return this;
}

// On false, value is left untouched.
bool WarningPanel::TryGetToggleValue(bool& value) const {
  if (is_empty_prefab || !toggle) return false;
  value = toggle->isOn();
  return true;
}

WarningPanel* WarningPanel::SetImage(platform::AssetRef<platform::Sprite> sprite, bool isBlinking) {
  if (is_empty_prefab || !image) return this;
  SetShown(image.Get(), true);
  image->sprite = std::move(sprite);
  platform::GameObject* go = image->gameObject();
  // Tapping the picture acts as the accept button. The handler is added once, and it invokes
  // onClick at tap time, so actions given to OnAccept later are run as well.
  if (!go->GetComponent<PointerClickHandler>()) {
    platform::Handle<platform::Button> accept = accept_button;
    go->AddComponent<PointerClickHandler>()->OnClick([accept](auto*) {
      if (accept) accept->onClick.Invoke();
    });
  }
  if (isBlinking) {
    platform::Handle<platform::Image> picture = image;
    const float alpha = image->color.a;
    // Fades down to a faint picture and back; from an already faint one it fades up.
    const float target = alpha > 0.25f ? 0.25f : 1.f;
    auto blink = std::make_shared<DoSmoothInstruction>(alpha, target, 1.f, [picture](float a) {
      if (picture) picture->color.a = a;
    });
    blink->SetUnscaleTime(true).SetLoop(-1, true);
    StartCoroutine(DoSmoothInstruction::Run(blink));
  }
  return this;
}

// Repeated calls add actions instead of replacing earlier ones. Several closing listeners do no
// harm, as HideMessage acts only once.
WarningPanel* WarningPanel::OnAccept(Action on_accept, bool close_on_accept) {
  if (is_empty_prefab || !accept_button) return this;
  SetShown(accept_button.Get(), true);
  if (on_accept) accept_button->onClick.AddListener(std::move(on_accept));
  if (close_on_accept) {
    platform::Handle<WarningPanel> self = this;
    accept_button->onClick.AddListener([self] {
      if (self) self->HideMessage();
    });
  }
  return this;
}

WarningPanel* WarningPanel::OnCancel(Action on_cancel, bool cloase_on_cancel) {
  if (is_empty_prefab || !cancel_button) return this;
  SetShown(cancel_button.Get(), true);
  if (on_cancel) cancel_button->onClick.AddListener(std::move(on_cancel));
  if (cloase_on_cancel) {
    // One closing listener, however often this is called.
    if (cancel_hide_listener_ != 0) cancel_button->onClick.RemoveListener(cancel_hide_listener_);
    platform::Handle<WarningPanel> self = this;
    cancel_hide_listener_ = cancel_button->onClick.AddListener([self] {
      if (self) self->HideMessage();
    });
  }
  return this;
}

// Removing the closing delegate first keeps it from being added twice, and lets a later call with
// close_on_click false withdraw it: after ShowPleaseWait, such a call stops background taps from
// closing the panel. The on_fade_click callbacks themselves accumulate.
WarningPanel* WarningPanel::OnFadeClick(Delegate<void()> on_fade_click, bool close_on_click) {
  const auto hide = Delegate<void()>::Bind(this, &WarningPanel::HideNow);
  click_on_fade.Remove(hide);
  click_on_fade.Add(std::move(on_fade_click));
  if (close_on_click) click_on_fade.Add(hide);
  return this;
}

// While the indicator is already running, a further call changes nothing, so with_rotation keeps
// its first value until StopEndlessProgress.
WarningPanel* WarningPanel::SetEndlessProgress(bool with_rotation) {
  if (is_empty_prefab || endless_process_enabled || !process_indicator) return this;
  SetShown(process_indicator.Get(), true);
  rotating_ = with_rotation;
  endless_process_enabled = true;
  StartEndlessRoutine();
  return this;
}

// On an inactive object nothing starts, but endless_process_enabled stays set and
// OnVisibilityChanged starts the routine when the panel is shown again.
void WarningPanel::StartEndlessRoutine() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(EndlessProgress());
}

platform::Routine WarningPanel::EndlessProgress() {
  for (;;) {
    if (process_indicator) {
      // A triangle wave over 2 s of real time: 0 -> 1 -> 0.
      const float t = std::fmod(platform::Time::realtimeSinceStartup(), 2.f);
      const float fill = t < 1.f ? t : 2.f - t;
      process_indicator->fillAmount = fill;
      // The flip must happen once per visit to an end, though several frames may fall inside it.
      // At t = 0.995 the fill is 0.995 and the image flips; at t = 1.005 it is 0.995 again, but
      // mirrored_edge_ blocks a second flip; at t = 1.02 it is 0.98 and the flag clears.
      const bool at_edge = fill < 0.01f || fill > 0.99f;
      if (at_edge && !mirrored_edge_) {
        // Flipping at each end makes the fill run on round the circle instead of back.
        auto& tr = process_indicator->transform();
        auto s = tr.localScale();
        s.x = -s.x;
        tr.SetLocalScale(s);
      }
      mirrored_edge_ = at_edge;
    }
    // Yielding outside the test matters: without an indicator the loop would otherwise spin
    // forever within one frame.
    co_yield nullptr;
  }
}

// StopAllCoroutines ends every coroutine of this component, a blink begun by SetImage included.
// The early return leaves them alone when no endless progress is on.
void WarningPanel::StopEndlessProgress() {
  if (!endless_process_enabled) return;
  endless_process_enabled = false;
  rotating_ = false;
  StopAllCoroutines();
}

// Switches from endless to measured progress. Despite its name, percent uses the same 0 to 1 scale
// that EndlessProgress writes: 0.4 stands for 40 percent.
void WarningPanel::SetProgress(float percent) {
  if (is_empty_prefab) return;
  try {
    StopEndlessProgress();
    if (!process_indicator) return;
    SetShown(process_indicator.Get(), true);
    process_indicator->fillAmount = percent;
  } catch (const std::exception& e) {
    CatchedException ce("Warning Panel progress", e);
    platform::Log::Exception(ce.message(), ce.stackTrace());
  }
}

void WarningPanel::HideProgressIndicator() {
  if (is_empty_prefab) return;
  StopEndlessProgress();
  SetShown(process_indicator.Get(), false);
}

// Only sets the timer; Update does the closing. A new call replaces the pending delay, and a value
// of -10 or less cancels it.
WarningPanel* WarningPanel::HideMessage(float delay) {
  if (is_empty_prefab) return this;
  close_delay = delay;
  return this;
}

void WarningPanel::Update() {
  if (rotating_ && process_indicator) {
    auto& tr = process_indicator->transform();
    auto e = tr.localEulerAngles();
    e.z += 1.f;
    tr.SetLocalEulerAngles(e);
  }
  // The test comes before the subtraction, so a delay of 0 closes on the second Update, not the
  // first. Afterwards the value keeps falling to -10, where the countdown ends; the HideMessage
  // calls made meanwhile return at the disposed test. Unscaled time lets it run while the game is
  // paused.
  if (close_delay > -10) {
    if (close_delay < 0) HideMessage();
    close_delay -= platform::Time::unscaledDeltaTime();
  }
}

void WarningPanel::HideMessage() {
  if (disposed) return;
  disposed = true;
  // Unregistered before the animation, so IsShown is already false while the box is still leaving
  // the screen.
  if (Instance() == this) RegisterInstance(nullptr);
  // The bare component was added through ServiceContainer, so only the component is destroyed, not
  // the object that carries it.
  if (is_empty_prefab) {
    OrderedViewsManager::RemoveView(this);
    Destroy(this);
    return;
  }
  if (animator) animator->SetTrigger("Hide");
  platform::Handle<WarningPanel> self = this;
  DelayedCallHandler::DelayedCall(
      [self] {
        if (!self) return;
        OrderedViewsManager::RemoveView(self.Get());
        Destroy(self->gameObject());
      },
      kDestroyDelay, true);
}

WarningPanel* WarningPanel::CloseWithScene(platform::Scene scene) {
  if (is_empty_prefab || disposed || !scene.IsValid()) return this;
  auto& unloaded = platform::SceneManager::sceneUnloaded();
  // The connection's id is known only after Connect returns, yet the listener needs it to
  // disconnect itself; the shared int carries it there.
  auto id = std::make_shared<int>(0);
  platform::Handle<WarningPanel> self = this;
  *id = unloaded.Connect([self, scene, id](platform::Scene gone) {
    // An unload of some other scene is ignored while the panel lives. Once the panel is gone, the
    // next unload of any scene removes the listener.
    if (self && gone != scene) return;
    platform::SceneManager::sceneUnloaded().Disconnect(*id);
    if (self) self->CloseAtOnce();
  });
  return this;
}

// Does not test disposed, so it also cuts short a hide in progress; the delayed call then finds
// its handle empty.
void WarningPanel::CloseAtOnce() {
  if (Instance() == this) RegisterInstance(nullptr);
  disposed = true;
  OrderedViewsManager::RemoveView(this);
  Destroy(gameObject());
}

void WarningPanel::OnVisibilityChanged(bool visible) {
  if (is_empty_prefab) return;
  // Read before SetActive, so that the show animation and the routine restart only on a real
  // change from hidden to shown.
  const bool was_active = gameObject()->activeSelf();
  gameObject()->SetActive(visible);
  if (!visible) return;
  // A panel that comes back into view becomes the registered one again, so Hide and IsShown refer
  // to it.
  RegisterInstance(this);
  if (!was_active) {
    if (animator) animator->SetTrigger("Show");
    // Deactivation stopped the routine.
    if (endless_process_enabled) StartEndlessRoutine();
  }
}

}  // namespace framework
