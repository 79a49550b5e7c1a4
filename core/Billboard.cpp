/*
 * Aims the node at the camera's x and z, both negated.
 */
#include "core/Billboard.h"

void Billboard::Update() {
  engine::Node* cam = GetMainCamera();
  if (!cam) return;
  engine::Node* self = GetTransform();
  const glm::vec3 c = cam->Position();
  self->LookAt({-c.x, self->Position().y, -c.z});
}
