/*
 * Draws an ImGui page of frame statistics over the window, and a second window of editable
 * options. Toggle only flips visibility; until Init has succeeded, HandleEvent claims nothing and
 * Draw returns at once. Draw builds and renders one ImGui frame, running the page's and the rows'
 * callbacks as it goes. Built without ImGui, Init returns false and events and drawing do nothing,
 * though Toggle still flips and notifies.
 */
#include "platform/desktop/DebugOverlay.h"

#ifdef CASHPRESS_HAVE_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

namespace engine {

void DebugOverlay::Toggle() {
  mVisible = !mVisible;
  const std::function<void()>& then = mVisible ? OnOpened : OnClosed;
  if (then) then();
}

#ifdef CASHPRESS_HAVE_IMGUI

DebugOverlay::~DebugOverlay() {
  // A failed Init has already undone its own steps, so only a ready overlay has anything to shut
  // down. The backends go before the ImGui context they work in, and the OpenGL one still needs
  // its GL context here.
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
  // ImGui is given events even while hidden, but then none is claimed, so the game still gets
  // them.
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (!mVisible) return false;
  // The capture flags were worked out by the latest NewFrame, so the answer rests on the layout of
  // the frame before this event.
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
  // ImGui wants End after each Begin, even one that returned false for a collapsed window, so it
  // stays outside the if.
  ImGui::End();
  if (OptionsShown && OptionsShown() && !OptionRows.empty()) DrawOptions();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::DrawOptions() {
  ImGui::SetNextWindowPos(ImVec2(8, 150), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.9f);
  if (ImGui::Begin("Debug options", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::PushItemWidth(150.0f);
    // Typed values count once Enter is pressed, so a level typed digit by digit
    // is not opened on the way; the - and + buttons count at once.
    constexpr ImGuiInputTextFlags FLAGS = ImGuiInputTextFlags_EnterReturnsTrue;
    for (const DebugOverlayRow& row : OptionRows) {
      // The row's address serves as its ImGui id, so two rows with the same label do not share
      // their editing state.
      ImGui::PushID(&row);
      if (row.Type == DebugOverlayRow::Kind::Button) {
        if (ImGui::Button(row.Label.c_str()) && row.Press) row.Press();
      } else {
        const std::optional<float> value = row.Get ? row.Get() : std::nullopt;
        if (!value) {
          ImGui::TextDisabled("%s: not available", row.Label.c_str());
        } else if (row.Type == DebugOverlayRow::Kind::Float) {
          float v = *value;
          if (ImGui::InputFloat(row.Label.c_str(), &v, row.Step, row.Step * 10.0f, "%.3f", FLAGS) && row.Set)
            row.Set(v);
        } else {
          int v = static_cast<int>(*value);
          // A step below 1 would be cut to 0 and the buttons would do nothing, so it becomes 1:
          // 0.5 gives 1, 2.7 gives 2.
          const int step = row.Step >= 1.0f ? static_cast<int>(row.Step) : 1;
          if (ImGui::InputInt(row.Label.c_str(), &v, step, step * 10, FLAGS) && row.Set) row.Set(static_cast<float>(v));
        }
      }
      ImGui::PopID();
    }
    ImGui::PopItemWidth();
  }
  ImGui::End();
}

#else

DebugOverlay::~DebugOverlay() = default;
bool DebugOverlay::Init(SDL_Window*, SDL_GLContext) { return false; }
bool DebugOverlay::HandleEvent(const SDL_Event&) { return false; }
void DebugOverlay::Draw(const RenderStats&, double) {}

#endif

}  // namespace engine
