#pragma once
#include "core/CustomBehaviour.h"

namespace engine {
class Scene;
}

namespace Kivra::Ads {

// The game's single door to advertising; one instance for the whole process.
class AdsManager : public CustomBehaviour {
 public:
  // The stored instance, else the first one found in the scene, else a new node
  // named "AdsManager" carrying a new instance. The result is stored.
  static AdsManager* Instance(engine::Scene* scene);
  static AdsManager* Current() { return sInstance; }

  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

 private:
  static AdsManager* sInstance;
};

}  // namespace Kivra::Ads
