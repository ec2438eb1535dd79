#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace platform {

class Component;
class Engine;
class FieldVisitor;
class GameObject;

// Base of everything that lives in a scene and can be destroyed.
class Object : public Trackable {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t instanceId() const { return id_; }
  // Destroy() was called; the object goes away at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  // Queued to the end of the frame (or after `delay` seconds of scaled time).
  static void Destroy(Object* obj, float delay = 0.f);
  static void DontDestroyOnLoad(GameObject* obj);

 protected:
  Object();
  std::string name_;

 private:
  friend class Engine;
  uint64_t id_;
  bool destroying_ = false;
};

// Position, rotation (Euler degrees) and scale relative to the parent; z is drawing depth.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p) { local_position_ = p; }
  Vec3 localEulerAngles() const { return local_euler_; }
  void SetLocalEulerAngles(Vec3 e) { local_euler_ = e; }
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) { local_scale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;  // sum of the chain's angles; exact for the 2D (z-only) case
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;

  Affine LocalMatrix() const;
  Affine LocalToWorld() const;
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().Apply(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return LocalToWorld().Inverse().Apply(p); }

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

 private:
  GameObject* owner_;
  Vec3 local_position_;
  Vec3 local_euler_;
  Vec3 local_scale_{1, 1, 1};
};

class GameObject final : public Object {
 public:
  // Created in the active scene (or under `parent`), active.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // First active object with that name in any loaded scene, or null.
  static GameObject* Find(std::string_view name);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world placement unless `world_position_stays` is false.
  void SetParent(GameObject* parent, bool world_position_stays = true);
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;
  GameObject* root();

  Scene scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Attaches an already made component (scene loading and templates use this).
  Component* Attach(std::unique_ptr<Component> component);

 private:
  friend class Engine;
  friend class Object;
  friend class SceneManager;
  GameObject(std::string name);

  Transform transform_{this};
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // cached; kept up to date by SetActive and SetParent
  int layer_ = 0;
  int scene_handle_ = 0;
  size_t index_ = 0;  // in the engine's object list
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Attaches to a GameObject; the engine calls its hooks in this order:
// Awake -> OnEnable -> Start (just before its first Update) -> Update/LateUpdate/FixedUpdate
// every frame -> OnDisable -> OnDestroy.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // The name the scene files use for this type (see RC_COMPONENT).
  virtual const char* TypeName() const { return "Component"; }
  // Declares the fields once, for loading and for dumping alike.
  virtual void Fields(FieldVisitor&) {}

  // Routines hosted by this component stop when it or its object goes away or goes inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // The screen has another size. Components that fit a camera's view to the screen say so
  // with FitsViewToScreen and hear it first.
  virtual void OnScreenResized() {}
  virtual bool FitsViewToScreen() const { return false; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class RoutineScheduler;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;    // OnEnable delivered and OnDisable not yet
  bool listed_ = false;  // in the engine's iteration list (not only the added list)
  size_t list_index_ = 0;
  int routine_count_ = 0;
};

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (include_inactive || activeInHierarchy())
    if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

}  // namespace platform

// Names a component type for scene files: RC_COMPONENT(Table).
#define RC_COMPONENT(Type)                        \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override {         \
    return kTypeName;                             \
  }
