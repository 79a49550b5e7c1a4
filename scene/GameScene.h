#pragma once
// Assembly of the game scene "scnGame": every node and component a level
// designer would place, with every reference wired. Also the loading scene.
#include <string>
#include <vector>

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
// Reads the level files; problems name file, field and fault.
Content LoadContent(const std::string& assetsDir, std::vector<std::string>& problems);
// The GameManager of a built scene, or nullptr.
GameManager* Find(engine::Scene& scene);

}  // namespace GameScene
