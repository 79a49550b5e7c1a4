#pragma once
// Turns SDL mouse and touch events into the UI's pointer events. Positions
// become drawable pixels with the origin at the bottom-left, y up; the left
// mouse button is pointer 0 and each finger gets a pointer of its own (1 to
// 10), so a touch screen works like a finger on a phone. Mouse events that SDL
// makes up from touches are ignored: the finger itself is reported.
#include <SDL2/SDL.h>

#include <array>
#include <glm/glm.hpp>

namespace engine {

class UIEventSystem;

class PointerInput {
 public:
  static constexpr int MOUSE_POINTER = 0;
  static constexpr int MAX_FINGERS = 10;

  // Handles the event when it is a pointer event; returns whether it was one.
  // `ui` may be null (nothing takes touches then; the state is kept anyway).
  bool Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize, UIEventSystem* ui);
  // Releases every pointer that is down without a click (focus lost, scene changed).
  void CancelAll(UIEventSystem* ui);
  bool MouseDown() const { return mMouseDown; }
  int FingersDown() const;

  // Window points (y down) to drawable pixels (y up).
  static glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);
  // Touch coordinates (0..1 of the window, y down) to drawable pixels (y up).
  static glm::vec2 TouchToScreen(glm::vec2 normalized, glm::ivec2 drawableSize);

 private:
  int FingerPointer(SDL_FingerID finger, bool allocate);

  bool mMouseDown = false;
  std::array<SDL_FingerID, MAX_FINGERS> mFingers{};
  std::array<bool, MAX_FINGERS> mFingerUsed{};
};

}  // namespace engine
