// The binary in a window under the display scripts/test provides, and without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "VisualSupport.h"

namespace fs = std::filesystem;
using visual::Picture;

namespace {

const char* NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// The loading screen's colours.
const glm::vec3 LOADING_GREEN(0.13f, 0.55f, 0.33f);
const glm::vec3 TITLE_YELLOW(1.0f, 210.0f / 255.0f, 63.0f / 255.0f);
const glm::vec3 WHITE(1.0f);

Picture Shoot(const std::string& name, double seconds, const std::string& extra = "") {
  const std::string dir = visual::TempDir(name);
  const std::string shot = visual::OutputDir() + "/" + name + ".png";
  fs::remove(shot);
  const auto r = visual::RunBinary(
      "--screenshot " + shot + " --seconds " + std::to_string(seconds) + " --data-dir " + dir + " " + extra,
      "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find("screenshot saved"), std::string::npos) << r.Output;
  Picture p;
  EXPECT_TRUE(visual::LoadPng(shot, p)) << shot;
  return p;
}

}  // namespace

TEST(WindowedBinary, LoadingScreenShowsTheTitleOnGreen) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const Picture p = Shoot("loading", 0.4);
  ASSERT_FALSE(p.Empty());
  // A portrait window of the default size, high-DPI screens giving more pixels.
  EXPECT_GE(p.Height, 960);
  EXPECT_NEAR(static_cast<double>(p.Width) / p.Height, 540.0 / 960.0, 0.01);
  // The background fills the corners.
  for (auto [fx, fy] : {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}})
    EXPECT_LT(visual::MaxChannelDifference(p.AtFraction(fx, fy), LOADING_GREEN), 0.02f) << fx << "," << fy;
  // "CASH" in white on the left, "PRESS" in yellow on the right, above the middle.
  const int white = p.Count(WHITE, 0.08f, 0.05f, 0.30f, 0.5f, 0.46f);
  const int yellow = p.Count(TITLE_YELLOW, 0.08f, 0.45f, 0.30f, 0.95f, 0.46f);
  EXPECT_GT(white, 800) << "white title pixels";
  EXPECT_GT(yellow, 800) << "yellow title pixels";
  EXPECT_EQ(p.Count(TITLE_YELLOW, 0.08f, 0.0f, 0.0f, 0.45f, 0.30f), 0) << "no yellow outside the title";
  // The percentage counts below the middle.
  EXPECT_GT(p.Count(WHITE, 0.08f, 0.3f, 0.58f, 0.7f, 0.70f), 200) << "progress label pixels";
}

TEST(WindowedBinary, GameSceneFollowsTheLoadingScreen) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const Picture p = Shoot("game", 3.0);
  ASSERT_FALSE(p.Empty());
  EXPECT_GT(p.LuminanceSpread(), 0.0f) << "a uniform frame";
  // Neither blank nor still the loading screen.
  EXPECT_GT(p.Mean(0, 0, 1, 1).x + p.Mean(0, 0, 1, 1).y + p.Mean(0, 0, 1, 1).z, 0.3f);
  EXPECT_LT(p.Count(LOADING_GREEN, 0.02f), p.Width * p.Height / 4);
  // The sky runs from a deeper top to a paler bottom.
  const glm::vec3 top = p.Mean(0.0f, 0.0f, 1.0f, 0.02f), bottom = p.Mean(0.0f, 0.98f, 1.0f, 1.0f);
  EXPECT_GT(visual::MaxChannelDifference(top, bottom), 0.05f);
}

TEST(WindowedBinary, WithoutADisplayItSaysSoAndRunsHeadless) {
  const std::string dir = visual::TempDir("nodisplay");
  const auto r = visual::RunBinary("--seconds 0.5 --data-dir " + dir, NO_DISPLAY);
  EXPECT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find("no window"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("running headless"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("30 frames"), std::string::npos) << r.Output;
}

TEST(WindowedBinary, AScreenshotThatCannotBeTakenFails) {
  const std::string dir = visual::TempDir("noshot");
  const std::string shot = dir + "/shot.png";
  struct Case {
    std::string Args;
    std::string Env;
    int Status;
    const char* Says;
  };
  const Case cases[] = {
      {"--screenshot " + shot + " --seconds 0.2 --data-dir " + dir, NO_DISPLAY, 1, "needs a display"},
      {"--headless --screenshot " + shot + " --data-dir " + dir, "", 2, "--screenshot needs the window"},
  };
  for (const Case& c : cases) {
    const auto r = visual::RunBinary(c.Args, c.Env);
    EXPECT_EQ(r.Status, c.Status) << c.Args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.Says), std::string::npos) << r.Output;
    EXPECT_FALSE(fs::exists(shot));
  }
}

TEST(WindowedBinary, AnAutoplayedLevelSavesAPictureOfEveryStage) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const std::string data = visual::TempDir("stages-data");
  const std::string shots = visual::OutputDir() + "/stages";
  fs::remove_all(shots);
  fs::create_directories(shots);
  const auto r = visual::RunBinary(
      "--autoplay --seed 3 --levels 1 --fixed-step 0.05 --screenshot-dir " + shots + " --data-dir " + data,
      "SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find("levels completed 1"), std::string::npos) << r.Output;

  // One picture per stage, in the order the level went through them (a coarse
  // step keeps the software-drawn run short).
  std::vector<std::string> stages;
  for (const auto& entry : fs::directory_iterator(shots)) stages.push_back(entry.path().filename().string());
  std::sort(stages.begin(), stages.end());
  auto index = [&](const std::string& stage) {
    for (std::size_t i = 0; i < stages.size(); ++i)
      if (stages[i].find("_" + stage + ".png") != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  for (const char* stage : {"main_menu", "run", "milestone", "level_end", "Finish"})
    EXPECT_GE(index(stage), 0) << stage << " missing among " << ::testing::PrintToString(stages);
  EXPECT_LT(index("main_menu"), index("run"));
  EXPECT_LT(index("run"), index("milestone"));
  EXPECT_LT(index("milestone"), index("level_end"));
  EXPECT_LT(index("level_end"), index("Finish"));
  // Each is a drawn frame of the game, not a blank one.
  for (const std::string& name : stages) {
    Picture p;
    ASSERT_TRUE(visual::LoadPng(shots + "/" + name, p)) << name;
    EXPECT_GT(p.LuminanceSpread(), 0.05f) << name;
  }
}
