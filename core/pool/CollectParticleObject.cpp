/*
 * Gives a pooled burst the look of a pick-up. SetMesh does not play the effect, so the caller must
 * start it.
 */
#include "core/pool/CollectParticleObject.h"

#include "platform/particles/ParticleSystem.h"

void CollectParticleObject::OnSpawn() { StartDespawnTimer(); }

void CollectParticleObject::SetMesh(engine::PrimitiveMesh mesh, const engine::Material* material) {
  engine::ParticleSystem* ps = GetParticleSystem();
  if (!ps) return;
  ps->SetMesh(mesh, material);
  if (material) ps->StartColor = material->GetColor(engine::ColorProperty::BaseColor);
}
