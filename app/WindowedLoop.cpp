/*
 * Runs the game in a desktop window, one pass of the loop per frame: take the input, step the
 * session and the autopilot, draw, save the pictures and count the layout clashes that were asked
 * for, show the frame, then hold the frame rate. Runs made for pictures advance by a fixed step
 * instead of the clock. After the loop the drawing figures go into a JSON object that is handed to
 * finish with the session, and finish's result is the exit code unless the requested screenshot
 * failed. A build without the desktop parts gets a stub that only gives a reason.
 */
#include "app/WindowedLoop.h"

#ifdef CASHPRESS_HAVE_DESKTOP

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "app/Autopilot.h"
#include "app/ProgressLine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/desktop/DebugOverlay.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/LayoutCheck.h"
#include "platform/desktop/MixerAudioOutput.h"
#include "platform/desktop/PointerInput.h"
#include "platform/desktop/RumbleHapticOutput.h"
#include "platform/desktop/Screenshot.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/UIEventSystem.h"
#include "scene/GameSession.h"
#include "tools/DebugConsole.h"

#if defined(__SANITIZE_ADDRESS__)
// System libraries behind the window (D-Bus, X11, Mesa) keep allocations until
// exit on purpose; the leak checker should judge our code, not theirs.
extern "C" const char* __lsan_default_suppressions() {
  // Each entry is a LeakSanitizer suppression: a leak whose stack matches the pattern is left out
  // of the report. The sanitizer's runtime looks this function up by its plain name, hence the C
  // linkage.
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\nleak:libasound."
         "so\n";
}
#endif

namespace {

constexpr double DEFAULT_SCREENSHOT_SECONDS = 3.0;

// Writes out only when it returns true; the caller passes an uninitialised variable and relies on
// that. Both Enter keys give the same UIKey.
bool EditKey(SDL_Keycode key, engine::UIKey& out) {
  switch (key) {
    case SDLK_BACKSPACE:
      out = engine::UIKey::Backspace;
      return true;
    case SDLK_DELETE:
      out = engine::UIKey::Delete;
      return true;
    case SDLK_LEFT:
      out = engine::UIKey::Left;
      return true;
    case SDLK_RIGHT:
      out = engine::UIKey::Right;
      return true;
    case SDLK_HOME:
      out = engine::UIKey::Home;
      return true;
    case SDLK_END:
      out = engine::UIKey::End;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = engine::UIKey::Enter;
      return true;
    case SDLK_ESCAPE:
      out = engine::UIKey::Escape;
      return true;
    default:
      return false;
  }
}

// The testers' console as rows of the overlay's options window.
std::vector<engine::DebugOverlayRow> ConsoleRows(DebugConsole& console) {
  // The rows keep a reference to console, so console must outlive them.
  std::vector<engine::DebugOverlayRow> rows;
  for (const DebugOption* option : console.Options()) {
    engine::DebugOverlayRow& row = rows.emplace_back();
    row.Label = option->Label();
    row.Step = option->Increment;
    // The closures capture this copy and look the option up by name at each call, instead of
    // holding on to the option pointer.
    const std::string name = option->Name;
    switch (option->Type) {
      case DebugOption::Kind::Float:
        row.Type = engine::DebugOverlayRow::Kind::Float;
        row.Get = [&console, name] { return console.GetFloat(name); };
        row.Set = [&console, name](float v) { console.SetFloat(name, v); };
        break;
      case DebugOption::Kind::Int:
        row.Type = engine::DebugOverlayRow::Kind::Int;
        // A row carries floats only, so an int is converted on the way out and back. A missing
        // value stays nullopt rather than turning into 0.
        row.Get = [&console, name]() -> std::optional<float> {
          const std::optional<int> v = console.GetInt(name);
          return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
        };
        // The cast drops the fraction: 2.9 is stored as 2.
        row.Set = [&console, name](float v) { console.SetInt(name, static_cast<int>(v)); };
        break;
      case DebugOption::Kind::Action:
        row.Type = engine::DebugOverlayRow::Kind::Button;
        row.Press = [&console, name] { console.Invoke(name); };
        break;
    }
  }
  return rows;
}

// Null when there is no active scene or it has no UI system, so callers test the result. It is
// looked up afresh because the active scene can change during a frame.
engine::UIEventSystem* UiOf(GameSession& session) {
  engine::Scene* s = session.ActiveScene();
  return s ? s->FindSystem<engine::UIEventSystem>() : nullptr;
}

// Without a sound device ALSA prints every failed probe straight onto stderr;
// when nothing could play, the device is not asked for at all.
bool SoundDeviceLikely() {
  // Being set is enough here, even to an empty text.
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;  // the user chose
  std::error_code ec;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path dir(runtime);
    // These are the sockets of PulseAudio and PipeWire in the user's runtime folder. A path that
    // cannot be examined counts as absent.
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  // ALSA lists its cards as " 0 [Name ]: ..."; with none it says "--- no soundcards ---".
  std::ifstream cards("/proc/asound/cards");
  // A card's line starts with its number after some spaces, while the line for no cards starts
  // with a dash. If the file cannot be opened the loop does not run and the answer is false.
  for (std::string line; std::getline(cards, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') return true;
  }
  return false;
}

// What the layout check saw in one frame, beside its picture: every judged
// text's rectangle (pixels from the top-left) and the pairs that clash.
nlohmann::ordered_json LayoutJson(const engine::LayoutCheck& check, const std::vector<engine::LayoutCheck::Pair>& pairs,
                                  int height) {
  // The rectangles measure y upwards from the bottom, so the distance from the top is height -
  // Max.y: with height 1080 and Max.y 1000 the text starts at y 80.
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const engine::LayoutCheck::Text& t : check.Texts())
    texts.push_back({{"name", t.Name},
                     {"world", t.World},
                     {"depth", t.Depth},
                     {"x", t.Rect.Min.x},
                     {"y", static_cast<float>(height) - t.Rect.Max.y},
                     {"w", t.Rect.Width()},
                     {"h", t.Rect.Height()}});
  nlohmann::ordered_json clashes = nlohmann::ordered_json::array();
  for (const auto& [a, b] : pairs) clashes.push_back({a, b});
  return {{"texts", texts}, {"pairs", clashes}};
}

// Reads back what the renderer drew last, so call it after Render. The loop does so before the
// overlay is drawn, which keeps this frame's overlay out of the picture. The caller lends the
// pixel buffer so that it can be reused from picture to picture.
bool SaveFrame(const engine::FrameRenderer& renderer, const std::string& path, std::vector<std::uint8_t>& pixels) {
  int w = 0, h = 0;
  renderer.ReadPixels(pixels, w, h);
  std::string error;
  if (!engine::Screenshot::WritePng(path, pixels, w, h, error)) {
    std::cerr << "cashpress: screenshot " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

WindowedOutcome RunWindowed(const CommandLine& cl, const std::string& assets, const FinishWindowedRun& finish) {
  WindowedOutcome outcome;
  const bool screenshotRun = !cl.Screenshot.empty();
  // An autoplayed run that saves its stages plays at the fixed step, as fast as
  // it can draw, so that its pictures repeat.
  const bool stageShots = cl.Autoplay && !cl.ScreenshotDir.empty();
  // Also turns off vsync and the frame rate wait at the end of the loop, since neither matters
  // when time does not come from the clock.
  const bool fixedStep = screenshotRun || stageShots;

  engine::DesktopWindow window;
  engine::WindowOptions wo;
  wo.VSync = !fixedStep;  // a screenshot run goes as fast as it can draw
  // Returning before Opened is set means there was no window to play in, and Reason says why;
  // later returns give their result in ExitCode.
  if (!window.Open(wo, outcome.Reason)) return outcome;
  engine::FrameRenderer renderer;
  std::string error;
  if (!renderer.Create(error)) {
    outcome.Reason = "cannot draw: " + error;
    return outcome;
  }
  outcome.Opened = true;

  // Sound and rumble come before the session so they outlive every source.
  engine::MixerAudioOutput audio;
  // Missing sound is logged and the run goes on without it. The output is installed only after
  // Open succeeds.
  if (!SoundDeviceLikely())
    spdlog::info("no sound: no sound device found");
  else if (std::string why; audio.Open(why))
    engine::AudioOutput::Install(&audio);
  else
    spdlog::info("no sound: {}", why);
  engine::RumbleHapticOutput rumble;
  rumble.Open();
  engine::Haptics::Instance().Install(&rumble);
  engine::DebugOverlay overlay;
  if (!overlay.Init(window.Handle(), window.Context())) spdlog::info("debug overlay unavailable");
  // The options page shows once the game has started the console ("IsTovrinOn").
  DebugConsole& console = DebugConsole::Instance();
  // The rows are built once, here; an option the console gained later would have no row.
  overlay.OptionRows = ConsoleRows(console);
  overlay.OptionsShown = [&console] { return console.IsStarted(); };
  overlay.OnOpened = [&console] { console.OpenPage(); };
  overlay.OnClosed = [&console] { console.ClosePage(); };
  // SDL may start with text input switched on; this makes its state agree with textInput, which
  // starts as false.
  SDL_StopTextInput();

  GameSession::Options opts;
  opts.AssetsDir = assets;
  opts.Seed = cl.Seed;
  GameSession session(opts);
  engine::PointerInput pointers;
  Autopilot pilot(cl.Seed, ParsePlayerKind(cl.Player).value_or(PlayerKind::Skilled));
  // Stage pictures show a screen once it has opened, not its first faded frame.
  constexpr double STAGE_SETTLE_SECONDS = 0.6;
  // Longer than the settling time of 0.6 s, so the menu is still showing when its picture is due.
  if (stageShots) pilot.MenuHoldSeconds = 0.9f;
  // pendingStage is the stage seen last and pendingSince the simulated time it began; shotStage is
  // the stage pictured last.
  std::string pendingStage;
  double pendingSince = 0.0;
  std::string shotStage;
  int stageShotCount = 0;
  // Negative means that the level limit has not been reached yet.
  double finishedAt = -1.0;
  long long drawCallSum = 0, drawnFrames = 0;
  int drawCallMax = 0;
  std::vector<std::uint8_t> pixels;
  engine::LayoutCheck layout;
  std::vector<engine::LayoutCheck::Pair> framePairs, worstPairs;
  int overlapsMax = 0;
  std::string worstStage;
  double worstAt = 0.0;
  std::map<engine::LayoutCheck::Pair, int> pairFrames;  // every clash seen, by how many frames showed it
  if (cl.CheckLayout) renderer.SetLayoutCheck(&layout);

  // For both limits 0 means none. A screenshot run has a time limit even without --seconds, and it
  // ignores --levels, so that it ends by time with its picture.
  const double secondsLimit = cl.Seconds.value_or(screenshotRun ? DEFAULT_SCREENSHOT_SECONDS : 0.0);
  const int levelLimit = screenshotRun ? 0 : cl.Levels.value_or(0);
  const std::string shotFolder = cl.ScreenshotDir.empty() ? cl.DataDir : cl.ScreenshotDir;

  ProgressLine progress(levelLimit, screenshotRun ? std::nullopt : cl.Seconds);
  // Taken before the session starts, so the wall time includes loading.
  const auto wallStart = std::chrono::steady_clock::now();
  // The loaders log each problem; this prints them once, in its own words.
  engine::SetConsoleMuted(true);
  const bool started = session.Start();
  engine::SetConsoleMuted(false);
  if (!started) {
    // A broken shipped level: say what is wrong and do not play, as headless does.
    for (const std::string& p : session.SettingsProblems()) std::cerr << "cashpress: " << p << "\n";
    for (const std::string& p : session.LevelProblems()) std::cerr << "cashpress: " << p << "\n";
    // The window did open, so this is a failed run and not a missing window. finish is not called
    // on this path.
    outcome.ExitCode = 2;
    return outcome;
  }
  // Read after loading, so that the loading time does not land in the first frame's dt.
  Uint64 last = SDL_GetPerformanceCounter();
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  double frameMs = 0.0;
  bool running = true, textInput = false;
  // Used only for comparing addresses and not followed, since the scene it names may be gone.
  const engine::Scene* lastScene = nullptr;
  int rc = 0;

  while (running) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const glm::ivec2 windowSize = window.WindowSize();
    const glm::ivec2 drawable = window.DrawableSize();
    engine::UIEventSystem* ui = UiOf(session);
    // The cancel is given null instead of ui, because ui already belongs to the new scene, which
    // did not see those presses begin.
    if (session.ActiveScene() != lastScene) {
      // Pointers held across a scene change belong to a tree that is gone.
      pointers.CancelAll(nullptr);
      lastScene = session.ActiveScene();
    }
    bool saveShot = false;

    SDL_Event e;
    // Rumble sees each event first; then the overlay may take it, and what it takes reaches
    // neither the keys below nor the game.
    while (SDL_PollEvent(&e)) {
      rumble.HandleEvent(e);
      if (overlay.HandleEvent(e)) continue;
      if (e.type == SDL_QUIT) {
        running = false;
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pointers.CancelAll(ui);
      } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        engine::UIKey edit;
        // While a field is being edited, Escape goes to the field and does not end the run. Keys
        // that EditKey does not map, such as F12 and F1, still reach the tests below. Those two
        // ignore key repeat, so holding F12 saves one picture.
        if (ui && ui->FocusedField() && EditKey(key, edit))
          ui->PressKey(edit);
        else if (key == SDLK_ESCAPE)
          running = false;
        else if (key == SDLK_F12 && !e.key.repeat)
          saveShot = true;
        else if (key == SDLK_F1 && !e.key.repeat)
          overlay.Toggle();
      } else if (e.type == SDL_TEXTINPUT) {
        if (ui) ui->TypeText(e.text.text);
      } else {
        pointers.Handle(e, windowSize, drawable, ui);
      }
    }
    // Leaves before the step, so a frame that was asked to quit is neither simulated nor counted
    // as drawn.
    if (!running) break;

    // Text input (and a phone's keyboard) only while a field is being edited.
    const bool wantText = ui && ui->FocusedField();
    // SDL is called only when the wish changes, not on each frame.
    if (wantText != textInput) {
      if (wantText)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
      textInput = wantText;
    }

    // Set before the session's frame so that the step already works with the current size after a
    // resize.
    if (ui) ui->SetScreenSize(glm::vec2(drawable));
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = fixedStep ? static_cast<float>(cl.FixedStep) : static_cast<float>((now - last) * tick);
    // Measured from one step to the next, so the time spent drawing and waiting is part of the
    // next dt.
    last = now;
    session.Frame(dt);
    // Steps after the session, so the autopilot looks at the state this frame has produced, and
    // the stage tests below see its latest stage.
    if (cl.Autoplay) pilot.Step(session);
    // With a person playing there is no stage to wait for, so a level counts as settled at once.
    progress.Update(session, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                    !cl.Autoplay || pilot.Stage() == "main_menu");

    // 60 stands unless the active scene asks for a positive rate of its own.
    int targetFps = 60;
    if (const engine::Scene* s = session.ActiveScene()) {
      const engine::Time& time = s->GetTime();
      window.AllowScreenSaver(time.SleepTimeout != engine::Time::SLEEP_NEVER);
      if (time.TargetFrameRate > 0) targetFps = time.TargetFrameRate;
    }
    window.MatchFrameRate(targetFps);

    // A scene that became active during the frame learns the size before it is drawn.
    if (engine::UIEventSystem* now = UiOf(session); now && now != ui) now->SetScreenSize(glm::vec2(drawable));
    renderer.Render(session.ActiveScene(), drawable);
    drawCallSum += renderer.Stats().DrawCalls;
    drawCallMax = std::max(drawCallMax, renderer.Stats().DrawCalls);
    ++drawnFrames;
    if (cl.CheckLayout) {
      // Must follow Render, during which the renderer reports its texts to layout.
      framePairs = layout.Evaluate();
      for (const auto& pair : framePairs) ++pairFrames[pair];
      // The strict comparison keeps the first of several equally bad frames.
      if (static_cast<int>(framePairs.size()) > overlapsMax) {
        overlapsMax = static_cast<int>(framePairs.size());
        worstPairs = framePairs;
        worstStage = pilot.Stage();
        worstAt = session.SimulatedSeconds();
      }
    }
    // A change of stage restarts the wait, so a stage that is left before 0.6 simulated seconds
    // have passed gets no picture.
    if (stageShots && pilot.Stage() != pendingStage) {
      pendingStage = pilot.Stage();
      pendingSince = session.SimulatedSeconds();
    }
    // Only the last pictured stage is remembered. Stages A, B, A, each long enough, give three
    // numbered files; if B was too short, the return to A gives none, as A is still the last one
    // pictured.
    if (stageShots && pendingStage != shotStage && !pendingStage.empty() &&
        session.SimulatedSeconds() - pendingSince >= STAGE_SETTLE_SECONDS) {
      // Marked before the file is written, so a failed write is not tried again on the next frame.
      shotStage = pendingStage;
      const std::filesystem::path path =
          std::filesystem::path(cl.ScreenshotDir) / fmt::format("stage_{:02}_{}.png", ++stageShotCount, shotStage);
      if (SaveFrame(renderer, path.string(), pixels)) spdlog::info("stage screenshot saved to {}", path.string());
      if (cl.CheckLayout) {
        // Gives the layout file its picture's name: "stage_01_main_menu.png" is joined by
        // "stage_01_main_menu.layout.json".
        std::filesystem::path side = path;
        side.replace_extension(".layout.json");
        std::ofstream(side) << LayoutJson(layout, framePairs, drawable.y).dump(1) << "\n";
      }
    }
    // The key was noted during the events and is acted on here, after Render, so the picture shows
    // the frame just drawn.
    if (saveShot) {
      const std::string path = engine::Screenshot::NextPath(shotFolder);
      if (SaveFrame(renderer, path, pixels)) spdlog::info("screenshot saved to {}", path);
    }
    // The small allowance covers rounding in the summed steps: 180 steps of 1/60 s may add up to a
    // hair under 3, which would otherwise cost an extra frame.
    const bool timeUp = secondsLimit > 0.0 && session.SimulatedSeconds() + 1e-9 >= secondsLimit;
    if (screenshotRun && timeUp) {
      if (SaveFrame(renderer, cl.Screenshot, pixels))
        std::cout << "cashpress: screenshot saved to " << cl.Screenshot << "\n";
      else
        rc = 1;
      // The rest of the pass still runs, so the pictured frame is also shown in the window.
      running = false;
    }
    // The overlay goes on top of the finished frame, so it has to be drawn between Present and
    // Swap.
    renderer.Present(drawable);
    overlay.Draw(renderer.Stats(), frameMs);
    window.Swap();
    rumble.Update(static_cast<double>(SDL_GetTicks64()) / 1000.0);

    if (timeUp) running = false;
    if (levelLimit > 0 && session.LevelsCompleted() >= levelLimit) {
      // The autopilot sees the last level through its panels to the main menu.
      if (finishedAt < 0.0) finishedAt = session.SimulatedSeconds();
      // The wait for the main menu is bounded: if the limit is reached at 300 simulated seconds,
      // the run ends soon after 420 even when the autopilot is stuck on a panel. Without the
      // autopilot it ends at once.
      if (!cl.Autoplay || pilot.Stage() == "main_menu" || session.SimulatedSeconds() - finishedAt > 120.0)
        running = false;
    }

    if (!window.VSync() && !fixedStep && targetFps > 0) {
      // No vsync from the driver: hold the frame rate the game asked for.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * tick;
      // At 60 frames a second with 5 ms spent, 11.67 ms remain and SDL_Delay gets 11, as the cast
      // drops the fraction. A frame that ran over gives a negative wait and no delay.
      const double wait = 1.0 / targetFps - spent;
      if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // Includes the wait above, so it is the length of the whole frame; the overlay shows it one
    // frame later.
    frameMs = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * tick * 1000.0;
  }
  if (textInput) SDL_StopTextInput();
  // Undoes what the last scene may have asked for while it was running.
  window.AllowScreenSaver(true);

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (drawnFrames > 0)
    std::cout << "cashpress: " << drawnFrames << " frames drawn, draw calls per frame " << drawCallSum / drawnFrames
              << " on average, " << drawCallMax << " at most\n";
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["frames_drawn"] = drawnFrames;
  // The guards here and in the mean matter when the run is closed during its first pass, with no
  // frame drawn.
  fields["window_fps"] = wall > 0.0 ? static_cast<double>(drawnFrames) / wall : 0.0;
  fields["draw_calls_mean"] = drawnFrames > 0 ? static_cast<double>(drawCallSum) / static_cast<double>(drawnFrames) : 0.0;
  fields["draw_calls_max"] = drawCallMax;
  if (cl.CheckLayout) {
    fields["layout_overlaps_max"] = overlapsMax;
    nlohmann::ordered_json worst = nlohmann::ordered_json::array();
    for (const auto& [a, b] : worstPairs) worst.push_back({a, b});
    fields["layout_worst_frame"] = {{"stage", worstStage}, {"simulated_seconds", worstAt}, {"pairs", worst}};
    nlohmann::ordered_json seen = nlohmann::ordered_json::array();
    // The map is ordered by pair, so the same clashes are listed in the same order from run to
    // run.
    for (const auto& [pair, frames] : pairFrames) seen.push_back({{"texts", {pair.first, pair.second}}, {"frames", frames}});
    fields["layout_pairs_seen"] = seen;
    std::cout << "cashpress: layout check: " << overlapsMax << " overlapping or covered texts in the worst frame\n";
  }
  // Called even when the screenshot could not be saved, so the run is still wrapped up; after that
  // the screenshot's code 1 takes precedence over finish's result.
  const int finished = finish(session, wall, fields);
  outcome.ExitCode = rc != 0 ? rc : finished;
  return outcome;
}

#else

// Answers in the same form as a window that would not open: not opened, with a reason.
WindowedOutcome RunWindowed(const CommandLine&, const std::string&, const FinishWindowedRun&) {
  return {false, 0, "this build has no window front end"};
}

#endif
