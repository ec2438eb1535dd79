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

// What the cafe shows of the furniture and fun bought: the decorations by their level, the
// chef's skin by the chefs' level, and the parrot that talks at entertainment level 3. Its scene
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

  // Shows what the levels bought, and dresses `chef` (hidden without chefs).
  void Setup(platform::SkeletonAnimation* chef);
  // The parrot's step of a frame: now and then it turns round and says something.
  void ProcessParrot(float dt);
  void StopParrot() { parrotSource.Stop(); }

 private:
  void SetupChef(platform::SkeletonAnimation* chef);
};

}  // namespace game
