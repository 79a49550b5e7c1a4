// The game in a browser tab: the same session and renderer as the desktop
// window, on a WebGL2 canvas, with the frames driven by the browser
// (emscripten_set_main_loop). Takes the place of app/WindowedLoop.cpp in the
// browser build, so app/main.cpp runs unchanged: its arguments come from the
// page's address (see platform/web/shell.html).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>

#include "app/Autopilot.h"
#include "app/WindowedLoop.h"
#include "platform/core/Scene.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/PointerInput.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/web/WebAudioOutput.h"
#include "platform/web/WebHapticOutput.h"
#include "platform/web/WebStorage.h"
#include "core/GameManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace {

// The game is laid out for a portrait phone; a wider page gets bars beside it.
constexpr double ASPECT = 9.0 / 16.0;
// The longest side the canvas draws at, in pixels, the page's CSS scaling the
// picture up to the screen: a phone at device scale 3 would ask for 1920 and
// more, which a software renderer cannot keep at 30 fps and this soft, flat art
// does not need (960 is one and a half pixels a point on a 640-point phone).
constexpr double MAX_DRAWABLE_HEIGHT = 960.0;
// A device that draws slower than 30 frames a second gets fewer pixels per
// point, down to one (the frame rate a level must keep).
constexpr double SLOW_FRAME_SECONDS = 1.0 / 30.0;
constexpr double RESOLUTION_STEP = 0.75;
constexpr int FRAMES_PER_MEASURE = 30;
// An autoplayed page plays the fixed step in real time however slowly it draws,
// stepping the game several times between two pictures (at most this many).
constexpr int MAX_STEPS_PER_FRAME = 60;
// A panel chain that never returns to the main menu must not hold an autoplayed run.
constexpr double MAX_PANEL_SECONDS = 120.0;

bool EditKey(SDL_Keycode key, engine::UIKey& out) {
  switch (key) {
    case SDLK_BACKSPACE: out = engine::UIKey::Backspace; return true;
    case SDLK_DELETE: out = engine::UIKey::Delete; return true;
    case SDLK_LEFT: out = engine::UIKey::Left; return true;
    case SDLK_RIGHT: out = engine::UIKey::Right; return true;
    case SDLK_HOME: out = engine::UIKey::Home; return true;
    case SDLK_END: out = engine::UIKey::End; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = engine::UIKey::Enter; return true;
    case SDLK_ESCAPE: out = engine::UIKey::Escape; return true;
    default: return false;
  }
}

engine::UIEventSystem* UiOf(GameSession& session) {
  engine::Scene* s = session.ActiveScene();
  return s ? s->FindSystem<engine::UIEventSystem>() : nullptr;
}

// Everything the frames share. It lives until the page closes: the browser
// owns the loop, and main's stack frame stays as it was (the loop is entered
// with simulate_infinite_loop), so `cl` and `finish` stay valid too.
struct WebGame {
  const CommandLine* Cl = nullptr;
  const FinishWindowedRun* Finish = nullptr;
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  engine::FrameRenderer Renderer;
  engine::WebAudioOutput Audio;
  engine::WebHapticOutput Vibration;
  std::unique_ptr<GameSession> Session;
  engine::PointerInput Pointers;
  std::unique_ptr<Autopilot> Pilot;
  const engine::Scene* LastScene = nullptr;
  bool FixedStep = false;
  bool TextInput = false;
  int LevelLimit = 0;
  double SecondsLimit = 0.0;
  double FinishedAt = -1.0;
  double LastTime = 0.0;
  std::chrono::steady_clock::time_point WallStart;
  long long Frames = 0;
  long long DrawCallSum = 0;
  double SimulateSeconds = 0.0;  // the game's steps, all frames
  double DrawSeconds = 0.0;      // collecting and issuing the frame, without the GPU
  int DrawCallMax = 0;
  double ResolutionScale = 1.0;  // lowered on a device that cannot keep up
  int MeasuredFrames = 0;
  double MeasureStart = 0.0;
  double StepDebt = 0.0;  // simulated time the autoplayed page is behind the clock
  glm::ivec2 CssSize{0, 0};
  glm::ivec2 Drawable{0, 0};
  bool Done = false;
};

WebGame* gGame = nullptr;  // for the page's questions (cashpress_state)

// Fits the canvas to the page: portrait, letterboxed, centred by the page's CSS.
void FitCanvas(WebGame& g) {
  double pageW = 0.0, pageH = 0.0;
  emscripten_get_element_css_size("#stage", &pageW, &pageH);
  if (pageW < 1.0 || pageH < 1.0) {
    pageW = EM_ASM_DOUBLE({ return window.innerWidth; });
    pageH = EM_ASM_DOUBLE({ return window.innerHeight; });
  }
  double cssW = pageW, cssH = pageW / ASPECT;
  if (cssH > pageH) {
    cssH = pageH;
    cssW = pageH * ASPECT;
  }
  const glm::ivec2 css{std::max(1, static_cast<int>(std::floor(cssW))), std::max(1, static_cast<int>(std::floor(cssH)))};
  const double ratio = std::max(std::min(emscripten_get_device_pixel_ratio(), MAX_DRAWABLE_HEIGHT / css.y) *
                                    g.ResolutionScale,
                                std::min(1.0, emscripten_get_device_pixel_ratio()));
  const glm::ivec2 drawable{std::max(1, static_cast<int>(std::lround(css.x * std::max(ratio, 0.25)))),
                            std::max(1, static_cast<int>(std::lround(css.y * std::max(ratio, 0.25))))};
  if (css == g.CssSize && drawable == g.Drawable) return;
  g.CssSize = css;
  g.Drawable = drawable;
  emscripten_set_element_css_size("#canvas", css.x, css.y);
  emscripten_set_canvas_element_size("#canvas", drawable.x, drawable.y);
  spdlog::info("WebLoop : canvas {}x{} points, {}x{} pixels", css.x, css.y, drawable.x, drawable.y);
}

void Finish(WebGame& g) {
  g.Done = true;
  emscripten_cancel_main_loop();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.WallStart).count();
  if (g.Frames > 0 && wall > 0.0)
    std::cout << "cashpress: " << g.Frames << " frames drawn in " << wall << " s, " << (g.Frames / wall)
              << " frames per second; per frame " << (g.SimulateSeconds * 1000.0 / g.Frames) << " ms simulating, "
              << (g.DrawSeconds * 1000.0 / g.Frames) << " ms drawing" << std::endl;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["frames_drawn"] = g.Frames;
  fields["window_fps"] = wall > 0.0 ? static_cast<double>(g.Frames) / wall : 0.0;
  fields["draw_calls_mean"] = g.Frames > 0 ? static_cast<double>(g.DrawCallSum) / static_cast<double>(g.Frames) : 0.0;
  fields["draw_calls_max"] = g.DrawCallMax;
  (*g.Finish)(*g.Session, wall, fields);
  // What main does after the window closes: the saves reach the disk.
  engine::KeyValueStore::Instance().Save();
  engine::KeyValueStore::Instance().Close();
  engine::WebStorage::Finished(g.Cl->ReportFile);
}

void Frame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  if (g.Done) return;
  const CommandLine& cl = *g.Cl;
  FitCanvas(g);
  // The canvas's own pixels (SDL would report its window's points times the
  // device scale, which the canvas no longer has once it is fitted).
  const glm::ivec2 drawable = g.Drawable;
  int winW = 0, winH = 0;
  SDL_GetWindowSize(g.Window, &winW, &winH);
  GameSession& session = *g.Session;
  engine::UIEventSystem* ui = UiOf(session);
  if (session.ActiveScene() != g.LastScene) {
    // Pointers held across a scene change belong to a tree that is gone.
    g.Pointers.CancelAll(nullptr);
    g.LastScene = session.ActiveScene();
  }

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      g.Pointers.CancelAll(ui);
    } else if (e.type == SDL_KEYDOWN) {
      engine::UIKey edit;
      if (ui && ui->FocusedField() && EditKey(e.key.keysym.sym, edit)) ui->PressKey(edit);
    } else if (e.type == SDL_TEXTINPUT) {
      if (ui) ui->TypeText(e.text.text);
    } else {
      // SDL reports mouse positions in its window's points; the canvas may
      // since have been resized, so the point size is the one SDL scales to.
      g.Pointers.Handle(e, {winW, winH}, drawable, ui);
    }
  }

  const bool wantText = ui && ui->FocusedField();
  if (wantText != g.TextInput) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    g.TextInput = wantText;
  }

  if (ui) ui->SetScreenSize(glm::vec2(drawable));
  const double now = emscripten_get_now() / 1000.0;
  // A tab in the background gets no frames; coming back is not one long step.
  const double elapsed = std::clamp(now - g.LastTime, 0.0, 0.1);
  g.LastTime = now;
  int steps = 1;
  if (g.FixedStep) {
    // The same fixed steps as the headless run, as many as the clock asks for.
    g.StepDebt = std::min(g.StepDebt + elapsed, MAX_STEPS_PER_FRAME * cl.FixedStep);
    steps = std::clamp(static_cast<int>(g.StepDebt / cl.FixedStep), 1, MAX_STEPS_PER_FRAME);
    g.StepDebt = std::max(0.0, g.StepDebt - steps * cl.FixedStep);
  }
  const double simulateStart = emscripten_get_now();
  for (int i = 0; i < steps; ++i) {
    session.Frame(g.FixedStep ? static_cast<float>(cl.FixedStep) : static_cast<float>(elapsed));
    if (cl.Autoplay) g.Pilot->Step(session);
    if (g.LevelLimit > 0 && session.LevelsCompleted() >= g.LevelLimit && g.Pilot->Stage() == "main_menu") break;
    if (g.SecondsLimit > 0.0 && session.SimulatedSeconds() + 1e-9 >= g.SecondsLimit) break;
  }
  g.Audio.Update();
  const double drawStart = emscripten_get_now();
  g.SimulateSeconds += (drawStart - simulateStart) / 1000.0;

  // A device that cannot keep up draws fewer pixels rather than fewer frames.
  if (++g.MeasuredFrames == FRAMES_PER_MEASURE) {
    const double perFrame = (now - g.MeasureStart) / FRAMES_PER_MEASURE;
    const bool atFloor = g.Drawable.y <= g.CssSize.y;  // one pixel per point already
    if (g.MeasureStart > 0.0 && perFrame > SLOW_FRAME_SECONDS && !atFloor) {
      g.ResolutionScale *= RESOLUTION_STEP;
      spdlog::info("WebLoop : {:.0f} ms a frame; drawing at {:.0f}% resolution", perFrame * 1000.0,
                   g.ResolutionScale * 100.0);
    }
    g.MeasuredFrames = 0;
    g.MeasureStart = now;
  }
  if (engine::UIEventSystem* after = UiOf(session); after && after != ui) after->SetScreenSize(glm::vec2(drawable));

  g.Renderer.Render(session.ActiveScene(), drawable);
  g.Renderer.Present(drawable);
  g.DrawSeconds += (emscripten_get_now() - drawStart) / 1000.0;
  ++g.Frames;
  g.DrawCallSum += g.Renderer.Stats().DrawCalls;
  g.DrawCallMax = std::max(g.DrawCallMax, g.Renderer.Stats().DrawCalls);

  const bool timeUp = g.SecondsLimit > 0.0 && session.SimulatedSeconds() + 1e-9 >= g.SecondsLimit;
  bool stop = timeUp;
  if (g.LevelLimit > 0 && session.LevelsCompleted() >= g.LevelLimit) {
    // The autopilot sees the last level through its panels to the main menu.
    if (g.FinishedAt < 0.0) g.FinishedAt = session.SimulatedSeconds();
    if (!cl.Autoplay || g.Pilot->Stage() == "main_menu" || session.SimulatedSeconds() - g.FinishedAt > MAX_PANEL_SECONDS)
      stop = true;
  }
  if (stop) Finish(g);
}

}  // namespace

// What the page (and its test) may ask the game between frames, as JSON: the
// frames drawn so far, the drawing buffer, the autopilot's stage and where the
// machine is, so a test can see what a touch did.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cashpress_state() {
  static std::string text;
  nlohmann::ordered_json s = nlohmann::ordered_json::object();
  const WebGame* g = gGame;
  if (!g || !g->Session) return "{}";
  s["frames_drawn"] = g->Frames;
  s["canvas"] = {g->Drawable.x, g->Drawable.y};
  s["in_game"] = g->Session->InGameScene();
  s["levels_completed"] = g->Session->LevelsCompleted();
  if (g->Cl->Autoplay) s["stage"] = g->Pilot->Stage();
  const GameManager* gm = g->Session->InGameScene() ? g->Session->Game() : nullptr;
  const Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  if (player && player->GetTransform()) {
    s["player_x"] = player->GetTransform()->Position().x;
    s["player_z"] = player->GetTransform()->Position().z;
    s["steering"] = player->CanMoveHorizontal;
  }
  text = s.dump();
  return text.c_str();
}

WindowedOutcome RunWindowed(const CommandLine& cl, const std::string& assets, const FinishWindowedRun& finish) {
  WindowedOutcome outcome;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse stays a mouse
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and a finger a finger
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // A page cannot fall back to the headless run (it would hold the tab for
  // minutes): a failure is shown on the page and main ends.
  auto failed = [&outcome](const std::string& why) {
    std::cerr << "cashpress: " << why << "\n";
    engine::WebStorage::Failed(why);
    outcome.Opened = true;
    outcome.ExitCode = 1;
    outcome.Reason = why;
    return outcome;
  };
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return failed(std::string("no canvas (") + SDL_GetError() + ")");
  // WebGL2 is OpenGL ES 3.0; the frame is drawn offscreen with its own depth,
  // then copied to a canvas without antialiasing (a multisampled canvas cannot
  // take the copy).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  auto* g = new WebGame();  // lives as long as the page
  gGame = g;
  g->Cl = &cl;
  g->Finish = &finish;
  g->Window = SDL_CreateWindow("Cash Press", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!g->Window) return failed(std::string("cannot use the canvas (") + SDL_GetError() + ")");
  g->Context = SDL_GL_CreateContext(g->Window);
  if (!g->Context) return failed(std::string("no WebGL2 (") + SDL_GetError() + ")");
  SDL_GL_MakeCurrent(g->Window, g->Context);
  spdlog::info("WebLoop : {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::string error;
  if (!g->Renderer.Create(error)) return failed("cannot draw: " + error);
  // A software rasteriser (SwiftShader is the browser's fallback without a GPU)
  // runs every instance of an instanced draw as a draw of its own: there the
  // meshes go out as vertices placed on the CPU.
  const bool software = EM_ASM_INT({
    var ext = GLctx.getExtension('WEBGL_debug_renderer_info');
    var name = ext ? String(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : String();
    console.log('cashpress: WebGL on ' + (name || 'an unnamed renderer'));
    return /swiftshader|llvmpipe|software/i.test(name) ? 1 : 0;
  });
  g->Renderer.SetFlattenMeshes(software != 0);
  outcome.Opened = true;

  if (std::string why; g->Audio.Open(why))
    engine::AudioOutput::Install(&g->Audio);
  else
    spdlog::info("no sound: {}", why);
  engine::Haptics::Instance().Install(&g->Vibration);

  GameSession::Options opts;
  opts.AssetsDir = assets;
  opts.Seed = cl.Seed;
  g->Session = std::make_unique<GameSession>(opts);
  g->Pilot = std::make_unique<Autopilot>(cl.Seed);
  // An autoplayed page plays at the fixed step, as the headless run does, so
  // that the same seed gives the same run.
  g->FixedStep = cl.Autoplay;
  g->SecondsLimit = cl.Seconds.value_or(0.0);
  g->LevelLimit = cl.Levels.value_or(0);
  g->WallStart = std::chrono::steady_clock::now();
  if (!g->Session->Start()) {
    for (const std::string& p : g->Session->LevelProblems()) std::cerr << "cashpress: " << p << "\n";
    failed("a shipped level is broken");
    outcome.ExitCode = 2;
    return outcome;
  }
  g->LastTime = emscripten_get_now() / 1000.0;
  engine::WebStorage::Started();
  // Never returns: the browser calls Frame from here on.
  emscripten_set_main_loop_arg(Frame, g, 0, 1);
  return outcome;
}
