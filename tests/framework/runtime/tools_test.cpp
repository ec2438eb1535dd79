/*
 * Checks a group of small helpers that don't depend on each other: a buffer of named variables, a
 * list served in shuffled order, a weighted pick, and utilities for enums, text, collections and
 * time stamps. Most tests use the engine fixture, while the binary search works on plain numbers
 * and needs none. Random results are checked by properties that hold for any order of draws, or by
 * limits wide enough that chance won't break them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "framework/runtime/buffer_manager.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/random_list.h"
#include "framework/runtime/runtime_fixture.h"
#include "framework/runtime/utils.h"
#include "framework/runtime/weighted_random.h"
#include "platform/core/prefs.h"

namespace framework {

// The gap between 1 and 5 is deliberate: code that mistook a position in the name table for the
// value would fail on Plum.
enum class Fruit { Apple = 0, Pear = 1, Plum = 5 };
// Chosen by the type of its argument, whose value isn't used. The table is static because the
// returned span only points to it.
inline std::span<const platform::EnumName> EnumNames(Fruit) {
  static constexpr platform::EnumName kNames[] = {{0, "Apple"}, {1, "Pear"}, {5, "Plum"}};
  return kNames;
}

namespace {

using platform::PlayerPrefs;
using ToolsTest = RuntimeTest;

// ---- BufferManager

TEST_F(ToolsTest, BufferManagerReturnsTheDefaultForMissingKeysAndOtherTypes) {
  EXPECT_EQ(BufferManager::GetVar<int>("count", 7), 7);
  BufferManager::SetVar("count", 3);
  BufferManager::SetVar("name", "waiter");
  EXPECT_EQ(BufferManager::GetVar<int>("count"), 3);
  // Stored as int, so a request for float or long gets the default; numbers aren't converted. The
  // literal "waiter", however, is read back as std::string.
  EXPECT_EQ(BufferManager::GetVar<float>("count", 1.5f), 1.5f);
  EXPECT_EQ(BufferManager::GetVar<long>("count", 9L), 9L);
  EXPECT_EQ(BufferManager::GetVar<std::string>("name"), "waiter");
  EXPECT_EQ(BufferManager::GetVar<int>("name", -1), -1);

  BufferManager::RemoveVar("count");
  EXPECT_TRUE(BufferManager::HasBuffer());
  BufferManager::RemoveVar("name");
  // Removing the last variable leaves no buffer, but the next SetVar makes it usable again.
  EXPECT_FALSE(BufferManager::HasBuffer());
  EXPECT_EQ(BufferManager::GetVar<std::string>("name", "none"), "none");
  BufferManager::SetVar("count", 4);
  EXPECT_EQ(BufferManager::GetVar<int>("count"), 4);
}

// ---- RandomList

TEST_F(ToolsTest, RandomListServesOneShuffledCycle) {
  RandomList<int> empty;
  // With nothing to serve, the result is the default value of the element type.
  EXPECT_EQ(empty.Get(), 0);
  RandomList<std::string> one{"only"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(one.Get(), "only");

  RandomList<int> list{1, 2, 3, 4, 5};
  std::vector<int> first, second;
  for (int i = 0; i < 5; ++i)
    first.push_back(list.Get());
  for (int i = 0; i < 5; ++i)
    second.push_back(list.Get());
  // A finished cycle starts over in the same order; it isn't shuffled again.
  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
  // Get moves the index before it reads, so five calls read the positions 1, 2, 3, 4 and 0.
  EXPECT_EQ(first.back(), list[0]);  // the cycle starts at position 1 of the shuffled order
}

TEST_F(ToolsTest, RandomListReshufflesOnlyAfterAChangeOfTwoOrMore) {
  RandomList<int> list{1, 2, 3, 4, 5};
  for (int i = 0; i < 3; ++i)
    list.Get();
  EXPECT_EQ(list.index, 3);
  const std::vector<int> order(list.begin(), list.end());

  list.push_back(6);
  // One added element is too small a change for a shuffle: the index just goes from 3 to 4 and the
  // first five elements keep their places.
  EXPECT_EQ(list.Get(), list[4]);
  EXPECT_EQ(list.index, 4);
  EXPECT_TRUE(std::equal(order.begin(), order.end(), list.begin()));

  list.push_back(7);
  list.push_back(8);
  list.Get();
  EXPECT_EQ(list.index, 1);  // reshuffled: the cycle starts again

  // Moves the index on to 2, so that the 1 expected below can only come from a new cycle.
  list.Get();
  list.ForceShuffle();
  list.Get();
  EXPECT_EQ(list.index, 1);
}

// ---- WeightedRandom

TEST(WeightedRandom, BinarySearch) {
  const std::vector<float> quarters = {0.25f, 0.5f, 0.75f, 1.f};
  struct Case {
    float needle;
    std::vector<float> lookups;
    int expected;
  };
  // The result is the first position whose value isn't less than the needle: 0.25 gives 0, 0.3
  // gives 1. A needle above the last value gives the last position, as with 0.99 over a list that
  // ends at 0.98, and an empty list gives 0.
  const Case cases[] = {
      {0.5f, {}, 0},          {0.5f, {1.f}, 0},
      {0.f, quarters, 0},     {0.1f, quarters, 0},
      {0.25f, quarters, 0},   {0.3f, quarters, 1},
      {0.5f, quarters, 1},    {0.6f, quarters, 2},
      {0.9f, quarters, 3},    {1.f, quarters, 3},
      {1.2f, quarters, 3},    {0.2f, {0.5f, 1.f}, 0},
      {0.7f, {0.5f, 1.f}, 1}, {0.99f, {0.3f, 0.6f, 0.98f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "needle " << c.needle << " over " << c.lookups.size());
    EXPECT_EQ(WeightedRandom::BinarySearch(c.needle, c.lookups), c.expected);
  }
}

TEST_F(ToolsTest, WeightedRandomPicksByWeight) {
  // The lookups are running sums divided by the total: 1/4, 2/4 and 4/4.
  EXPECT_EQ(WeightedRandom::CalcLookups({1, 1, 2}), (std::vector<float>{0.25f, 0.5f, 1.f}));
  // With no weights there is nothing to pick, which is reported as -1.
  EXPECT_EQ(WeightedRandom::PrecalculatedRandomW({}), -1);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(WeightedRandom::RandomW({0, 1, 0}), 1);
  int heavy = 0;
  for (int i = 0; i < 1000; ++i)
    heavy += WeightedRandom::RandomW({1, 3}) == 1;
  // Weight 3 of 4 means about 750 of 1000 draws. The spread is about 14, so limits 100 away leave
  // ample room.
  EXPECT_GT(heavy, 650);
  EXPECT_LT(heavy, 850);
}

// ---- Utils

TEST_F(ToolsTest, EnumNamesIgnoreCaseAndFallBackToTheDefault) {
  EXPECT_EQ(Utils::ToEnum("plum", Fruit::Apple), Fruit::Plum);
  EXPECT_EQ(Utils::ToEnum("PEAR", Fruit::Apple), Fruit::Pear);
  EXPECT_EQ(Utils::ToEnum("", Fruit::Pear), Fruit::Pear);
  EXPECT_EQ(Utils::ToEnum("Banana", Fruit::Pear), Fruit::Pear);
  // A number in text form is not a name, even though 5 is the value of Plum, so the default is
  // returned.
  EXPECT_EQ(Utils::ToEnum("5", Fruit::Pear), Fruit::Pear);

  std::set<std::string> names;
  Utils::Add(names, Fruit::Plum);
  Utils::Add(names, Fruit::Apple);
  EXPECT_EQ(names, (std::set<std::string>{"Apple", "Plum"}));

  std::set<Fruit> seen;
  for (int i = 0; i < 60; ++i)
    seen.insert(Utils::GetRandomEnum<Fruit>());
  // Just the declared values may turn up; a draw from the range 0 to 5 would bring in 2, 3 or 4.
  // With equal chances, 60 draws practically can't miss one of the three.
  EXPECT_EQ(seen, (std::set<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::Plum}));
}

TEST_F(ToolsTest, CollectionsAsText) {
  EXPECT_EQ(Utils::ConvertToString(std::vector<std::string>{"a", "b"}),
            "Length = 2\n0:\ta\n1:\tb\n");
  EXPECT_EQ(Utils::ConvertToString(std::map<std::string, float>{{"x", 0.5f}}),
            "Length = 1\nx:\t0.5\n");
  // This form has no length line. Enum elements are written by name, and lists use the position
  // where a map uses its key.
  EXPECT_EQ(Utils::EnumerableToString(std::vector<Fruit>{Fruit::Pear, Fruit::Plum}),
            "0:\tPear\n1:\tPlum\n");
  EXPECT_EQ(Utils::ConvertToString(std::vector<int>{}), "Length = 0\n");
}

TEST_F(ToolsTest, CalcMultiplier) {
  // Duration 0 gives 0 instead of a division by zero.
  EXPECT_EQ(Utils::CalcMultiplier(1.f, 5.f, 0.f), 0.f);
  // The multiplier is distance over duration without a sign: 4 / 2 = 2, although the values go
  // down. For the vectors it is 5 / 0.5 = 10.
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(5.f, 1.f, 2.f), 2.f);
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(platform::Vec3{1, 1, 0}, platform::Vec3{4, 5, 0}, 0.5f),
                  10.f);
}

TEST_F(ToolsTest, ShuffleAndCopies) {
  // Twenty elements have so many orders that a shuffle giving back the original one can be ruled
  // out in practice.
  std::vector<int> original(20);
  for (int i = 0; i < 20; ++i)
    original[i] = i;
  std::vector<int> list = original;
  const std::vector<int> copy = Utils::Shuffle(list);
  EXPECT_EQ(list, original);
  EXPECT_NE(copy, original);
  EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
  // With false the list itself is shuffled, and the result equals it; by default a shuffled copy
  // is returned and the list stays as it was.
  const std::vector<int> same = Utils::Shuffle(list, false);
  EXPECT_EQ(same, list);
  EXPECT_NE(list, original);

  std::vector<int> single{9};
  Utils::ShuffleThis(single);
  EXPECT_EQ(single, (std::vector<int>{9}));

  EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{}, 1), (std::vector<int>{1}));
  EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{1, 2}, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Utils::CopyAndRemoveAt(std::vector<int>{1, 2, 3}, 1), (std::vector<int>{1, 3}));
  // A position past the end or below 0 removes nothing and gives an equal copy.
  EXPECT_EQ(Utils::CopyAndRemoveAt(std::vector<int>{1, 2, 3}, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Utils::CopyAndRemoveAt(std::vector<int>{1, 2, 3}, -1), (std::vector<int>{1, 2, 3}));
}

TEST_F(ToolsTest, RandomElements) {
  const std::vector<int> empty;
  // Both helpers must refuse an empty list with the same error, so they are wrapped in one
  // function type and share the checks.
  for (auto pick :
       {std::function<void()>([&] { Utils::GetRandomElement(empty); }),
        std::function<void()>([&] { Utils::GetRandomIndex(empty, [](int) { return true; }); })}) {
    try {
      pick();
      ADD_FAILURE() << "no error for an empty list";
    } catch (const ArgumentException& e) {
      EXPECT_STREQ(e.what(), "Get Random Element from empty list");
    }
  }
  const std::vector<int> list{1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(Utils::GetRandomElement(list, [](int v) { return v == 4; }), 4);
    // When no element matches, the pick falls back to the whole list, so the index is valid and
    // not a marker such as -1.
    const int index = Utils::GetRandomIndex(list, [](int) { return false; });
    EXPECT_TRUE(index >= 0 && index < 6);
  }

  auto* container = platform::GameObject::Create("Tables");
  // Unlike the list form, an object without children gives null and doesn't throw.
  EXPECT_EQ(Utils::GetRandomElement(container, [](platform::GameObject* g) { return g; }), nullptr);
  platform::GameObject::Create("Plain", container);
  auto* marked = platform::GameObject::Create("Marked", container);
  platform::GameObject::Create("Plain", container);
  // The function both filters and converts: null rejects a child, and what it returns otherwise is
  // the result of the pick.
  auto only_marked = [](platform::GameObject* g) { return g->name() == "Marked" ? g : nullptr; };
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Utils::GetRandomElement(container, only_marked), marked);
}

// ---- Time stamps

TEST_F(ToolsTest, TimeStampsUseTheBinaryLocalForm) {
  using namespace std::chrono;
  // 2000-01-01 00:00 UTC is 630822816000000000 ticks; the top bit marks local time.
  const auto y2000 = sys_days{year{2000} / 1 / 1};
  // Setting the top bit takes 2^63 from the signed value: 630822816000000000 - 9223372036854775808
  // = -8592549220854775808.
  EXPECT_EQ(Utils::ToBinaryTime(y2000), -8592549220854775808LL);
  system_clock::time_point back;
  ASSERT_TRUE(Utils::FromBinaryTime(-8592549220854775808LL, &back));
  EXPECT_EQ(back, y2000);

  Utils::SetCurrentTimeToPref("stamp");
  const std::string stored = PlayerPrefs::GetString("stamp");
  ASSERT_TRUE(Utils::FromBinaryTime(std::stoll(stored), &back));
  // The allowance of 5 s covers a slow run between writing the stamp and reading the clock.
  EXPECT_LT(std::abs(duration_cast<seconds>(system_clock::now() - back).count()), 5);
  EXPECT_FALSE(Utils::HasTimePassed("stamp", 1.0));
  // A negative span has passed as soon as the stamp is written.
  EXPECT_TRUE(Utils::HasTimePassed("stamp", -1.0));
  EXPECT_TRUE(engine.prefs().dirty());
  engine.RunFrame();  // the save asked for by the stamp
  EXPECT_FALSE(engine.prefs().dirty());

  PlayerPrefs::SetString("old", std::to_string(Utils::ToBinaryTime(y2000)));
  EXPECT_TRUE(Utils::HasTimePassed("old", 365.0));
  EXPECT_FALSE(Utils::HasTimePassed("old", 365.0 * 1000));
}

TEST_F(ToolsTest, HasTimePassedFallsBackForMissingOrUnreadableValues) {
  PlayerPrefs::SetString("text", "yesterday");
  // Twenty digits don't fit in 64 bits, so this checks that reading the number can fail without an
  // exception reaching the caller.
  PlayerPrefs::SetString("overflow", "99999999999999999999");
  PlayerPrefs::SetString("empty", "");
  for (const char* key : {"missing", "text", "overflow", "empty"}) {
    SCOPED_TRACE(key);
    // A value that can't be used counts as time passed unless the third argument says otherwise.
    EXPECT_TRUE(Utils::HasTimePassed(key, 1.0));
    EXPECT_FALSE(Utils::HasTimePassed(key, 1.0, false));
  }
}

}  // namespace
}  // namespace framework
