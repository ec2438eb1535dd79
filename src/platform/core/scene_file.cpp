/*
 * Turns trees of game objects into JSON and back into live objects. Text is parsed into a flat Doc
 * of descriptions, parents before children; a builder then makes the objects and components in
 * steps, and reads component fields last, once the ids in the data map to live objects. Dumping
 * goes the other way, numbering a live subtree and writing its fields through the same
 * FieldVisitor interface that reads them. Copying a live object chains both: dump, parse, build.
 * Component types are looked up by name in a shared registry, so a type must be registered before
 * data that uses it is built.
 */
#include "platform/core/scene_file.h"

#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"

namespace platform {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Component registry

namespace {
// A function-local static is built on the first call, so Register can run during static
// initialisation of other files in whatever order that happens. The transparent std::less<> lets
// find take a string_view without making a std::string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

// Registering a name again replaces the earlier factory.
void ComponentRegistry::Register(const std::string& type_name, Factory factory) {
  Factories()[type_name] = std::move(factory);
}

// Gives null for an unknown name, which Step logs before it goes on with the object's other
// components.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view type_name) {
  auto it = Factories().find(type_name);
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view type_name) {
  return Factories().find(type_name) != Factories().end();
}

// ---------------------------------------------------------------------------------------------
// Document

struct CompDesc {
  std::string type;
  // 0 means the data gave no id, so no reference can name this component.
  int64_t id = 0;
  bool enabled = true;
  // Kept as raw JSON because the fields are known only to the component itself, which reads them
  // in Finish. Stays null when the data has no "fields".
  json fields;
};

// One object as stored, with its place in the tree given by id instead of by nesting. The defaults
// here stand for members the data leaves out, such as a scale of 1.
struct ObjDesc {
  int64_t id = 0;
  std::string name;
  bool active = true;
  int layer = 0;
  // 0 marks a root, which is why ParseDoc refuses 0 as an object id.
  int64_t parent = 0;
  Vec3 position, rotation, scale{1, 1, 1};
  std::vector<CompDesc> components;
};

struct Template::Doc {
  std::vector<ObjDesc> objects;
  // A field written as {"ext": k} means entry k here, so the order must stay as the writer filled
  // it.
  std::vector<Object*> externals;  // references out of a copied subtree (in-memory copies only)
};

// Defined below Doc because destroying a unique_ptr to it needs the complete type.
Template::~Template() = default;
size_t Template::objectCount() const {
  return doc_->objects.size();
}

namespace {

// Takes two or three numbers: [1, 2] gives (1, 2, 0), whatever z held before. All elements are
// checked before the first write, so v is untouched when this returns false.
bool ReadVec3(const json& j, Vec3& v) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  v.x = j[0].get<float>();
  v.y = j[1].get<float>();
  v.z = j.size() > 2 ? j[2].get<float>() : 0.f;
  return true;
}

json WriteVec3(Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// Fills doc in file order, which is also the order Step builds in. It stops at the first problem
// with error set, leaving doc partly filled; Parse then throws that doc away.
bool ParseDoc(const json& root, Template::Doc& doc, std::string& error) {
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    error = "expected an object with an \"objects\" array";
    return false;
  }
  // Used as a set. Objects and components share one id space, because a "ref" is looked up in a
  // single table that holds both.
  std::unordered_map<int64_t, int> ids;
  for (const json& o : root["objects"]) {
    if (!o.is_object()) {
      error = "an entry of \"objects\" is not an object";
      return false;
    }
    ObjDesc d;
    d.id = o.value("id", int64_t{0});
    if (d.id == 0 || ids.count(d.id)) {
      error = "object without a unique non-zero \"id\"";
      return false;
    }
    ids[d.id] = 1;
    d.name = o.value("name", std::string("GameObject"));
    d.active = o.value("active", true);
    d.layer = o.value("layer", 0);
    // A parent that is missing, null or not a whole number reads as 0, making the object a root.
    d.parent =
        o.contains("parent") && o["parent"].is_number_integer() ? o["parent"].get<int64_t>() : 0;
    // Ids of later objects are not in the set yet, so a forward parent is refused. That lets Step
    // find parents in a single pass.
    if (d.parent != 0 && !ids.count(d.parent)) {
      error = "object " + std::to_string(d.id) + " names a parent that does not come before it";
      return false;
    }
    if (o.contains("position") && !ReadVec3(o["position"], d.position)) {
      error = "bad \"position\" of object " + std::to_string(d.id);
      return false;
    }
    if (o.contains("rotation") && !ReadVec3(o["rotation"], d.rotation)) {
      error = "bad \"rotation\" of object " + std::to_string(d.id);
      return false;
    }
    if (o.contains("scale") && !ReadVec3(o["scale"], d.scale)) {
      error = "bad \"scale\" of object " + std::to_string(d.id);
      return false;
    }
    if (o.contains("components")) {
      if (!o["components"].is_array()) {
        error = "\"components\" of object " + std::to_string(d.id) + " is not an array";
        return false;
      }
      for (const json& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          error = "a component of object " + std::to_string(d.id) + " has no \"type\"";
          return false;
        }
        CompDesc cd;
        cd.type = c["type"].get<std::string>();
        cd.id = c.value("id", int64_t{0});
        // Components may go without an id, so 0 can repeat here, unlike for objects.
        if (cd.id != 0) {
          if (ids.count(cd.id)) {
            error = "duplicate id " + std::to_string(cd.id);
            return false;
          }
          ids[cd.id] = 1;
        }
        cd.enabled = c.value("enabled", true);
        if (c.contains("fields")) cd.fields = c["fields"];
        d.components.push_back(std::move(cd));
      }
    }
    doc.objects.push_back(std::move(d));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Field reader and writer

class JsonFieldReader final : public FieldVisitor {
 public:
  // Keeps a pointer to fields and references to both tables, so all three must outlive the reader
  // and fields must not change meanwhile. Fields that are absent or of the wrong kind leave the
  // caller's value as it was, which is how defaults survive.
  JsonFieldReader(const json& fields, const std::unordered_map<int64_t, Object*>& ids,
                  const std::vector<Object*>& externals, std::string owner)
      : ids_(ids), externals_(externals), owner_(std::move(owner)) {
    stack_.push_back({&fields, -1, {}});
  }
  bool reading() const override { return true; }
  // Names every member of the outermost object that no field asked for: a misspelled field
  // would otherwise leave its default without a word.
  void ReportUnknown() { ReportUnknown(stack_.front()); }

 protected:
  void Value(const char* n, bool& v) override {
    if (auto* j = Find(n, "a boolean", [](const json& x) { return x.is_boolean(); }))
      v = j->get<bool>();
  }
  void Value(const char* n, int32_t& v) override { Number(n, v); }
  void Value(const char* n, uint32_t& v) override { Number(n, v); }
  void Value(const char* n, int64_t& v) override { Number(n, v); }
  void Value(const char* n, float& v) override { Number(n, v); }
  void Value(const char* n, double& v) override { Number(n, v); }
  void Value(const char* n, std::string& v) override {
    if (auto* j = Find(n, "a string", [](const json& x) { return x.is_string(); }))
      v = j->get<std::string>();
  }
  // Goes through ReadVec3, so a third number is accepted and dropped.
  void Value(const char* n, Vec2& v) override {
    Vec3 t{v.x, v.y, 0};
    if (auto* j = Find(n, "a vector", [](const json& x) { return x.is_array(); }))
      if (ReadVec3(*j, t)) v = {t.x, t.y};
  }
  void Value(const char* n, Vec3& v) override {
    if (auto* j = Find(n, "a vector", [](const json& x) { return x.is_array(); })) {
      Vec3 t;
      if (ReadVec3(*j, t)) v = t;
    }
  }
  // Needs at least three numbers; alpha is 1 when left out, so [1, 0.5, 0] is opaque.
  void Value(const char* n, Color& v) override {
    auto* j = Find(n, "a colour", [](const json& x) { return x.is_array() && x.size() >= 3; });
    if (!j) return;
    for (auto& e : *j)
      if (!e.is_number()) return;
    v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
         j->size() > 3 ? (*j)[3].get<float>() : 1.f};
  }
  // A whole number is taken as it is, without a look at names. This matches the writer, which
  // falls back to the number for a value that has no name.
  void Enum(const char* n, int& v, std::span<const EnumName> names) override {
    auto* j = Find(n, "a name or number",
                   [](const json& x) { return x.is_string() || x.is_number_integer(); });
    if (!j) return;
    if (j->is_number_integer()) {
      v = j->get<int>();
      return;
    }
    const std::string s = j->get<std::string>();
    for (const EnumName& e : names)
      if (s == e.name) {
        v = e.value;
        return;
      }
    Warn(n, "unknown name \"" + s + "\"");
  }
  // Three forms are understood: null clears the target, {"ref": id} finds an object built from the
  // same document, and {"ext": k} picks an entry of externals. A reference that cannot be
  // resolved, or that accept turns down, sets the target to null with a warning instead of keeping
  // its old value.
  void Ref(const char* n, Object*& target, bool (*accept)(Object*)) override {
    const json* j =
        Find(n, "a reference", [](const json& x) { return x.is_null() || x.is_object(); });
    if (!j) return;
    if (j->is_null()) {
      target = nullptr;
      return;
    }
    Object* found = nullptr;
    if (j->contains("ref") && (*j)["ref"].is_number_integer()) {
      auto it = ids_.find((*j)["ref"].get<int64_t>());
      if (it != ids_.end()) found = it->second;
    } else if (j->contains("ext") && (*j)["ext"].is_number_integer()) {
      const auto k = (*j)["ext"].get<int64_t>();
      // Compared as 64-bit values before indexing, so a negative or too large k counts as not
      // found.
      if (k >= 0 && k < static_cast<int64_t>(externals_.size())) found = externals_[k];
    }
    if (!found || !accept(found)) {
      Warn(n, "reference to a missing object or one of another type");
      target = nullptr;
      return;
    }
    target = found;
  }
  // No level is pushed when this returns false, so EndObject must follow only a true result;
  // otherwise it would pop the enclosing level.
  bool BeginObject(const char* n) override {
    const json* j = Find(n, "an object", [](const json& x) { return x.is_object(); });
    if (!j) return false;
    stack_.push_back({j, -1, {}});
    return true;
  }
  void EndObject() override {
    // Checked just before the level goes, since its record of asked names goes with it. The
    // outermost level has no EndObject, hence the public ReportUnknown.
    ReportUnknown(stack_.back());
    stack_.pop_back();
  }
  // Returns the element count, so an empty list gives 0 while a missing or mistyped one gives -1
  // and pushes no level. Elements are then read with a null name.
  int BeginList(const char* n, int) override {
    const json* j = Find(n, "a list", [](const json& x) { return x.is_array(); });
    if (!j) return -1;
    stack_.push_back({j, 0, {}});
    return static_cast<int>(j->size());
  }
  void EndList() override { stack_.pop_back(); }

 private:
  struct Level {
    const json* node;
    int index;                              // next element when the node is a list
    std::unordered_set<std::string> asked;  // members a field looked for
  };

  // Lists are passed over, as their elements have no names to compare.
  void ReportUnknown(const Level& level) {
    if (!level.node->is_object()) return;
    for (auto it = level.node->begin(); it != level.node->end(); ++it)
      if (!level.asked.count(it.key())) Warn(it.key().c_str(), "unknown field; ignored");
  }

  template <class P>
  const json* Find(const char* name, const char* expected, P ok) {
    // A null name takes the next list element, and a real name looks up a member. The current
    // level must suit the kind of name, or the result is null without a warning.
    Level& top = stack_.back();
    const json* j = nullptr;
    if (!name) {
      if (!top.node->is_array() || top.index >= static_cast<int>(top.node->size())) return nullptr;
      // The index moves on even if the element fails the check below, so later reads stay in line:
      // for [1, "x", 3] read as numbers, the second is skipped with a warning and the third still
      // gives 3.
      j = &(*top.node)[top.index++];
    } else {
      if (!top.node->is_object()) return nullptr;
      // Noted before the lookup and the type check, so a mistyped field is warned about once and
      // not reported as unknown too.
      top.asked.insert(name);
      auto it = top.node->find(name);
      if (it == top.node->end()) return nullptr;
      j = &*it;
    }
    if (!ok(*j)) {
      Warn(name, std::string("expected ") + expected);
      return nullptr;
    }
    return j;
  }
  template <class T>
  void Number(const char* n, T& v) {
    if (auto* j = Find(n, "a number", [](const json& x) { return x.is_number(); })) {
      if constexpr (std::is_integral_v<T>) {
        // Whole-number fields refuse anything written as a fraction, even 2.0, while float fields
        // accept 2.
        if (!j->is_number_integer()) {
          Warn(n, "expected a whole number");
          return;
        }
      }
      v = j->template get<T>();
    }
  }
  void Warn(const char* name, const std::string& what) {
    Log::Warning("Scene data: field \"" + std::string(name ? name : "[]") + "\" of " + owner_ +
                 ": " + what);
  }

  std::vector<Level> stack_;
  const std::unordered_map<int64_t, Object*>& ids_;
  const std::vector<Object*>& externals_;
  std::string owner_;
};

class JsonFieldWriter final : public FieldVisitor {
 public:
  // Clears out to an empty object, so a component without fields is written as {} and not null.
  // With externals null, references to objects outside ids are written as null.
  JsonFieldWriter(json& out, const std::unordered_map<const Object*, int64_t>& ids,
                  std::vector<Object*>* externals)
      : ids_(ids), externals_(externals) {
    out = json::object();
    stack_.push_back(&out);
  }
  bool reading() const override { return false; }

 protected:
  void Value(const char* n, bool& v) override { Put(n, v); }
  void Value(const char* n, int32_t& v) override { Put(n, v); }
  void Value(const char* n, uint32_t& v) override { Put(n, v); }
  void Value(const char* n, int64_t& v) override { Put(n, v); }
  void Value(const char* n, float& v) override { Put(n, v); }
  void Value(const char* n, double& v) override { Put(n, v); }
  void Value(const char* n, std::string& v) override { Put(n, v); }
  void Value(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
  void Value(const char* n, Vec3& v) override { Put(n, WriteVec3(v)); }
  void Value(const char* n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
  void Enum(const char* n, int& v, std::span<const EnumName> names) override {
    for (const EnumName& e : names)
      if (e.value == v) return Put(n, e.name);
    Put(n, v);
  }
  // Targets inside the dumped tree become {"ref": id}. Others are appended to externals and
  // written by position, the first as {"ext": 0}; a target met twice gets two entries.
  void Ref(const char* n, Object*& target, bool (*)(Object*)) override {
    if (!target) return Put(n, nullptr);
    auto it = ids_.find(target);
    if (it != ids_.end()) return Put(n, json{{"ref", it->second}});
    if (externals_) {
      externals_->push_back(target);
      return Put(n, json{{"ext", externals_->size() - 1}});
    }
    Put(n, nullptr);
  }
  bool BeginObject(const char* n) override {
    json& slot = Slot(n);
    slot = json::object();
    stack_.push_back(&slot);
    return true;
  }
  void EndObject() override { stack_.pop_back(); }
  int BeginList(const char* n, int count) override {
    json& slot = Slot(n);
    slot = json::array();
    stack_.push_back(&slot);
    return count;
  }
  void EndList() override { stack_.pop_back(); }

 private:
  // Makes or finds the place for the next value: a new element at the end of a list for a null
  // name, otherwise the named member.
  json& Slot(const char* n) {
    json& top = *stack_.back();
    if (!n) {
      top.push_back(nullptr);
      return top.back();
    }
    return top[n];
  }
  template <class T>
  void Put(const char* n, T&& v) {
    Slot(n) = std::forward<T>(v);
  }

  // Points into the JSON being built. Only the innermost container grows, and its own children
  // have been popped by then, so a list that reallocates does not move a node still on this stack.
  std::vector<json*> stack_;
  const std::unordered_map<const Object*, int64_t>& ids_;
  std::vector<Object*>* externals_;
};

// Works in two passes. The first numbers the whole tree, so in the second a field can refer to an
// object that is written later. A root with one component and children B and C gets 1, its
// component 2, B 3 and C 4, if B has no components or children.
json DumpJson(GameObject* root, std::vector<Object*>* externals) {
  std::unordered_map<const Object*, int64_t> ids;
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{root};
  int64_t next = 1;
  while (!stack.empty()) {  // depth first, parents before children
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    ids[g] = next++;
    for (auto& c : g->components())
      ids[c.get()] = next++;
    // Pushed in reverse so that the first child is popped first and siblings keep their order.
    stack.insert(stack.end(), g->children().rbegin(), g->children().rend());
  }
  json objects = json::array();
  for (GameObject* g : order) {
    json o;
    o["id"] = ids[g];
    o["name"] = g->name();
    o["active"] = g->activeSelf();
    o["layer"] = g->layer();
    // The root's own parent lies outside the dump, so it is left out and the root reads back with
    // parent 0.
    if (g != root) o["parent"] = ids[g->parent()];
    o["position"] = WriteVec3(g->transform().localPosition());
    o["rotation"] = WriteVec3(g->transform().localEulerAngles());
    o["scale"] = WriteVec3(g->transform().localScale());
    json comps = json::array();
    for (auto& c : g->components()) {
      // It was still given an id above, so a reference to it is written as "ref" and comes back as
      // missing, with a warning, when read.
      if (c->IsDestroying()) continue;
      json cj;
      cj["type"] = c->TypeName();
      cj["id"] = ids[c.get()];
      cj["enabled"] = c->enabled();
      // The writer fills a node inside cj directly, so cj may be moved into the list only after
      // Fields has returned.
      JsonFieldWriter w(cj["fields"], ids, externals);
      c->Fields(w);
      comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    objects.push_back(std::move(o));
  }
  return json{{"objects", std::move(objects)}};
}

}  // namespace

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string source,
                                          std::string* error) {
  std::string err;
  json root = ParseJsonText<json>(text, &err);
  auto t = std::shared_ptr<Template>(new Template());
  t->source_ = std::move(source);
  t->doc_ = std::make_unique<Doc>();
  if (!root.is_discarded()) {
    try {
      // The result can be ignored because each failing path sets err, and the test below goes by
      // err alone.
      ParseDoc(root, *t->doc_, err);
    } catch (const json::exception& e) {
      // A value of the wrong type ("id": "one"); json's value() throws on those.
      err = e.what();
    }
  }
  if (!err.empty()) {
    if (error) *error = err;
    return nullptr;
  }
  return t;
}

// Reads a single flat record with no objects around it. Fields of the wrong kind only cause
// warnings; false means the text is not a JSON object at all, and then fields is never called.
bool ReadRecord(std::string_view text, const std::function<void(FieldVisitor&)>& fields,
                const std::string& source, std::string* error) {
  std::string problem;
  json root = ParseJsonText<json>(text, &problem);
  if (root.is_discarded() || !root.is_object()) {
    if (error) *error = root.is_discarded() ? problem : "not a JSON object";
    return false;
  }
  // Static because the reader holds references to them. Being empty, they make any non-null
  // reference in a record resolve to null with a warning.
  static const std::unordered_map<int64_t, Object*> kNoIds;
  static const std::vector<Object*> kNoExternals;
  JsonFieldReader r(root, kNoIds, kNoExternals, source);
  fields(r);
  r.ReportUnknown();
  return true;
}

// With no ids and no externals, references are written as null.
std::string WriteRecord(const std::function<void(FieldVisitor&)>& fields) {
  static const std::unordered_map<const Object*, int64_t> kNoIds;
  json out;
  JsonFieldWriter w(out, kNoIds, nullptr);
  fields(w);
  return out.dump(2);
}

// References that leave the subtree are written as null here, since there is no list to put them
// in.
std::string DumpObject(GameObject* root) {
  return root ? DumpJson(root, nullptr).dump(2) : "{}";
}

// ---------------------------------------------------------------------------------------------
// Builder

struct SceneBuilder::State {
  // Shared ownership keeps the descriptions alive between steps; comps points into them.
  std::shared_ptr<const Template> doc;
  int scene = 0;
  Handle<GameObject> parent;
  // Remembers that a parent was given, so one destroyed between steps can be told from none at
  // all.
  bool under_parent = false;
  size_t next = 0;
  // Ids from the document mapped to the live objects and components made for them; used for
  // parents in Step and for references in Finish.
  std::unordered_map<int64_t, Object*> ids;
  struct Made {
    Handle<GameObject> go;
    // The flag the data asks for, which may differ from the object's present state until Finish
    // applies it.
    bool active;
    bool root;
  };
  std::vector<Made> made;
  struct MadeComp {
    Handle<Component> c;
    const CompDesc* desc;
  };
  std::vector<MadeComp> comps;
};

SceneBuilder::SceneBuilder(std::shared_ptr<const Template> doc, int scene_handle,
                           GameObject* parent)
    : state_(std::make_unique<State>()) {
  state_->doc = std::move(doc);
  state_->scene = scene_handle;
  state_->parent = Handle<GameObject>(parent);
  state_->under_parent = parent != nullptr;
}

// Defined here, where State is complete, for the same reason as the destructor of Template.
SceneBuilder::~SceneBuilder() = default;

// An empty document counts as finished, which also avoids dividing by zero. With 3 of 4 objects
// handled it gives 0.75.
float SceneBuilder::fraction() const {
  const size_t n = state_->doc->doc().objects.size();
  return n == 0 ? 1.f : static_cast<float>(state_->next) / static_cast<float>(n);
}

// Handles up to max_objects descriptions and returns true once none are left, so a big document
// can be spread over several calls: with 5 objects and a limit of 2, the third call makes the last
// one and returns true. Fields wait for Finish, because a reference may name an object not made
// yet.
bool SceneBuilder::Step(size_t max_objects) {
  State& s = *state_;
  Engine& e = Engine::Current();
  const auto& objects = s.doc->doc().objects;
  for (size_t k = 0; k < max_objects && s.next < objects.size(); ++k, ++s.next) {
    const ObjDesc& d = objects[s.next];
    GameObject* parent = nullptr;
    const bool is_root = d.parent == 0;
    if (!is_root) {
      parent = dynamic_cast<GameObject*>(s.ids[d.parent]);
    } else if (s.under_parent) {
      parent = s.parent.Get();
      if (!parent) continue;  // the parent went away while building
    }
    // Made without a parent so that its active flag is set before it joins a hierarchy that may be
    // live, and before components are attached.
    GameObject* go = e.NewGameObject(d.name, nullptr, s.scene);
    // Roots of a live instantiation stay inactive until their fields are in.
    go->SetActive(is_root && s.under_parent ? false : d.active);
    go->SetLayer(d.layer);
    if (parent) go->SetParent(parent, false);
    go->transform().SetLocalPosition(d.position);
    go->transform().SetLocalEulerAngles(d.rotation);
    go->transform().SetLocalScale(d.scale);
    s.ids[d.id] = go;
    s.made.push_back({Handle<GameObject>(go), d.active, is_root});
    for (const CompDesc& cd : d.components) {
      std::unique_ptr<Component> c = ComponentRegistry::Create(cd.type);
      if (!c) {
        Log::Error("Scene data: unknown component type \"" + cd.type + "\" on \"" + d.name +
                   "\" in " + s.doc->source());
        // The object is kept without this component. References to its id find nothing later and
        // become null with a warning.
        continue;
      }
      // Set before Attach, so the component joins the object with its stored state already in
      // place.
      c->SetEnabled(cd.enabled);
      Component* raw = go->Attach(std::move(c));
      // Attach has taken ownership, so only the raw pointer is noted.
      if (cd.id != 0) s.ids[cd.id] = raw;
      s.comps.push_back({Handle<Component>(raw), &cd});
    }
  }
  return s.next >= objects.size();
}

// Builds whatever is left, reads all fields, and only then gives held-back roots their own active
// flag, so they wake with their data in. Returns the first root still alive, or null if there is
// none. A second call would read the fields again.
GameObject* SceneBuilder::Finish() {
  State& s = *state_;
  Step(SIZE_MAX);
  for (auto& mc : s.comps) {
    Component* c = mc.c.Get();
    // Handles are checked because objects may have been destroyed between steps. Components whose
    // data has no fields keep their defaults, without a reader.
    if (!c || mc.desc->fields.is_null()) continue;
    JsonFieldReader r(mc.desc->fields, s.ids, s.doc->doc().externals,
                      std::string(c->TypeName()) + " on \"" + c->gameObject()->name() + "\" in " +
                          s.doc->source());
    c->Fields(r);
    r.ReportUnknown();
  }
  GameObject* first = nullptr;
  for (auto& m : s.made) {
    if (!m.root) continue;
    GameObject* go = m.go.Get();
    if (!go) continue;
    if (!first) first = go;
    // Without a parent, Step already set the stored flag.
    if (s.under_parent) go->SetActive(m.active);
  }
  return first;
}

// Builds all at once under parent, or under a temporary holder when there is none. If the template
// has several roots, all are made but the first is returned.
GameObject* Instantiate(const std::shared_ptr<const Template>& original, GameObject* parent) {
  if (!original) return nullptr;
  Engine& e = Engine::Current();
  // Without a parent the copy goes into the active scene, woken like any live instantiation.
  GameObject* holder = parent;
  GameObject* temp = nullptr;
  if (!holder) {
    // Inactive, so the copy wakes only once it is a root, seeing no parent in Awake.
    holder = temp = e.NewGameObject("__instantiate", nullptr, e.scenes().active());
    temp->SetActive(false);
  }
  SceneBuilder b(original, holder->scene().handle(), holder);
  GameObject* root = b.Finish();
  if (temp) {
    // Walks a copy of the list, because SetParent takes children out of the original. They must
    // leave before the holder is destroyed, or they would go with it.
    for (GameObject* child : std::vector<GameObject*>(temp->children()))
      child->SetParent(nullptr, false);
    e.DestroyImmediate(temp);
  }
  return root;
}

namespace {
// Copies by writing JSON and parsing it again, so a copy passes the same checks as a file. The
// live targets outside the subtree end up in externals, and the caller decides what to do with
// them; failure is logged under the name in who.
std::shared_ptr<Template> CopyOf(GameObject& original, std::vector<Object*>& externals,
                                 const char* who) {
  json j = DumpJson(&original, &externals);
  std::string err;
  auto parsed = Template::Parse(j.dump(), "copy of \"" + original.name() + "\"", &err);
  if (!parsed) Log::Error(std::string(who) + ": " + err);
  return parsed;
}
}  // namespace

// References within the copied subtree point to the new objects, while those leading out of it
// still point to the original targets.
GameObject* Instantiate(GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  std::vector<Object*> externals;
  auto parsed = CopyOf(*original, externals, "Instantiate");
  if (!parsed) return nullptr;
  // The copy is private to this call, so handing it the live references is safe.
  const_cast<Template::Doc&>(parsed->doc()).externals = std::move(externals);
  // The cast selects the template overload, which does the building.
  return Instantiate(std::shared_ptr<const Template>(parsed), parent);
}

std::shared_ptr<const Template> TemplateOf(GameObject* original) {
  if (!original) return nullptr;
  std::vector<Object*> externals;
  auto parsed = CopyOf(*original, externals, "TemplateOf");
  // A field that points outside the subtree rules out a template, since its Doc would have to hold
  // raw pointers to live objects it does not own. The caller gets null, as for a failed copy.
  if (!externals.empty()) return nullptr;
  return parsed;
}

}  // namespace platform
