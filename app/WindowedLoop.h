#pragma once
// The game in a window: the SDL2/OpenGL front end around a GameSession.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"

class GameSession;

struct WindowedOutcome {
  bool Opened = false;  // false: no window could be opened; Reason says why
  int ExitCode = 0;
  std::string Reason;
};

// Runs the game in a portrait window until the player quits (window closed or
// Escape), or --seconds / --levels are reached. With --screenshot the game runs
// --seconds simulated seconds (default 3) at the fixed step, saves that frame
// and stops. `finish` prints the run's summary and writes the report with the
// window's own fields (frames drawn, draw calls, frame rate, the layout check);
// its result is the exit code.
using FinishWindowedRun =
    std::function<int(const GameSession&, double wallSeconds, const nlohmann::ordered_json& windowFields)>;
WindowedOutcome RunWindowed(const CommandLine& cl, const std::string& assets, const FinishWindowedRun& finish);
