#include "platform/desktop/DebugOverlay.h"

#ifdef CASHPRESS_HAVE_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

namespace engine {

#ifdef CASHPRESS_HAVE_IMGUI

DebugOverlay::~DebugOverlay() {
  if (!mReady) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::Init(SDL_Window* window, SDL_GLContext context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
    ImGui::DestroyContext();
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  mReady = true;
  return true;
}

bool DebugOverlay::HandleEvent(const SDL_Event& e) {
  if (!mReady) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (!mVisible) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DebugOverlay::Draw(const RenderStats& stats, double frameMilliseconds) {
  if (!mReady || !mVisible) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  if (ImGui::Begin("Debug (F1)")) {
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMilliseconds,
                frameMilliseconds > 0.0 ? 1000.0 / frameMilliseconds : 0.0);
    ImGui::Text("draw %.2f ms, %d draw calls", stats.CpuMilliseconds, stats.DrawCalls);
    ImGui::Text("meshes %d (%d transparent), shadows %d", stats.MeshInstances, stats.TransparentInstances,
                stats.ShadowBlobs);
    ImGui::Text("particles %d, world glyphs %d, UI quads %d", stats.Particles, stats.TextGlyphs, stats.UIQuads);
    if (Page) Page();
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#else

DebugOverlay::~DebugOverlay() = default;
bool DebugOverlay::Init(SDL_Window*, SDL_GLContext) { return false; }
bool DebugOverlay::HandleEvent(const SDL_Event&) { return false; }
void DebugOverlay::Draw(const RenderStats&, double) {}

#endif

}  // namespace engine
