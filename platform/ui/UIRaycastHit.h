#pragma once
// The topmost element under a screen point that takes touches.
namespace engine {

class Canvas;
class Graphic;
class Node;

struct UIRaycastHit {
  Node* HitNode = nullptr;
  Graphic* HitGraphic = nullptr;
  Canvas* HitCanvas = nullptr;

  explicit operator bool() const { return HitNode != nullptr; }
};

}  // namespace engine
