/*
 * Runs pieces of loading work as routines and ties them to scene transitions through
 * SceneLoaderBase. A LoadableObject is either registered, so that GetEnumerator later supplies its
 * sequence, or started at once by LoadAsync, after which GetEnumerator only waits. loadPrepared
 * tells these cases apart, and isDone_ ends both. Scene-bound loadables enter as offers and
 * register themselves from TryShow. LoadableAsyncOperation has the same interface but only polls
 * an operation that runs by itself. The routines hold a shared_ptr to their loadable, so the
 * object must already be owned by one before a loading call.
 */
#include "framework/scenes/loadable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/routine_stack.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/time.h"

namespace framework {

using platform::Routine;
using platform::YieldInstruction;

namespace {

// A number rounded to 2 decimals in its shortest form: 0.75, 1.5, 2.
std::string ShortDecimal(double value) {
  double rounded = std::round(value * 100.0) / 100.0;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%.2f", rounded);
  std::string s(buf);
  // Zeros are stripped only behind a decimal point; without this test a text such as "100" would
  // shrink to "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(unsigned char c) {
  return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
         c == '+' || c == ',' || c == ';' || c == '=';
}
bool IsHex(unsigned char c) {
  return std::isxdigit(c) != 0;
}

// Characters allowed after the authority; '%' only as the start of an escape.
bool WellFormedTail(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Both hex digits must exist before they are read: "%4" at the end fails, "%41" passes and
      // the index skips over its digits.
      if (i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) return false;
      i += 2;
    } else if (!IsUnreserved(c) && !IsSubDelim(c) && c != ':' && c != '@' && c != '/' && c != '?' &&
               c != '#') {
      return false;
    }
  }
  // The first and last '#' must be the same one, so a second fragment mark is refused.
  return s.find('#') == std::string_view::npos || s.find('#') == s.rfind('#');
}

bool WellFormedHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    // A bracketed literal needs at least one character inside; only its character set is checked,
    // not the grouping of the digits.
    if (host.size() < 3 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
      if (!IsHex(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return true;
  }
  if (host.front() == '.') return false;
  for (size_t i = 0; i < host.size(); ++i) {
    const auto c = static_cast<unsigned char>(host[i]);
    if (c == '.') {
      // An empty label is refused, as in "a..b"; a single dot at the end passes.
      if (i > 0 && host[i - 1] == '.') return false;
    } else if (!std::isalnum(c) && c != '-' && c != '_') {
      return false;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LoadableObject

LoadableObject::LoadableObject(std::string identifier) : identifier_(std::move(identifier)) {}

std::optional<std::string> LoadableObject::GetProgressBytesString() {
  // An unknown length gives an empty text, which means no message, and keeps "0/0 b" off the
  // screen.
  if (content_length == 0) return std::string();
  const auto current = static_cast<int64_t>(progress() * static_cast<double>(content_length));
  return BytesToString(current, content_length);
}

// The sequence must run once: if LoadAsync has already started it, the transition gets a routine
// that merely waits for that run.
Routine LoadableObject::GetEnumerator() {
  loadMode = modeLoadForNextScene;
  if (!loadPrepared) return DefaultLoader(shared_from_this());
  return WaitUntilDone(shared_from_this());
}

// The shared_ptr parameter lives in the coroutine frame and keeps the loadable alive while the
// routine is suspended, even if the caller drops it.
Routine LoadableObject::DefaultLoader(std::shared_ptr<LoadableObject> self) {
  self->loadPrepared = true;
  self->isDone_ = false;
  Routine instruction;
  try {
    // The subclass may throw while building its routine, before any step runs; that is logged here
    // like a failing step.
    instruction = self->GetInstruction();
  } catch (...) {
    scenes_detail::LogSceneLoaderException("Loadable", std::current_exception());
  }
  // Driven by hand, so a failing step ends only itself whether the resources phase or the
  // scheduler runs this loader; the loadable is then still marked done.
  scenes_detail::RoutineStack stack(std::move(instruction));
  while (!stack.empty()) {
    YieldInstruction yielded;
    std::exception_ptr error;
    switch (stack.Advance(yielded, error)) {
      case scenes_detail::RoutineStack::Result::Threw:
        scenes_detail::LogSceneLoaderException("Loadable", error);
        break;
      case scenes_detail::RoutineStack::Result::Ended:
        break;
      case scenes_detail::RoutineStack::Result::Yielded:
        // Nested routines go onto the local stack instead of being yielded outward, so an
        // exception inside one also comes back through Advance and is logged here. Other
        // instructions pass to whoever drives this loader.
        if (yielded.kind() == YieldInstruction::Kind::Nested)
          stack.Push(yielded.nested());
        else
          co_yield std::move(yielded);
        break;
    }
  }
  // Clearing loadPrepared during the run keeps this run from marking the loadable done.
  if (self->loadPrepared) self->isDone_ = true;
}

// Checks once per frame and ends as soon as isDone() turns true, which Dispose can also cause.
Routine LoadableObject::WaitUntilDone(std::shared_ptr<LoadableObject> self) {
  while (!self->isDone())
    co_yield platform::NextFrame{};
}

// Only registers the loadable; its sequence starts when the routine from GetEnumerator is driven.
// One that is done already is reported and left unregistered.
LoadableObject* LoadableObject::LoadForNextScene() {
  if (isDone()) {
    KRYDebugExtensions::Error(
        KRYDebug::SceneLoader,
        "LoadableObject already loaded, but you try call LoadForNextScene().");
    return this;
  }
  SceneLoaderBase::AddLoadable(shared_from_this());
  return this;
}

LoadableObject* LoadableObject::LoadAsync() {
  // A finished or already started loadable is left alone, so repeated calls do not start a second
  // run.
  if (isDone() || loadPrepared) return this;
  loadMode = modeLoadAsync;
  CoroutineHandler::Start(DefaultLoader(shared_from_this()));
  return this;
}

// Away from the zero scene, loading starts right away and the registration makes the next
// transition wait for the rest. On the zero scene it is only registered, and the work is left to
// the transition.
LoadableObject* LoadableObject::LoadOnZeroScene() {
  if (isDone()) {
    KRYDebugExtensions::Error(KRYDebug::SceneLoader,
                              "LoadableObject already loaded, but you try call LoadOnZeroScene().");
    return this;
  }
  if (!loadPrepared && SceneLoaderBase::GetCurrentSceneName() != SceneLoaderBase::zero_scene)
    LoadAsync();
  SceneLoaderBase::AddLoadable(shared_from_this());
  return this;
}

LoadableObject* LoadableObject::SetNecessaryFor(const SceneList& necessary_for_scenes) {
  if (isDone()) return this;
  // Read before dependent_scenes is overwritten below, since it tells whether an earlier call had
  // already attached this loadable.
  const bool attached = dependent_scenes.has_value();
  const SceneLoaderBase::Handler handler = SceneLoaderBase::GetTransitionHandler();
  // A transition already heading for a matching scene takes the loadable directly, in place of an
  // offer. In other cases an offer is added, but only on the first attachment, to avoid a
  // duplicate.
  if (handler &&
      (necessary_for_scenes.empty() || necessary_for_scenes.contains(handler->target_scene))) {
    SceneLoaderBase::AddLoadable(shared_from_this());
    if (attached) SceneLoaderBase::RemoveOffer(this);
  } else if (!attached) {
    SceneLoaderBase::AddOffer(shared_from_this());
  }
  dependent_scenes = necessary_for_scenes;
  return this;
}

// Undoes both ways in, the offer and a registration for a transition, because either may have been
// used. A finished loadable is left unchanged.
LoadableObject* LoadableObject::ClearNecessaryAll() {
  if (isDone()) return this;
  SceneLoaderBase::RemoveOffer(this);
  SceneLoaderBase::RemoveLoadable(std::static_pointer_cast<ILoadable>(shared_from_this()));
  dependent_scenes.reset();
  return this;
}

// Once loading is done, the offer has nothing left to contribute and stops being valid.
bool LoadableObject::IsValid() {
  return !isDone() && dependent_scenes.has_value();
}

// Registers as a side effect and still answers Skipped, so it does not count as a shown offer.
// Reloading the same scene does not trigger it.
OfferReply LoadableObject::TryShow(const std::string& current_scene,
                                   const std::string& target_scene) {
  if (dependent_scenes && current_scene != target_scene &&
      (dependent_scenes->empty() || dependent_scenes->contains(target_scene)))
    SceneLoaderBase::AddLoadable(shared_from_this());
  return OfferReply::Skipped;
}

// Null means not attached, whereas an empty list means every scene. The pointer refers to the
// member and dangles once dependent_scenes is reset.
const ISceneOffer::SceneList* LoadableObject::ScenesList() {
  return dependent_scenes ? &*dependent_scenes : nullptr;
}

std::string LoadableObject::BytesToString(int64_t current, int64_t total) {
  static constexpr const char* kUnits[] = {"b", "Kb", "Mb", "Gb"};
  int e = 0;
  double scale = 1;
  // The total picks the unit for both numbers. For 524288 of 2097152 the scale grows to 1024, then
  // 1048576, and stops there with e = 2, giving "0.5/2 Mb".
  while (static_cast<double>(total) >= scale * 1024.0) {
    scale *= 1024.0;
    ++e;
  }
  const char* unit = e >= 1 && e <= 3 ? kUnits[e] : kUnits[0];
  return ShortDecimal(static_cast<double>(current) / scale) + "/" +
         ShortDecimal(static_cast<double>(total) / scale) + " " + unit;
}

// Takes the identifier apart from left to right: scheme, authority up to the first '/', '?' or
// '#', then the tail. The authority loses its user part first and its port second, and what is
// left must be a well-formed host. Only https passes, in upper or lower case.
bool LoadableObject::IsValidURL() const {
  const std::string_view url = identifier_;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "https" || url.substr(colon, 3) != "://") return false;
  const std::string_view rest = url.substr(colon + 3);
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  const std::string_view tail =
      end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  // The last '@' ends the user part; an earlier one stays inside it and fails the character check.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    for (char c : authority.substr(0, at))
      if (!IsUnreserved(static_cast<unsigned char>(c)) &&
          !IsSubDelim(static_cast<unsigned char>(c)) && c != ':')
        return false;
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  const size_t port_colon = authority.rfind(':');
  // A colon with ']' somewhere behind it belongs to a bracketed host, as in "[a::b]", and starts
  // no port.
  if (port_colon != std::string_view::npos &&
      authority.find(']', port_colon) == std::string_view::npos) {
    const std::string_view port = authority.substr(port_colon + 1);
    // Five digits at most keep the value at or below 99999, so the sum cannot overflow before the
    // range check.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    host = authority.substr(0, port_colon);
  }
  return WellFormedHost(host) && WellFormedTail(tail);
}

// ---------------------------------------------------------------------------------------------
// LoadableEnumerator

LoadableEnumerator::LoadableEnumerator(std::string identifier, std::function<Routine()> instruction)
    : LoadableObject(std::move(identifier)), instruction(std::move(instruction)) {}

float LoadableEnumerator::progress() const {
  // Rises from 0 towards 1 and starts over: at time 5 the product 1.5 leaves 0.5. It says nothing
  // about the work done.
  return static_cast<float>(std::fmod(platform::Time::timeAsDouble() * 0.3, 1.0));
}

Routine LoadableEnumerator::GetInstruction() {
  // Calling an empty std::function would throw, so a missing sequence becomes an invalid routine.
  return instruction ? instruction() : Routine();
}

// ---------------------------------------------------------------------------------------------
// LoadableAsyncOperation

LoadableAsyncOperation::LoadableAsyncOperation(std::shared_ptr<platform::AsyncOperation> operation)
    : operation(std::move(operation)) {
  // The parameter of the same name has been moved from, so the member must be named through this.
  // The operation's address serves as identifier, which stays empty without an operation.
  if (this->operation)
    hashCode = std::to_string(reinterpret_cast<uintptr_t>(this->operation.get()));
}

bool LoadableAsyncOperation::isDone() const {
  // A missing operation counts as done, so nothing waits for it.
  return disposed || !operation || operation->isDone;
}

float LoadableAsyncOperation::progress() const {
  return operation ? operation->progress : 1.f;
}

namespace {
Routine WaitForOperation(std::shared_ptr<LoadableAsyncOperation> self) {
  // Dispose ends the wait without stopping the operation itself.
  while (!self->disposed && self->operation && !self->operation->isDone)
    co_yield platform::NextFrame{};
}
}  // namespace

Routine LoadableAsyncOperation::GetEnumerator() {
  return WaitForOperation(shared_from_this());
}

LoadableAsyncOperation* LoadableAsyncOperation::OnComplete(
    std::function<void(platform::AsyncOperation&)> onComplete) {
  if (!onComplete) throw std::invalid_argument("onComplete");
  // Without an operation there is nothing to hand to the callback.
  if (!operation) return this;
  // An operation that is done already would never complete again.
  if (disposed || operation->isDone) {
    onComplete(*operation);
    return this;
  }
  // The operation has a single completion slot, so the earlier callback is captured and called
  // first; plain assignment would lose it.
  auto previous = std::move(operation->completed);
  operation->completed = [previous = std::move(previous),
                          onComplete = std::move(onComplete)](platform::AsyncOperation& op) {
    if (previous) previous(op);
    onComplete(op);
  };
  return this;
}

// Unlike LoadableObject, this registers a finished operation too; its routine then ends at once.
LoadableAsyncOperation* LoadableAsyncOperation::LoadForNextScene() {
  SceneLoaderBase::AddLoadable(shared_from_this());
  return this;
}

std::shared_ptr<LoadableAsyncOperation> LoadableExtensions::OnComplete(
    const std::shared_ptr<platform::AsyncOperation>& operation,
    std::function<void(platform::AsyncOperation&)> callback) {
  if (!callback) throw std::invalid_argument("callback");
  if (!operation) throw std::invalid_argument("operation");
  if (operation->isDone) {
    callback(*operation);
    // The callback has already run, so the caller gets a finished stand-alone loadable that holds
    // no operation and needs no null check.
    auto done = std::make_shared<LoadableAsyncOperation>(nullptr);
    done->disposed = true;
    return done;
  }
  auto loadable = std::make_shared<LoadableAsyncOperation>(operation);
  loadable->OnComplete(std::move(callback));
  return loadable;
}

}  // namespace framework
