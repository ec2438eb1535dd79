/*
 * Shows loading progress as a fill amount, a percent text or a stretched rectangle. Enabling a
 * widget resets its look and subscribes it to the loader; each reported value then reaches the
 * subclass's ShowProgress until the widget is disabled.
 */
#include "framework/scenes/loading_widgets.h"

#include <cstdio>

#include "framework/scenes/scene_loader_base.h"
#include "platform/ui/rect_transform.h"

namespace framework {

namespace {
// "45.6 %": one decimal, a space before the sign.
std::string Percent(float p) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.1f %%", static_cast<double>(p) * 100.0);
  return buf;
}
}  // namespace

void LoadProgressWidget::OnEnable() {
  // Reset before subscribing, so a value left from the previous loading is cleared and cannot
  // overwrite a fresh report.
  ShowEmpty();
  SceneLoaderBase::SubscribeOnLoadProgressChange(
      SceneLoaderBase::ProgressListener::Bind(this, &LoadProgressWidget::OnProgress));
}

void LoadProgressWidget::OnDisable() {
  // Must name the same object and method as in OnEnable to match that subscription.
  SceneLoaderBase::UnsubscribeOnLoadProgressChange(
      SceneLoaderBase::ProgressListener::Bind(this, &LoadProgressWidget::OnProgress));
}

void LoadingIndicator::Fields(platform::FieldVisitor& f) {
  f.Field("indicator", indicator);
}

void LoadingIndicator::ShowProgress(float p) {
  if (indicator) indicator->fillAmount = p;
}

void LoadingPercent::Fields(platform::FieldVisitor& f) {
  f.Field("percent_field", percent_field);
}

void LoadingPercent::ShowEmpty() {
  if (percent_field) percent_field->text.clear();
}

void LoadingPercent::ShowProgress(float p) {
  if (percent_field) percent_field->text = Percent(p);
}

void LoadingProgressRect::ShowProgress(float p) {
  // Only the right anchor follows progress; the upper one stays at 1.
  if (auto* box = gameObject()->GetComponent<platform::RectTransform>()) box->SetAnchorMax({p, 1});
}

}  // namespace framework
