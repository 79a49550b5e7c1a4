#pragma once
// A place on a row or column where the machine look is drawn: a body renderer
// and a head renderer, each on its own node, whose mesh, colour and scale the
// look sets. The holder's node itself keeps its place in the row.
#include "machine/MachineMesh.h"
#include "platform/core/Component.h"

class MachineMeshHolder : public engine::Component {
 public:
  // Set in the template; either may be missing.
  engine::MeshRenderer* Body = nullptr;
  engine::MeshRenderer* Head = nullptr;
  // Scale the holder's parts have at look scale 1 (a column's body is narrower
  // than a row's, for one).
  glm::vec3 BodyBaseScale{1.0f};
  glm::vec3 HeadBaseScale{1.0f};

  void Show(const MachineMesh& mesh);
  // The look shown last (empty name before the first Show).
  const MachineMesh& Shown() const { return mShown; }

 private:
  MachineMesh mShown;
};
