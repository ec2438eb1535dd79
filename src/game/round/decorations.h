#pragma once

#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
}  // namespace platform

namespace game {

// How the cafe looks at one place of the map: the room's pictures and the things of the place.
struct CafePlace {
  std::string name;
  platform::AssetRef<platform::Sprite> wall;
  platform::AssetRef<platform::Sprite> floor;
  platform::AssetRef<platform::Sprite> window;
  platform::Handle<platform::GameObject> props;
  void Fields(platform::FieldVisitor& f);
};

// What the cafe shows of the furniture and fun bought: the decorations by their level, the
// chef's skin by the chefs' level, and the parrot that talks at entertainment level 3; and the
// room dressed for the place of the map the day is played at. Its scene
// fields are declared by the round's controller, which owns it.
class Decorations {
 public:
  platform::Handle<platform::GameObject> plants;
  platform::Handle<platform::GameObject> picture;
  platform::Handle<platform::GameObject> curtains;
  platform::Handle<platform::GameObject> carpet;
  platform::Handle<platform::GameObject> entertainment;
  std::vector<platform::Handle<platform::GameObject>> entertainments;  // one per level
  std::vector<platform::Handle<platform::SpriteRenderer>> lamps;
  platform::AssetRef<platform::Sprite> simple_lamp_sprite;
  platform::AssetRef<platform::Sprite> new_lamp_sprite;
  platform::Handle<platform::SkeletonAnimation> parrot_animation;
  std::vector<std::string> parrotSounds;
  float parrotTimer = 0;
  framework::PlayingSound parrotSource;
  std::vector<std::string> chefSkins = {"RaccoonPapa", "PigPapa", "CatPapa"};
  platform::Handle<platform::SpriteRenderer> room_wall;
  platform::Handle<platform::SpriteRenderer> room_floor;
  platform::Handle<platform::SpriteRenderer> room_window;
  std::vector<CafePlace> places;  // in map order
  int place = 0;                  // the one shown

  // The place `day` is played at, the last one for every day after it.
  int PlaceForDay(int day) const;

  // Shows what the levels bought, dresses `chef` (hidden without chefs) and the room for the
  // day's place.
  void Setup(platform::SkeletonAnimation* chef);
  // The room's pictures and the things of the place `day` is played at; the others' hidden.
  void SetupPlace(int day);
  // The parrot's step of a frame: now and then it turns round and says something.
  void ProcessParrot(float dt);
  void StopParrot() { parrotSource.Stop(); }

 private:
  void SetupChef(platform::SkeletonAnimation* chef);
};

}  // namespace game
