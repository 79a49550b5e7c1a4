#pragma once
// The debug console's home: Dear ImGui on the window (SDL2 and OpenGL3
// backends), toggled with F1. It always shows the frame's numbers; while the
// game's console is started (OptionsShown) a second window lists the tester
// options as editable fields and buttons. Built without ImGui it does nothing.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "platform/desktop/DebugOverlayRow.h"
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
  // Shows or hides; OnOpened or OnClosed follows.
  void Toggle();
  bool Visible() const { return mVisible; }
  // Passes the event to ImGui; true when ImGui takes it (the game should not).
  bool HandleEvent(const SDL_Event& e);
  // Extra lines of the page, drawn inside the window.
  std::function<void()> Page;
  // The options window's rows, and whether it shows (unset: never).
  std::vector<DebugOverlayRow> OptionRows;
  std::function<bool()> OptionsShown;
  std::function<void()> OnOpened;
  std::function<void()> OnClosed;
  // Draws onto the window's framebuffer, after the frame was presented.
  void Draw(const RenderStats& stats, double frameMilliseconds);

 private:
  void DrawOptions();

  bool mReady = false;
  bool mVisible = false;
};

}  // namespace engine
