/*
 * Collects callables from different threads and runs them on the main thread in a later Update. A
 * producer appends under a mutex and raises an atomic flag; Update tests that flag without
 * locking, moves the queue into a second vector and calls the entries with the mutex released. A
 * producer on the main thread also checks that the agent exists, since the agent's Update does the
 * flushing. Preference saves travel through the same queue as a one-time action.
 */
#include "framework/runtime/next_frame_call.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/runtime/editor_bridge.h"
#include "framework/runtime/utils.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {

constexpr const char* kEmptyActionError = "NextFrameCall Please remove call to empty Action";

struct QueueState;
// Service threads must not look the state up in the engine's static store (it is not
// thread-safe), so the current context's state is published here.
std::atomic<QueueState*> g_published{nullptr};

struct QueueState {
  QueueState() : main_thread(std::this_thread::get_id()) {
    queue.reserve(8);
    buffer.reserve(8);
  }
  ~QueueState() {
    QueueState* self = this;
    // Withdraws the pointer only while it still names this state, so a state published later by a
    // newer context is left in place.
    g_published.compare_exchange_strong(self, nullptr);
  }

  std::mutex lock;  // guards queue
  std::vector<NextFrameCall::Action> queue;
  std::vector<NextFrameCall::Action> buffer;  // flush only, main thread
  // Raised and lowered under the lock together with the queue change it describes, so a false
  // reading lets Update return without taking the mutex.
  std::atomic<bool> pending{false};
  // Starts as the constructing thread and is overwritten when the agent awakes.
  std::atomic<std::thread::id> main_thread;
  bool debugMode = false;
};

QueueState& S() {
  if (QueueState* s = g_published.load(std::memory_order_acquire)) return *s;
  QueueState& s = platform::Statics<QueueState>();
  g_published.store(&s, std::memory_order_release);
  return s;
}

bool OnMainThread(const QueueState& s) {
  return s.main_thread.load() == std::this_thread::get_id();
}

// The caller must hold the lock. Entries already moved to the buffer are not searched, so an
// action that re-adds itself while it runs is accepted for the next flush.
bool ContainsLocked(const QueueState& s, const NextFrameCall::Action& action) {
  return std::find(s.queue.begin(), s.queue.end(), action) != s.queue.end();
}

void EnsureAgent(const QueueState& s) {
  // The agent is a scene object; only the main thread may make one.
  if (!OnMainThread(s)) return;
  try {
    NextFrameCall::CheckAgent();
  } catch (const std::exception& e) {
    Utils::LogException(e, "NextFrameCall");
  } catch (...) {
    Utils::LogUnknownException("NextFrameCall");
  }
}

void LogEmptyAction() {
  platform::Log::Error(kEmptyActionError);
}

// The log is main-thread only: another thread's report waits for the next flush.
bool Validate(QueueState& s, const NextFrameCall::Action& action) {
  if (action) return true;
  if (OnMainThread(s)) {
    LogEmptyAction();
  } else {
    // Takes the lock itself, so callers must validate before locking: the mutex is not recursive.
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.emplace_back(&LogEmptyAction);
    s.pending.store(true, std::memory_order_release);
  }
  return false;
}

void SaveAllPrefs() {
  platform::PlayerPrefs::Save();
}

}  // namespace

void NextFrameCall::Add(Action action) {
  QueueState& s = S();
  if (!Validate(s, action)) return;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.push_back(std::move(action));
    s.pending.store(true, std::memory_order_release);
  }
  // Runs after the guard is gone; anything that creating the agent triggers may then queue actions
  // without deadlocking.
  EnsureAgent(s);
}

void NextFrameCall::AddOneTimeCall(Action action) {
  QueueState& s = S();
  if (!Validate(s, action)) return;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    // The test and the push share one critical section, so two threads cannot both find the action
    // absent. Outside play mode the test is skipped and duplicates are queued.
    if (!EditorBridge::isPlaying() || !ContainsLocked(s, action)) {
      s.queue.push_back(std::move(action));
      s.pending.store(true, std::memory_order_release);
    }
  }
  EnsureAgent(s);
}

bool NextFrameCall::Contains(const Action& action) {
  if (!EditorBridge::isPlaying()) return false;
  QueueState& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  return ContainsLocked(s, action);
}

void NextFrameCall::SavePrefs() {
  AddOneTimeCall(Action(&SaveAllPrefs));
}

bool NextFrameCall::debugMode() {
  return S().debugMode;
}

void NextFrameCall::OnAgentAwake() {
  S().main_thread.store(std::this_thread::get_id());
}

void NextFrameCall::OnEnable() {
  S().debugMode = EditorBridge::isEditor() &&
                  EditorBridge::GetBoolEditorPrefs("Editor.Nextframe.debugmode", false);
}

void NextFrameCall::Update() {
  QueueState& s = S();
  if (!s.pending.load(std::memory_order_acquire)) return;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.queue.empty()) return;
    s.buffer.insert(s.buffer.end(), std::make_move_iterator(s.queue.begin()),
                    std::make_move_iterator(s.queue.end()));
    s.queue.clear();
    s.pending.store(false, std::memory_order_release);
  }
  // Actions run outside the lock; whatever they queue waits for the next frame.
  for (size_t i = 0; i < s.buffer.size(); ++i) {
    // Each action has its own try block, so one that throws is logged and the rest still run.
    try {
      s.buffer[i]();
    } catch (const std::exception& e) {
      Utils::LogException(e, "NextFrameCall");
    } catch (...) {
      Utils::LogUnknownException("NextFrameCall");
    }
  }
  s.buffer.clear();
}

}  // namespace framework
