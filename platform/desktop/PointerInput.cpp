/*
 * Follows the left mouse button and up to ten fingers, and passes their presses, moves and
 * releases to the UI with positions converted first. mMouseDown and the finger slots remember what
 * is down, so a move or release goes on to the UI only after its press was seen here. CancelAll
 * clears both, after which the rest of an interrupted gesture is dropped.
 */
#include "platform/desktop/PointerInput.h"

#include "platform/ui/UIEventSystem.h"

namespace engine {

glm::vec2 PointerInput::WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least 1, so a window of zero size doesn't divide by zero. In an 800 x 600 window with a
  // 1600 x 1200 drawable, point (0, 0) maps to (1, 1199).
  const glm::vec2 w = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  const glm::vec2 scale = glm::vec2(drawableSize) / w;
  // Pointers sit at pixel centres, so a click on the top row maps inside the screen.
  return {(point.x + 0.5f) * scale.x, (w.y - point.y - 0.5f) * scale.y};
}

glm::vec2 PointerInput::TouchToScreen(glm::vec2 normalized, glm::ivec2 drawableSize) {
  const glm::vec2 d(drawableSize);
  return {normalized.x * d.x, (1.0f - normalized.y) * d.y};
}

int PointerInput::FingersDown() const {
  int n = 0;
  for (bool used : mFingerUsed) n += used ? 1 : 0;
  return n;
}

int PointerInput::FingerPointer(SDL_FingerID finger, bool allocate) {
  // All slots are searched for the finger first, so a repeated press keeps its slot instead of
  // taking a second one. The pointer id is the slot plus 1, as 0 is the mouse.
  for (int i = 0; i < MAX_FINGERS; ++i)
    if (mFingerUsed[static_cast<std::size_t>(i)] && mFingers[static_cast<std::size_t>(i)] == finger) return i + 1;
  if (!allocate) return -1;
  for (int i = 0; i < MAX_FINGERS; ++i)
    if (!mFingerUsed[static_cast<std::size_t>(i)]) {
      mFingerUsed[static_cast<std::size_t>(i)] = true;
      mFingers[static_cast<std::size_t>(i)] = finger;
      return i + 1;
    }
  return -1;  // an eleventh finger is not followed
}

bool PointerInput::Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize, UIEventSystem* ui) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const glm::vec2 p =
          WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize, drawableSize);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mMouseDown) return true;
        mMouseDown = true;
        if (ui) ui->PointerDown(MOUSE_POINTER, p);
      } else {
        if (!mMouseDown) return true;
        mMouseDown = false;
        if (ui) ui->PointerUp(MOUSE_POINTER, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Hovering isn't reported: moves count only while the button is held.
      if (mMouseDown && ui)
        ui->PointerMove(MOUSE_POINTER, WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                                      windowSize, drawableSize));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a press may claim a slot; a move or release of an unfollowed finger gets -1 and is
      // dropped, yet still counts as a pointer event.
      const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      const glm::vec2 p = TouchToScreen({e.tfinger.x, e.tfinger.y}, drawableSize);
      if (e.type == SDL_FINGERDOWN) {
        if (ui) ui->PointerDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        if (ui) ui->PointerMove(id, p);
      } else {
        // Freed even without a UI, or the slot would be lost to later fingers.
        mFingerUsed[static_cast<std::size_t>(id - 1)] = false;
        if (ui) ui->PointerUp(id, p);
      }
      return true;
    }
    default:
      return false;
  }
}

void PointerInput::CancelAll(UIEventSystem* ui) {
  if (mMouseDown && ui) ui->PointerCancel(MOUSE_POINTER);
  mMouseDown = false;
  for (int i = 0; i < MAX_FINGERS; ++i) {
    if (mFingerUsed[static_cast<std::size_t>(i)] && ui) ui->PointerCancel(i + 1);
    mFingerUsed[static_cast<std::size_t>(i)] = false;
  }
}

}  // namespace engine
