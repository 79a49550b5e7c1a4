#pragma once
// Assembly of the game scene "scnGame": every node and component a level
// designer would place, with every reference wired. Also the loading scene.
#include <string>

#include "scene/SceneSettings.h"

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine
class GameManager;

namespace GameScene {

constexpr const char* GAME_SCENE_NAME = "scnGame";
constexpr const char* LOADING_SCENE_NAME = "scnLoading";

// Builds the node tree of the game scene. Start-up runs on activation.
GameManager* Build(engine::Scene& scene, const SceneSettings& settings);
// The GameManager of a built scene, or nullptr.
GameManager* Find(engine::Scene& scene);

}  // namespace GameScene
