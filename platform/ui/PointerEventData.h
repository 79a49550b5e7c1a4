#pragma once
// What a pointer handler learns about one pointer (a finger or the mouse).
// Positions are screen pixels with the origin at the bottom-left, y up (the
// desktop backend flips window coordinates before it reports them).
#include <glm/glm.hpp>

namespace engine {

class Node;

struct PointerEventData {
  int PointerId = 0;
  glm::vec2 Position{0.0f};       // now
  glm::vec2 Delta{0.0f};          // since the previous event of this pointer
  glm::vec2 PressPosition{0.0f};  // where it went down
  double PressTime = 0.0;         // unscaled seconds
  // The node under the pointer at this event (topmost that takes touches).
  Node* PointerCurrentRaycast = nullptr;
  // The node hit when the pointer went down.
  Node* RawPointerPress = nullptr;
  // The node whose component took the pointer-down (or, without one, the click
  // handler); it gets the pointer-up and, when still under the pointer, the click.
  Node* PointerPress = nullptr;
  // The node that handles dragging for this press.
  Node* PointerDrag = nullptr;
  bool Dragging = false;
  // Cleared once the pointer has travelled the drag threshold: such a press
  // never clicks.
  bool EligibleForClick = false;
  // A potential-drag handler (a slider) may clear it to start dragging at once.
  bool UseDragThreshold = true;
};

}  // namespace engine
