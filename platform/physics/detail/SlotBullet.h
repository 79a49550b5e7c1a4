#pragma once
// The Bullet side of one collider slot. A slot owns one shape of each kind and a
// collision object that stays in the Bullet world for the slot's whole life, so
// enabling, disabling and reusing pooled volumes never creates or frees a
// broadphase proxy. The object is a btRigidBody of zero mass: the constraint
// solver then reads the velocity we give a kinematic volume.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/AxisCapsuleShape.h"

namespace engine::detail {

struct SlotBullet {
  SlotBullet() : Box(btVector3(0.5f, 0.5f, 0.5f)), Sphere(0.5f), Object(0.0f, nullptr, &Box) {
    LastStepTransform.setIdentity();
  }

  btBoxShape Box;
  btSphereShape Sphere;
  AxisCapsuleShape Capsule;
  btRigidBody Object;
  btTransform LastStepTransform;  // where a kinematic volume stood at the last step

  btConvexShape* Shape() { return static_cast<btConvexShape*>(Object.getCollisionShape()); }
};

}  // namespace engine::detail
