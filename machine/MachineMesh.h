#pragma once
// One machine look: the shape and colours that every row and column of the
// machine shows. Looks are procedural, so a look is a recipe for the mesh
// holders: the press body (the block each row carries) and the stamp head under
// it, each a primitive with its own proportions and colour.
#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

struct MachineMesh {
  const char* Name = "";
  engine::PrimitiveMesh BodyMesh = engine::PrimitiveMesh::Box;
  glm::vec3 BodyScale{1.0f};
  glm::vec4 BodyColor{1.0f};
  float BodyRoundness = 0.15f;
  engine::PrimitiveMesh HeadMesh = engine::PrimitiveMesh::Box;
  glm::vec3 HeadScale{1.0f};
  glm::vec4 HeadColor{1.0f};
};
