#pragma once
// The key pick-up, one step toward the key chest. A level spawns it from the
// pool at its spawn point and keeps a reference to it; going back to the pool
// clears that reference, so the level never points at an object it no longer
// owns. While out it spins about its up axis; touching it counts the key, bursts
// into copies of its own mesh and sends it back to the pool.
#include "core/pool/PoolObject.h"
#include "machine/IMachineInteractable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

class Level;
namespace engine {
struct Material;
}

class CollectableKey : public PoolObject, public IMachineInteractable {
 public:
  static constexpr float SPIN_TIME = 5.0f;      // seconds per turn
  static constexpr float EFFECT_HEIGHT = 2.0f;  // the burst starts this far above the key

  // The level that spawned it; null while it rests in the pool.
  ::Level* Level = nullptr;
  // --- set in the template: what the burst is made of ---
  engine::PrimitiveMesh Mesh = engine::PrimitiveMesh::Box;
  const engine::Material* Material = nullptr;
  // The node that spins; the key's own node when not set.
  engine::Node* SpinHolder = nullptr;

  // Starts the endless spin.
  void OnSpawn() override;
  // Stops the spin and clears the level's reference (when it still points here).
  void OnDeSpawn() override;
  // Counts the key, plays the burst, back to the pool. A key already back in the
  // pool ignores further touches.
  void OnInteract() override;

  bool IsSpinning() const { return mTween.IsActive(); }

 private:
  engine::Node* Spinner() const { return SpinHolder ? SpinHolder : GetNode(); }

  engine::Tween mTween;
};
