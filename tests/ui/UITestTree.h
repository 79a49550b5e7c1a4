#pragma once
// A small UI scene for the tests: one canvas at the reference size and helpers
// that build rects, images and buttons the way a designer would lay them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIGroup.h"

namespace uitest {

using namespace engine;

struct Box {
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 Position{0.0f};
  glm::vec2 Size{100.0f};
};

inline RectTransform* AddRect(Node* n, const Box& b) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->AnchorMin = b.AnchorMin;
  rt->AnchorMax = b.AnchorMax;
  rt->Pivot = b.Pivot;
  rt->AnchoredPosition = b.Position;
  rt->SizeDelta = b.Size;
  return rt;
}

// Centred box of the given size at an offset from the parent's centre.
inline Box Centred(glm::vec2 position, glm::vec2 size) {
  return {glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size};
}
inline Box FullStretch() {
  return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f)};
}

struct Clicks {
  int Count = 0;
  engine::Subscription Sub;
};

class UITree : public ::testing::Test {
 protected:
  UITree() : ui(scene.GetSystem<UIEventSystem>()) {
    canvasNode = scene.CreateNode("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
  }

  Node* Panel(Node* parent, const std::string& name, const Box& box) {
    Node* n = scene.CreateNode(name, parent);
    AddRect(n, box);
    return n;
  }
  Image* ImageNode(Node* parent, const std::string& name, const Box& box) {
    return Panel(parent, name, box)->AddComponent<Image>();
  }
  Button* ButtonNode(Node* parent, const std::string& name, const Box& box) {
    Node* n = Panel(parent, name, box);
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    b->Colors.FadeDuration = 0.0f;
    return b;
  }
  // Counts the clicks of a button for the life of the test.
  int& CountClicks(Button* b) {
    auto& c = mClicks.emplace_back(std::make_unique<Clicks>());
    Clicks* raw = c.get();
    raw->Sub = b->OnClick.Subscribe([raw] { ++raw->Count; });
    return raw->Count;
  }
  // A finger down and up at one point, routed by a frame.
  void Tap(glm::vec2 p, int id = 0) {
    ui.PointerDown(id, p);
    ui.PointerUp(id, p);
    Frame();
  }
  void Frame() { scene.Tick(1.0f / 60.0f); }

  Scene scene;
  UIEventSystem& ui;
  Node* canvasNode;
  Canvas* canvas;

 private:
  std::vector<std::unique_ptr<Clicks>> mClicks;
};

}  // namespace uitest
