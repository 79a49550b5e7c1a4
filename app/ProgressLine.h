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

  // Call after each frame; prints when a level has completed since the last call.
  void Update(const GameSession& session, double wallSeconds);

 private:
  bool mTerminal = false;
  int mLevelLimit = 0;
  std::optional<double> mSecondsLimit;
  int mShown = 0;
};
