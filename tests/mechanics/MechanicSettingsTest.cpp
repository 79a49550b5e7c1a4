// The mechanic and countdown values of the scene file: read when sound,
// reported by file and field and left at their defaults when not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/SceneSettings.h"

namespace fs = std::filesystem;

namespace {

// Writes text to a temporary JSON file, loads it through the real file path and removes the file
// before returning. The process id in the name keeps test processes running at the same time
// apart; calls within one process reuse the same name one after another.
SceneSettings LoadText(const std::string& text, std::vector<std::string>& problems) {
  const fs::path path =
      fs::temp_directory_path() / ("cashpress-mechanic-settings-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. A named stream would still be open at the Load call, with the text possibly left in its
  // buffer.
  std::ofstream(path) << text;
  SceneSettings s = SceneSettings::Load(path.string(), &problems);
  fs::remove(path);
  return s;
}

TEST(MechanicSettings, ReadsTheTapOnTimeAndCountdownValues) {
  std::vector<std::string> problems;
  // Enum values are written as numbers: mechanic 2 is TapOnTime, type 0 is Type3D and alignment 0
  // is Vertical. The position mixes whole and fractional numbers, and both must be accepted.
  const SceneSettings s = LoadText(
      R"({"GameOptions": {"GameMechanic": 2, "UseCountdown": true},
          "TapOnTime": {"Type": 0, "Alignment": 0, "TargetPosition": [1, 2.5, -3], "FireInterval": 1.5},
          "Countdown": {"FinishText": "PRESS!"}})",
      problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.GameOptions.GameMechanic, GameMechanics::TapOnTime);
  EXPECT_TRUE(s.GameOptions.UseCountdown);
  EXPECT_EQ(s.TapOnTime.Type, TapOnTimeTypes::Type3D);
  EXPECT_EQ(s.TapOnTime.Alignment, TapOnTime2DAlignments::Vertical);
  EXPECT_EQ(s.TapOnTime.TargetPosition, glm::vec3(1.0f, 2.5f, -3.0f));
  EXPECT_FLOAT_EQ(s.TapOnTime.FireInterval, 1.5f);
  EXPECT_EQ(s.Countdown.FinishText, "PRESS!");
}

TEST(MechanicSettings, ABadValueIsNamedAndItsDefaultKept) {
  const SceneSettings defaults;
  struct Case {
    const char* Json;
    const char* Field;
  };
  // Each text holds exactly one bad value, so exactly one problem is due. A section that is not an
  // object at all is reported under the section's own name, without a field.
  const Case cases[] = {
      {R"({"TapOnTime": {"Type": 2}})", "TapOnTime.Type"},
      {R"({"TapOnTime": {"Alignment": -1}})", "TapOnTime.Alignment"},
      {R"({"TapOnTime": {"TargetPosition": [1, 2]}})", "TapOnTime.TargetPosition"},
      {R"({"TapOnTime": {"TargetPosition": [1, "2", 3]}})", "TapOnTime.TargetPosition"},
      {R"({"TapOnTime": {"FireInterval": "fast"}})", "TapOnTime.FireInterval"},
      {R"({"TapOnTime": {"FireInterval": 0}})", "TapOnTime.FireInterval"},
      {R"({"TapOnTime": 3})", "TapOnTime"},
      {R"({"Countdown": {"FinishText": ""}})", "Countdown.FinishText"},
      {R"({"Countdown": {"FinishText": 7}})", "Countdown.FinishText"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const SceneSettings s = LoadText(c.Json, problems);
    // This must be an ASSERT, because the next lines read problems[0].
    ASSERT_EQ(problems.size(), 1u) << c.Json;
    // The colons on both sides make the whole name match: a report about "TapOnTime.Type" would
    // not satisfy the case that expects plain "TapOnTime".
    EXPECT_NE(problems[0].find(std::string(": ") + c.Field + ": "), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(".json"), std::string::npos) << "names the file: " << problems[0];
    // All five values are compared in every case, so a bad value may not disturb its neighbours
    // either.
    EXPECT_EQ(s.TapOnTime.Type, defaults.TapOnTime.Type) << c.Json;
    EXPECT_EQ(s.TapOnTime.Alignment, defaults.TapOnTime.Alignment) << c.Json;
    EXPECT_EQ(s.TapOnTime.TargetPosition, defaults.TapOnTime.TargetPosition) << c.Json;
    EXPECT_EQ(s.TapOnTime.FireInterval, defaults.TapOnTime.FireInterval) << c.Json;
    EXPECT_EQ(s.Countdown.FinishText, defaults.Countdown.FinishText) << c.Json;
  }
}

}  // namespace
