/*
 * Turns the JSON text of a skeleton into bones, slots, skins, constraints and animations, and
 * answers lookups in them by name and by time. Load checks its cache, then passes the text to
 * Parse, which fills a new SkeletonData through a SkeletonReader. Names are resolved to indices
 * while reading, against what has been stored so far, so the order of the sections matters. A bad
 * entry is logged and dropped while the rest loads; text that is not a JSON object, or a skeleton
 * left with no bones, gives null instead.
 */
#include "platform/motion/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;  // skins keep the file's order

// Keyed by the path exactly as passed, so two spellings of one path are loaded and kept
// separately.
struct SkeletonDataCache {
  std::unordered_map<std::string, std::shared_ptr<SkeletonData>> loaded;  // null: failed
};

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// A missing key and a value of another type, such as "5" in quotes, both give the fallback without
// a log line. When `j` is not an object, find returns end, so the same holds.
float Num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Absent, non-string and empty values all come back empty, and callers treat the three alike as
// "not given".
std::string Str(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives -1 for anything that is not a hex digit, which ParseColor takes as a bad colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "rrggbb" or "rrggbbaa"; anything else is white, with a log line.
Color ParseColor(const Json& j, const char* key, std::string_view where) {
  const std::string s = Str(j, key);
  // A colour that was not given is normal, so it gets the default without the warning below.
  if (s.empty()) return {};
  Color c;
  float* out[4] = {&c.r, &c.g, &c.b, &c.a};
  if (s.size() == 6 || s.size() == 8) {
    bool ok = true;
    // Each pair of digits makes one channel: "ff8000" gives 255, 128 and 0, so about 1, 0.5 and 0.
    // With six digits the loop stops after blue and alpha keeps its default.
    for (size_t i = 0; i < s.size() / 2; ++i) {
      const int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      // The loop runs on after a bad digit, but what it stores is dropped, because `c` is returned
      // only while `ok` holds.
      if (hi < 0 || lo < 0) ok = false;
      *out[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (ok) return c;
  }
  Log::Warning(std::string(where) + ": bad colour \"" + s + "\", using white");
  return {};
}

}  // namespace

// Scales the half extents, turns them by `rotation` degrees, then adds the offset. With width 2,
// height 1, scale 1, rotation 90 and no offset, the top-left corner (-1, 0.5) lands at (-0.5, -1).
// The corners are stored, so call this again after changing any field they come from.
void RegionAttachment::UpdateCorners() {
  const float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
  const float hw = width * 0.5f * scaleX, hh = height * 0.5f * scaleY;
  const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  for (int i = 0; i < 4; ++i)
    corners[i] = {x + local[i].x * c - local[i].y * s, y + local[i].x * s + local[i].y * c};
}

void Skin::SetAttachment(int slot, std::string_view name, std::shared_ptr<Attachment> attachment) {
  if (slot < 0) return;
  // Counted before the outcome is known, so removing a name that is not there also raises the
  // version.
  ++version_;
  // The table grows to the highest slot used, so lookups must treat a slot past its end as having
  // no attachments.
  if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(slot + 1);
  auto& entries = slots_[slot];
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  // Null means remove; the entries that remain keep their order.
  if (!attachment) {
    if (it != entries.end()) entries.erase(it);
  } else if (it != entries.end()) {
    it->attachment = std::move(attachment);
  } else {
    entries.push_back({std::string(name), std::move(attachment)});
  }
}

// Gives the caller a share in the attachment, so it outlives its removal from the skin.
// GetAttachment gives a plain pointer, which lasts only while the skin or another owner holds the
// attachment.
std::shared_ptr<Attachment> Skin::SharedAttachment(int slot, std::string_view name) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  for (const Entry& e : slots_[slot])
    if (e.name == name) return e.attachment;
  return nullptr;
}

Attachment* Skin::GetAttachment(int slot, std::string_view name) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  for (const Entry& e : slots_[slot])
    if (e.name == name) return e.attachment.get();
  return nullptr;
}

void Skin::AddAll(const Skin& other) {
  // The attachments themselves are shared, not cloned, so a change to one shows in both skins.
  // Entries of this skin that `other` has no match for stay.
  for (size_t slot = 0; slot < other.slots_.size(); ++slot)
    for (const Entry& e : other.slots_[slot])
      SetAttachment(static_cast<int>(slot), e.name, e.attachment);
}

int Timeline::KeyAt(float time) const {
  // The first key after `time`, minus one.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

void Timeline::Sample(float time, float (&out)[4]) const {
  // Without keys `out` is left as it was, so the caller's own values stand.
  if (keys.empty()) return;
  const int i = KeyAt(time);
  const Keyframe& a = keys[std::max(i, 0)];
  // There is nothing to blend toward before the first key, on a stepped key or from the last key
  // on, so that key's values are copied.
  if (i < 0 || a.stepped || static_cast<size_t>(i) + 1 >= keys.size()) {
    std::copy(std::begin(a.v), std::end(a.v), out);
    return;
  }
  const Keyframe& b = keys[i + 1];
  const float span = b.time - a.time;
  // With keys of 10 at time 1 and 30 at time 3, a time of 1.5 gives u = 0.25 and a value of 15.
  // Angles get the same straight blend: from 350 to 10 the turn goes back through 180, not forward
  // through 360.
  const float u = span > 0 ? (time - a.time) / span : 1.f;
  for (int k = 0; k < 4; ++k)
    out[k] = a.v[k] + (b.v[k] - a.v[k]) * u;
}

std::vector<std::string> SkeletonData::SkinNames() const {
  std::vector<std::string> names;
  for (const auto& s : skins_)
    names.push_back(s->name());
  return names;
}

// The reader refuses duplicate names, so there is one match at most, and the stored index is also
// the bone's position in `bones_`.
int SkeletonData::FindBone(std::string_view name) const {
  for (const BoneData& b : bones_)
    if (b.name == name) return b.index;
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (const SlotData& s : slots_)
    if (s.name == name) return s.index;
  return -1;
}

// Constraints carry no index of their own, so the position is returned. The reader accepts
// repeated names here, and the first one listed is found.
int SkeletonData::FindConstraint(std::string_view name) const {
  for (size_t i = 0; i < constraints_.size(); ++i)
    if (constraints_[i].name == name) return static_cast<int>(i);
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : skins_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// The pointer leads into `animations_`, so it is good only while the SkeletonData lives.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(std::string_view path) {
  auto& cache = Statics<SkeletonDataCache>();
  const std::string key(path);
  // A remembered failure is a hit too and returns null without trying the file again.
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second;
  std::shared_ptr<SkeletonData> data;
  if (auto text = Resources::LoadText(path)) {
    data = Parse(*text, path);
    // Art is loaded here and not in Parse, so a caller of Parse that wants it up front must call
    // LoadArt on the skins itself.
    if (data)
      for (const auto& skin : data->skins_)
        skin->LoadArt();
  } else
    Log::Error("Skeleton \"" + key + "\" not found");
  cache.loaded[key] = data;  // a failure is remembered too, so it is logged once
  return data;
}

// Reads a skeleton file into `data` one section at a time, in the order each needs the ones
// before it: bones, slots (on bones), skins (on slots), constraints (on bones), animations.
class SkeletonReader {
 public:
  SkeletonReader(SkeletonData& data, std::string where) : data_(data), where_(std::move(where)) {}

  // A parent must be listed before its child; one that is not found makes a root.
  void Bones(const Json& list) {
    for (const Json& b : list) {
      BoneData bone;
      bone.name = Str(b, "name");
      // Taken from the count of bones kept, so a skipped entry leaves no gap and index and
      // position stay equal. The number in the log line is therefore not the place in the file
      // once an earlier bone has been skipped.
      bone.index = static_cast<int>(data_.bones_.size());
      if (bone.name.empty() || data_.FindBone(bone.name) >= 0) {
        Log::Error(where_ + ": bone " + std::to_string(bone.index) +
                   " has no name or a duplicate name; skipped");
        continue;
      }
      if (const std::string parent = Str(b, "parent"); !parent.empty()) {
        // Only bones already stored can be found, so a parent's index is lower than its child's
        // and no cycle can form. A bone that names itself as parent counts as unknown too.
        bone.parent = data_.FindBone(parent);
        if (bone.parent < 0)
          Log::Error(where_ + ": bone \"" + bone.name + "\" has unknown parent \"" + parent +
                     "\"; made a root");
      }
      bone.x = Num(b, "x", 0), bone.y = Num(b, "y", 0), bone.rotation = Num(b, "rotation", 0);
      bone.scaleX = Num(b, "scaleX", 1), bone.scaleY = Num(b, "scaleY", 1);
      data_.bones_.push_back(std::move(bone));
    }
  }

  void Slots(const Json& list) {
    for (const Json& s : list) {
      SlotData slot;
      slot.name = Str(s, "name");
      slot.index = static_cast<int>(data_.slots_.size());
      const std::string bone = Str(s, "bone");
      // A missing "bone" is looked up as an empty name, which no stored bone has, so it fails like
      // an unknown one.
      slot.bone = data_.FindBone(bone);
      if (slot.name.empty() || slot.bone < 0 || data_.FindSlot(slot.name) >= 0) {
        Log::Error(where_ + ": slot \"" + slot.name + "\" has no name, a duplicate name or an " +
                   "unknown bone \"" + bone + "\"; skipped");
        continue;
      }
      // Kept as a name and not checked, since the skins that could hold it are read later.
      slot.attachment = Str(s, "attachment");
      slot.color = ParseColor(s, "color", where_);
      data_.slots_.push_back(std::move(slot));
    }
  }

  // A skin named twice gathers the attachments of both.
  void Skins(const Json& list) {
    for (const Json& s : list) {
      const std::string skin_name = Str(s, "name");
      if (skin_name.empty()) {
        Log::Error(where_ + ": a skin has no name; skipped");
        continue;
      }
      // Found or created before the attachments are looked at, so a skin without any still exists
      // and can be selected.
      Skin& skin = SkinNamed(skin_name);
      auto atts = s.find("attachments");
      if (atts == s.end() || !atts->is_object()) continue;
      for (auto [slot_name, entries] : atts->items()) {
        const int slot = data_.FindSlot(slot_name);
        if (slot < 0 || !entries.is_object()) {
          Log::Error(where_ + ": skin \"" + skin_name + "\" names unknown slot \"" + slot_name +
                     "\"");
          continue;
        }
        // When the same slot and attachment name occur twice in a skin, the later entry replaces
        // the earlier one.
        for (auto [att_name, a] : entries.items())
          skin.SetAttachment(slot, att_name, ReadAttachment(att_name, a));
      }
    }
  }

  void Constraints(const Json& list) {
    for (const Json& c : list) {
      ConstraintData con;
      con.name = Str(c, "name");
      con.bone = data_.FindBone(Str(c, "bone"));
      if (con.name.empty() || con.bone < 0) {
        Log::Error(where_ + ": constraint \"" + con.name + "\" has no name or an unknown bone; " +
                   "skipped");
        continue;
      }
      // Without a target name `target` stays -1, which means the fixed point `offset`.
      if (const std::string target = Str(c, "target"); !target.empty()) {
        con.target = data_.FindBone(target);
        // An unknown name also yields -1, so the constraint has to be dropped here; kept, it would
        // pass for one that aims at a fixed point.
        if (con.target < 0 || con.target == con.bone) {
          Log::Error(where_ + ": constraint \"" + con.name + "\" has a bad target \"" + target +
                     "\"; skipped");
          continue;
        }
      }
      if (auto off = c.find("offset"); off != c.end() && off->is_object())
        con.offset = {Num(*off, "x", 0), Num(*off, "y", 0)};
      // Out-of-range numbers are pulled into range without a log line: a reach of -5 becomes 0 and
      // a rotate of 1.5 becomes 1.
      con.reach = std::max(0.f, Num(c, "reach", 0));
      con.rotate = std::clamp(Num(c, "rotate", 0), 0.f, 1.f);
      if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) con.enabled = *en;
      data_.constraints_.push_back(std::move(con));
    }
  }

  void Animations(const Json& map) {
    for (auto [anim_name, a] : map.items()) {
      Animation anim;
      anim.name = anim_name;
      // Maps the property names in the file to timeline types. A new property needs a row here and
      // a case in ReadKey. Timelines are added in the order of these rows, not in the file's
      // order.
      static constexpr std::pair<const char*, TimelineType> kBoneProps[] = {
          {"rotate", TimelineType::Rotate},
          {"translate", TimelineType::Translate},
          {"scale", TimelineType::Scale}};
      static constexpr std::pair<const char*, TimelineType> kSlotProps[] = {
          {"attachment", TimelineType::Attachment}, {"color", TimelineType::Color}};
      if (auto bones = a.find("bones"); bones != a.end() && bones->is_object())
        Timelines(anim, *bones, "bone", &SkeletonData::FindBone, kBoneProps);
      if (auto slots = a.find("slots"); slots != a.end() && slots->is_object())
        Timelines(anim, *slots, "slot", &SkeletonData::FindSlot, kSlotProps);
      // The file can lengthen an animation but not cut it: with the last key at 1.2, a "duration"
      // of 2 gives 2 and one of 1 leaves 1.2.
      anim.duration = std::max(anim.duration, Num(a, "duration", 0));
      data_.animations_.push_back(std::move(anim));
    }
  }

 private:
  // Skins are held by pointer, so the reference stays good when the list grows. "default" already
  // exists when the reader starts on the skins, so a skin of that name in the file fills it.
  Skin& SkinNamed(const std::string& name) {
    for (const auto& s : data_.skins_)
      if (s->name() == name) return *s;
    return *data_.skins_.emplace_back(std::make_unique<Skin>(name));
  }

  std::shared_ptr<Attachment> ReadAttachment(const std::string& att_name, const Json& a) const {
    auto att = std::make_shared<Attachment>();
    // The key in the file is the fallback for the name, and the name is the fallback for the path:
    // "eye" with neither field set uses the sprite path "eye". The skin still files the attachment
    // under the key, even when "name" differs.
    att->name = Str(a, "name").empty() ? att_name : Str(a, "name");
    att->sprite.SetPath(Str(a, "path").empty() ? att->name : Str(a, "path"));
    att->x = Num(a, "x", 0), att->y = Num(a, "y", 0), att->rotation = Num(a, "rotation", 0);
    att->scaleX = Num(a, "scaleX", 1), att->scaleY = Num(a, "scaleY", 1);
    att->width = Num(a, "width", 1), att->height = Num(a, "height", 1);
    att->color = ParseColor(a, "color", where_);
    // Has to follow the placement and size fields, because the corners are computed from them
    // once.
    att->UpdateCorners();
    return att;
  }

  // The timelines an animation gives the bones or the slots (`kind`) it names, a timeline per
  // property of `props` it has keys for.
  using Props = std::span<const std::pair<const char*, TimelineType>>;
  void Timelines(Animation& anim, const Json& targets, const char* kind,
                 int (SkeletonData::*find)(std::string_view) const, Props props) const {
    for (auto [target_name, keys] : targets.items()) {
      // The lookup comes in as a member pointer, so bones and slots share this loop.
      const int target = (data_.*find)(target_name);
      if (target < 0) {
        Log::Error(where_ + ": animation \"" + anim.name + "\" names unknown " + kind + " \"" +
                   target_name + "\"");
        continue;
      }
      // If `keys` is not an object, find returns end for each property and the target gets no
      // timeline.
      for (auto [prop, type] : props)
        if (auto k = keys.find(prop); k != keys.end()) AddTimeline(anim, type, target, *k);
    }
  }

  // Each property's keys: [{"time": t, ...values, "curve": "stepped"}]. A timeline without keys
  // is left out.
  void AddTimeline(Animation& anim, TimelineType type, int target, const Json& keys) const {
    if (!keys.is_array()) return;
    Timeline tl;
    tl.type = type, tl.target = target;
    for (const Json& k : keys)
      if (k.is_object()) tl.keys.push_back(ReadKey(type, k));
    // Stable, so keys with equal times stay in file order and the later one wins. Two keys at 0.5
    // with values 0 and 10 make a jump: the blend heads for 0 until 0.5, then the value is 10.
    std::stable_sort(tl.keys.begin(), tl.keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    if (tl.keys.empty()) return;
    // Reads the last key, so it relies on the sort and on the check for an empty list above.
    anim.duration = std::max(anim.duration, tl.keys.back().time);
    anim.timelines.push_back(std::move(tl));
  }

  Keyframe ReadKey(TimelineType type, const Json& k) const {
    Keyframe key;
    key.time = std::max(0.f, Num(k, "time", 0));
    // Any other curve name is taken as a straight blend.
    key.stepped = Str(k, "curve") == "stepped";
    switch (type) {
      case TimelineType::Rotate:
        key.v[0] = Num(k, "angle", 0);
        break;
      case TimelineType::Translate:
        key.v[0] = Num(k, "x", 0), key.v[1] = Num(k, "y", 0);
        break;
      case TimelineType::Scale:
        // A missing scale axis means unscaled, so it defaults to 1 where the other numeric
        // properties use 0.
        key.v[0] = Num(k, "x", 1), key.v[1] = Num(k, "y", 1);
        break;
      case TimelineType::Attachment:
        key.name = Str(k, "name");
        // A name cannot be blended, so it holds until the next key whatever "curve" says.
        key.stepped = true;
        break;
      case TimelineType::Color: {
        const Color c = ParseColor(k, "color", where_);
        key.v[0] = c.r, key.v[1] = c.g, key.v[2] = c.b, key.v[3] = c.a;
        break;
      }
    }
    return key;
  }

  SkeletonData& data_;
  const std::string where_;
};

namespace {
// The section `key` of the file when it has the kind `is_kind` asks for, else null.
const Json* Section(const Json& j, const char* key, bool (Json::*is_kind)() const noexcept) {
  auto it = j.find(key);
  return it != j.end() && ((*it).*is_kind)() ? &*it : nullptr;
}
}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view name) {
  const std::string where = "Skeleton \"" + std::string(name) + "\"";
  std::string problem;
  Json j = ParseJsonText<Json>(text, &problem);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(where + ": " + (j.is_discarded() ? problem : "not a JSON object"));
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->name_ = std::string(name);
  SkeletonReader read(*data, where);
  if (const Json* bones = Section(j, "bones", &Json::is_array)) read.Bones(*bones);
  // True both when the section is missing and when each of its bones was skipped; either way
  // nothing else could be attached.
  if (data->bones_.empty()) {
    Log::Error(where + ": has no bones");
    return nullptr;
  }
  if (const Json* slots = Section(j, "slots", &Json::is_array)) read.Slots(*slots);
  // Added before the file's skins, so it is always at [0] and defaultSkin() has something to
  // return when the file has no skins.
  data->skins_.push_back(std::make_unique<Skin>("default"));
  if (const Json* skins = Section(j, "skins", &Json::is_array)) read.Skins(*skins);
  if (const Json* cons = Section(j, "constraints", &Json::is_array)) read.Constraints(*cons);
  if (const Json* anims = Section(j, "animations", &Json::is_object)) read.Animations(*anims);
  return data;
}

}  // namespace platform
