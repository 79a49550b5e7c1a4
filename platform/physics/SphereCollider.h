#pragma once
// A sphere volume. Under a non-uniform scale the largest axis scales the radius.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float Radius() const { return mRadius; }
  void SetRadius(float radius);

  ColliderShape Shape() const override;

 private:
  float mRadius = 0.5f;
};

}  // namespace engine
