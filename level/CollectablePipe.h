#pragma once
// The new-pipe pick-up: it shows the pipe the player would get next, and taking
// it lends that pipe (and its boost to collected money) to the machine until the
// new-pipe offer is answered. A level spawns it from the pool at its spawn point
// and keeps a reference to it; going back to the pool clears that reference.
//
// The models come in catalogue order from the scene and are put in offer order
// (NewPipeOfferOrder) at set-up: entry k of MeshObjects is the pipe of level k + 1,
// so the pick-up spawned at pipe level k shows MeshObjects[k].
#include <vector>

#include "core/pool/PoolObject.h"
#include "machine/IMachineInteractable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

class Level;
namespace engine {
struct Material;
}

class CollectablePipe : public PoolObject, public IMachineInteractable {
 public:
  static constexpr float SPIN_TIME = 5.0f;  // seconds per turn, like the key
  static constexpr float FLOAT_HEIGHT = 0.2f;
  static constexpr float FLOAT_TIME = 0.4f;  // each way
  static constexpr float EFFECT_HEIGHT = 2.0f;
  static constexpr float EFFECT_DELAY = 0.1f;  // real time, so a paused game still shows it

  // --- set in the template ---
  engine::Node* PipeHolder = nullptr;             // the spinning model holder
  engine::Node* CanvasHolder = nullptr;           // the floating label holder
  std::vector<engine::Node*> DefaultMeshObjects;  // pipe models, catalogue order
  std::vector<engine::PrimitiveMesh> DefaultMeshes;
  std::vector<const engine::Material*> DefaultMaterials;
  // The same in offer order (filled at set-up).
  std::vector<engine::Node*> MeshObjects;
  std::vector<engine::PrimitiveMesh> Meshes;
  std::vector<const engine::Material*> Materials;

  // The level that spawned it; null while it rests in the pool.
  ::Level* Level = nullptr;

  // Puts the models in offer order.
  void Initialize(GameManager* gameManager) override;
  // Shows the pipe of the next level; spins the model and floats the label.
  void OnSpawn() override;
  // Stops both, hides every model, clears the level's reference.
  void OnDeSpawn() override;
  // Lends the pipe to the runner, bursts, back to the pool.
  void OnInteract() override;

  // The pipe level at spawn.
  int GetLevel() const { return mLevel; }
  // The model shown now (null when none is).
  engine::Node* ShownModel() const;
  bool IsSpinning() const { return mTween.IsActive(); }
  bool IsFloating() const { return mCanvasTween.IsActive(); }

 private:
  void ReorderMeshes();
  bool OrderFits(const std::vector<int>& order) const;

  int mLevel = 0;
  float mCanvasY = 0.0f;
  engine::Tween mTween;
  engine::Tween mCanvasTween;
};
