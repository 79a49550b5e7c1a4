/*
 * Prints a line on a terminal when the number of completed levels has grown and the last one is
 * settled. The frame loop calls Update all the time; mShown holds the count last printed, so calls
 * in between return at once. If several levels complete before one settles, they share a single
 * line.
 */
#include "app/ProgressLine.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace {
// Rounds to the nearest second first and counts a negative time as 0. So 59.6 becomes 60 and
// prints "1 min 00 s", and 3725 prints "1 h 02 min".
std::string Duration(double seconds) {
  const long long s = static_cast<long long>(std::max(0.0, seconds) + 0.5);
  if (s < 60) return fmt::format("{} s", s);
  if (s < 3600) return fmt::format("{} min {:02} s", s / 60, s % 60);
  return fmt::format("{} h {:02} min", s / 3600, (s % 3600) / 60);
}
}  // namespace

ProgressLine::ProgressLine(int levelLimit, std::optional<double> secondsLimit)
    : mTerminal(::isatty(STDOUT_FILENO) == 1), mLevelLimit(levelLimit), mSecondsLimit(secondsLimit) {}

void ProgressLine::Update(const GameSession& session, double wallSeconds, bool settled) {
  const int done = session.LevelsCompleted();
  // Past this test done is at least 1, as mShown starts at 0, so the division by done below is
  // defined.
  if (!mTerminal || done <= mShown || !settled) return;
  mShown = done;
  const GameManager* gm = session.Game();
  const int coins = gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
  const int level = session.LevelResults().empty() ? 0 : session.LevelResults().back().Level;
  std::string left;
  if (mLevelLimit > 0) {
    // The levels still to play at the pace of those played so far.
    left = fmt::format(", about {} left", Duration(wallSeconds / done * std::max(0, mLevelLimit - done)));
  } else if (mSecondsLimit) {
    left = fmt::format(", {} of game time left", Duration(*mSecondsLimit - session.SimulatedSeconds()));
  }
  const std::string of = mLevelLimit > 0 ? fmt::format(" ({} of {})", done, mLevelLimit) : std::string();
  std::fprintf(stdout, "cashpress: level %d done%s, coins %d%s\n", level, of.c_str(), coins, left.c_str());
  std::fflush(stdout);
}
