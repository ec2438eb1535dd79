/*
 * Fits the rating dialogue into a scene change as an offer. CanBeShown applies the module's limits
 * and the subclass hooks, OnShow opens the dialogue and listens for its end, and OnCloseDialog
 * stops listening and completes the offer.
 */
#include "framework/rateme/rate_me_offer.h"

#include "framework/rateme/rate_me_module.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/kry_debug.h"
#include "platform/core/application.h"

namespace framework {

bool RataMeBaseOffer::IsEmpty() {
  // Rating is a store feature: desktops never show the dialogue as an offer.
  if (!platform::Application::isMobilePlatform() && !platform::Application::isEditor()) return true;
  return SceneOfferBase::IsEmpty();
}

bool RataMeBaseOffer::CanBeShown(const std::string& current_scene) {
  if (!RateMeModule::IsValidEvaluation()) {
    KRYDebugExtensions::Warning(
        KRYDebug::SceneLoader,
        "Rate me dialogue display limits exceeded. Clear Player prefs to reset limits.");
    return false;
  }
  return SceneOfferBase::CanBeShown(current_scene) &&
         ExtraConditions(current_scene, target_scene()) && IsCanBeShown(current_scene);
}

OfferReply RataMeBaseOffer::OnShow(const std::string& current_scene) {
  if (!RateMeModule::SetDialogueState(RateMeModule::DialogState::ShowWithScene))
    return OfferReply::Skipped;
  // Added only once the dialogue has opened, so a skipped offer leaves no listener behind.
  RateMeModule::OnCloseDialogue().Add(
      Delegate<void(bool)>::Bind(this, &RataMeBaseOffer::OnCloseDialog));
  OnShowDialog(current_scene, target_scene());
  return SceneOfferBase::OnShow(current_scene);
}

void RataMeBaseOffer::OnCloseDialog(bool) {
  // Removed before completing, so a later dialogue does not complete this offer again. Either
  // rating completes it.
  RateMeModule::OnCloseDialogue().Remove(
      Delegate<void(bool)>::Bind(this, &RataMeBaseOffer::OnCloseDialog));
  OnComplete();
}

}  // namespace framework
