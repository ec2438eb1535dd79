/*
 * Declares the table and the wastebasket as tappable objects with two entry points: OnTouchDown
 * for the player's tap and OnWaiterAction for the waiter's arrival. A table gathers guests, dishes
 * and money during a visit and gives them up when it is cleared. Guests, dishes and scene objects
 * are held by handles, which the code resolves with Get and checks before use.
 */
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/frame/input_base.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace game {

class Coins;

class Customer;
class Dish;

// A visit runs FREE, BUSY, CLEANING and back to FREE. The numbers pair with the names in
// table.cpp, so both must change together.
enum class TableState { FREE = 0, BUSY = 1, CLEANING = 2 };
std::span<const platform::EnumName> EnumNames(TableState);

// A table of the cafe: where a guest (or a pair) sits, eats and leaves money until the waiter
// clears it.
class Table : public InputBase {
  RC_COMPONENT(Table)
 public:
  TableState state = TableState::FREE;
  std::vector<platform::Handle<Customer>> customers;
  std::vector<platform::Handle<Dish>> dishes;
  // Adds up through AddMoney until StateFree pays it into the round and zeroes it.
  int money = 0;
  platform::Handle<platform::GameObject> left_chair;
  platform::Handle<platform::GameObject> right_chair;
  // Values of Upgrades::TableLevel at which this table is present; an empty list keeps it switched
  // off.
  std::vector<int> upgrade_levels;
  platform::Handle<platform::TextMesh> money_text;
  // Local position where the payout label starts; it rises to move_text_pos, by default from y 0.7
  // to 2.
  platform::Vec3 base_text_pos{0, 0.7f, -0.2f};
  platform::Vec3 move_text_pos{0, 2.f, -0.2f};
  platform::Handle<platform::SpriteRenderer> table_render;
  platform::Handle<platform::SpriteRenderer> chair_left_render;
  platform::Handle<platform::SpriteRenderer> chair_right_render;
  platform::Handle<platform::SpriteRenderer> tablecloth_render;
  platform::Handle<platform::SpriteRenderer> flowers_render;
  std::string click_sound;
  std::string clean_table_sound;
  platform::Handle<platform::GameObject> arrowObj;
  platform::Handle<Coins> coins;  // the burst of coins that flies to the register when cleared

  TableState State() const { return state; }
  bool AreCoinsFlying() const;

  void Init();
  void ActivateIfUpgradeLevel();
  void SetupSprites();
  void SetFlowers(const platform::AssetRef<platform::Sprite>& sprite);
  void Release();
  void AddCustomer(Customer* customer);
  void AddDish(Dish* dish);
  void AddMoney(int amount);
  void SetState(TableState s);
  void StateCleaning();
  void StateFree();
  platform::GameObject* GetChair(bool left) const;
  platform::Vec3 GetChairPosition(bool left) const;
  platform::Vec3 GetRandomChairPosition() const;

  bool OnTouchDown(platform::Vec2 point) override;
  void OnWaiterAction();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  void ShowMoney(int amount);
  void TraceState() const;
};

// Where the waiter throws away what he carries.
class Wastebasket : public InputBase {
  RC_COMPONENT(Wastebasket)
 public:
  std::string click_sound;

  bool OnTouchDown(platform::Vec2 point) override;
  void OnWaiterAction();

  void Fields(platform::FieldVisitor& f) override;
};

}  // namespace game
