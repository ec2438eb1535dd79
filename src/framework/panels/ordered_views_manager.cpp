/*
 * Keeps views in a doubly linked list, highest order on top, and tells them when to show or hide.
 * AddView and RemoveView edit the links and call Refresh when the top changes; Refresh tells only
 * the views whose state differs from what they were last told. A view runs its own code when told
 * and may add or remove views in the middle of a walk. For that reason unlinked nodes are freed
 * late, and a generation count makes Refresh start over.
 */
#include "framework/panels/ordered_views_manager.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/runtime/agent_object.h"
#include "framework/runtime/catched_exception.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace framework {

namespace {

struct OrderedViewsState {
  bool global_visible = true;
  bool set_up = false;
  OrderedViewsManager::ViewNode* top = nullptr;
  // Bumped on every link change, so a walk notices that a view changed the list under it.
  uint64_t generation = 0;
  int depth = 0;
  // Unlinked nodes wait here until no walk can still be standing on them.
  std::vector<std::unique_ptr<OrderedViewsManager::ViewNode>> graveyard;

  // Frees only the nodes still linked; the graveyard owns the others.
  ~OrderedViewsState() {
    for (auto* n = top; n;) {
      auto* next = n->low;
      delete n;
      n = next;
    }
  }
};

using Node = OrderedViewsManager::ViewNode;

void OnAdVisible(bool adVisible) {
  OrderedViewsManager::SetVisibility(!adVisible);
}

OrderedViewsState& S() {
  auto& s = platform::Statics<OrderedViewsState>();
  if (!s.set_up) {
    // Set before subscribing, so a nested call to S() cannot subscribe a second time.
    s.set_up = true;
    AdsInterop::OnFullscreenAdVisibilityChanged().Add(&OnAdVisible);
  }
  return s;
}

// Holds nodes alive while a walk is running.
struct WalkGuard {
  // Walks nest, as when AddView calls Refresh and depth reaches 2. The graveyard is emptied only
  // when the outermost guard ends.
  WalkGuard() { ++S().depth; }
  ~WalkGuard() {
    auto& s = S();
    if (--s.depth == 0) s.graveyard.clear();
  }
};

void Unlink(Node* n) {
  auto& s = S();
  // A second unlink must do nothing, or the graveyard would own the node twice and delete it
  // twice.
  if (n->removed) return;
  n->removed = true;
  // Only the neighbours are relinked. The node keeps its own high and low, so a walk standing on
  // it can still step on.
  if (n->high) n->high->low = n->low;
  if (n->low) n->low->high = n->high;
  if (s.top == n) s.top = n->low;
  ++s.generation;
  s.graveyard.emplace_back(n);
}

void WarnCollected(const Node* n) {
  platform::Log::Warning("Ordered Views: The view with order " + std::to_string(n->order) +
                         " was removed from memory before `this.RemoveView()` was called.\n"
                         "Please check if you forgot to call `this.RemoveView()` in the view's "
                         "life cycle.");
}

Node* MakeNode(IOrderedView* view, int order) {
  auto* n = new Node();
  n->raw = view;
  // Views that are not Trackable are held by raw pointer alone, so their owner must remove them
  // before they die.
  if (auto* t = dynamic_cast<const platform::Trackable*>(view)) {
    n->weakVal = t->tracker();
    n->tracked = true;
  }
  n->order = order;
  return n;
}

// The new node goes above its equals, so among views of one order the latest is first.
void InsertAbove(Node* n, Node* at) {
  auto& s = S();
  n->low = at;
  n->high = at->high;
  if (at->high) at->high->low = n;
  at->high = n;
  if (s.top == at) s.top = n;
  ++s.generation;
}

// Tells a view; false when it threw (logged).
bool Tell(IOrderedView* view, bool visible) {
  // Exceptions end here so that one failing view does not break off the walk; callers unlink a
  // view that threw.
  try {
    view->OnVisibilityChanged(visible);
    return true;
  } catch (const std::exception& e) {
    CatchedException ce("Ordered View", e);
    platform::Log::Exception(ce.message(), ce.stackTrace());
  } catch (...) {
    platform::Log::Exception(CatchedException("Ordered View").message());
  }
  return false;
}

}  // namespace

bool OrderedViewsManager::global_visible() {
  return S().global_visible;
}
const OrderedViewsManager::ViewNode* OrderedViewsManager::topNode() {
  return S().top;
}

void OrderedViewsManager::AddView(IOrderedView* view, int order) {
  if (!view) {
    platform::Log::Error("Ordered Views: You trying add is NULL");
    return;
  }
  auto& s = S();
  WalkGuard guard;
  if (!s.top) {
    s.top = MakeNode(view, order == 0 ? 1 : order);
    ++s.generation;
    Refresh();
    return;
  }
  // With orders 5, 3, 1 listed, a request for 0 becomes 6, while a request for 3 lands between the
  // 5 and the old 3.
  const int o = order == 0 ? s.top->order + 1 : order;
  bool top_removed = false;
  Node* below_new = nullptr;  // the first node, from the top, whose order is not above o
  Node* last = nullptr;
  // Goes on after the slot is found, because the same view may be registered further down and must
  // not be listed twice.
  for (Node* n = s.top; n;) {
    Node* next = n->low;
    IOrderedView* v = n->value();
    if (!v) {
      WarnCollected(n);
      top_removed |= n == s.top;
      Unlink(n);
      n = next;
      continue;
    }
    if (v == view) {
      // A view already at the requested order stays put. For order 0, o is the top order plus one,
      // so a view that shares the top order stays too: with top 5, a view at 5 is left alone and
      // one at 3 is moved.
      if (o != n->order && (order != 0 || o != n->order + 1)) {
        const bool was_top = n == s.top;
        Unlink(n);
        if (was_top || top_removed) Refresh();
        // The view is no longer listed, so this call takes the insertion path.
        AddView(view, order);
      } else if (top_removed) {
        Refresh();
      }
      return;
    }
    if (!below_new && n->order <= o) below_new = n;
    last = n;
    n = next;
  }
  Node* node = MakeNode(view, o);
  if (below_new) {
    InsertAbove(node, below_new);
  } else if (last) {
    // Every remaining order is above o, so the node becomes the bottom of the list.
    last->low = node;
    node->high = last;
    ++s.generation;
  } else {
    s.top = node;  // everything was collected on the way
    ++s.generation;
  }
  if (node == s.top) {
    Refresh();
    return;
  }
  if (top_removed) Refresh();
  IOrderedView* top_view = s.top->value();
  platform::Log::Info(
      "Ordered Views: You added new View with low order and call hide.\nYour order: " +
      std::to_string(o) + " < top order: " + std::to_string(s.top->order) + " of " +
      (top_view ? AgentTypeName(typeid(*top_view)) : std::string("NULL")));
  // A new node starts as not visible and Refresh reports only changes, so a view added below the
  // top has to be told here that it is hidden.
  if (!Tell(view, false)) {
    Unlink(node);
  }
}

// The removed view itself is not told anything; hiding it is up to the caller. Collected nodes met
// on the way are dropped as well.
void OrderedViewsManager::RemoveView(IOrderedView* view) {
  if (!view) {
    platform::Log::Error("Ordered Views: You trying remove is NULL view");
    return;
  }
  auto& s = S();
  WalkGuard guard;
  bool top_removed = false;
  for (Node* n = s.top; n;) {
    Node* next = n->low;
    IOrderedView* v = n->value();
    if (!v || v == view) {
      if (!v) WarnCollected(n);
      top_removed |= n == s.top;
      Unlink(n);
      if (v == view) break;
    }
    n = next;
  }
  // Removing a lower node cannot change which order is on top, so only a lost top needs a refresh.
  if (top_removed) Refresh();
}

void OrderedViewsManager::Refresh(bool simple) {
  auto& s = S();
  WalkGuard guard;
restart:
  if (!s.top) return;
  {
    const int v = s.top->order;
    bool in_hidden_group = false;
    int hidden_order = 0;
    for (Node* n = s.top; n;) {
      Node* next = n->low;
      IOrderedView* view = n->value();
      if (!view) {
        WarnCollected(n);
        const bool was_top = n == s.top;
        Unlink(n);
        if (was_top) goto restart;
        n = next;
        continue;
      }
      // With orders 6, 5, 5 only the 6 is shown; once it is removed, both 5s are.
      const bool visible = s.global_visible && n->order == v;
      // The simple mode stops after the first hidden order. With 6, 5, 5, 3 it handles the 6 and
      // both 5s and returns at the 3.
      if (simple && !visible) {
        if (!in_hidden_group) {
          in_hidden_group = true;
          hidden_order = n->order;
        } else if (n->order != hidden_order) {
          return;
        }
      }
      if (visible != n->visible) {
        // Recorded before the view is told, so a nested or restarted walk does not tell it the
        // same thing again. This also lets a restart pass quickly over the views already done.
        n->visible = visible;
        const uint64_t gen = s.generation;
        if (!Tell(view, visible)) {
          const bool was_top = n == s.top;
          Unlink(n);
          if (was_top || visible) goto restart;
        }
        // A view may have changed the list while it was told.
        if (s.generation != gen) goto restart;
      }
      n = next;
    }
  }
}

void OrderedViewsManager::SetVisibility(bool visible) {
  auto& s = S();
  if (s.global_visible == visible) return;
  // Orders and links stay untouched, so the top group comes back when visibility returns.
  s.global_visible = visible;
  Refresh();
}

bool OrderedViewsManager::IsVisibilityAny() {
  auto& s = S();
  return s.global_visible && s.top;
}

int OrderedViewsManager::GetNextOrder() {
  auto& s = S();
  // Gives the order that AddView would pick for 0: 1 for an empty list, 8 over a top of 7.
  return s.top ? s.top->order + 1 : 1;
}

}  // namespace framework
