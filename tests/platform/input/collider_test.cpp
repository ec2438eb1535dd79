/*
 * Builds small scenes of box and circle colliders and asks which of them lie under a point. A
 * table of cases covers shape, transform, layer mask and hit order: each case builds its objects
 * in a fresh engine, then its probes compare the names hit, in order, with an expected string.
 * Separate tests follow colliders as they are disabled, destroyed and loaded from scene text.
 * Objects are created through static calls, so the fixture's engine must be alive before a case
 * builds anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/scene_file.h"
#include "platform/input/colliders.h"
#include "platform/input/physics2d.h"

namespace platform {
namespace {

// Returns the object rather than the collider, so a case can go on to turn, scale or move it to a
// layer in the same expression.
GameObject* Box(const char* name, Vec3 position, Vec2 size, Vec2 offset = {}) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetLocalPosition(position);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = size;
  box->offset = offset;
  return go;
}

GameObject* Circle(const char* name, Vec3 position, float radius, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  go->AddComponent<CircleCollider2D>()->radius = radius;
  return go;
}

// Names of what the query hits, in its order, comma-separated.
std::string Hits(Vec2 point, int mask = Physics2D::kAllLayers) {
  // Stays empty when nothing is hit, which is what the probes for a miss expect.
  std::string out;
  for (Collider2D* c : Physics2D::OverlapPointAll(point, mask)) {
    if (!out.empty()) out += ',';
    out += c->gameObject()->name();
  }
  return out;
}

struct Probe {
  Vec2 point;
  int mask;
  const char* expected;
};

// The scene is a function, not ready-made objects, because the table is filled before any engine
// exists; the test body calls it once the fixture is up.
struct QueryCase {
  const char* name;
  std::function<void()> build;
  std::vector<Probe> probes;
};

constexpr int kAll = Physics2D::kAllLayers;

const QueryCase kQueryCases[] = {
    {"Box",
     [] {
       // Centred on x = 10 with size 2 by 4, the box covers x 9 to 11 and y -2 to 2.
       Box("b", {10, 0, 0}, {2, 4});
     },
     {{{10, 0}, kAll, "b"},
      {{10.9f, 1.9f}, kAll, "b"},
      {{11, 2}, kAll, "b"},  // the edge counts
      {{11.1f, 0}, kAll, ""},
      {{10, 2.1f}, kAll, ""}}},
    {"BoxOffset",
     [] {
       // The offset moves the area to x 4 to 6, so the object's own position is outside it.
       Box("b", {0, 0, 0}, {2, 2}, {5, 0});
     },
     {{{5, 0}, kAll, "b"}, {{0, 0}, kAll, ""}}},
    {"RotatedBox",
     [] {
       // A quarter turn makes the 4 by 1 box tall: x -0.5 to 0.5, y -2 to 2. The point (1.9, 0)
       // would hit only if the turn were ignored.
       Box("b", {0, 0, 0}, {4, 1})->transform().SetLocalEulerAngles({0, 0, 90});
     },
     {{{0, 1.9f}, kAll, "b"}, {{0.4f, -1.9f}, kAll, "b"}, {{1.9f, 0}, kAll, ""}}},
    {"RotatedScaledBoxWithOffset",
     [] {
       // Offset (1, 0) doubles to (2, 0), turns to (0, 2) and is added to (1, 1). The probe at (3,
       // 1) is where the centre would be without the turn.
       GameObject* b = Box("b", {1, 1, 0}, {1, 1}, {1, 0});
       b->transform().SetLocalEulerAngles({0, 0, 90});
       b->transform().SetLocalScale({2, 2, 1});
     },
     // The offset is scaled and turned with the object: the centre lands at (1, 3).
     {{{1, 3}, kAll, "b"}, {{1.9f, 3.9f}, kAll, "b"}, {{3, 1}, kAll, ""}, {{1, 1}, kAll, ""}}},
    {"MirroredBox",
     [] {
       // The negative scale flips the offset too: 3 becomes -3, and the box covers x -4 to -2.
       Box("b", {0, 0, 0}, {2, 2}, {3, 0})->transform().SetLocalScale({-1, 1, 1});
     },
     {{{-3, 0}, kAll, "b"}, {{3, 0}, kAll, ""}}},
    {"ScaledCircle",
     [] {
       Circle("c", {0, 0, 0}, 1)->transform().SetLocalScale({2, 3, 1});
     },
     // The larger scale sets the radius: still a circle.
     {{{0, 2.9f}, kAll, "c"}, {{2.9f, 0}, kAll, "c"}, {{0, 3.1f}, kAll, ""}}},
    {"CircleUnderScaledParent",
     [] {
       // The parent's scale acts on both place and size: the centre is at 10 + 1 * 2 = 12 and the
       // radius is 0.5 * 2 = 1, so the circle reaches x = 13.
       GameObject* parent = GameObject::Create("p");
       parent->transform().SetLocalPosition({10, 0, 0});
       parent->transform().SetLocalScale({2, 2, 1});
       Circle("c", {1, 0, 0}, 0.5f, parent);
     },
     {{{12, 0}, kAll, "c"}, {{12.9f, 0}, kAll, "c"}, {{13.1f, 0}, kAll, ""}}},
    {"FlatScaleHitsNothing",
     [] {
       // A zero scale leaves the box no width and cannot be inverted to bring a point into local
       // space. Even its exact centre has to miss.
       Box("b", {0, 0, 0}, {2, 2})->transform().SetLocalScale({0, 1, 1});
     },
     {{{0, 0}, kAll, ""}}},
    {"LayerMask",
     [] {
       // An object with no layer set is on layer 0, so mask bit 1 selects it. At equal z the newer
       // object comes first, hence "five,default".
       Box("default", {0, 0, 0}, {2, 2});
       Box("five", {0, 0, 0}, {2, 2})->SetLayer(5);
     },
     {{{0, 0}, 1 << 5, "five"},
      {{0, 0}, ~(1 << 5), "default"},
      {{0, 0}, (1 << 5) | 1, "five,default"},
      {{0, 0}, 0, ""}}},
    {"NearestZFirstThenNewest",
     [] {
       Box("old", {0, 0, 0}, {2, 2});
       Box("far", {0, 0, 5}, {2, 2});
       Box("new", {0, 0, 0}, {2, 2});
       Box("near", {0, 0, -1}, {2, 2});
     },
     {{{0, 0}, kAll, "near,new,old,far"}}},
    {"WorldZDecidesOrder",
     [] {
       // The child keeps its local z of 5 under the parent, so its world z is -10 + 5 = -5, in
       // front of the root at -2. Sorting by local z would give the reverse order.
       GameObject* parent = GameObject::Create("p");
       parent->transform().SetLocalPosition({0, 0, -10});
       Box("child", {0, 0, 5}, {2, 2})->SetParent(parent, false);
       Box("root", {0, 0, -2}, {2, 2});
     },
     {{{0, 0}, kAll, "child,root"}}},
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.name;
}

class ColliderQueryTest : public ::testing::TestWithParam<QueryCase> {
 protected:
  Engine engine_{test::FixtureOptions()};
};

TEST_P(ColliderQueryTest, PointHits) {
  GetParam().build();
  for (const Probe& p : GetParam().probes)
    EXPECT_EQ(Hits(p.point, p.mask), p.expected)
        << "at (" << p.point.x << ", " << p.point.y << ") mask " << p.mask;
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Collider, ColliderQueryTest, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ColliderTest : public ::testing::Test {
 protected:
  Engine engine_{test::FixtureOptions()};
};

TEST_F(ColliderTest, OnlyEnabledCollidersOfActiveObjectsAnswer) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = Box("child", {0, 0, 0}, {2, 2});
  child->SetParent(parent);
  GameObject* other = Box("other", {0, 0, 1}, {2, 2});
  auto* other_box = other->GetComponent<BoxCollider2D>();
  ASSERT_EQ(Hits({0, 0}), "child,other");

  // The child's own active flag is untouched; it drops out because its parent is inactive.
  parent->SetActive(false);
  EXPECT_EQ(Hits({0, 0}), "other");
  other_box->SetEnabled(false);
  EXPECT_EQ(Hits({0, 0}), "");
  // Asking the collider directly obeys the enabled flag as well, not just the scene-wide query.
  EXPECT_FALSE(other_box->OverlapPoint({0, 0}));

  parent->SetActive(true);
  other_box->SetEnabled(true);
  EXPECT_EQ(Hits({0, 0}), "child,other");
  EXPECT_TRUE(other_box->OverlapPoint({0, 0}));
  EXPECT_FALSE(other_box->OverlapPoint({1.5f, 0}));

  // Collider made on an inactive object: it joins when the object wakes.
  GameObject* late = GameObject::Create("late");
  late->SetActive(false);
  late->AddComponent<CircleCollider2D>();
  EXPECT_EQ(Hits({0, 0}), "child,other");
  late->SetActive(true);
  EXPECT_EQ(Hits({0, 0}), "late,child,other");
}

TEST_F(ColliderTest, DestroyedCollidersLeaveAtOnceAndForGood) {
  GameObject* a = Box("a", {0, 0, 0}, {2, 2});
  GameObject* b = Box("b", {0, 0, 0}, {2, 2});
  GameObject* c = Box("c", {0, 0, 0}, {2, 2});
  // Two ways to lose a collider: b goes as a whole object, while a stays and loses only its
  // component.
  Object::Destroy(b);
  Object::Destroy(a->GetComponent<BoxCollider2D>());
  // Still in memory until the frame ends, but no longer touchable.
  EXPECT_EQ(Hits({0, 0}), "c");
  engine_.RunFrame();
  EXPECT_EQ(Hits({0, 0}), "c");
  Object::Destroy(c);
  engine_.RunFrame();
  EXPECT_EQ(Hits({0, 0}), "");
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(ColliderTest, OverlapPointIsTheFirstHitAndCallerBuffersSurviveLaterQueries) {
  Box("back", {0, 0, 1}, {4, 4});
  GameObject* front = Box("front", {0, 0, 0}, {2, 2});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);

  std::vector<Collider2D*> mine;
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, mine), 2u);
  Physics2D::OverlapPointAll({5, 5});
  // At x = 1.5 only the back box, which reaches x = 2, is hit. The size of one below also shows
  // that the old two hits were replaced, not added to.
  Physics2D::OverlapPointAll({1.5f, 0}, mine);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]->gameObject()->name(), "back");
}

TEST_F(ColliderTest, SceneFilesSetTheFields) {
  // The collider types are registered before the scene text that names them is read.
  RegisterInputComponents();
  std::string error;
  auto doc = Template::Parse(R"({"objects": [
      {"id": 1, "name": "Button", "layer": 8, "position": [3, 0, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"size": [4, 2], "offset": [1, 0], "isTrigger": true}},
        {"type": "CircleCollider2D", "fields": {"radius": 2.5, "offset": [0, 10]}}]}]})",
                             "button.json", &error);
  ASSERT_TRUE(doc) << error;
  GameObject* go = Instantiate(doc);
  ASSERT_NE(go, nullptr);
  auto* box = go->GetComponent<BoxCollider2D>();
  auto* circle = go->GetComponent<CircleCollider2D>();
  ASSERT_TRUE(box && circle);
  EXPECT_EQ(box->size, (Vec2{4, 2}));
  EXPECT_EQ(box->offset, (Vec2{1, 0}));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(circle->radius, 2.5f);
  EXPECT_FALSE(circle->isTrigger);

  // Centre x is 3 + 1 = 4 and half the width is 2, so the box ends at x = 6 and y = 1. The mask
  // bit matches the layer 8 set in the text.
  EXPECT_EQ(Hits({5.9f, 0.9f}, 1 << 8), "Button");
  // The circle's centre is (3, 10) and its radius 2.5, so its top is at y = 12.5, well clear of
  // the box.
  EXPECT_EQ(Physics2D::OverlapPoint({3, 12.4f}), circle);

  // And write them back out.
  const std::string dump = DumpObject(go);
  // Only the field names are looked for here, not their values.
  EXPECT_NE(dump.find("\"radius\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"isTrigger\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace platform
