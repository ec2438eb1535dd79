/*
 * Turns the bought upgrade levels and the current day into what the cafe room shows. Setup() reads
 * both levels from Upgrades, switches objects on or off by threshold, then hands over to
 * SetupChef() and SetupPlace(). ProcessParrot() stands apart: it is fed frame time and alternates
 * between counting parrotTimer down and starting a new line. Scene handles that resolve to nothing
 * are skipped, so a scene may leave pieces out.
 */
#include "game/round/decorations.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/map_menu/map_controller.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace game {

void CafePlace::Fields(platform::FieldVisitor& f) {
  f.Field("name", name);
  f.Field("wall", wall);
  f.Field("floor", floor);
  f.Field("window", window);
  f.Field("props", props);
}

// With four places, a cafe index of 6 gives min(6, 3) = 3, the last one. Without places it returns
// 0, which is not a valid index, so SetupPlace() checks for that itself.
int Decorations::PlaceForDay(int day) const {
  if (places.empty()) return 0;
  return std::min(MapController::CafeForDay(day), int(places.size()) - 1);
}

void Decorations::SetupPlace(int day) {
  if (places.empty()) return;
  place = PlaceForDay(day);
  for (size_t i = 0; i < places.size(); ++i)
    if (platform::GameObject* props = places[i].props.Get()) props->SetActive(int(i) == place);
  const CafePlace& here = places[place];
  auto dress = [](const platform::Handle<platform::SpriteRenderer>& h,
                  const platform::AssetRef<platform::Sprite>& picture) {
    // A place that names no picture keeps whatever sprite the room already shows.
    platform::SpriteRenderer* r = h.Get();
    if (r && !picture.path().empty()) r->sprite = picture;
  };
  dress(room_wall, here.wall);
  dress(room_floor, here.floor);
  dress(room_window, here.window);
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game,
                                     "Cafe place: " + here.name + " (" + std::to_string(place + 1) +
                                         " of " + std::to_string(places.size()) + ")");
}

void Decorations::Setup(platform::SkeletonAnimation* chef) {
  const Upgrades* u = Upgrades::Instance();
  const int decorations = u ? u->DecorationsLevel() : 0;
  const int fun = u ? u->EntertainmentLevel() : 0;
  // Each level keeps the earlier ones: decorations level 3 shows the plants and the picture, but
  // not yet the curtains.
  auto show = [](const platform::Handle<platform::GameObject>& h, bool on) {
    if (platform::GameObject* go = h.Get()) go->SetActive(on);
  };
  show(plants, decorations > 1);
  for (const auto& h : lamps)
    if (platform::SpriteRenderer* lamp = h.Get())
      lamp->sprite = decorations > 3 ? new_lamp_sprite : simple_lamp_sprite;
  show(picture, decorations > 2);
  show(curtains, decorations > 4);
  show(carpet, decorations > 5);
  show(entertainment, fun > 0);
  // Only the current level's object is shown: level 2 shows entertainments[1] and hides the rest.
  for (size_t i = 0; i < entertainments.size(); ++i)
    show(entertainments[i], fun == int(i) + 1);
  SetupChef(chef);
  SetupPlace(LevelsController::CurrentDay());
}

void Decorations::SetupChef(platform::SkeletonAnimation* chef) {
  if (!chef) return;
  const Upgrades* u = Upgrades::Instance();
  const int level = u ? u->ChefsLevel() : 1;
  chef->gameObject()->SetActive(level > 0);
  // A level beyond the skin list leaves the chef visible in the skin it already wears.
  if (level > 0 && level <= int(chefSkins.size())) {
    if (platform::Skeleton* skeleton = chef->skeleton()) {
      skeleton->SetSkin(chefSkins[level - 1]);
      skeleton->SetToSetupPose();
    }
  }
}

void Decorations::ProcessParrot(float dt) {
  const Upgrades* u = Upgrades::Instance();
  if (!u || u->EntertainmentLevel() != 3) return;
  if (parrotTimer > 0) {
    parrotTimer -= dt;
    return;
  }
  if (parrotSounds.empty()) {
    parrotTimer = 3;
    return;
  }
  // At most the first five sounds are drawn from, however long the list is.
  const std::string& name =
      parrotSounds[platform::Random::Range(0, std::min<int>(5, int(parrotSounds.size())))];
  parrotSource = AudioController::PlaySound(name, StreamGroup::FX, 1.f);
  const float talk = parrotSource.IsPlaying() ? parrotSource.TimeLeft() : 0.f;
  // Three seconds of silence follow the line: a sound with 2 seconds left sets the timer to 5.
  parrotTimer = talk + 3;
  platform::SkeletonAnimation* parrot = parrot_animation.Get();
  if (!parrot) return;
  // It turns to face the other way, and talks for as long as its sound lasts.
  platform::Transform& t = parrot->gameObject()->transform();
  platform::Vec3 e = t.localEulerAngles();
  e.y = std::fmod(e.y - 180.f, 360.f);
  t.SetLocalEulerAngles(e);
  if (platform::AnimationState* st = parrot->state()) {
    st->SetAnimation(0, "talk", true);
    // Talking lasts at least half a second, even when no sound started and talk is 0.
    st->AddAnimation(0, "idle", true, std::max(talk, 0.5f));
  }
}

}  // namespace game
