// The loadables part of the scene loader: the registry and the resources phase.

#include <algorithm>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "framework/scenes/loadable.h"
#include "framework/scenes/routine_stack.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_loader_state.h"
#include "framework/scenes/service_message.h"
#include "framework/values/language.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"

namespace framework {

using platform::Routine;
using platform::YieldInstruction;
using scenes_detail::State;

namespace {

constexpr int kMessageAtLowerCentre = 7;
constexpr int kTextToUpperRight = 2;

// The player's stored language; until the text store reports one, English.
Language CurrentLanguage() {
  const auto stored = static_cast<Language>(platform::PlayerPrefs::GetInt("CurrentLanguage", 0));
  return stored == Language::None ? Language::English : stored;
}

// One resources phase: drives every waiting loadable in registration order.
class LoadResources : public std::enable_shared_from_this<LoadResources> {
 public:
  // The language is read once per phase, so a change made during the download shows only in the
  // next one. Both texts begin with a space because HandleMessage puts the byte counts in front.
  LoadResources() {
    loading_message = CurrentLanguage() == Language::Russian
                          ? " Пожалуйста, подождите, скачивается обновление."
                          : " Please wait, the update is downloading.";
    KRYDebugExtensions::Log(
        KRYDebug::SceneLoader,
        "Load resources for scene count: " + std::to_string(State().loaddable_list.size()));
  }
  // A phase cut short (a stopped transition) must not leave its message on the screen.
  ~LoadResources() {
    if (service_mes) service_mes->gameObject()->SetActive(false);
  }

  // The routine owns its LoadResources through `self`, so the object lives as long as the
  // routine's frame. Each pass searches again from the front; a loadable still not done after its
  // sequence is therefore driven again.
  static Routine Run(std::shared_ptr<LoadResources> self) {
    auto& list = State().loaddable_list;
    while (true) {
      if (!self->continueLoad) {
        self->HideMessage();
        list.clear();
        KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Load resources for scene done!");
        co_return;
      }
      // Assumes nothing is left until the scan finds an entry. A scan that finds none waits one
      // frame, and the next pass then cleans up and ends.
      self->continueLoad = false;
      std::shared_ptr<ILoadable> next;
      size_t a = 0;
      for (const auto& loadable : list) {
        if (loadable && !loadable->isDone()) {
          next = loadable;
          self->continueLoad = true;
          // Finished entries stay in the list until the phase ends, so the position gives the
          // share done: with 4 entries and the first 2 done, a is 2 and the share 0.5.
          self->done_percent = static_cast<float>(a) / static_cast<float>(list.size());
          break;
        }
        ++a;
      }
      if (next)
        co_yield HandleLoadable(next, self);
      else
        co_yield platform::NextFrame{};
    }
  }

  static Routine HandleLoadable(std::shared_ptr<ILoadable> loadable,
                                std::shared_ptr<LoadResources> loader) {
    KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                            "Load resources for scene: " + loadable->identifier());
    Routine sequence;
    try {
      // A failure here leaves `sequence` invalid, which gives an empty stack and skips the loop
      // below.
      sequence = loadable->GetEnumerator();
    } catch (...) {
      scenes_detail::LogSceneLoaderException("Loadable", std::current_exception());
    }
    scenes_detail::RoutineStack stack(std::move(sequence));
    while (!stack.empty()) {
      YieldInstruction yielded;
      std::exception_ptr error;
      const auto result = stack.Advance(yielded, error);
      if (result == scenes_detail::RoutineStack::Result::Threw) {
        scenes_detail::LogSceneLoaderException("Loadable", error);
        // Only the routine that threw has been dropped; the one that yielded it, if any, continues
        // on the next turn.
        continue;
      }
      if (result == scenes_detail::RoutineStack::Result::Ended) continue;
      loader->UpdateLoadPercent(loadable->progress());
      if (yielded.kind() == YieldInstruction::Kind::Nested) {
        // A nested routine takes its first step at once, without giving up the frame; only other
        // instructions are handed on to the engine.
        stack.Push(yielded.nested());
        continue;
      }
      co_yield std::move(yielded);
      loader->HandleMessage(loadable->GetProgressBytesString());
    }
    // Even an empty or failed sequence waits here, so a loadable that never becomes done cannot
    // make Run spin within one frame.
    co_yield platform::WaitForEndOfFrame{};
  }

  void UpdateLoadPercent(float progress) {
    // The list can be emptied by removals while a loadable is still being driven, hence the
    // minimum of 1 for the division.
    const size_t count = std::max<size_t>(State().loaddable_list.size(), 1);
    // With 4 entries, the first done and the second at 0.5, the target is 0.25 + 0.5 / 4 = 0.375.
    const float target = done_percent + progress / static_cast<float>(count);
    const float step = platform::Time::deltaTime();
    // Each call moves the shown value by at most the frame time and never past the target: from
    // 0.30 with a step of 0.02 it becomes 0.32. It also moves back when progress falls.
    if (load_percent < target)
      load_percent = std::min(target, load_percent + step);
    else
      load_percent = std::max(target, load_percent - step);
    SceneLoaderBase::ChangeLoadProgress(load_percent);
  }

  // The message is created at the first non-empty byte count and taken away when the counts stop.
  // Counts of "0.5/2 Mb" are shown as "0.5/2 Mb Please wait, the update is downloading."
  void HandleMessage(const std::optional<std::string>& progressBytes) {
    if (progressBytes && !progressBytes->empty()) {
      if (!service_mes) {
        ServiceMessage* shown = ServiceMessage::Show(loading_message, 0);
        if (shown)
          shown = shown->SetPosition(kMessageAtLowerCentre)->SetAlligment(kTextToUpperRight);
        service_mes = shown;
      }
      if (service_mes) service_mes->SetMessage(*progressBytes + loading_message);
    } else if (service_mes) {
      HideMessage();
    }
  }

  void HideMessage() {
    // Hide is static and names no message, so it is called only if this phase holds one.
    if (!service_mes) return;
    service_mes.Reset();
    ServiceMessage::Hide();
  }

  float load_percent = 0;
  float done_percent = 0;
  std::string loading_message;
  platform::Handle<ServiceMessage> service_mes;
  // Starts true because Run tests it before its first scan.
  bool continueLoad = true;
};

}  // namespace

// Duplicates are accepted: a loadable added twice counts twice in the progress shares, but its
// second entry is passed over once it is done.
void SceneLoaderBase::AddLoadable(std::shared_ptr<ILoadable> loadable) {
  if (!loadable || loadable->isDone()) return;
  State().loaddable_list.push_back(std::move(loadable));
}

void SceneLoaderBase::RemoveLoadable(const std::shared_ptr<ILoadable>& loadable) {
  if (!loadable || loadable->isDone()) return;
  // Removal goes by identifier, so every entry with the same identifier leaves the list, not just
  // this object.
  RemoveLoadable(loadable->identifier());
}

void SceneLoaderBase::RemoveLoadable(const std::string& identifier) {
  if (identifier.empty()) return;
  // Taken out first: a Dispose that touches the registry must not see a half-walked list.
  std::list<std::shared_ptr<ILoadable>> removed;
  auto& list = State().loaddable_list;
  for (auto it = list.begin(); it != list.end();) {
    // Taken before the splice, which moves the node itself: afterwards `it` belongs to `removed`
    // and would lead on through the wrong list.
    auto next = std::next(it);
    if (*it && (*it)->identifier() == identifier) removed.splice(removed.end(), list, it);
    it = next;
  }
  for (const auto& loadable : removed) {
    // Caught for each entry, so one failing Dispose does not keep the others from theirs.
    try {
      loadable->Dispose();
    } catch (...) {
      scenes_detail::LogSceneLoaderException("Loadable", std::current_exception());
    }
  }
}

bool SceneLoaderBase::IsResourcesAreWaiting() {
  auto& list = State().loaddable_list;
  if (std::any_of(list.begin(), list.end(), [](const auto& l) { return l && !l->isDone(); }))
    return true;
  // The question has a side effect: when nothing waits, finished and null entries are dropped.
  // While something waits they stay, since the progress shares count them.
  list.clear();
  return false;
}

Routine SceneLoaderBase::LoadResourcesAction() {
  if (!IsResourcesAreWaiting()) {
    KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Not found waiting respurces for target scene");
    return {};
  }
  return LoadResources::Run(std::make_shared<LoadResources>());
}

const std::list<std::shared_ptr<ILoadable>>& SceneLoaderBase::Loadables() {
  return State().loaddable_list;
}

}  // namespace framework
