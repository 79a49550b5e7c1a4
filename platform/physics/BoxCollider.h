#pragma once
// A box volume; Size is the full edge length on each local axis.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& Size() const { return mSize; }
  void SetSize(const glm::vec3& size);

  ColliderShape Shape() const override;

 private:
  glm::vec3 mSize{1.0f};
};

}  // namespace engine
