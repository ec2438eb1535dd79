#pragma once

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "framework/runtime/agent_object.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace framework {

// Told when the screen begins to get dark and when it has become fully visible again (the
// advertising banner hides and shows itself around fades).
class IFadeCallbackReceiver {
 public:
  virtual ~IFadeCallbackReceiver() = default;
  virtual void OnScreenBeganToGetDark() = 0;
  virtual void OnScreenBecameFullyVisible() = 0;
  // Two receivers are equal when this says so (the default: the same object).
  virtual bool Equals(const IFadeCallbackReceiver& other) const { return this == &other; }
};

// The full-screen fade on the service canvas, made from the template "FadeScreen": a coloured
// panel whose group opacity is animated in real time, with loading indicators as children.
class ServiceFade : public AgentObject<ServiceFade> {
  RC_COMPONENT(ServiceFade)
 public:
  static constexpr const char* kTemplate = "FadeScreen";
  using Callback = std::function<void()>;

  // One running fade.
  struct FadeJob {
    platform::Handle<platform::CanvasGroup> target;
    float alpha = 0;
    float multiplier = 0;  // alpha units per real second
    Callback callback;
    platform::RoutineHandle job;
  };

  platform::Handle<platform::CanvasGroup> fade_group;
  platform::Handle<platform::Image> background;
  platform::Color default_color{0, 0, 0, 1};
  std::vector<platform::Handle<platform::GameObject>> children;

  void Fields(platform::FieldVisitor& f) override;

  // Returns the fade's routine, or none when the fade finished at once.
  static platform::RoutineHandle FadeScreen(float target_alpha, float duration, Callback callback);
  // A fully transparent black colour means the fade screen's own colour.
  static platform::RoutineHandle FadeScreen(float target_alpha, float duration, Callback callback,
                                            platform::Color background_color);
  // Interrupts a running fade and sets the opacity; does not show or hide the fade screen.
  static void SetAlpha(float target_alpha);
  static void ShowLoadingUI();
  static void HideLoadingUI();
  static platform::RoutineHandle SceneTransition(bool open, Callback callback, float fade_time);
  // Interrupts the running fade: its callback runs at once, the opacity stays where it was.
  static void FinishJob();

  // Receivers are not owned; one must be removed before it goes away.
  static void AddReceiver(IFadeCallbackReceiver* receiver);
  static void RemoveReceiver(IFadeCallbackReceiver* receiver);
  template <class T>
  static void RemoveReceiver() {
    RemoveReceiversIf([](IFadeCallbackReceiver* r) { return dynamic_cast<T*>(r) != nullptr; });
  }
  template <class T>
  static T* FindReceiver() {
    for (IFadeCallbackReceiver* r : Receivers())
      if (auto* t = dynamic_cast<T*>(r)) return t;
    return nullptr;
  }
  static const std::list<IFadeCallbackReceiver*>& Receivers();
  static bool HasRunningJob();
  // The fade screen's current opacity (0 when there is no fade screen).
  static float CurrentAlpha();

 protected:
  void OnAgentAwake() override;

 private:
  static void RemoveReceiversIf(const std::function<bool(IFadeCallbackReceiver*)>& match);
};

}  // namespace framework
