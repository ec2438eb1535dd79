#include "platform/core/statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string>* g_gone = nullptr;
StaticStore* g_store = nullptr;

struct First {
  int value = 0;
  ~First() { g_gone->push_back("first"); }
};
struct Second {
  ~Second() { g_gone->push_back("second"); }
};
// Asks for a state already gone while it goes itself.
struct Late {
  ~Late() {
    g_gone->push_back("late");
    g_store->Get<First>().value = 7;
  }
};

TEST(StaticStoreTest, EachStoreHasItsOwnStateGoneInReverseOrderOfCreation) {
  std::vector<std::string> gone;
  g_gone = &gone;
  {
    StaticStore a, b;
    g_store = &a;
    a.Get<First>().value = 1;
    a.Get<Second>();
    g_store = &b;
    EXPECT_EQ(b.Get<First>().value, 0) << "a fresh store, a fresh state";
    b.Get<First>().value = 2;
    EXPECT_EQ(&a.Get<First>(), &a.Get<First>());
    EXPECT_EQ(a.Get<First>().value, 1);
    g_store = &a;
    a.Clear();
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(a.Get<First>().value, 0) << "made again after a clear";
    gone.clear();
    g_store = &b;
  }
  // b, then a went (each with its First; a's second First was made after the clear).
  EXPECT_EQ(gone, (std::vector<std::string>{"first", "first"}));

  gone.clear();
  {
    StaticStore c;
    g_store = &c;
    c.Get<First>();
    c.Get<Late>();
  }
  // Late went first and asked for First, which was still there; then First went.
  EXPECT_EQ(gone, (std::vector<std::string>{"late", "first"}));

  gone.clear();
  {
    StaticStore d;
    g_store = &d;
    d.Get<Late>();
    d.Get<First>();
  }
  // First went before Late, whose question made a new First that went too.
  EXPECT_EQ(gone, (std::vector<std::string>{"first", "late", "first"}));
  g_gone = nullptr;
  g_store = nullptr;
}

}  // namespace
}  // namespace platform
