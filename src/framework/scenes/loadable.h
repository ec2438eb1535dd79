#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/scenes/scene_offer.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace framework {

// Content or a service that must be ready before the player sees the next scene. The next
// transition's resources phase drives every waiting loadable, one after another.
class ILoadable {
 public:
  virtual ~ILoadable() = default;
  virtual std::string identifier() const = 0;
  virtual bool isDone() const = 0;
  virtual float progress() const = 0;
  // Byte counts for the download message; empty (or none) for no message.
  virtual std::optional<std::string> GetProgressBytesString() = 0;
  // The loading steps as a routine; an invalid routine when there are none.
  virtual platform::Routine GetEnumerator() = 0;
  virtual void Dispose() = 0;
};

// A loadable with its own loading sequence (GetInstruction). It can also attach itself to
// chosen target scenes through the offers: it then registers for each transition to them.
class LoadableObject : public ILoadable,
                       public ISceneOffer,
                       public std::enable_shared_from_this<LoadableObject> {
 public:
  static constexpr uint8_t modeNotLoad = 0;
  static constexpr uint8_t modeLoadAsync = 1;
  static constexpr uint8_t modeLoadForNextScene = 2;

  explicit LoadableObject(std::string identifier);

  std::string identifier() const override { return identifier_; }
  bool isDone() const override { return isDone_; }
  std::optional<std::string> GetProgressBytesString() override;
  platform::Routine GetEnumerator() override;
  void Dispose() override { isDone_ = true; }
  // The subclass's loading sequence.
  virtual platform::Routine GetInstruction() = 0;

  // As an offer: registers itself for transitions to its scenes; never acts.
  bool IsEmpty() override { return false; }
  bool IsValid() override;
  int priority() override { return 40; }
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  const SceneList* ScenesList() override;
  std::string OfferScene() override { return {}; }

  LoadableObject* LoadForNextScene();
  LoadableObject* Preload() { return LoadForNextScene(); }
  LoadableObject* SetNecessaryAll() { return LoadForNextScene(); }
  LoadableObject* LoadAsync();
  LoadableObject* LoadOnZeroScene();
  // Empty: every scene.
  LoadableObject* SetNecessaryFor(const SceneList& necessary_for_scenes);
  LoadableObject* ClearNecessaryAll();

  // "0.5/2 Mb"
  static std::string BytesToString(int64_t current, int64_t total);
  bool IsValidURL() const;

  uint8_t loadMode = modeNotLoad;
  bool loadPrepared = false;
  std::optional<SceneList> dependent_scenes;
  int64_t content_length = 0;

 protected:
  std::string identifier_;
  bool isDone_ = false;

 private:
  static platform::Routine DefaultLoader(std::shared_ptr<LoadableObject> self);
  static platform::Routine WaitUntilDone(std::shared_ptr<LoadableObject> self);
};

// A loadable around a given sequence; its progress only cycles to show activity.
class LoadableEnumerator : public LoadableObject {
 public:
  LoadableEnumerator(std::string identifier, std::function<platform::Routine()> instruction);
  float progress() const override;
  platform::Routine GetInstruction() override;

  std::function<platform::Routine()> instruction;
};

// An engine asynchronous operation as a loadable.
class LoadableAsyncOperation : public ILoadable,
                               public std::enable_shared_from_this<LoadableAsyncOperation> {
 public:
  explicit LoadableAsyncOperation(std::shared_ptr<platform::AsyncOperation> operation);

  std::string identifier() const override { return hashCode; }
  bool isDone() const override;
  float progress() const override;
  std::optional<std::string> GetProgressBytesString() override { return std::nullopt; }
  platform::Routine GetEnumerator() override;
  void Dispose() override { disposed = true; }
  void Reset() { disposed = false; }

  // Throws std::invalid_argument naming "onComplete" for an empty callback.
  LoadableAsyncOperation* OnComplete(std::function<void(platform::AsyncOperation&)> onComplete);
  LoadableAsyncOperation* LoadForNextScene();

  std::shared_ptr<platform::AsyncOperation> operation;
  bool disposed = false;
  std::string hashCode;
};

class LoadableExtensions {
 public:
  // Throws std::invalid_argument naming "callback" for an empty callback.
  static std::shared_ptr<LoadableAsyncOperation> OnComplete(
      const std::shared_ptr<platform::AsyncOperation>& operation,
      std::function<void(platform::AsyncOperation&)> callback);
};

}  // namespace framework
