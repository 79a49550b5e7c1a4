// What a player reads on the screen: the layout check's rules on made-up
// frames, then an autoplayed level in the window judged by it, and the
// machine's money display read back from the run picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "VisualSupport.h"
#include "platform/desktop/LayoutCheck.h"

namespace fs = std::filesystem;
using engine::LayoutCheck;
using engine::UIRect;

namespace {

// Takes a corner and a size, while UIRect holds two corners: R(80, 0, 100, 100) covers x from 80
// to 180.
UIRect R(float x, float y, float w, float h) { return UIRect{{x, y}, {x + w, y + h}}; }

LayoutCheck::Text UiText(const std::string& name, const UIRect& r, int order) { return {name, r, false, 0.0f, order}; }
// A world text has a distance in place of a draw order. Its order of -1 lies below that of every
// box in the cases, so each box counts as drawn over it.
LayoutCheck::Text WorldText(const std::string& name, const UIRect& r, float depth) {
  return {name, r, true, depth, -1};
}

}  // namespace

TEST(LayoutCheck, JudgesOverlapsAndCoversAsAPlayerSeesThem) {
  struct Case {
    const char* What;
    std::vector<LayoutCheck::Text> Texts;
    struct B {
      const char* Name;
      UIRect Rect;
      int Order;
      float Alpha;
    };
    std::vector<B> Boxes;
    std::vector<LayoutCheck::Pair> Expected;
  };
  // Some of the numbers: "a" covers x 10 to 60 and "b" starts at 50, a clash of 10 pixels, while a
  // start at 59 leaves one pixel, which is forgiven. A box of alpha 0.5 covers nothing but the
  // backdrop of 0.8 does, so the limit lies between them. Only "card", with order 4 above the
  // backdrop's 3, stays in the judgement there. The banner ends at 60 and cuts through texts that
  // span 50 to 70, yet only the UI text is reported.
  const Case cases[] = {
      {"two texts apart", {UiText("a", R(10, 10, 50, 20), 1), UiText("b", R(70, 10, 50, 20), 2)}, {}, {}},
      {"two texts whose ink overlaps",
       {UiText("a", R(10, 10, 50, 20), 1), UiText("b", R(50, 20, 50, 20), 2)},
       {},
       {{"a", "b"}}},
      {"a touch of anti-aliasing is no overlap",
       {UiText("a", R(10, 10, 50, 20), 1), UiText("b", R(59, 10, 50, 20), 2)},
       {},
       {}},
      {"an opaque box drawn later over part of a text",
       {UiText("a", R(10, 10, 100, 20), 1)},
       {{"box", R(80, 0, 100, 100), 2, 1.0f}},
       {{"a", "box"}}},
      {"the same box drawn first is the text's background",
       {UiText("a", R(10, 10, 100, 20), 3)},
       {{"box", R(80, 0, 100, 100), 2, 1.0f}},
       {}},
      {"a see-through box covers nothing", {UiText("a", R(10, 10, 100, 20), 1)}, {{"box", R(80, 0, 100, 100), 2, 0.5f}},
       {}},
      {"a box that hides a whole text stands in its place",
       {UiText("price", R(10, 10, 100, 20), 1)},
       {{"twin", R(0, 0, 200, 40), 2, 1.0f}},
       {}},
      {"a panel's backdrop puts what lies under it out of the judgement",
       {UiText("hud", R(10, 10, 100, 20), 1), UiText("hud2", R(50, 15, 100, 20), 2),
        UiText("card", R(10, 500, 100, 20), 4)},
       {{"backdrop", R(0, 0, 540, 960), 3, 0.8f}},
       {}},
      {"world labels clash with each other and with UI texts near by",
       {WorldText("gate", R(100, 100, 60, 20), 20.0f), WorldText("price", R(120, 110, 60, 20), 21.0f),
        UiText("level", R(150, 100, 80, 30), 1)},
       {},
       {{"gate", "level"}, {"gate", "price"}, {"price", "level"}}},
      {"the far end of the track is not judged",
       {WorldText("far", R(100, 100, 60, 20), LayoutCheck::WORLD_DEPTH + 5.0f),
        WorldText("far2", R(110, 100, 60, 20), LayoutCheck::WORLD_DEPTH + 6.0f)},
       {},
       {}},
      {"the banner strip hides world labels scrolling out, but not UI texts",
       {WorldText("note", R(100, 50, 60, 20), 10.0f), UiText("hud", R(300, 50, 60, 20), 1)},
       {{"banner", R(0, 0, 540, 60), 2, 1.0f}},
       {{"hud", "banner"}}},
      {"a HUD box over a world label near by", {WorldText("gate", R(400, 800, 60, 20), 25.0f)},
       {{"coins", R(380, 790, 60, 60), 2, 1.0f}},
       {{"gate", "coins"}}},
  };
  for (const Case& c : cases) {
    LayoutCheck check;
    // Each case has a checker of its own, and Begin gives it the frame size before anything is
    // added.
    check.Begin({540.0f, 960.0f});
    for (const auto& t : c.Texts) check.AddText(t);
    for (const auto& b : c.Boxes) check.AddBox(b.Name, b.Rect, b.Order, b.Alpha);
    std::vector<LayoutCheck::Pair> expected = c.Expected;
    // The comparison depends on order, so Evaluate has to return its pairs sorted. Sorting does
    // not touch the names inside a pair: they stand in the order the texts were added, as in
    // "price" before "level", with a covering box second.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(check.Evaluate(), expected) << c.What;
  }
}

TEST(LayoutCheck, WorldLabelsKeepOnlyWhatNearerMeshesLeaveInSight) {
  // A 100x100 frame whose left half holds a wall 5 units away, the right half nothing.
  const glm::ivec2 size(100, 100);
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 200.0f);
  // The camera looks along -z in view space, so a wall 5 units away is at z = -5.
  const glm::vec4 wall = projection * glm::vec4(0.0f, 0.0f, -5.0f, 1.0f);
  // Turns the -1 to 1 range after the division by w into the 0 to 1 range of a depth buffer. For
  // this wall z / w is about 0.805, which gives a depth of about 0.902.
  const float wallDepth = wall.z / wall.w * 0.5f + 0.5f;
  // A depth of 1 is the far plane, meaning that nothing was drawn at that pixel.
  std::vector<float> depth(100 * 100, 1.0f);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) depth[static_cast<std::size_t>(y * 100 + x)] = wallDepth;
  LayoutCheck check;
  check.Begin({100.0f, 100.0f});
  check.AddText(WorldText("behind", R(10, 10, 30, 10), 20.0f));     // wholly behind the wall
  check.AddText(WorldText("onWall", R(10, 30, 30, 10), 4.8f));      // printed on the wall's face
  check.AddText(WorldText("straddles", R(30, 60, 40, 10), 20.0f));  // half behind it
  check.AddText(UiText("hud", R(10, 80, 30, 10), 1));               // the UI is never hidden
  // Occlude trims the texts added so far, so it has to come after them. The inverse projection
  // lets it turn buffer depths back into distances that compare with the labels' own 20 and 4.8.
  check.Occlude(depth, size, glm::inverse(projection));
  std::vector<std::string> names;
  for (const auto& t : check.Texts()) names.push_back(t.Name);
  // A wholly hidden label is removed from the list, and the others keep their order, which the
  // index below relies on.
  EXPECT_EQ(names, (std::vector<std::string>{"onWall", "straddles", "hud"}));
  const auto& straddles = check.Texts()[1];
  // The label spans x 30 to 70 and the wall fills columns 0 to 49, so 50 to 70 is left. The bound
  // of 70.5 below allows half a pixel of rounding.
  EXPECT_GE(straddles.Rect.Min.x, 50.0f) << "only the part right of the wall is left";
  EXPECT_LE(straddles.Rect.Max.x, 70.5f);
}

namespace {

// One autoplayed level in the window with the layout check, shared by the tests below.
struct CheckedRun {
  std::string Shots;
  nlohmann::json Report;
  visual::RunResult Result;
};

const CheckedRun& CheckedLevel() {
  // A static local is set up once, at the first call, so tests in the same process share a single
  // run of the game. The reference stays valid until the process ends.
  static const CheckedRun run = [] {
    CheckedRun r;
    // One folder per test process: ctest may run both tests at once.
    r.Shots = visual::OutputDir() + "/checked-" + std::to_string(::getpid());
    // Process ids are reused, and pictures left in a folder of the same name would be mixed up
    // with this run's.
    fs::remove_all(r.Shots);
    fs::create_directories(r.Shots);
    const std::string report = r.Shots + "/report.json";
    r.Result = visual::RunBinary("--autoplay --seed 1 --levels 1 --fixed-step 0.05 --check-layout --screenshot-dir " +
                                     r.Shots + " --report " + report + " --data-dir " + visual::TempDir("checked-data-" + std::to_string(::getpid())),
                                 "SDL_AUDIODRIVER=dummy");
    std::ifstream in(report);
    // The last argument turns exceptions off: broken JSON gives a discarded value, and a missing
    // file leaves Report null. Both fail the is_object check in the test that reads it.
    if (in) r.Report = nlohmann::json::parse(in, nullptr, false);
    return r;
  }();
  return run;
}

// The first picture (or layout) of a stage: stage_02_run, not the run after the milestone.
std::string StageFile(const std::string& dir, const std::string& stage, const std::string& ext) {
  std::string first;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string path = entry.path().string();
    // Directory entries come in no set order, so the smallest path is kept as the first. The names
    // sort by stage number as long as the numbers have equally many digits. With no match the
    // result is empty, and the caller then fails on loading it.
    if (path.ends_with("_" + stage + ext) && (first.empty() || path < first)) first = path;
  }
  return first;
}

}  // namespace

TEST(Screens, AnAutoplayedLevelShowsNoOverlappingOrCoveredTexts) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const CheckedRun& run = CheckedLevel();
  // The run is judged before its files, so that a crash shows the game's output and not a puzzling
  // parse failure.
  ASSERT_EQ(run.Result.Status, 0) << run.Result.Output;
  ASSERT_TRUE(run.Report.is_object()) << run.Result.Output;
  EXPECT_EQ(run.Report.value("levels_completed", 0), 1);
  ASSERT_TRUE(run.Report.contains("layout_overlaps_max"));
  EXPECT_EQ(run.Report["layout_overlaps_max"].get<int>(), 0) << run.Report["layout_worst_frame"].dump(1);
  // The check did look: the run picture lists the HUD's and the track's texts.
  std::ifstream in(StageFile(run.Shots, "run", ".layout.json"));
  const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(layout.is_object());
  int ui = 0, world = 0;
  // The conditional picks one of the two counters itself, not a copy, and the increment then
  // applies to that counter.
  for (const auto& t : layout["texts"]) (t["world"].get<bool>() ? world : ui)++;
  EXPECT_GE(ui, 2);
  EXPECT_GE(world, 3);
  EXPECT_LE(run.Report["draw_calls_max"].get<int>(), 60);
}

TEST(Screens, TheMachinesMoneyDisplayReadsInTheRunPicture) {
  if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
  const CheckedRun& run = CheckedLevel();
  ASSERT_EQ(run.Result.Status, 0) << run.Result.Output;
  visual::Picture p;
  ASSERT_TRUE(visual::LoadPng(StageFile(run.Shots, "run", ".png"), p));
  std::ifstream in(StageFile(run.Shots, "run", ".layout.json"));
  const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(layout.is_object());
  // Points into layout, which must outlive it and stay unchanged. If several names end in
  // "/Display", the last one wins.
  const nlohmann::json* display = nullptr;
  for (const auto& t : layout["texts"])
    if (t["name"].get<std::string>().ends_with("/Display")) display = &t;
  ASSERT_NE(display, nullptr) << "the display's digits are not among the run picture's texts";
  const float x = (*display)["x"], y = (*display)["y"], w = (*display)["w"], h = (*display)["h"];
  // Very small boxes are refused first, because the shares of the area asked for below would
  // shrink to a few pixels.
  ASSERT_GT(w, 10.0f);
  ASSERT_GT(h, 8.0f);
  // The digits' colour against the screen's plate, in the upper and the lower
  // half of the digits' rows: a plate over the top half leaves none up there.
  const glm::vec3 digits(0x7C / 255.0f, 1.0f, 0x6B / 255.0f);
  const glm::vec3 plate(0x0B / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f);
  // Count takes its region as fractions of the picture, so the pixel box is divided by the
  // picture's size. fy0 and fy1 choose a band of the digits' height: 0 to 0.5 is the upper half.
  auto count = [&](const glm::vec3& colour, float tolerance, float fy0, float fy1) {
    return p.Count(colour, tolerance, x / p.Width, (y + fy0 * h) / p.Height, (x + w) / p.Width, (y + fy1 * h) / p.Height);
  };
  const int area = static_cast<int>(w * h);
  const int top = count(digits, 0.2f, 0.0f, 0.5f), bottom = count(digits, 0.2f, 0.5f, 1.0f);
  // The share is taken of the whole box although each count sees only half of it. A box of 100 x
  // 40 has an area of 4000, so each half of 2000 pixels needs more than 160 in the digits' colour,
  // and the plate needs more than 400 over the full height.
  EXPECT_GT(top, area / 25) << "digit pixels in the upper rows";
  EXPECT_GT(bottom, area / 25) << "digit pixels in the lower rows";
  EXPECT_GT(count(plate, 0.12f, 0.0f, 1.0f), area / 10) << "the plate behind the digits";
}

TEST(Screens, TheLayoutCheckNeedsTheWindow) {
  // This run is headless, so the test needs no display and has no skip.
  const auto r = visual::RunBinary("--headless --check-layout --seconds 0.2 --data-dir " + visual::TempDir("nolayout"));
  EXPECT_EQ(r.Status, 2) << r.Output;
  EXPECT_NE(r.Output.find("--check-layout needs the window"), std::string::npos) << r.Output;
}
