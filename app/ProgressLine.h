#pragma once
// One line per completed level on a terminal (level, coins, time left), so a
// long autoplayed run is not silent for minutes; nothing when stdout is a file
// or a pipe, where the summary and the report say it all.
#include <optional>

class GameSession;

class ProgressLine {
 public:
  // levelLimit: the levels the run plays (0: no limit); secondsLimit: its game time.
  ProgressLine(int levelLimit, std::optional<double> secondsLimit);

  // Call after each frame; prints once a completed level is settled (its
  // reward paid: the autopilot is back on the main menu).
  void Update(const GameSession& session, double wallSeconds, bool settled);

 private:
  bool mTerminal = false;
  int mLevelLimit = 0;
  std::optional<double> mSecondsLimit;
  int mShown = 0;
};
