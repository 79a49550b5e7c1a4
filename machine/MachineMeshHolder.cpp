/*
 * Copies a look's recipe onto the holder's two renderers and remembers the look even when either
 * is missing.
 */
#include "machine/MachineMeshHolder.h"

namespace {

void Apply(engine::MeshRenderer* renderer, engine::PrimitiveMesh mesh, const glm::vec3& scale, const glm::vec4& colour,
           float roundness) {
  if (!renderer) return;
  renderer->Mesh = mesh;
  renderer->Roundness = roundness;
  renderer->SetColor(engine::ColorProperty::BaseColor, colour);
  if (engine::Node* node = renderer->GetNode()) node->SetLocalScale(scale);
}

}  // namespace

void MachineMeshHolder::Show(const MachineMesh& mesh) {
  mShown = mesh;
  // Scales multiply per axis from the fixed base, 0.5 by 1.2 giving 0.6, so repeated calls don't
  // compound.
  Apply(Body, mesh.BodyMesh, BodyBaseScale * mesh.BodyScale, mesh.BodyColor, mesh.BodyRoundness);
  Apply(Head, mesh.HeadMesh, HeadBaseScale * mesh.HeadScale, mesh.HeadColor, 0.15f);
}
