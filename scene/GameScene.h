#pragma once
// Assembly of the game scene "scnGame": every node and component a level
// designer would place, with every reference wired. Also the loading scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "scene/SceneSettings.h"
#include "scene/levels/LevelFile.h"

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine
class GameManager;

namespace GameScene {

constexpr const char* GAME_SCENE_NAME = "scnGame";
constexpr const char* LOADING_SCENE_NAME = "scnLoading";

// What the game scene is built from, besides the scene values.
struct Content {
  std::vector<LevelFile> Levels;
};

// Builds the node tree of the game scene. Start-up runs on activation.
GameManager* Build(engine::Scene& scene, const SceneSettings& settings, const Content& content = {});
// The game scene as the scene manager loads it: the scene's random source
// seeded, then Build; on activation the start-up (GameManager::Awake). The app
// (GameSession) and the tests' game builder both make the scene through it.
engine::SceneDefinition Definition(SceneSettings settings, std::shared_ptr<const Content> content,
                                   std::uint64_t seed);
// Reads the level files; problems name file, field and fault.
Content LoadContent(const std::string& assetsDir, std::vector<std::string>& problems);
// The GameManager of a built scene, or nullptr.
GameManager* Find(engine::Scene& scene);

}  // namespace GameScene
