#pragma once
// The debug console's home: Dear ImGui on the window (SDL2 and OpenGL3
// backends), toggled with F1. For now it shows the frame's numbers; tester
// pages plug in here. Built without ImGui it does nothing.
#include <SDL2/SDL.h>

#include <functional>

#include "platform/desktop/RenderStats.h"

namespace engine {

class DebugOverlay {
 public:
  DebugOverlay() = default;
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool Init(SDL_Window* window, SDL_GLContext context);
  bool Available() const { return mReady; }
  void Toggle() { mVisible = !mVisible; }
  bool Visible() const { return mVisible; }
  // Passes the event to ImGui; true when ImGui takes it (the game should not).
  bool HandleEvent(const SDL_Event& e);
  // Extra lines of the page, drawn inside the window.
  std::function<void()> Page;
  // Draws onto the window's framebuffer, after the frame was presented.
  void Draw(const RenderStats& stats, double frameMilliseconds);

 private:
  bool mReady = false;
  bool mVisible = false;
};

}  // namespace engine
