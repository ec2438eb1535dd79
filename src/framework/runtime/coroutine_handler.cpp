/*
 * Runs routines on one of two hosts, the persistent agent or an object in the scene, and builds
 * wait-then-call timers on top of them. A timer is a Wait stepped by Wait::Run: each step yields
 * what to wait for, and the step after it calls the callback. Start picks the host, creating it if
 * needed, and Stop finds the host again through the handle.
 */
#include "framework/runtime/coroutine_handler.h"

#include "framework/runtime/utils.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace framework {

using platform::Handle;
using platform::Routine;
using platform::RoutineHandle;
using platform::YieldInstruction;

namespace {
struct CoroutineState {
  Handle<CoroutineHandler::ForThisScene> coroutinesOnScene;
};
CoroutineState& S() {
  return platform::Statics<CoroutineState>();
}

// A host that is already being destroyed can start nothing; treat it as gone.
CoroutineHandler::ForThisScene* LiveSceneHost() {
  auto* host = S().coroutinesOnScene.Get();
  return host && !host->IsDestroying() && !host->gameObject()->IsDestroying() ? host : nullptr;
}

// Returns the usable scene host or makes a new one. The new host is registered at once, so later
// calls share it.
CoroutineHandler::ForThisScene* CheckSceneHost() {
  if (auto* host = LiveSceneHost()) return host;
  auto* go = platform::GameObject::Create(CoroutineHandler::kSceneHostName);
  auto* host = go->AddComponent<CoroutineHandler::ForThisScene>();
  S().coroutinesOnScene = host;
  return host;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ForThisScene

void CoroutineHandler::ForThisScene::OnDestroy() {
  auto& s = S();
  // A replacement may have been registered while this host was being destroyed; the test keeps the
  // old one from clearing it.
  if (s.coroutinesOnScene.Get() == this) s.coroutinesOnScene.Reset();
}

// ---------------------------------------------------------------------------------------------
// Wait

CoroutineHandler::Wait::Wait(YieldInstruction instruction, std::function<void()> callback,
                             bool repeating)
    : instruction(std::move(instruction)), callback(std::move(callback)), repeating(repeating) {}

CoroutineHandler::Wait::Wait(float delay, std::function<void()> callback, bool repeating,
                             bool realtime)
    : Wait(realtime ? YieldInstruction(std::make_shared<WaitRealtime>(delay))
                    : YieldInstruction(platform::WaitForSeconds{delay}),
           std::move(callback), repeating) {}

// The first call only hands out the wait; each later call means that a wait has ended. A repeating
// timer of 2 s therefore calls back at about 2 s, 4 s and so on, not at 0.
bool CoroutineHandler::Wait::MoveNext() {
  if (!callAction) {
    callAction = true;
    current_ = instruction;
    return true;
  }
  // An exception stops here, so a failing callback doesn't end a repeating timer. An empty
  // callback throws std::bad_function_call and is handled the same way.
  try {
    callback();
  } catch (const std::exception& e) {
    Utils::LogException(e, "CoroutineHandler");
  } catch (...) {
    Utils::LogUnknownException("CoroutineHandler");
  }
  if (!repeating) return false;
  // Without the reset a WaitRealtime would still hold its passed deadline and end at once on every
  // repeat.
  ResetInstruction();
  // A nested routine runs only once; waiting on its finished frame again would resume a
  // finished coroutine, so the repeat waits one frame instead.
  if (instruction.kind() == YieldInstruction::Kind::Nested && instruction.nested()->handle.done())
    current_ = nullptr;
  else
    current_ = instruction;
  return true;
}

void CoroutineHandler::Wait::ResetInstruction() {
  if (instruction.kind() != YieldInstruction::Kind::Custom) return;
  try {
    instruction.custom()->Reset();
  } catch (...) {
    // A wait that cannot restart simply keeps its state.
  }
}

// Clearing callAction makes the next MoveNext wait again before it calls back.
void CoroutineHandler::Wait::Reset() {
  ResetInstruction();
  callAction = false;
}

// The shared pointer is a parameter and so lives in the coroutine frame, which keeps the Wait
// alive between steps.
Routine CoroutineHandler::Wait::Run(std::shared_ptr<Wait> wait) {
  while (wait->MoveNext())
    co_yield wait->Current();
}

// ---------------------------------------------------------------------------------------------
// WaitRealtime

CoroutineHandler::WaitRealtime::WaitRealtime(float delay)
    : delay(delay), waitTime(platform::Time::realtimeSinceStartupAsDouble() + delay) {}

// With a deadline of 2, a clock at 1.9999999995 already ends the wait instead of costing one more
// frame.
bool CoroutineHandler::WaitRealtime::KeepWaiting() {
  // The clock is a sum of frame times; the tolerance keeps exact intervals exact.
  return platform::Time::realtimeSinceStartupAsDouble() + 1e-9 < waitTime;
}

// Counts from now, not from the old deadline, so lateness adds up: delay 1 and deadline 5, reset
// at 5.2, give 6.2.
void CoroutineHandler::WaitRealtime::Reset() {
  waitTime = platform::Time::realtimeSinceStartupAsDouble() + delay;
}

// ---------------------------------------------------------------------------------------------
// CoroutineHandler

RoutineHandle CoroutineHandler::Start(Routine routine, bool bindOnScene) {
  if (bindOnScene) return CheckSceneHost()->StartCoroutine(std::move(routine));
  // Creates the agent on first use. If none is registered even then, the caller gets an empty
  // handle.
  CheckAgent();
  CoroutineHandler* agent = Instance();
  return agent ? agent->StartCoroutine(std::move(routine)) : RoutineHandle();
}

RoutineHandle CoroutineHandler::Start(YieldInstruction instruction, std::function<void()> callback,
                                      bool bindOnScene, bool repeating) {
  auto wait = std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating);
  return Start(Wait::Run(std::move(wait)), bindOnScene);
}

// A routine is stopped through the component that runs it, so the recorded host is matched against
// the two known here. A handle whose state or host is gone is ignored.
void CoroutineHandler::Stop(const RoutineHandle& handle) {
  auto state = handle.Lock();
  if (!state) return;
  platform::Component* host = state->host.Get();
  if (!host) return;
  if (CoroutineHandler* agent = Instance(); agent && host == agent) agent->StopCoroutine(handle);
  if (ForThisScene* scene = S().coroutinesOnScene.Get(); scene && host == scene)
    scene->StopCoroutine(handle);
}

void CoroutineHandler::StopAllOnScene() {
  // Reads the registration directly, because CheckSceneHost would create a host just to stop
  // nothing.
  if (ForThisScene* scene = S().coroutinesOnScene.Get()) scene->StopAllCoroutines();
}

CoroutineHandler::ForThisScene* CoroutineHandler::coroutinesOnScene() {
  return S().coroutinesOnScene.Get();
}

}  // namespace framework
