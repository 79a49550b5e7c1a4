#pragma once
// A capsule volume along one local axis (Direction 0 = x, 1 = y, 2 = z). Height is
// measured end to end, caps included; it never gets shorter than the diameter.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return mRadius; }
  void SetRadius(float radius);
  float Height() const { return mHeight; }
  void SetHeight(float height);
  int Direction() const { return mDirection; }
  void SetDirection(int axis);

  ColliderShape Shape() const override;

 private:
  float mRadius = 0.5f;
  float mHeight = 2.0f;
  int mDirection = 1;
};

}  // namespace engine
