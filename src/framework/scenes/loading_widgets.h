#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace framework {

// The loading widgets on the fade screen's loading children; each follows the loader's
// progress while enabled.
class LoadingIndicator : public platform::Component {
  RC_COMPONENT(LoadingIndicator)
 public:
  platform::Handle<platform::Image> indicator;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float p);
};

class LoadingPercent : public platform::Component {
  RC_COMPONENT(LoadingPercent)
 public:
  platform::Handle<platform::Text> percent_field;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float p);
};

class LoadingProgressRect : public platform::Component {
  RC_COMPONENT(LoadingProgressRect)
 public:
  void Fields(platform::FieldVisitor&) override {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float p);
};

}  // namespace framework
