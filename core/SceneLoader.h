#pragma once
// The loading screen: counts 0% to 100% while the game scene loads in the
// background, then lets it activate.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class RichText;
class Scene;
class SceneManager;
}  // namespace engine

class SceneLoader : public engine::Component {
 public:
  engine::RichText* ProgressText = nullptr;
  engine::SceneManager* Manager = nullptr;
  std::string SceneToLoad = "scnGame";

  void Start() override;
  int ProgressValue() const { return mProgressVal; }

  // Builds the loading scene: a canvas with the percentage label and the loader.
  static SceneLoader* Build(engine::Scene& scene, engine::SceneManager& manager, const std::string& sceneToLoad);

 private:
  engine::Routine LoadAsync();
  int mProgressVal = 0;
};
