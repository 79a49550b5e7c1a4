#pragma once
// One stripe of a gate's payment area. Twenty of them lie 0.5 apart in front of
// every gate and level-end gate; a slot that stamps over one learns from its
// Order how far into the area it stands, and the gate ripples the stripes
// between there and itself. Stripes come from the pool and stay with their gate.
#include "core/enums/GateType.h"
#include "core/pool/PoolObject.h"
#include "machine/IGateLine.h"
#include "platform/tween/Tween.h"

class Door;
namespace engine {
class MeshRenderer;
struct Material;
}  // namespace engine

class GateLine : public PoolObject, public IGateLine {
 public:
  static constexpr float PUNCH_DELAY = 0.03f;  // between neighbouring stripes of a ripple
  static constexpr float PUNCH_TIME = 0.08f;   // one way of a pulse

  // --- set in the scene ---
  engine::MeshRenderer* MeshRenderer = nullptr;
  engine::Node* Mesh = nullptr;  // the node that pulses
  const engine::Material* PurpleMat = nullptr;
  const engine::Material* BlueMat = nullptr;
  const engine::Material* SoftBlueMat = nullptr;

  // The owning gate (null for a level-end gate's stripe) and the place counted
  // from the gate: 0..19 for a gate's own stripes, more once handed on.
  ::Door* Gate = nullptr;
  int Order = 0;

  int GetOrder() const override { return Order; }

  // The i-th stripe of a ripple: after i x 0.03 s the mesh swells to
  // (1.08, 1.08, 1.36) in 0.08 s and comes back.
  void PunchScale(int i);
  // Rate purple, Width soft blue, Length blue; a Range gate keeps the scene's material.
  void SetMaterial(GateType type);
  // The stripe spans the width of its gate across the track.
  void SetWidth(float width);

  // Remembers the scene's material, which a stripe goes back to in the pool.
  void Initialize(GameManager* gameManager) override;
  void OnSpawn() override;
  // Back to the scene's look and size: the next owner may be another kind of gate.
  void OnDeSpawn() override;

 private:
  void StopPunch();

  const engine::Material* mSceneMaterial = nullptr;

  engine::Tween mPunch;
};
