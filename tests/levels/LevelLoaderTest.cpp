/*
 * Pins down how level files are read and refused. A valid text must fill every record, with
 * defaults where a field is left out, while a broken one must make Parse return false and add a
 * line naming file, field and problem. Most texts are built from one minimal level, so that a case
 * differs from a valid file in a single respect. LoadAll is run on the shipped assets and on a
 * temporary folder with wrong numbering, where it has to report the problems and still return the
 * levels that did load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/levels/LevelLoader.h"

namespace {

// Joins the problem lines for failure messages, one per line, so a failed check shows everything
// the loader reported.
std::string AllOf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// rfind with position 0 can match only at the very start, so this is a prefix test. It lets an
// expected text stop before a tail that is not worth fixing, such as the detail of a JSON parse
// error.
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// A level with only what every level needs: one milestone.
const char* MINIMAL = R"({"milestones": [{"z": 20, "areas": ["oo"]}]})";

// The minimal level plus the given members (a JSON object body without braces).
std::string With(const std::string& members) {
  // The members follow a comma, so they must not be empty, or the trailing comma would make the
  // JSON invalid. They must not bring their own milestones either, since the text already has that
  // field.
  return R"({"milestones": [{"z": 20, "areas": ["oo"]}], )" + members + "}";
}

}  // namespace

TEST(LevelLoader, EveryShippedLevelLoadsWithoutProblems) {
  std::vector<std::string> problems;
  const std::vector<LevelFile> levels = LevelLoader::LoadAll(CASHPRESS_SOURCE_ASSETS, problems);
  EXPECT_TRUE(problems.empty()) << AllOf(problems);
  ASSERT_GE(levels.size(), 3u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].FileName);
    // The list comes back sorted by number, starting at 1 without gaps, so index i holds level i +
    // 1.
    EXPECT_EQ(levels[i].Number, static_cast<int>(i) + 1);
    EXPECT_FALSE(levels[i].Milestones.empty());
    // The last milestone has to lie before the level end, otherwise the track would be over before
    // its final stop.
    EXPECT_GT(levels[i].LevelEndPosition.z, levels[i].Milestones.back().Z);
  }
}

TEST(LevelLoader, AFileReadsIntoItsRecords) {
  // One text with at least one entry of each kind of furniture. Some entries leave fields out,
  // such as the first gate's width, the secret gate's parts and the block's size, so their
  // defaults can be checked as well.
  const std::string text = R"({
    "name": "Sample",
    "pathStepCount": 6,
    "levelEnd": [0, 0, 72],
    "spawnPoints": {"collectableKey": [-2.3, 0, 12]},
    "gates": [
      {"position": [-2.3, 0, 20], "type": "Length", "value": -2, "hardness": 2.5, "group": "A"},
      {"position": [2.3, 0, 20], "type": "Rate", "value": 5, "hardness": 0, "kind": "Sliding", "group": "A",
       "sliding": {"type": "ToBack", "zDifference": 2, "animTime": 3}},
      {"position": [0, 0, 40], "width": 6.9, "type": "Width", "value": 1, "hardness": 3, "kind": "Secret",
       "name": "HIDDEN"}
    ],
    "floors": [{"position": [0.575, 0, 6], "type": "Minus", "effect": 5, "passive": true, "columns": 3, "rows": 3}],
    "obstacles": [{"kind": "Saw", "position": [2, 0, 30], "rotateSpeed": 1.5},
                  {"kind": "Block", "position": [0, 0, 32]}],
    "trampolines": [{"position": [1, 0, 44], "type": "Negative"}],
    "enemyPipes": [{"position": [-3, 0, 46]}],
    "movingPlatforms": [{"position": [0, 0, 50], "moveType": "ToForward"}],
    "milestones": [{"z": 25, "areas": ["oxo", "ooo"]}, {"z": 60, "areas": ["o"]}]
  })";
  std::vector<std::string> problems;
  LevelFile level;
  ASSERT_TRUE(LevelLoader::Parse("level_07.json", text, level, problems)) << AllOf(problems);
  EXPECT_EQ(level.FileName, "level_07.json");
  // The number comes from the digits in the file name; nothing in the text states it.
  EXPECT_EQ(level.Number, 7);
  EXPECT_EQ(level.Name, "Sample");
  EXPECT_EQ(level.PathStepCount, 6);
  // A levelEnd given in the file wins over the end that would follow from pathStepCount.
  EXPECT_EQ(level.LevelEndPosition, glm::vec3(0.0f, 0.0f, 72.0f));
  // A spawn point left out stays an empty optional, which is different from one at the origin.
  EXPECT_FALSE(level.CollectablePipeSpawn.has_value());
  ASSERT_TRUE(level.CollectableKeySpawn.has_value());
  EXPECT_EQ(*level.CollectableKeySpawn, glm::vec3(-2.3f, 0.0f, 12.0f));

  ASSERT_EQ(level.Gates.size(), 3u);
  EXPECT_EQ(level.Gates[0].Type, GateType::Length);
  EXPECT_EQ(level.Gates[0].Value, -2);
  EXPECT_FLOAT_EQ(level.Gates[0].Hardness, 2.5f);
  EXPECT_EQ(level.Gates[0].Name, "Length");  // the type's name unless given
  EXPECT_EQ(level.Gates[0].Group, "A");
  // The default width is half the track, which runs from x = -4.6 to 4.6. Two such gates at x =
  // -2.3 and 2.3 therefore fill it side by side, each reaching 2.3 to either side of its centre.
  EXPECT_FLOAT_EQ(level.Gates[0].Width, 4.6f);
  EXPECT_EQ(level.Gates[1].Kind, LevelFile::GateKind::Sliding);
  EXPECT_EQ(level.Gates[1].Sliding, SlidingType::ToBack);
  EXPECT_FLOAT_EQ(level.Gates[1].ZDifference, 2.0f);
  EXPECT_FLOAT_EQ(level.Gates[1].AnimTime, 3.0f);
  EXPECT_EQ(level.Gates[2].Kind, LevelFile::GateKind::Secret);
  EXPECT_EQ(level.Gates[2].SecretParts.size(), 2u);  // two pillars by default
  EXPECT_TRUE(level.Gates[2].Group.empty());

  ASSERT_EQ(level.Floors.size(), 1u);
  const LevelFile::Floor& floor = level.Floors[0];
  EXPECT_EQ(floor.Type, SlotType::Minus);
  EXPECT_TRUE(floor.Passive);
  ASSERT_EQ(floor.Slots.size(), 9u);
  // Slots are spread around the floor's position, with the lowest x and z first and the highest
  // last. For 3 columns around 0.575 at a spacing of 1.15 that is -0.575, 0.575 and 1.725; for 3
  // rows around z = 6 it is 5.5, 6 and 6.5.
  EXPECT_NEAR(floor.Slots.front().x, -0.575f, 1e-4f);
  EXPECT_NEAR(floor.Slots.front().z, 5.5f, 1e-4f);
  EXPECT_NEAR(floor.Slots.back().x, 1.725f, 1e-4f);
  EXPECT_NEAR(floor.Slots.back().z, 6.5f, 1e-4f);

  ASSERT_EQ(level.Obstacles.size(), 2u);
  EXPECT_EQ(level.Obstacles[0].Kind, LevelFile::ObstacleKind::Saw);
  EXPECT_FLOAT_EQ(level.Obstacles[0].RotateSpeed, 1.5f);
  // The block gives no size, so this is the default one.
  EXPECT_EQ(level.Obstacles[1].Size, glm::vec3(2.3f, 1.0f, 1.0f));
  ASSERT_EQ(level.Trampolines.size(), 1u);
  EXPECT_EQ(level.Trampolines[0].Type, TrampolineType::Negative);
  EXPECT_EQ(level.EnemyPipes.size(), 1u);
  ASSERT_EQ(level.MovingPlatforms.size(), 1u);
  EXPECT_EQ(level.MovingPlatforms[0].MoveType, MoveType::ToForward);
  ASSERT_EQ(level.Milestones.size(), 2u);
  // True stands for an open cell 'o' and false for a blocked 'x', with one inner vector for each
  // row string. The built milestone turns this round: there an active cell node is a blocked one.
  EXPECT_EQ(level.Milestones[0].Areas, (std::vector<std::vector<bool>>{{true, false, true}, {true, true, true}}));
}

TEST(LevelLoader, TheLevelEndFollowsThePathUnlessGiven) {
  std::vector<std::string> problems;
  LevelFile level;
  ASSERT_TRUE(LevelLoader::Parse("level_01.json", MINIMAL, level, problems)) << AllOf(problems);
  EXPECT_EQ(level.PathStepCount, 5);
  EXPECT_FLOAT_EQ(level.LevelEndPosition.z, 56.875f);
  // The same record is parsed into again, so the second result has to replace the first. Three
  // more path steps move the end from 56.875 to 98.125, which is 41.25 in all or 13.75 a step.
  ASSERT_TRUE(LevelLoader::Parse("level_01.json", With(R"("pathStepCount": 8)"), level, problems)) << AllOf(problems);
  EXPECT_FLOAT_EQ(level.LevelEndPosition.z, 98.125f);
}

TEST(LevelLoader, EveryBrokenFieldIsNamedWithItsFileAndProblem) {
  // Where a case is about placement, its numbers are chosen to break one limit. A gate at x = 4
  // with width 4.6 reaches 4 + 2.3 = 6.3, past the track's edge at 4.6. Three columns around x = 0
  // start at -1.15, between the grid columns at -1.725 and -0.575, so an odd count has to be
  // centred on 0.575 instead. Two rows around z = 6 start at 5.75, which is no multiple of 0.5.
  const struct {
    // The whole file text. Cases about the milestones, or about text that is not a JSON object,
    // spell it out in full because With already supplies a valid milestone.
    std::string Text;
    std::string Problem;  // the start of the expected line
  } cases[] = {
      {R"({"milestones": [)", "level_09.json: (file): not valid JSON: parse error at line 1"},
      {"[]", "level_09.json: (file): expected an object {...}, got []"},
      {With(R"("gatez": [])"), "level_09.json: gatez: unknown field"},
      // A name from the file with a line break in it stays on one line.
      {With(R"("gate\nz": [])"), "level_09.json: gate\\nz: unknown field"},
      {With(R"("pathStepCount": 0)"), "level_09.json: pathStepCount: expected a whole number from 1 to 100, got 0"},
      {With(R"("name": "")"), R"(level_09.json: name: expected a non-empty text, got "")"},
      {With(R"("levelEnd": [0, 0, -20])"),
       "level_09.json: levelEnd: z = -20 lies before the start of the track at z = -14.875"},
      {With(R"("gates": [
         {"position": [-2.3, 0, 10], "type": "Rate", "value": 1, "hardness": 1},
         {"position": [2.3, 0, 10], "type": "Width", "value": 1, "hardness": 1},
         {"position": [0, 0, 30], "type": "Speed", "value": 1, "hardness": 1}])"),
       R"(level_09.json: gates[2].type: expected one of Rate, Width, Length, Range, got "Speed")"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "hardness": 1}])"),
       "level_09.json: gates[0].value: required field is missing"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1.5, "hardness": 1}])"),
       "level_09.json: gates[0].value: expected a whole number from -1000 to 1000, got 1.5"},
      {With(R"("gates": [{"position": [0, 10], "type": "Rate", "value": 1, "hardness": 1}])"),
       "level_09.json: gates[0].position: expected [x, y, z] (three numbers), got [0,10]"},
      {With(R"("gates": [{"position": [4, 0, 10], "type": "Rate", "value": 1, "hardness": 1}])"),
       "level_09.json: gates[0].position: x = 4 with a width of 4.6 reaches off the track (x = -4.6 to 4.6)"},
      {With(R"("gates": [{"position": [0, 0, 60], "type": "Rate", "value": 1, "hardness": 1}])"),
       "level_09.json: gates[0].position: z = 60 lies at or beyond the level end at z = 56.875"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1, "hardness": -1}])"),
       "level_09.json: gates[0].hardness: expected a number from 0 to 1000, got -1"},
      {With(R"("gates": [
         {"position": [-2.3, 0, 10], "type": "Rate", "value": 1, "hardness": 1, "group": "A"},
         {"position": [2.3, 0, 12], "type": "Width", "value": 1, "hardness": 1, "group": "A"}])"),
       R"(level_09.json: gates[1].position: the gates of group "A" stand side by side at z = 10 (gates[0]); )"
       "this one is at z = 12"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1, "hardness": 1, "kind": "Sliding"}])"),
       R"(level_09.json: gates[0].sliding: required field is missing (a Sliding gate needs {"type": ...}))"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1, "hardness": 1, "kind": "Sliding",
                          "sliding": {"type": "Up"}}])"),
       R"(level_09.json: gates[0].sliding.type: expected one of ToRight, ToLeft, ToBack, ToFront, got "Up")"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1, "hardness": 1,
                          "sliding": {"type": "ToLeft"}}])"),
       "level_09.json: gates[0].sliding: only a Sliding gate takes this field"},
      {With(R"("gates": [{"position": [0, 0, 10], "type": "Rate", "value": 1, "hardness": 1, "kind": "Trap"}])"),
       R"(level_09.json: gates[0].kind: expected one of Door, Secret, Sliding, got "Trap")"},
      {With(R"("floors": [{"position": [0, 0, 6], "type": "Plus", "effect": 5, "columns": 3}])"),
       "level_09.json: floors[0].position: slot column at x = -1.15 is off the print grid"},
      {With(R"("floors": [{"position": [0, 0, 6], "type": "Plus", "effect": 5, "columns": 2, "rows": 2}])"),
       "level_09.json: floors[0].position: slot row at z = 5.75 is off the print grid (rows every 0.5 along z)"},
      {With(R"("floors": [{"position": [0, 0, 6], "type": "Bonus"}])"),
       "level_09.json: floors[0].type: expected one of Plus, Minus, Multiplier, Gate, LevelEnd, Obstacle, "
       R"(got "Bonus")"},
      {With(R"("floors": [{"position": [0.575, 0, 6], "type": "Plus", "columns": 9}])"),
       "level_09.json: floors[0].columns: expected a whole number from 1 to 8, got 9"},
      {With(R"("obstacles": [{"kind": "Knife", "position": [0, 0, 10], "rotateSpeed": 2}])"),
       "level_09.json: obstacles[0].rotateSpeed: only a Saw takes this field"},
      {With(R"("obstacles": [{"position": [0, 0, 10]}])"),
       "level_09.json: obstacles[0].kind: required field is missing"},
      {With(R"("obstacles": [{"kind": "Block", "position": [0, 0, 10], "size": [1, 0, 1]}])"),
       "level_09.json: obstacles[0].size: expected three sizes from 0 (excluded) to 20, got [1,0,1]"},
      {With(R"("trampolines": [{"position": [0, 0, 10], "type": "Up"}])"),
       R"(level_09.json: trampolines[0].type: expected one of Positive, Negative, got "Up")"},
      {With(R"("enemyPipes": [{"position": [0, 0, 10], "speed": 3}])"),
       "level_09.json: enemyPipes[0].speed: unknown field"},
      {With(R"("movingPlatforms": [{"position": [0, 0, 30], "moveType": "ToLeft"}])"),
       "level_09.json: movingPlatforms[0].position: moving ToLeft from here ends at x = -4.6, z = 30, off the track"},
      {With(R"("spawnPoints": {"coin": [0, 0, 10]})"), "level_09.json: spawnPoints.coin: unknown field"},
      {With(R"("spawnPoints": {"collectableKey": [7, 0, 10]})"),
       "level_09.json: spawnPoints.collectableKey: x = 7 is off the track (x = -4.6 to 4.6)"},
      {"{}", "level_09.json: milestones: required field is missing"},
      {R"({"milestones": []})", "level_09.json: milestones: a level needs at least one milestone"},
      {R"({"milestones": [{"z": 20, "areas": ["xx"]}]})",
       "level_09.json: milestones[0].areas: the stacking area needs at least one open cell 'o'"},
      {R"({"milestones": [{"z": 20, "areas": ["o-"]}]})",
       R"(level_09.json: milestones[0].areas[0]: expected a row of 1 to 6 cells, 'o' open or 'x' blocked, got "o-")"},
      {R"({"milestones": [{"z": 20, "areas": ["oo", "ooo"]}]})",
       "level_09.json: milestones[0].areas[1]: every row has 2 cells; this one has 3"},
      {R"({"milestones": [{"z": 20, "areas": ["o"]}, {"z": 10, "areas": ["o"]}]})",
       "level_09.json: milestones[1].z: milestones are visited in list order: z = 10 must lie further along than the "
       "one before (z = 20)"},
      {R"({"milestones": [{"z": 54, "areas": ["o", "o"]}]})",
       "level_09.json: milestones[0].areas: the stacking area reaches z = 58.56, at or beyond the level end at z = "
       "56.875"},
      {R"({"milestones": [{"areas": ["o"]}]})", "level_09.json: milestones[0].z: required field is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Problem);
    // Each case gets its own list and record, so a line left over from an earlier case cannot
    // satisfy this one.
    std::vector<std::string> problems;
    LevelFile level;
    EXPECT_FALSE(LevelLoader::Parse("level_09.json", c.Text, level, problems));
    // Only one line has to match: a text may cause further problems, and their number and order
    // are left open here.
    EXPECT_TRUE(HasLineStartingWith(problems, c.Problem)) << AllOf(problems);
  }

  // The minimal level itself is fine, so each case fails on its own fault.
  std::vector<std::string> problems;
  LevelFile level;
  EXPECT_TRUE(LevelLoader::Parse("level_09.json", MINIMAL, level, problems)) << AllOf(problems);
}

TEST(LevelLoader, TheFolderMustNumberItsLevelsFromOneWithoutGapsOrRepeats) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const std::filesystem::path assets =
      std::filesystem::temp_directory_path() / ("cashpress-levelfiles-" + std::to_string(::getpid()));
  // A run that stopped early under the same process id may have left files behind, and these would
  // change the problem count below.
  std::filesystem::remove_all(assets);
  // LoadAll is given the assets folder and looks for the level files in its levels subfolder.
  std::filesystem::create_directories(assets / "levels");
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before
  // LoadAll opens the file.
  auto write = [&](const char* name, const std::string& text) { std::ofstream(assets / "levels" / name) << text; };
  write("level_01.json", MINIMAL);
  write("level_03.json", MINIMAL);
  // Its digits also read as 3, so it clashes with level_03.json although the two names differ.
  write("level_003.json", MINIMAL);
  write("level_3x.json", MINIMAL);
  // The name is valid and only the content is wrong. Number 4 therefore counts as present and is
  // not reported as missing, but the level is not returned.
  write("level_04.json", R"({"milestones": 3})");
  // A file that does not look like a level is passed over without a problem.
  write("README.md", "notes");

  std::vector<std::string> problems;
  const std::vector<LevelFile> levels = LevelLoader::LoadAll(assets.string(), problems);
  EXPECT_TRUE(HasLineStartingWith(problems, "level_02.json: (file): missing; levels are numbered from 01 without gaps"))
      << AllOf(problems);
  EXPECT_TRUE(
      HasLineStartingWith(problems, "level_03.json: (file): level 3 is given twice (level_003.json, level_03.json)"))
      << AllOf(problems);
  EXPECT_TRUE(
      HasLineStartingWith(problems, "level_3x.json: (file): a level file is named level_NN.json (two or more digits)"))
      << AllOf(problems);
  EXPECT_TRUE(HasLineStartingWith(problems, "level_04.json: milestones: expected a list [...], got 3"))
      << AllOf(problems);
  // Exactly four: the gap at 2, the double 3, the bad name and the broken level 4. A fifth line
  // would mean that the notes file or a follow-up fault was reported too.
  EXPECT_EQ(problems.size(), 4u) << AllOf(problems);
  // Of the two files for level 3 just one is kept, so the list holds levels 1 and 3 and its index
  // no longer equals number - 1.
  ASSERT_EQ(levels.size(), 2u);  // the ones that loaded
  EXPECT_EQ(levels[0].Number, 1);
  EXPECT_EQ(levels[1].Number, 3);

  // Emptied so that the count of one below cannot include the four lines from before.
  problems.clear();
  // Deleting the folder cleans up after the test and also sets up the last check, in which there
  // is nothing to read.
  std::filesystem::remove_all(assets);
  EXPECT_TRUE(LevelLoader::LoadAll(assets.string(), problems).empty());
  ASSERT_EQ(problems.size(), 1u);
  // Searched anywhere in the line, because what stands before it is not fixed by this test.
  EXPECT_NE(problems[0].find("(folder): cannot be read"), std::string::npos) << problems[0];
}
