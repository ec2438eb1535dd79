#pragma once

#include <functional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

class Customer;

// The guests of the day: when the next one comes (the spawn timer), whether as a pair, and the
// line they wait in for a table. Its scene fields are declared by the round's controller, which
// owns it.
class Arrivals {
 public:
  // The day's arrival timing.
  float min_customer_spawn_time = 5;
  float max_customer_spawn_time = 5;
  float extra_customer_spawn_time = 20;
  float customer_spawn_time = 0;
  float current_time = 0;
  float customer_dy = 0.35f;
  // How many groups the line holds: as many places as every screen shows whole. A guest due
  // while it is full waits outside and comes in as soon as a place is free.
  int line_places = 3;

  // The guests in the cafe, in arrival order. They are made from the resource "Customer",
  // named in arrival order, under this object ("Customers", made when the scene has none).
  std::vector<platform::Handle<Customer>> customers;
  platform::Handle<platform::GameObject> customers_group;
  int customers_created = 0;

  void ResetCustomerSpawnTime(bool start = false);
  // The arrival step of a frame; `free_tables` is asked only when a guest is due.
  void Process(float dt, const std::function<int()>& free_tables);
  Customer* CreateCustomer();
  // A new arrival: one guest, or from the second day on sometimes a pair, walking to the first
  // free place in line.
  void SpawnCustomer();
  void RemoveCustomer(Customer* customer);
  // The start of a day: nobody has come yet.
  void Clear();
  void ReleaseCustomers();

  static float GetPosByIndex(int i) { return -6.f - 1.2f * i; }
  std::vector<Customer*> WaitingTableCustomers() const;
  // Groups nearly done eating.
  int EatingCustomersCount() const;
  // The place in line after the last group; `reposition` moves the line up first.
  float WaitingCustomersPositions(bool reposition = false);
  bool IsCustomerInsideCafe() const { return !customers.empty(); }

 private:
  // The guests passing `test`, in arrival order, a pair counted as one group.
  std::vector<Customer*> CustomersWhere(const std::function<bool(const Customer&)>& test) const;
  // Their number, into lists kept between calls: the arrival step asks every frame.
  int CountCustomersWhere(const std::function<bool(const Customer&)>& test) const;
  void CollectCustomersWhere(const std::function<bool(const Customer&)>& test,
                             std::vector<Customer*>& group) const;
  static bool IsWaitingForTable(const Customer& c);
  mutable std::vector<Customer*> count_group_, fold_marked_;
};

}  // namespace game
