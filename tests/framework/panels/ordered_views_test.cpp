/*
 * Adds, moves and removes views in one static list sorted by order, and checks who is told to show
 * or hide. Only the views sharing the highest order are visible; each change to the list can hide
 * one group and uncover the next. A full-screen ad overrides this and hides them all. Views that
 * were destroyed or that throw are dropped from the list. OrderedObject applies the same rules to
 * the active state of its game object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/panels/ordered_object.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/panels_fixture.h"
#include "platform/core/engine.h"

namespace framework {
namespace {

using OVM = OrderedViewsManager;

// Counts the calls it gets, not changes of state, so being told to hide while hidden still adds to
// hides.
struct View : IOrderedView {
  int shows = 0, hides = 0;
  bool visible = false;
  bool throw_next = false;
  void OnVisibilityChanged(bool v) override {
    if (throw_next) {
      // Cleared before the throw, so only one call fails.
      throw_next = false;
      throw std::runtime_error("boom");
    }
    visible = v;
    (v ? shows : hides)++;
  }
};

// A view that is an engine object, so it can be destroyed without RemoveView.
class ViewComponent : public platform::Component, public View {};

// Follows the low links from the top down, so the highest order comes first.
std::vector<int> Orders() {
  std::vector<int> out;
  for (auto* n = OVM::topNode(); n; n = n->low)
    out.push_back(n->order);
  return out;
}

class OrderedViewsTest : public PanelsTest {};

TEST_F(OrderedViewsTest, OnlyTheTopOrderGroupIsVisible) {
  View a, b, c;
  OVM::AddView(&a, 5);
  OVM::AddView(&b, 5);
  EXPECT_TRUE(a.visible);
  EXPECT_TRUE(b.visible);              // equal orders show together
  EXPECT_EQ(OVM::topNode()->raw, &b);  // the newest of equal orders is highest

  OVM::AddView(&c);  // 0: above the top
  // The default order 0 becomes the top order plus one, here 5 + 1 = 6.
  EXPECT_EQ(Orders(), (std::vector<int>{6, 5, 5}));
  EXPECT_TRUE(c.visible);
  EXPECT_FALSE(a.visible);
  EXPECT_FALSE(b.visible);

  // Removing the top uncovers the whole group below, so both views with order 5 come back
  // together.
  OVM::RemoveView(&c);
  EXPECT_TRUE(a.visible);
  EXPECT_TRUE(b.visible);
  EXPECT_EQ(OVM::GetNextOrder(), 6);
}

TEST_F(OrderedViewsTest, EmptyListStartsAtOneAndLowViewsAreToldToHide) {
  EXPECT_EQ(OVM::GetNextOrder(), 1);
  EXPECT_FALSE(OVM::IsVisibilityAny());
  View top, low;
  OVM::AddView(&top);
  EXPECT_EQ(Orders(), std::vector<int>{1});
  OVM::AddView(&low, -100);
  EXPECT_EQ(low.hides, 1);  // forced, though it was never shown
  EXPECT_EQ(LogLines(platform::LogLevel::Info,
                     "Ordered Views: You added new View with low order and call hide.\nYour "
                     "order: -100 < top order: 1 of framework::(anonymous namespace)::View"),
            1);
  EXPECT_TRUE(OVM::IsVisibilityAny());
}

TEST_F(OrderedViewsTest, ReAddingMovesAViewOnlyWhenItsOrderChanges) {
  View a, b;
  OVM::AddView(&a, 3);
  OVM::AddView(&b, 2);
  OVM::AddView(&a);  // already on top: 0 means top + 1, which it is not moved for
  EXPECT_EQ(Orders(), (std::vector<int>{3, 2}));
  // b stands at 2 under a top of 3, so 0 moves it to 3 + 1 = 4 and a is hidden.
  OVM::AddView(&b);  // to the top
  EXPECT_EQ(Orders(), (std::vector<int>{4, 3}));
  EXPECT_TRUE(b.visible);
  EXPECT_FALSE(a.visible);
  // An explicit order can also move a view down: at 1 it falls below a, which shows again.
  OVM::AddView(&b, 1);
  EXPECT_EQ(Orders(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(a.visible);
  EXPECT_FALSE(b.visible);
}

TEST_F(OrderedViewsTest, FullScreenAdHidesEverything) {
  View a, b;
  OVM::AddView(&a, 1);
  OVM::AddView(&b, 1);
  // The ad state reaches the manager without a call to it here. The views keep their places, so
  // they return after the ad without being added again.
  AdsInterop::SetFullscreenAdVisible(true);
  EXPECT_FALSE(OVM::global_visible());
  EXPECT_FALSE(a.visible);
  EXPECT_FALSE(b.visible);
  EXPECT_FALSE(OVM::IsVisibilityAny());
  AdsInterop::SetFullscreenAdVisible(false);
  EXPECT_TRUE(a.visible);
  EXPECT_TRUE(b.visible);
}

TEST_F(OrderedViewsTest, NullViewsAreLoggedErrors) {
  OVM::AddView(nullptr);
  OVM::RemoveView(nullptr);
  EXPECT_EQ(LogLines(platform::LogLevel::Error, "Ordered Views: You trying add is NULL"), 1);
  EXPECT_EQ(LogLines(platform::LogLevel::Error, "Ordered Views: You trying remove is NULL view"),
            1);
  EXPECT_EQ(OVM::topNode(), nullptr);
}

TEST_F(OrderedViewsTest, CollectedAndThrowingViewsAreDropped) {
  View low;
  OVM::AddView(&low, 1);
  auto* go = platform::GameObject::Create("view");
  auto* gone = go->AddComponent<ViewComponent>();
  OVM::AddView(gone, 2);
  EXPECT_FALSE(low.visible);
  // Destroyed without RemoveView. The frame lets the destruction finish, and the refresh then
  // finds the dead view, drops it with a warning and shows the one below.
  platform::Object::Destroy(go);
  engine.RunFrame();
  OVM::Refresh();
  EXPECT_EQ(Orders(), std::vector<int>{1});
  EXPECT_TRUE(low.visible);
  EXPECT_EQ(LogLines(platform::LogLevel::Warning,
                     "Ordered Views: The view with order 2 was removed from memory before "
                     "`this.RemoveView()` was called."),
            1);

  View bad;
  bad.throw_next = true;
  OVM::AddView(&bad, 3);  // throws when shown: dropped, the next group shows again
  EXPECT_EQ(Orders(), std::vector<int>{1});
  EXPECT_TRUE(low.visible);
  EXPECT_EQ(LogLines(platform::LogLevel::Exception, "Ordered View"), 1);
}

TEST_F(OrderedViewsTest, SimpleRefreshStopsAfterTheFirstHiddenGroup) {
  View top, second, third;
  OVM::AddView(&third, 1);
  OVM::AddView(&second, 2);
  OVM::AddView(&top, 3);
  // Adding each higher view has already hidden the ones below, so the counts start again from
  // zero.
  third.hides = second.hides = 0;
  // Make the lower groups look shown, so a full walk would tell them.
  for (auto* n = OVM::topNode(); n; n = n->low)
    const_cast<OVM::ViewNode*>(n)->visible = true;
  // The walk passes the top group, tells order 2 to hide and ends there, so order 1 hears nothing
  // although it is marked visible.
  OVM::Refresh(true);
  EXPECT_EQ(second.hides, 1);
  EXPECT_EQ(third.hides, 0);
}

TEST_F(OrderedViewsTest, OrderedObjectRegistersOnTopAndFollowsTheManager) {
  auto* go = platform::GameObject::Create("first");
  // Inactive at first, so the listeners are in place before activation registers the object and
  // shows it.
  go->SetActive(false);
  auto* first = go->AddComponent<OrderedObject>();
  int shown = 0, hidden = 0;
  first->OnShown.AddListener([&] { ++shown; });
  first->OnHide.AddListener([&] { ++hidden; });
  go->SetActive(true);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(first->ignoreNext);
  // This object is active from the start, so adding the component registers it above the first at
  // once, and the first has its game object switched off.
  auto* second = platform::GameObject::Create("second")->AddComponent<OrderedObject>();
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  // Destruction takes the object out of the list by itself, which brings the first one back and
  // raises OnShown a second time.
  platform::Object::Destroy(second->gameObject());
  engine.RunFrame();
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(shown, 2);
}

TEST_F(OrderedViewsTest, CanvasBlockerAnnouncesLockAndTaps) {
  std::vector<bool> locked;
  int clicks = 0;
  CanvasBlocker::OnCanvasLocked().Add([&](bool b) { locked.push_back(b); });
  CanvasBlocker::OnClick().Add([&] { ++clicks; });
  auto* go = platform::GameObject::Create("blocker");
  auto* blocker = go->AddComponent<CanvasBlocker>();
  platform::PointerEventData tap;
  blocker->OnPointerClick(tap);
  // The blocker announced the lock when it was added to an active object; deactivating it
  // announces the release.
  go->SetActive(false);
  EXPECT_EQ(locked, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace framework
