#pragma once
// A line lying across the level-end track. Slots record the one under them when
// they look down; it only pulses when asked to (a ripple running towards a wall).
// Nothing spawns these yet, but the pool serves them like any other object.
#include "core/pool/PoolObject.h"
#include "machine/ILevelEndLine.h"
#include "platform/tween/Tween.h"

class LevelEndStep;
namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine

class LevelEndLine : public PoolObject, public ILevelEndLine {
 public:
  static constexpr float PUNCH_TIME = 0.08f;
  static constexpr float PUNCH_DELAY_STEP = 0.03f;

  engine::MeshRenderer* MeshRenderer = nullptr;
  engine::Node* Mesh = nullptr;  // the node that pulses
  ::LevelEndStep* LevelEndStep = nullptr;
  int Order = 0;

  // After i x 0.03 s, Mesh grows from scale 1 to (1.08, 1.08, 1.48) in 0.08 s
  // and back. A pulse still running is cut short so pulses never stack up.
  void PunchScale(int i);

  void OnSpawn() override {}
  void OnDeSpawn() override;

 private:
  engine::Tween mPunch;
};
