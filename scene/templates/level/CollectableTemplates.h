#pragma once
// The pooled pick-ups of a level: the key, the new pipe with its ten pipe
// models, the money bundle a broken level-end gate drops, and the burst a
// collected pick-up leaves behind.
#include "platform/core/Template.h"

class PoolManager;

class CollectableTemplates {
 public:
  CollectableTemplates() = delete;

  // Start-up copies: one level is active at a time; bundles come one per broken
  // level-end gate and stay until the main menu.
  static constexpr int KEY_POOL_SIZE = 1;
  static constexpr int PIPE_POOL_SIZE = 1;
  static constexpr int MONEY_POOL_SIZE = 12;
  static constexpr int BURST_POOL_SIZE = 2;
  static constexpr int PIPE_MODEL_COUNT = 10;  // the pipe looks above the plain pipe
  static constexpr float BUNDLE_LABEL_HEIGHT = 1.1f;

  static engine::Template CollectableKey();
  static engine::Template CollectablePipe();
  static engine::Template CollectableMoney();
  static engine::Template CollectParticle();

  // Fills the pool entries of CollectableKey, CollectablePipe, CollectableMoney
  // and CollectParticleObject that are still empty.
  static void FillPoolPrefabs(PoolManager& pools);
};
