/*
 * Decides when guests enter and keeps them in arrival order. Process runs the clock; once a guest
 * is due it weighs the groups in line against the free tables, then SpawnCustomer adds one guest
 * or a pair to the list and the clock restarts. Places in line are not stored but follow from
 * counting the waiting groups in that list, so its order decides who stands where.
 */
#include "game/round/arrivals.h"

#include <algorithm>
#include <string>

#include "game/frame/levels_controller.h"
#include "game/round/customer.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace game {

void Arrivals::ResetCustomerSpawnTime(bool start) {
  customer_spawn_time = platform::Random::Range(min_customer_spawn_time, max_customer_spawn_time);
  // With `start` the clock begins close to its goal: an interval of 5 and a draw of 1.2 give 3.8,
  // so the first guest is due after 1.2.
  current_time = start ? customer_spawn_time - platform::Random::Range(0.f, 1.5f) : 0.f;
}

void Arrivals::Process(float dt, const std::function<int()>& free_tables) {
  current_time += dt;
  if (current_time < customer_spawn_time) return;
  const int waiting = CountCustomersWhere(IsWaitingForTable);
  if (waiting >= line_places) return;
  const int free = free_tables();
  if (free <= waiting) {
    // Everyone in line could not sit anyway: give the room a longer interval first.
    if (customer_spawn_time != extra_customer_spawn_time) {
      // The clock keeps running, so going from 5 to 20 adds 15 to the wait, not 20.
      customer_spawn_time = extra_customer_spawn_time;
      return;
    }
    // Up to day 9 the guest is held back further until more groups are nearly done than are
    // waiting: with 1 in line, 2 must be. Later days let the guest in regardless.
    if (LevelsController::CurrentDay() <= 9 && EatingCustomersCount() <= waiting) return;
  }
  SpawnCustomer();
  // Restarts even when no guest could be made, so a failure is retried after an interval, not on
  // the next frame.
  ResetCustomerSpawnTime(false);
}

void Arrivals::SpawnCustomer() {
  Customer* first = CreateCustomer();
  if (!first) return;
  // Taken before the new guests join the list, or they would count themselves and stand one place
  // too far back.
  const float x = WaitingCustomersPositions(false);
  Customer* second = nullptr;
  if (platform::Random::value() > 0.75f && LevelsController::CurrentDay() != 0)
    second = CreateCustomer();
  if (second) {
    first->Init(x, customer_dy + 0.5f, 1, second);
    second->Init(x, customer_dy - 0.5f, -1.5f, first);
    customers.push_back(first);
    customers.push_back(second);
  } else {
    first->Init(x, customer_dy, -1, nullptr);
    customers.push_back(first);
  }
}

Customer* Arrivals::CreateCustomer() {
  if (!customers_group.Alive()) {
    platform::GameObject* group = platform::GameObject::Find("Customers");
    customers_group = group ? group : platform::GameObject::Create("Customers");
  }
  auto original = platform::Resources::LoadTemplate("Customer");
  platform::GameObject* obj =
      original ? platform::Instantiate(original, customers_group.Get()) : nullptr;
  Customer* c = obj ? obj->GetComponentInChildren<Customer>(true) : nullptr;
  if (!c) {
    platform::Log::Error("PlaygroundController: the resource \"Customer\" makes no customer");
    if (obj) platform::Object::Destroy(obj);
    return nullptr;
  }
  obj->SetName("Customer " + std::to_string(++customers_created));
  return c;
}

void Arrivals::RemoveCustomer(Customer* customer) {
  std::erase_if(customers, [customer](const platform::Handle<Customer>& h) {
    return !h.Alive() || h.Get() == customer;
  });
}

void Arrivals::Clear() {
  customers.clear();
  customers_created = 0;
}

void Arrivals::ReleaseCustomers() {
  // Iterates over a copy, so a Release that leads to RemoveCustomer cannot invalidate the loop.
  const std::vector<platform::Handle<Customer>> guests = customers;
  for (const auto& h : guests)
    if (Customer* c = h.Get()) c->Release();
  customers.clear();
}

namespace {

// A pair counts once, as its later member, when both of it qualify; half a pair not at all.
void FoldPairs(std::vector<Customer*>& group, std::vector<Customer*>& marked) {
  marked.clear();
  auto is_marked = [&marked](const Customer* c) {
    return std::find(marked.begin(), marked.end(), c) != marked.end();
  };
  // For a pair A, B and a single C, A gets marked, B is passed over because its partner is marked,
  // and C has no partner; B and C remain, two groups.
  for (Customer* c : group) {
    Customer* partner = c->pair.Get();
    if (partner && !is_marked(c) && !is_marked(partner)) marked.push_back(c);
  }
  std::erase_if(group, is_marked);
}

}  // namespace

void Arrivals::CollectCustomersWhere(const std::function<bool(const Customer&)>& test,
                                     std::vector<Customer*>& group) const {
  group.clear();
  for (const auto& h : customers)
    if (Customer* c = h.Get(); c && test(*c)) group.push_back(c);
  FoldPairs(group, fold_marked_);
}

std::vector<Customer*> Arrivals::CustomersWhere(
    const std::function<bool(const Customer&)>& test) const {
  std::vector<Customer*> group;
  CollectCustomersWhere(test, group);
  return group;
}

int Arrivals::CountCustomersWhere(const std::function<bool(const Customer&)>& test) const {
  CollectCustomersWhere(test, count_group_);
  return int(count_group_.size());
}

bool Arrivals::IsWaitingForTable(const Customer& c) {
  // Guests still walking in already hold their place; otherwise the next arrival would be sent to
  // the same spot.
  return c.state == CustomerState::COMMING_IN || c.state == CustomerState::WAITING_TABLE;
}

std::vector<Customer*> Arrivals::WaitingTableCustomers() const {
  return CustomersWhere(IsWaitingForTable);
}

int Arrivals::EatingCustomersCount() const {
  // Nearly done: three quarters of the meal eaten.
  return CountCustomersWhere([](const Customer& c) {
    return c.state == CustomerState::EATING && c.timer > 0.75f * Customer::eating_time;
  });
}

float Arrivals::WaitingCustomersPositions(bool reposition) {
  // Collected before any state changes below. Of a pair only the later member is in it and gets
  // the call; two groups stand at -6 and -7.2, and -8.4 is returned.
  const std::vector<Customer*> waiting = WaitingTableCustomers();
  if (reposition) {
    for (size_t i = 0; i < waiting.size(); ++i)
      waiting[i]->StateCommingIn(GetPosByIndex(int(i)), false);
  }
  return GetPosByIndex(int(waiting.size()));
}

}  // namespace game
