/*
 * Opens an SDL window with an OpenGL context and controls how its frames are paced. Open goes step
 * by step through the video subsystem, the window, the context and a version check, and a failure
 * after the first step calls Close to undo what was made so far. Close tests and resets each
 * handle, so it may run at any stage and more than once. SetVSync records in mVSync what the
 * driver granted, and MatchFrameRate does nothing unless that is on.
 */
#include "platform/desktop/DesktopWindow.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

DesktopWindow::~DesktopWindow() { Close(); }

void DesktopWindow::Close() {
  if (mContext) SDL_GL_DeleteContext(mContext);
  if (mWindow) SDL_DestroyWindow(mWindow);
  mContext = nullptr;
  mWindow = nullptr;
  if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  mVideoStarted = false;
}

bool DesktopWindow::Open(const WindowOptions& options, std::string& reason) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");       // a mouse stays a mouse
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // the scene decides, see AllowScreenSaver
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  // Set before anything else can fail, so that Close gives the subsystem back on the error paths
  // below.
  mVideoStarted = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const bool headlessDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  // The variable may hold a comma-separated list, hence the substring search: "x11,offscreen"
  // accepts the offscreen driver, while an unset variable refuses it.
  if (headlessDriver && !(requested && std::strstr(requested, driver))) {
    // SDL falls back to drawing nowhere when there is no display; that is not a window.
    reason = "no display (DISPLAY is not set)";
    Close();
    return false;
  }

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn offscreen with its own depth
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  mWindow = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                             options.Height, flags);
  if (!mWindow) {
    reason = std::string("cannot open a window (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) {
    reason = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(mWindow, mContext);
  // The version is that of the current context, as major * 10 + minor: 3.2 gives 32 and is
  // refused, 3.3 gives 33 and passes.
  if (epoxy_gl_version() < 33) {
    reason = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
             " is too old (3.3 needed)";
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(mWindow, 180, 320);
  SetVSync(options.VSync);
  spdlog::info("DesktopWindow : {} on {} ({}), drawable {}x{}, vsync {}",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), driver ? driver : "?", DrawableSize().x,
               DrawableSize().y, mVSync ? "on" : "off");
  return true;
}

glm::ivec2 DesktopWindow::WindowSize() const {
  int w = 0, h = 0;
  if (mWindow) SDL_GetWindowSize(mWindow, &w, &h);
  return {w, h};
}

glm::ivec2 DesktopWindow::DrawableSize() const {
  int w = 0, h = 0;
  if (mWindow) SDL_GL_GetDrawableSize(mWindow, &w, &h);
  return {w, h};
}

bool DesktopWindow::SetVSync(bool on) {
  // Stays false unless the driver takes an interval and then reports one that is not 0.
  mVSync = false;
  if (!mContext) return false;
  if (on) {
    // Adaptive vsync first (a late frame tears rather than halving the rate).
    if (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) mVSync = SDL_GL_GetSwapInterval() != 0;
    return mVSync;
  }
  SDL_GL_SetSwapInterval(0);
  return true;
}

void DesktopWindow::MatchFrameRate(int fps) {
  if (!mVSync || fps <= 0 || fps == mMatchedFps) return;
  mMatchedFps = fps;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return;
  // Rounds refreshes per frame to the nearest whole number: 144 Hz at 60 fps gives (144 + 30) / 60
  // = 2, so 72 fps. The lower bound of 1 matters when fps is far above the refresh rate, as an
  // interval of 0 would turn vsync off.
  const int interval = std::max(1, (mode.refresh_rate + fps / 2) / fps);
  if (interval > 1 && SDL_GL_SetSwapInterval(interval) != 0) SDL_GL_SetSwapInterval(1);
}

void DesktopWindow::AllowScreenSaver(bool allow) {
  const int state = allow ? 1 : 0;
  // Repeated calls with the same answer cost nothing. The starting -1 equals neither state, so the
  // first call goes through to SDL.
  if (state == mScreenSaver) return;
  mScreenSaver = state;
  if (allow)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace engine
