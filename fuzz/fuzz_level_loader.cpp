// The level loader, fed any file text: it either names at least one problem,
// each on a line of its own that starts with the file's name, or accepts a
// level that the builder turns into scene content and the scene runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSetup.h"
#include "level/Level.h"
#include "platform/core/Scene.h"
#include "scene/levels/LevelBuilder.h"
#include "scene/levels/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogsOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string fileName = "level_07.json";
  LevelFile level;
  std::vector<std::string> problems;
  const bool ok = LevelLoader::Parse(fileName, text, level, problems);
  if (!ok) {
    FUZZ_CHECK(!problems.empty());
    for (const std::string& p : problems) {
      FUZZ_CHECK(p.rfind(fileName + ": ", 0) == 0);
      FUZZ_CHECK(p.find('\n') == std::string::npos);
    }
    return 0;
  }
  FUZZ_CHECK(problems.empty());
  FUZZ_CHECK(level.Number == 7);
  engine::Scene scene("scnGame");
  Level* built = LevelBuilder::Build(scene, level);
  FUZZ_CHECK(built != nullptr);
  built->GetNode()->SetActive(true);
  for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60.0f);
  return 0;
}
