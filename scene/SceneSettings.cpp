/*
 * Turns the scene's JSON file into a settings value in which a field holds either a checked value
 * from the file or its default. Load starts from a default-constructed SceneSettings, fetches one
 * section at a time through Reader, and lets Reader's typed methods overwrite single fields
 * through an out reference. A value that fails its check is added to the problem list and logged,
 * and reading goes on with the next field, so one load can report several problems. Names that
 * Load doesn't ask for are ignored without a report.
 */
#include "scene/SceneSettings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// The methods write to out only after the value has passed its check, which is what keeps the
// default in place. A missing name returns early without a report, because leaving a field out is
// allowed. Problems refers to a list owned elsewhere, so a Reader must not outlive it.
struct Reader {
  std::string File;
  std::vector<std::string>& Problems;

  void Report(const std::string& field, const std::string& what) {
    Problems.push_back(File + ": " + field + ": " + what);
    spdlog::warn("{}: {}: {}", File, field, what);
  }
  void Bool(const Json& obj, const char* section, const char* name, bool& out) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    if (v.is_boolean())
      out = v.get<bool>();
    else
      Report(std::string(section) + "." + name, "expected true or false, got " + v.dump());
  }
  void Float(const Json& obj, const char* section, const char* name, float& out, float min, float max) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    // Integers count as numbers here, so 12 is as good as 12.0. A FireInterval of 0.25 lies below
    // its minimum of 0.5: it is reported and the default of 1.0 stays.
    if (v.is_number() && v.get<double>() >= min && v.get<double>() <= max)
      out = v.get<float>();
    else
      Report(std::string(section) + "." + name,
             "expected a number from " + Number(min) + " to " + Number(max) + ", got " + v.dump());
  }
  void Vec3(const Json& obj, const char* section, const char* name, glm::vec3& out) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    const bool ok =
        v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
    if (ok)
      out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    else
      Report(std::string(section) + "." + name, "expected three numbers [x, y, z], got " + v.dump());
  }
  void Text(const Json& obj, const char* section, const char* name, std::string& out) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    if (v.is_string() && !v.get<std::string>().empty())
      out = v.get<std::string>();
    else
      Report(std::string(section) + "." + name, "expected a non-empty text, got " + v.dump());
  }
  // A list of exactly count whole numbers, each from min to max.
  void IntList(const Json& obj, const char* section, const char* name, std::vector<int>& out, std::size_t count,
               int min, int max) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    // Compared as long long so that a number too big for int fails the range instead of wrapping
    // into it: 4294967297 would narrow to 1.
    const bool ok = v.is_array() && v.size() == count && std::all_of(v.begin(), v.end(), [&](const Json& e) {
      return e.is_number_integer() && e.get<long long>() >= min && e.get<long long>() <= max;
    });
    if (ok) {
      // The defaults are dropped only once the whole list has passed, so out is never left half
      // filled.
      out.clear();
      for (const Json& e : v) out.push_back(e.get<int>());
    } else {
      Report(std::string(section) + "." + name, "expected " + std::to_string(count) + " whole numbers from " +
                                                    std::to_string(min) + " to " + std::to_string(max) + ", got " +
                                                    v.dump());
    }
  }
  static std::string Number(float f) {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000" in the message.
    std::ostringstream os;
    os << f;
    return os.str();
  }
  // A section that is present must be an object.
  const Json* Section(const Json& doc, const char* name) {
    // Missing and malformed sections both give null, so the caller skips either, but only the
    // malformed one is reported. The pointer returned below points into doc and is valid only as
    // long as doc is.
    if (!doc.contains(name)) return nullptr;
    if (doc[name].is_object()) return &doc[name];
    Report(name, "expected an object");
    return nullptr;
  }
  // Takes the enumerator's number, from 0 to count - 1. The enum has to be numbered from 0 without
  // gaps, and count has to grow with it, or a new enumerator is refused.
  template <typename E>
  void Enum(const Json& obj, const char* section, const char* name, E& out, int count) {
    if (!obj.contains(name)) return;
    const Json& v = obj[name];
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < count)
      out = static_cast<E>(v.get<int>());
    else
      Report(std::string(section) + "." + name,
             "expected an integer from 0 to " + std::to_string(count - 1) + ", got " + v.dump());
  }
};

}  // namespace

SceneSettings SceneSettings::Load(const std::string& path, std::vector<std::string>* problemsOut) {
  SceneSettings s;
  std::vector<std::string> local;
  // Reader needs a list to refer to even when the caller passes none; the problems then reach only
  // the log.
  std::vector<std::string>& problems = problemsOut ? *problemsOut : local;
  Reader r{path, problems};

  std::ifstream in(path);
  if (!in) {
    r.Report("(file)", "cannot be read; using the built-in scene values");
    return s;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  // The last argument turns exceptions off: broken text gives a discarded value, tested on the
  // next line, instead of a throw.
  Json doc = Json::parse(buf.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.Report("(file)", "is not a JSON object; using the built-in scene values");
    return s;
  }
  if (const Json* go = r.Section(doc, "GameOptions")) {
    r.Enum(*go, "GameOptions", "GameMechanic", s.GameOptions.GameMechanic, 4);
    r.Bool(*go, "GameOptions", "UseCountdown", s.GameOptions.UseCountdown);
    r.Bool(*go, "GameOptions", "UseIncremental", s.GameOptions.UseIncremental);
    r.Bool(*go, "GameOptions", "UseMerge", s.GameOptions.UseMerge);
    r.Bool(*go, "GameOptions", "UseLevelProgressionBar", s.GameOptions.UseLevelProgressionBar);
    r.Bool(*go, "GameOptions", "ShowIncrementalInGame", s.GameOptions.ShowIncrementalInGame);
  }
  if (const Json* tot = r.Section(doc, "TapOnTime")) {
    r.Enum(*tot, "TapOnTime", "Type", s.TapOnTime.Type, 2);
    r.Enum(*tot, "TapOnTime", "Alignment", s.TapOnTime.Alignment, 2);
    r.Vec3(*tot, "TapOnTime", "TargetPosition", s.TapOnTime.TargetPosition);
    r.Float(*tot, "TapOnTime", "FireInterval", s.TapOnTime.FireInterval, 0.5f, 60.0f);
  }
  if (const Json* cd = r.Section(doc, "Countdown")) r.Text(*cd, "Countdown", "FinishText", s.Countdown.FinishText);
  if (const Json* gun = r.Section(doc, "MoneyGun")) {
    // One entry per gun level: a list of nine is refused as a whole and the ten defaults stay.
    r.IntList(*gun, "MoneyGun", "StacksPerShot", s.MoneyGun.StacksPerShot, MoneyGunSettings::LEVEL_COUNT, 1, 9);
    // With 1.56 being two places of the landing grid, the range runs from one place to four.
    r.Float(*gun, "MoneyGun", "StackSpacing", s.MoneyGun.StackSpacing, 0.78f, 3.12f);
  }
  if (const Json* end = r.Section(doc, "LevelEnd")) {
    r.Float(*end, "LevelEnd", "StepLength", s.LevelEnd.StepLength, 11.0f, 40.0f);
    r.Float(*end, "LevelEnd", "FirstStepDistance", s.LevelEnd.FirstStepDistance, 11.0f, 40.0f);
    r.Float(*end, "LevelEnd", "MultiplierIncrease", s.LevelEnd.MultiplierIncrease, 0.01f, 1.0f);
  }
  return s;
}
