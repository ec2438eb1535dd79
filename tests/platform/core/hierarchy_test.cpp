/*
 * Checks that transforms combine down the parent chain, and that reparenting, sibling order and
 * lookups keep the object tree consistent. The tests build small trees through GameObject::Create
 * and read results back without running a frame, so the changes must take effect inside the calls
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

// Compares each axis with a tolerance, since rotations and divisions leave small float errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class HierarchyTest : public ::testing::Test {
 protected:
  Engine engine_{test::FixtureOptions()};
};

TEST_F(HierarchyTest, WorldPlacementFollowsTheParentChain) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("Child", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  child->transform().SetLocalEulerAngles({0, 0, 30});

  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
  // then moved by (10, 0, 0).
  ExpectNear(child->transform().position(), {10, 2, 0});
  ExpectNear(child->transform().eulerAngles(), {0, 0, 120});
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint({3, 4, 5})),
             {3, 4, 5});

  child->transform().SetPosition({10, 4, 0});
  // The inverse path: (10, 4, 0) minus the parent's position is (0, 4, 0), turned back it is (4,
  // 0, 0), and halved (2, 0, 0).
  ExpectNear(child->transform().localPosition(), {2, 0, 0});

  // A negative x scale mirrors the children.
  parent->transform().SetLocalEulerAngles({0, 0, 0});
  parent->transform().SetLocalScale({-1, 1, 1});
  // The local x of 2 becomes -2 under the mirror, and 10 - 2 = 8.
  ExpectNear(child->transform().position(), {8, 0, 0});
}

TEST_F(HierarchyTest, SetParentKeepsWorldPlacementUnlessToldOtherwise) {
  GameObject* a = GameObject::Create("A");
  a->transform().SetLocalPosition({5, 0, 0});
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("B");
  b->transform().SetLocalPosition({1, 1, 1});

  b->SetParent(a);
  ExpectNear(b->transform().position(), {1, 1, 1});
  ExpectNear(b->transform().lossyScale(), {1, 1, 1});
  // World (1, 1, 1) less A's (5, 0, 0) is (-4, 1, 1), divided by A's scale of 2.
  ExpectNear(b->transform().localPosition(), {-2, 0.5f, 0.5f});

  // With false the local values stay and the world placement changes instead.
  b->SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {-2, 0.5f, 0.5f});
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(HierarchyTest, SetParentRefusesCycles) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  GameObject* c = GameObject::Create("C", b);
  // C is a grandchild of A, so accepting this would leave the chain without a root. Refused calls
  // change nothing.
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->root(), a);
}

TEST_F(HierarchyTest, SiblingOrderCanBeChanged) {
  GameObject* p = GameObject::Create("P");
  GameObject* a = GameObject::Create("A", p);
  GameObject* b = GameObject::Create("B", p);
  GameObject* c = GameObject::Create("C", p);
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, a, b}));
  // An index past the end means the last place.
  a->SetSiblingIndex(99);
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, b, a}));
  EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(HierarchyTest, LookupsSkipInactiveAndDestroyedObjects) {
  GameObject* p = GameObject::Create("P");
  GameObject* hidden = GameObject::Create("Hidden", p);
  hidden->SetActive(false);
  auto* probe = hidden->AddComponent<test::Probe>();
  GameObject* doomed = GameObject::Create("Doomed");

  EXPECT_EQ(GameObject::Find("P"), p);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(p->GetComponentInChildren<test::Probe>(), nullptr);
  // Passing true includes inactive objects in the search.
  EXPECT_EQ(p->GetComponentInChildren<test::Probe>(true), probe);
  Object::Destroy(doomed);
  // No frame has run, so the lookup must already skip an object that is merely marked for
  // destruction.
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

}  // namespace
}  // namespace platform
