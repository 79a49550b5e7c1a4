#pragma once
// The burst of a collected pick-up: the spawner hands it the pick-up's mesh and
// material so the burst looks like the item, then plays it. Spawning only starts
// the timed despawn.
#include "core/pool/PoolParticleObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class CollectParticleObject : public PoolParticleObject {
 public:
  void OnSpawn() override;
  // Particles are drawn as that mesh, and the effect's start colour becomes the
  // material's "_BaseColor".
  void SetMesh(engine::PrimitiveMesh mesh, const engine::Material* material);
};
