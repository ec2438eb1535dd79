#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::test {

// A fresh engine with a 1920x1080 screen, the UI types registered and an event system.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : engine_(FixtureOptions()) {
    RegisterUiComponents();
    Screen::SetSize(1920, 1080);
    GameObject* es = GameObject::Create("EventSystem");
    events_ = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
  }

  // An overlay canvas that takes touches.
  Canvas* MakeCanvas(const std::string& name, int sorting_order = 0) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sorting_order;
    go->AddComponent<GraphicRaycaster>();
    return canvas;
  }

  // A box with point anchors at `anchor`, its pivot there too, `size` big.
  static RectTransform* MakeBox(GameObject* parent, const std::string& name, Vec2 anchor,
                                Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }

  // A box stretched over the whole parent.
  static RectTransform* MakeFill(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
  }

  // A button with an image, counting its clicks.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                     int* clicks) {
    RectTransform* rt = MakeBox(parent, name, {0, 0}, centre - size * 0.5f, size);
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }

  void Press(Vec2 p, int id = 1) { events_->ProcessPointer(id, TouchAction::Down, p); }
  void Move(Vec2 p, int id = 1) { events_->ProcessPointer(id, TouchAction::Move, p); }
  void Release(Vec2 p, int id = 1) { events_->ProcessPointer(id, TouchAction::Up, p); }
  void Tap(Vec2 p, int id = 1) {
    Press(p, id);
    Release(p, id);
  }

  Engine engine_;
  EventSystem* events_ = nullptr;
};

}  // namespace platform::test
