#pragma once
#include "core/CustomBehaviour.h"

namespace engine {
class Scene;
}

// Start-up of the analytics SDK and its events; one instance for the process.
class FirebaseManager : public CustomBehaviour {
 public:
  static FirebaseManager* Instance(engine::Scene* scene);
  static FirebaseManager* Current() { return sInstance; }

  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

 private:
  static FirebaseManager* sInstance;
};
