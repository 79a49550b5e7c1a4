#pragma once
// A gate whose hidden parts lie sunk in the ground while it is locked and rise
// out of it when it unlocks, with a burst.
#include <glm/glm.hpp>
#include <vector>

#include "level/Door.h"
#include "platform/tween/Tween.h"

class SecretDoor : public Door {
 public:
  static constexpr float SINK_DEPTH = 2.75f;
  static constexpr float RISE_TIME = 0.3f;
  static constexpr float EFFECT_DELAY = 0.15f;
  static constexpr glm::vec3 EFFECT_OFFSET{2.0f, 3.5f, 0.0f};  // right and up of the gate
  static constexpr glm::vec3 EFFECT_EULER{292.98993f, 287.4192f, 88.68085f};

  // --- set in the scene ---
  std::vector<engine::Node*> SecretParts;
  // The burst template: the pool's SecretDoorUnlock entry when the scene set one, else this.
  engine::Template UnlockEffectPrefab;

  std::vector<glm::vec3> DefaultPositions;  // recorded at set-up

  void Initialize(GameManager* gameManager) override;
  void Activate() override;
  void Deactivate() override;
  void SetCanInteract() override;

 private:
  void KillTweens();
  void SpawnUnlockEffect();

  // The same places under the gate: the parts move in its space, so the gate's
  // own pop (which scales it) never leaves them off their marks.
  std::vector<glm::vec3> mDefaultLocalPositions;
  std::vector<engine::Tween> mRiseTweens;
  engine::Tween mEffectDelay;
};
