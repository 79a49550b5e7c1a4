#pragma once
// Makes the colliders on its node and below move as one body.
//   Kinematic: the node moves it (game code, tweens); it pushes dynamic bodies
//     out of its way and never reacts to them.
//   Dynamic: the simulation moves it (gravity, forces, contacts) and writes the
//     result back to the node after every step. Its solid colliders form one
//     compound shape; its trigger colliders ride along and still report overlaps.
// Mass, drag and the freeze flags only matter to a dynamic body.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
 public:
  // Freeze flags (the usual engine values, so they read the same in level data).
  static constexpr std::uint32_t FREEZE_NONE = 0;
  static constexpr std::uint32_t FREEZE_POSITION_X = 1u << 1;
  static constexpr std::uint32_t FREEZE_POSITION_Y = 1u << 2;
  static constexpr std::uint32_t FREEZE_POSITION_Z = 1u << 3;
  static constexpr std::uint32_t FREEZE_ROTATION_X = 1u << 4;
  static constexpr std::uint32_t FREEZE_ROTATION_Y = 1u << 5;
  static constexpr std::uint32_t FREEZE_ROTATION_Z = 1u << 6;
  static constexpr std::uint32_t FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z;
  static constexpr std::uint32_t FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z;
  static constexpr std::uint32_t FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION;

  ~RigidBody() override;

  bool IsKinematic() const { return mKinematic; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return mUseGravity; }
  void SetUseGravity(bool useGravity);
  float Mass() const { return mMass; }
  // Must be positive and finite; anything else is refused with a warning.
  void SetMass(float mass);
  // Velocity damping per second (0 = none); negative values are refused.
  float Drag() const { return mDrag; }
  void SetDrag(float drag);
  float AngularDrag() const { return mAngularDrag; }
  void SetAngularDrag(float drag);
  std::uint32_t Constraints() const { return mConstraints; }
  void SetConstraints(std::uint32_t freezeFlags);

  // World-space velocity. For a kinematic body: how fast its node moved over the
  // last step; setting it does nothing (the node moves a kinematic body).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second, world space.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  // A force (mass x acceleration) that acts over the next step; only a simulated
  // body feels it.
  void AddForce(const glm::vec3& force);
  void AddTorque(const glm::vec3& torque);
  // An instant change of momentum (mass x velocity change). A dynamic body that is
  // not simulated yet keeps it for when it starts.
  void AddImpulse(const glm::vec3& impulse);

  // True while the simulation moves this body: dynamic, enabled, and with at least
  // one enabled solid collider.
  bool IsSimulated() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t NO_RECORD = 0xffffffffu;

  PhysicsWorld* mWorld = nullptr;
  std::uint32_t mRecord = NO_RECORD;
  float mMass = 1.0f;
  float mDrag = 0.0f;
  float mAngularDrag = 0.05f;
  bool mKinematic = false;
  bool mUseGravity = true;
  std::uint32_t mConstraints = FREEZE_NONE;
  // Held while the body is not simulated, handed over when it starts.
  glm::vec3 mVelocity{0.0f};
  glm::vec3 mAngularVelocity{0.0f};
};

}  // namespace engine
