#include "scene/SceneSettings.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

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
  std::vector<std::string>& problems = problemsOut ? *problemsOut : local;
  Reader r{path, problems};

  std::ifstream in(path);
  if (!in) {
    r.Report("(file)", "cannot be read; using the built-in scene values");
    return s;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  Json doc = Json::parse(buf.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.Report("(file)", "is not a JSON object; using the built-in scene values");
    return s;
  }
  if (doc.contains("GameOptions")) {
    const Json& go = doc["GameOptions"];
    if (!go.is_object()) {
      r.Report("GameOptions", "expected an object");
    } else {
      r.Enum(go, "GameOptions", "GameMechanic", s.GameOptions.GameMechanic, 4);
      r.Bool(go, "GameOptions", "UseCountdown", s.GameOptions.UseCountdown);
      r.Bool(go, "GameOptions", "UseIncremental", s.GameOptions.UseIncremental);
      r.Bool(go, "GameOptions", "UseMerge", s.GameOptions.UseMerge);
      r.Bool(go, "GameOptions", "UseLevelProgressionBar", s.GameOptions.UseLevelProgressionBar);
      r.Bool(go, "GameOptions", "ShowIncrementalInGame", s.GameOptions.ShowIncrementalInGame);
    }
  }
  return s;
}
