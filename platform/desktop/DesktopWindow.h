#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, high-DPI aware
// (the drawable may have more pixels than the window has points), vsync when
// the driver offers it.
#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct WindowOptions {
  std::string Title = "Cash Press";
  int Width = 540;  // points; a portrait phone's shape
  int Height = 960;
  bool VSync = true;
  bool Resizable = true;
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False, with a one-line reason, when there is no display to open a window
  // on or no OpenGL 3.3. SDL's offscreen and dummy video drivers only count
  // when asked for by name in SDL_VIDEODRIVER.
  bool Open(const WindowOptions& options, std::string& reason);
  bool IsOpen() const { return mWindow != nullptr; }

  SDL_Window* Handle() const { return mWindow; }
  SDL_GLContext Context() const { return mContext; }
  glm::ivec2 WindowSize() const;    // points, as mouse events report them
  glm::ivec2 DrawableSize() const;  // pixels
  // Turns vsync on or off; false when the driver cannot.
  bool SetVSync(bool on);
  bool VSync() const { return mVSync; }
  // With vsync on, waits for as many refreshes per frame as bring the display
  // closest to `fps` (two on a 120 Hz screen for a 60 fps game).
  void MatchFrameRate(int fps);
  void Swap() const { SDL_GL_SwapWindow(mWindow); }
  // Whether the screen may dim and the screen saver start.
  void AllowScreenSaver(bool allow);

 private:
  void Close();
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  bool mVSync = false;
  bool mVideoStarted = false;
  int mScreenSaver = -1;  // unknown
  int mMatchedFps = 0;
};

}  // namespace engine
