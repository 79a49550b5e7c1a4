#pragma once
// A saw whose blade spins while a run is on. The blade starts when the run
// starts (only on the level being played) and stops when the level is
// switched off; switching the level on again puts the blade's volume back as a
// trigger, so the saw breaks the machine on every play of its level.
#include <glm/gtc/quaternion.hpp>

#include "level/ObstacleBase.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
}

class SawStatic : public ObstacleBase {
 public:
  // --- set in the scene ---
  engine::Node* Blade = nullptr;
  float RotateSpeed = 2.0f;  // seconds per turn

  // Finds the blade's volume (below the saw) and remembers the blade's rest pose.
  void Initialize(GameManager* gameManager) override;
  // The blade back at rest, its volume on and a trigger again.
  void Activate() override;
  // Stops the blade, switches its volume off and makes it solid.
  void Deactivate() override;
  // Spins the blade by -360 degrees about its own z axis every RotateSpeed
  // seconds, for ever; nothing on a level not being played or when it already spins.
  void OnStartGame() override;

  bool IsSpinning() const { return mTween.IsActive(); }
  engine::Collider* GetVolume() const { return mVolume; }

 private:
  engine::Collider* mVolume = nullptr;
  glm::quat mBladeRest{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Tween mTween;
};
