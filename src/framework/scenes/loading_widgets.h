/*
 * Declares a common base that handles the progress subscription and leaves drawing to its
 * subclasses through two hooks, ShowEmpty and ShowProgress. A new widget needs only these; one
 * that overrides OnEnable or OnDisable must call the base version to stay subscribed correctly.
 */
#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace framework {

// A widget on the fade screen's loading children: while enabled it follows the loader's
// progress, starting from its empty look.
class LoadProgressWidget : public platform::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void ShowEmpty() = 0;
  virtual void ShowProgress(float p) = 0;

 private:
  // A fixed, non-virtual target for the listener binding; the virtual call inside picks the
  // subclass's drawing.
  void OnProgress(float p) { ShowProgress(p); }
};

class LoadingIndicator : public LoadProgressWidget {
  RC_COMPONENT(LoadingIndicator)
 public:
  platform::Handle<platform::Image> indicator;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void ShowEmpty() override { ShowProgress(0); }
  void ShowProgress(float p) override;
};

class LoadingPercent : public LoadProgressWidget {
  RC_COMPONENT(LoadingPercent)
 public:
  platform::Handle<platform::Text> percent_field;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  // Clears the text, so no "0.0 %" appears before the first report.
  void ShowEmpty() override;
  void ShowProgress(float p) override;
};

class LoadingProgressRect : public LoadProgressWidget {
  RC_COMPONENT(LoadingProgressRect)
 public:
  void Fields(platform::FieldVisitor&) override {}

 protected:
  void ShowEmpty() override { ShowProgress(0); }
  void ShowProgress(float p) override;
};

}  // namespace framework
