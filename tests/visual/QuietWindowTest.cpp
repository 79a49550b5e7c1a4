// The window run prints its summary and nothing else: no lines from the sound
// libraries when there is no sound device, no log lines unless --verbose.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "VisualSupport.h"

TEST(QuietWindow, AShortRunPrintsOnlyItsSummary) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const std::string dir = visual::TempDir("quiet");
  // As a user starts it: no audio driver chosen for it.
  const auto r = visual::RunBinary("--seconds 0.5 --data-dir " + dir, "env -u SDL_AUDIODRIVER");
  ASSERT_EQ(r.Status, 0) << r.Output;
  std::istringstream lines(r.Output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("cashpress: ", 0), 0u) << "a line that is not the game's own: " << line;
  EXPECT_NE(r.Output.find("levels completed 0"), std::string::npos) << r.Output;
}
