#pragma once

#include <memory>

#include "platform/core/handle.h"

namespace framework {

// A pop-up that the ordered views may show or hide.
class IOrderedView {
 public:
  virtual ~IOrderedView() = default;
  virtual void OnVisibilityChanged(bool visible) = 0;
};

// Keeps the registered views sorted by order (highest on top) and shows only the views of the
// top order; everything is hidden while a full-screen advertisement is on screen. Views are
// held weakly: a view that is an engine object and goes away is dropped with a warning.
class OrderedViewsManager {
 public:
  struct ViewNode {
    std::weak_ptr<platform::Tracker> weakVal;
    bool tracked = false;  // false for a view that is no engine object: it never goes away
    IOrderedView* raw = nullptr;
    int order = 0;
    bool visible = false;
    bool removed = false;  // unlinked; kept until no walk stands on it
    ViewNode* high = nullptr;
    ViewNode* low = nullptr;
    // The view, or null once it has been collected.
    IOrderedView* value() const { return tracked && weakVal.expired() ? nullptr : raw; }
  };

  static bool global_visible();
  static const ViewNode* topNode();

  // An order of 0 means above the current top.
  static void AddView(IOrderedView* view, int order = 0);
  static void RemoveView(IOrderedView* view);
  static void Refresh(bool simple = false);
  static void SetVisibility(bool visible);
  static bool IsVisibilityAny();
  static int GetNextOrder();
};

}  // namespace framework
