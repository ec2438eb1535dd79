#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/audio/audio_stream.h"
#include "framework/audio/playing_sound.h"
#include "framework/runtime/safe_event.h"
#include "framework/values/language.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace framework {

// For tools that watch the dialogue (the headless trace): "shown", "star", "rated" and
// "closed", with the rating chosen so far. Not part of the module's logic.
struct RateMeEvent {
  std::string_view event;
  bool positive;
};

// The star-rating dialogue's rules and state. The counters persist: once the player has given
// one positive rating, two negative ones or closed the dialogue three times, it is gone for
// good. The view (rate_me_view.h) talks to it through the view's static events.
class RateMeModule {
 public:
  enum class DialogState { Hide = 0, ShowWithScene = 1, ShowPrefabOnly = 2 };

  static constexpr const char* prefCloseCountKey = "RateMeModule:closed";
  static constexpr const char* prefNegativeCountKey = "RateMeModule:negative";
  static constexpr const char* prefPositiveCountKey = "RateMeModule:positive";
  static constexpr const char* resourcesFolderName = "RateMeModuleRes/";
  static constexpr int blockDialogAfterNegativeReviewLimit = 2;
  static constexpr int blockDialogAfterCloseLimit = 3;
  // After a positive star the review starts by itself this long after (real seconds).
  static constexpr float kAutoReviewDelay = 1.f;

  // Hides with `show` false; otherwise shows when `ignoreInternalDelay` or CanShow(now), as the
  // content of an offer scene (`load_scene`) or as the overlay.
  static bool ShowDialogue(bool show, bool ignoreInternalDelay, bool load_scene);
  // False on a desktop (no store to rate in), when the overlay cannot be made, and for Hide.
  static bool SetDialogueState(DialogState state);
  static bool CanShow(float t);
  static bool IsValidEvaluation();
  static bool IsVisible();
  static bool IsOnline();
  static void SetInterval(float delay);
  static void SetIntervalNotScene(float delay);
  // Stops the spoken prompt; with `play` starts it again in the voice group.
  static void PlaySound(bool play);
  // The platform's in-app review, without waiting for it.
  static void RateApplication();

  // The prompt in the current language, else in English, else empty (with an error).
  static std::string GetLocalisedText();
  // The spoken prompt in the current language, else the English one; may be none.
  static AudioClipPtr GetLocalisedAudio();
  static AudioClipPtr LoadAudioFromResources(Language language);
  // Makes the overlay from its template once; it stays across scene changes.
  static void LoadPrefab();
  static void SaveCountForKey(const std::string& var, int val);

  static SafeEvent<void(bool)>& OnCloseDialogue();

  // The view's actions.
  static void OnRateStarClicked(bool positive, float xOffset);
  static void OnRateButtonClicked();
  static void OnDialogClosed();
  static void OnReviewCompleted();
  // The review of a positive rating is over; not `reached` when the player was stopped before
  // it (the parental gate), which counts as no rating at all.
  static void OnPositiveReviewDone(bool reached);

  static bool positive();
  static void SetPositive(bool positive);
  static DialogState dialogState();
  static float lastDialogTime();
  static float dialogInterval();
  static int countOfCloseDialog();
  static int countOfNegativeReview();
  static int countOfPositiveReview();
  static platform::GameObject* rate_me_panel();
};

}  // namespace framework
