#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// Scene files and templates share one JSON format:
//   {"objects": [
//     {"id": 1, "name": "Door", "active": true, "layer": 0, "parent": 0,
//      "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Animator", "id": 2, "enabled": true,
//                      "fields": {"target": {"ref": 1}, "speed": 2.5}}]}]}
// Ids are unique within a file; "parent" names an earlier object (0 or absent: a root).
// A reference field holds {"ref": id} of an object or component of the same file, or null.
// Fields a file leaves out keep the values the component's constructor gave them.

namespace platform {

struct EnumName {
  int value;
  const char* name;
};

// Give an enum names in files by declaring, next to it:
//   std::span<const EnumName> EnumNames(MyEnum);
// Files may then hold either the name or the number.
template <class T>
concept HasEnumNames = requires(T t) {
  { EnumNames(t) } -> std::convertible_to<std::span<const EnumName>>;
};

// Visits a component's (or record's) fields: one function serves loading and dumping.
//   void Fields(FieldVisitor& f) override { f.Field("speed", speed); f.Field("target", target); }
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool reading() const = 0;

  template <class T>
  void Field(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      int v = static_cast<int>(value);
      if constexpr (HasEnumNames<T>)
        Enum(name, v, EnumNames(value));
      else
        Enum(name, v, {});
      value = static_cast<T>(v);
    } else if constexpr (requires { Value(name, value); }) {
      Value(name, value);
    } else if constexpr (requires { value.Fields(*this); }) {
      if (BeginObject(name)) {
        value.Fields(*this);
        EndObject();
      }
    } else if constexpr (requires {
                           value.path();
                           value.SetPath(std::string());
                         }) {
      std::string path = value.path();  // assets are stored by their resource path
      Value(name, path);
      if (reading()) value.SetPath(std::move(path));
    } else if constexpr (requires {
                           value.Get();
                           value.Reset();
                         }) {
      RefField(name, value);
    } else if constexpr (requires {
                           value.resize(0);
                           value[0];
                         }) {
      ListField(name, value);
    } else {
      static_assert(sizeof(T) == 0, "field type not supported in scene files");
    }
  }

 protected:
  virtual void Value(const char* name, bool& v) = 0;
  virtual void Value(const char* name, int32_t& v) = 0;
  virtual void Value(const char* name, uint32_t& v) = 0;
  virtual void Value(const char* name, int64_t& v) = 0;
  virtual void Value(const char* name, float& v) = 0;
  virtual void Value(const char* name, double& v) = 0;
  virtual void Value(const char* name, std::string& v) = 0;
  virtual void Value(const char* name, Vec2& v) = 0;
  virtual void Value(const char* name, Vec3& v) = 0;
  virtual void Value(const char* name, Color& v) = 0;
  virtual void Enum(const char* name, int& v, std::span<const EnumName> names) = 0;
  // References: `target` in and out; `accept` tells whether an object fits the field's type.
  virtual void Ref(const char* name, Object*& target, bool (*accept)(Object*)) = 0;
  // Nested records and lists. A null name inside a list means "the current element".
  virtual bool BeginObject(const char* name) = 0;
  virtual void EndObject() = 0;
  // Returns the element count to visit (reading: the file's; writing: `count`); -1 to skip.
  virtual int BeginList(const char* name, int count) = 0;
  virtual void EndList() = 0;

 private:
  template <class H>
  void RefField(const char* name, H& handle) {
    using T = std::remove_pointer_t<decltype(handle.Get())>;
    Object* target = handle.Get();
    Ref(name, target, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    if (reading()) handle = H(dynamic_cast<T*>(target));
  }
  template <class L>
  void ListField(const char* name, L& list) {
    const int n = BeginList(name, static_cast<int>(list.size()));
    if (n < 0) return;
    if (reading()) list.resize(n);
    for (int i = 0; i < n; ++i) {
      if constexpr (std::is_same_v<typename L::value_type, bool>) {
        bool b = list[i];
        Field(nullptr, b);
        list[i] = b;
      } else {
        Field(nullptr, list[i]);
      }
    }
    EndList();
  }
};

// Component types by the name scene files use.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& type_name, Factory factory);
  template <class T>
  static void Register() {
    Register(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static std::unique_ptr<Component> Create(std::string_view type_name);
  static bool Has(std::string_view type_name);
};

// A parsed scene-format document; scenes and templates alike. Immutable once parsed.
class Template {
 public:
  // Null with `error` set when the text is not a valid document.
  static std::shared_ptr<Template> Parse(std::string_view text, std::string source,
                                         std::string* error);
  ~Template();
  const std::string& source() const { return source_; }
  size_t objectCount() const;

  struct Doc;
  const Doc& doc() const { return *doc_; }

 private:
  Template() = default;
  std::string source_;
  std::unique_ptr<Doc> doc_;
};

// Builds a document's objects, a few per call, so a scene load spreads over frames. Objects are
// made inside `scene` (or under `parent`) while that scene is not yet active, or inactive until
// Finish when instantiating under a live parent. Finish applies the fields (resolving
// references) and then lets the objects wake.
class SceneBuilder {
 public:
  SceneBuilder(std::shared_ptr<const Template> doc, int scene_handle, GameObject* parent);
  ~SceneBuilder();
  // Creates up to `max_objects`; true when every object exists.
  bool Step(size_t max_objects);
  float fraction() const;
  // Applies fields; returns the first root made.
  GameObject* Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Instantiates a template (activating it at once) under `parent`, or as a root of the active
// scene. Null when the template is null.
GameObject* Instantiate(const std::shared_ptr<const Template>& original,
                        GameObject* parent = nullptr);
// Copies a live object and its children through its fields.
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
// A template of a live object and its children as they are now, for many copies without
// reading the object again each time. Null when it refers to objects outside itself: those
// references are only safe to hand to a copy made at once (above).
std::shared_ptr<const Template> TemplateOf(GameObject* original);
// Reads a plain record (settings and the like) from a JSON object through its field function.
// Missing fields keep their values; false (with `error` set) when the text is not a JSON object.
bool ReadRecord(std::string_view json_text, const std::function<void(FieldVisitor&)>& fields,
                const std::string& source, std::string* error);
std::string WriteRecord(const std::function<void(FieldVisitor&)>& fields);

// The document for a subtree (what Instantiate copies; also handy for debugging).
std::string DumpObject(GameObject* root);

}  // namespace platform
