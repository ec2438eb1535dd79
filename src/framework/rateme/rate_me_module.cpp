/*
 * Runs the star-rating dialogue on one shared ModuleState: decides whether it may appear, shows or
 * hides it and counts how it ended. SetDialogueState opens it; the view's events then reach the
 * star, rate and close handlers, and an accepted answer ends in OnReviewCompleted, which hides the
 * dialogue and tells the OnCloseDialogue listeners. Used loads the stored counters and hooks up
 * the view on its first call, so code that needs either goes through it, while M gives the bare
 * state.
 */
#include "framework/rateme/rate_me_module.h"

#include <optional>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_handler.h"
#include "framework/localization/languages.h"
#include "framework/rateme/rate_me_view.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/service_container.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/bounded.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/services/outside_services.h"

namespace framework {

namespace {

constexpr const char* kTemplate = "RateMeModuleRes/RateMeCanvas";
constexpr const char* kTextFile = "RateMeModuleRes/RateMeText";

struct ModuleState {
  bool initialised = false;
  int countOfCloseDialog = 0;
  int countOfNegativeReview = 0;
  int countOfPositiveReview = 0;
  float dialogInterval = 60.f;
  // Holds the time after which CanShow allows the next dialogue, not the time of the last one:
  // hidden at 100 s with an interval of 60, it becomes 160.
  float lastDialogTime = 0.f;
  RateMeModule::DialogState dialogState = RateMeModule::DialogState::Hide;
  PlayingSound activeSound;
  platform::RoutineHandle delayToAutoReciew;
  bool positive = false;
  // The current dialogue has been rated or closed; later taps on it count nothing.
  bool answered = false;
  platform::Handle<platform::GameObject> rate_me_panel;
  SafeEvent<void(bool)> OnCloseDialogue;
};

ModuleState& M() {
  return platform::Statics<ModuleState>();
}

void Notify(std::string_view event) {
  if (auto& events = platform::Events(); events.Listening<RateMeEvent>())
    events.Emit(RateMeEvent{event, M().positive});
}

// A stored counter, held to 0..1000 so the counting up cannot overflow (any count past the
// limits blocks the dialogue alike).
int ReadCount(const char* key) {
  return static_cast<int>(platform::WithinBounds(std::string("Stored '") + key + "'",
                                                 platform::PlayerPrefs::GetInt(key, 0), 0, 1000));
}

// The counters and the view's events, on first use.
ModuleState& Used() {
  ModuleState& m = M();
  if (m.initialised) return m;
  m.initialised = true;
  m.countOfCloseDialog = ReadCount(RateMeModule::prefCloseCountKey);
  m.countOfNegativeReview = ReadCount(RateMeModule::prefNegativeCountKey);
  m.countOfPositiveReview = ReadCount(RateMeModule::prefPositiveCountKey);
  RateButtonScript::OnRateClicked().Add(&RateMeModule::OnRateButtonClicked);
  CloseButton::OnClose().Add(&RateMeModule::OnDialogClosed);
  StarScript::OnStarClicked().Add(&RateMeModule::OnRateStarClicked);
  return m;
}

void CancelAutoReview() {
  ModuleState& m = M();
  if (m.delayToAutoReciew) DelayedCallHandler::StopDelayedCall(m.delayToAutoReciew);
  m.delayToAutoReciew = {};
}

// The text after "<name>" and one separator on the first line that starts with the name.
std::optional<std::string> LineFor(const std::string& text, std::string_view name) {
  if (name.empty()) return std::nullopt;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Strictly longer than the name, so the separator exists and substr stays in range. For the
    // name "English", the line "English=Hi" gives "Hi", "English=" gives an empty text and
    // "English" alone is passed over.
    if (line.size() > name.size() && line.substr(0, name.size()) == name)
      return std::string(line.substr(name.size() + 1));
    // After a last line without a newline, end is text.size(), so start becomes one more than that
    // and the loop ends.
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

bool RateMeModule::ShowDialogue(bool show, bool ignoreInternalDelay, bool load_scene) {
  if (!show) return SetDialogueState(DialogState::Hide);
  // ignoreInternalDelay skips all of CanShow: the network check and the limits on the counters as
  // well as the interval.
  if (ignoreInternalDelay || CanShow(platform::Time::time()))
    return SetDialogueState(load_scene ? DialogState::ShowWithScene : DialogState::ShowPrefabOnly);
  return false;
}

bool RateMeModule::SetDialogueState(DialogState state) {
  // Rating needs a store: only phones (and the editor) show the dialogue.
  if (!platform::Application::isMobilePlatform() && !platform::Application::isEditor())
    return false;
  ModuleState& m = Used();
  if (state == DialogState::Hide) {
    // Only a dialogue that was showing starts the interval; hiding a hidden one must not push the
    // next one back. This and the panel check below need the old dialogState, so it is reset last.
    if (IsVisible()) m.lastDialogTime = platform::Time::time() + m.dialogInterval;
    PlaySound(false);
    if (m.dialogState == DialogState::ShowPrefabOnly && m.rate_me_panel)
      m.rate_me_panel->SetActive(false);
    m.dialogState = DialogState::Hide;
    return false;
  }
  m.positive = false;
  m.answered = false;
  if (state == DialogState::ShowPrefabOnly) {
    LoadPrefab();
    // Leaves dialogState as it was, so an overlay that could not be made is not recorded as shown.
    if (!m.rate_me_panel) return false;
    m.rate_me_panel->SetActive(true);
  }
  m.dialogState = state;
  Notify("shown");
  return true;
}

bool RateMeModule::CanShow(float t) {
  return IsOnline() && t > Used().lastDialogTime && IsValidEvaluation();
}

bool RateMeModule::IsValidEvaluation() {
  // Each limit stands alone: one negative rating and two closes still allow the dialogue, while a
  // second negative rating or a third close blocks it.
  const ModuleState& m = Used();
  return m.countOfPositiveReview < 1 &&
         m.countOfNegativeReview < blockDialogAfterNegativeReviewLimit &&
         m.countOfCloseDialog < blockDialogAfterCloseLimit;
}

bool RateMeModule::IsVisible() {
  return M().dialogState != DialogState::Hide;
}

bool RateMeModule::IsOnline() {
  return platform::Application::internetReachability() !=
         platform::NetworkReachability::NotReachable;
}

void RateMeModule::SetInterval(float delay) {
  // Takes effect at the next hide; a lastDialogTime already worked out is not moved.
  // SetIntervalNotScene writes the same field, so the later of the two calls wins.
  Used().dialogInterval = delay;
}

void RateMeModule::SetIntervalNotScene(float delay) {
  Used().dialogInterval = delay;
}

void RateMeModule::PlaySound(bool play) {
  ModuleState& m = M();
  m.activeSound.Stop();
  m.activeSound = PlayingSound();
  if (!play) return;
  // A language without a recorded prompt simply stays silent.
  if (AudioClipPtr clip = GetLocalisedAudio())
    m.activeSound = AudioControllerBase::Play(std::vector<AudioClipPtr>{clip}).LikeVoice().Play();
}

void RateMeModule::RateApplication() {
  // Passes no callback, so the outcome of this review changes no counter.
  if (auto* review = platform::OutsideServices::inAppReview()) review->RequestReview(nullptr);
}

std::string RateMeModule::GetLocalisedText() {
  const std::optional<std::string> text = platform::Resources::LoadText(kTextFile);
  if (!text) {
    platform::Log::Error(std::string("RateMeText not found in the resource folder ") +
                         resourcesFolderName);
    return {};
  }
  Language lang = Languages::GetLanguage();
  if (auto line = LineFor(*text, LanguageName(lang))) return *line;
  if (lang != Language::English) {
    // Changes lang itself, so the error below names English, the last language tried.
    lang = Language::English;
    if (auto line = LineFor(*text, LanguageName(lang))) return *line;
  }
  platform::Log::Error("RateMeText have no text for " + std::string(LanguageName(lang)) +
                       " language.");
  return {};
}

AudioClipPtr RateMeModule::GetLocalisedAudio() {
  const Language lang = Languages::GetLanguage();
  if (AudioClipPtr clip = LoadAudioFromResources(lang)) return clip;
  // Logged even when the English prompt then fills in. If the current language is English there is
  // nothing further to try, hence the null below.
  platform::Log::Error("The rate-me prompt rateme_" + std::string(LanguageName(lang)) +
                       " is missing from the resource folder " + resourcesFolderName);
  return lang == Language::English ? nullptr : LoadAudioFromResources(Language::English);
}

AudioClipPtr RateMeModule::LoadAudioFromResources(Language language) {
  return platform::AudioClip::Load(std::string(resourcesFolderName) + "rateme_" +
                                   std::string(LanguageName(language)));
}

void RateMeModule::LoadPrefab() {
  ModuleState& m = M();
  if (m.rate_me_panel) return;
  auto original = platform::Resources::LoadTemplate(kTemplate);
  if (!original) {
    platform::Log::Error(std::string("RateMeCanvas template not found in the resource folder ") +
                         resourcesFolderName);
    return;
  }
  // Under the service canvas, which outlives every scene; beneath the fade screen.
  platform::GameObject* panel = ServiceContainer::InstantiateUI(original, true);
  if (!panel) return;
  panel->SetActive(false);
  m.rate_me_panel = panel;
}

void RateMeModule::SaveCountForKey(const std::string& var, int val) {
  platform::PlayerPrefs::SetInt(var, val);
  NextFrameCall::SavePrefs();
}

SafeEvent<void(bool)>& RateMeModule::OnCloseDialogue() {
  return Used().OnCloseDialogue;
}

void RateMeModule::OnRateStarClicked(bool positive, float /*xOffset*/) {
  ModuleState& m = Used();
  m.positive = positive;
  // Every tap replaces the choice and drops the pending review: positive stars at 10.0 s and 10.5
  // s lead to one rating at about 11.5 s, and a negative star after a positive one leaves none
  // pending.
  CancelAutoReview();
  Notify("star");
  // A small child need not find the rate button: a positive star is enough.
  if (positive)
    m.delayToAutoReciew = DelayedCallHandler::DelayedCall(
        [] {
          // This call is already running, so its handle is dropped first; otherwise
          // CancelAutoReview inside OnRateButtonClicked would try to stop it.
          M().delayToAutoReciew = {};
          OnRateButtonClicked();
        },
        kAutoReviewDelay);
}

void RateMeModule::OnRateButtonClicked() {
  ModuleState& m = Used();
  CancelAutoReview();
  // A dialogue counts once, however many taps reach it while the review is running.
  if (!IsVisible() || m.answered) return;
  // Set before the review is requested, because the dialogue stays visible until
  // OnPositiveReviewDone is called and further taps can arrive in between.
  m.answered = true;
  Notify("rated");
  if (m.positive) {
    // Answered: the prompt must not talk over whatever the review shows (the parental gate).
    PlaySound(false);
    if (auto* review = platform::OutsideServices::inAppReview())
      review->RequestReview(&OnPositiveReviewDone);
    else
      OnPositiveReviewDone(true);
  } else {
    // With no star chosen, positive is still false, so a rating sent then counts as a negative
    // one.
    SaveCountForKey(prefNegativeCountKey, ++m.countOfNegativeReview);
    OnReviewCompleted();
  }
}

void RateMeModule::OnDialogClosed() {
  ModuleState& m = Used();
  // After a positive star, closing sends the rating at once instead of waiting out the delay, and
  // no close is counted. OnRateButtonClicked makes its own checks for a hidden or answered
  // dialogue.
  if (m.positive) {
    OnRateButtonClicked();
    return;
  }
  if (!IsVisible() || m.answered) return;
  m.answered = true;
  CancelAutoReview();
  Notify("closed");
  SaveCountForKey(prefCloseCountKey, ++m.countOfCloseDialog);
  OnReviewCompleted();
}

void RateMeModule::OnPositiveReviewDone(bool reached) {
  ModuleState& m = Used();
  if (reached) {
    // A count of one is enough for IsValidEvaluation to refuse from now on.
    SaveCountForKey(prefPositiveCountKey, ++m.countOfPositiveReview);
  } else {
    // A child stopped at the grown-ups' gate has not rated: the dialogue may come again.
    platform::Log::Info("Rate me: the grown-ups' gate was not passed; no rating is counted");
    // Cleared before OnReviewCompleted, which passes it on, so the listeners hear false. The
    // interval still starts with the hide, so the dialogue does not return at once through
    // CanShow.
    m.positive = false;
  }
  OnReviewCompleted();
}

void RateMeModule::OnReviewCompleted() {
  // Hidden before the listeners run, so they find IsVisible false. Hide leaves positive alone, so
  // the rating is still there to pass on.
  SetDialogueState(DialogState::Hide);
  Used().OnCloseDialogue.Invoke(M().positive);
}

bool RateMeModule::positive() {
  return M().positive;
}
void RateMeModule::SetPositive(bool positive) {
  Used().positive = positive;
}
RateMeModule::DialogState RateMeModule::dialogState() {
  return M().dialogState;
}
float RateMeModule::lastDialogTime() {
  return Used().lastDialogTime;
}
float RateMeModule::dialogInterval() {
  return Used().dialogInterval;
}
int RateMeModule::countOfCloseDialog() {
  return Used().countOfCloseDialog;
}
int RateMeModule::countOfNegativeReview() {
  return Used().countOfNegativeReview;
}
int RateMeModule::countOfPositiveReview() {
  return Used().countOfPositiveReview;
}
platform::GameObject* RateMeModule::rate_me_panel() {
  // Null until LoadPrefab has made the overlay.
  return M().rate_me_panel.Get();
}

}  // namespace framework
