#pragma once
// The floating coin label over a settled money bundle. On spawn it pops up from
// a small scale while rising 5 units, holds, shrinks away and returns itself to
// the pool: 0.9 s in all. The spawner writes the amount into Text.
#include "core/pool/PoolObject.h"
#include "platform/tween/Sequence.h"

namespace engine {
class WorldText;
}

class CoinObject : public PoolObject {
 public:
  static constexpr float START_SCALE = 0.3f;
  static constexpr float POP_SCALE = 0.5f;
  static constexpr float POP_DURATION = 0.25f;
  static constexpr float RISE_HEIGHT = 5.0f;
  static constexpr float RISE_DURATION = 0.5f;
  static constexpr float HOLD_DURATION = 0.3f;
  static constexpr float SHRINK_DURATION = 0.1f;

  // The label (found on the node or below it when the template leaves it unset).
  engine::WorldText* Text = nullptr;

  void Initialize(GameManager* gameManager) override;
  // Scale to 0, reset the rotation, run the coin animation.
  void OnSpawn() override;
  // Deactivate the node and scale it to 0. The animation is killed too, so a
  // label taken back early is never despawned by its old animation later.
  void OnDeSpawn() override;

  bool IsAnimating() const { return mAnimation.IsActive(); }

 private:
  void FindText();
  void PlayCoinAnimation();

  engine::Sequence mAnimation;
};
