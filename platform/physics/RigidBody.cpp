/*
 * Keeps a body's settings and held velocities, and passes changes to the physics world while the
 * body is registered there. Enabling registers it; disabling, destroying or deleting it
 * unregisters it as long as mWorld is set. Setters store the new value first and call the world
 * second, so the fields are already up to date when the world is told. Velocity reads come from
 * the world when there is one, otherwise from the fields here.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
const char* NameOf(const Component& c) { return c.GetNode() ? c.GetNode()->Name().c_str() : ""; }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Covers a body deleted while still registered, which could leave the world with a dangling
// reference.
RigidBody::~RigidBody() {
  if (mWorld) mWorld->UnregisterBody(*this);
}

void RigidBody::OnEnable() {
  if (Scene* scene = GetScene()) scene->GetSystem<PhysicsWorld>().RegisterBody(*this);
}

void RigidBody::OnDisable() {
  if (mWorld) mWorld->UnregisterBody(*this);
}

void RigidBody::OnDestroy() {
  if (mWorld) mWorld->UnregisterBody(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (kinematic == mKinematic) return;
  mKinematic = kinematic;
  // Drops the held speed, so a later switch back to dynamic does not revive motion from before.
  if (kinematic) mVelocity = mAngularVelocity = glm::vec3(0.0f);
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (useGravity == mUseGravity) return;
  mUseGravity = useGravity;
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

void RigidBody::SetMass(float mass) {
  // NaN fails every ordered comparison, so it needs the isfinite test; a mass above zero also
  // keeps AddImpulse from dividing by zero.
  if (!std::isfinite(mass) || mass <= 0.0f) {
    spdlog::warn("RigidBody::SetMass on '{}': mass {} must be a positive number; kept {}", NameOf(*this), mass, mMass);
    return;
  }
  mMass = mass;
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

void RigidBody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    spdlog::warn("RigidBody::SetDrag on '{}': drag {} must be zero or more; kept {}", NameOf(*this), drag, mDrag);
    return;
  }
  mDrag = drag;
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

void RigidBody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    spdlog::warn("RigidBody::SetAngularDrag on '{}': drag {} must be zero or more; kept {}", NameOf(*this), drag,
                 mAngularDrag);
    return;
  }
  mAngularDrag = drag;
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

void RigidBody::SetConstraints(std::uint32_t freezeFlags) {
  // Drops bits outside the six freeze flags: 0x83 & 0x7E leaves 0x02, which is FREEZE_POSITION_X.
  mConstraints = freezeFlags & FREEZE_ALL;
  if (mWorld) mWorld->OnBodySettingsChanged(*this);
}

glm::vec3 RigidBody::Velocity() const { return mWorld ? mWorld->BodyVelocity(*this) : mVelocity; }

glm::vec3 RigidBody::AngularVelocity() const { return mWorld ? mWorld->BodyAngularVelocity(*this) : mAngularVelocity; }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (!Finite(velocity)) {
    spdlog::warn("RigidBody::SetVelocity on '{}': the velocity is not a finite vector; kept", NameOf(*this));
    return;
  }
  if (mKinematic) return;  // a kinematic body moves with its node only
  mVelocity = velocity;
  // The world call takes both velocities, so the current spin is read back and passed along; the
  // held mAngularVelocity may be older than the simulated one.
  if (mWorld) mWorld->SetBodyVelocity(*this, velocity, AngularVelocity());
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!Finite(velocity)) {
    spdlog::warn("RigidBody::SetAngularVelocity on '{}': the velocity is not a finite vector; kept", NameOf(*this));
    return;
  }
  if (mKinematic) return;
  mAngularVelocity = velocity;
  if (mWorld) mWorld->SetBodyVelocity(*this, Velocity(), velocity);
}

void RigidBody::AddForce(const glm::vec3& force) {
  if (!Finite(force)) {
    spdlog::warn("RigidBody::AddForce on '{}': the force is not a finite vector; ignored", NameOf(*this));
    return;
  }
  // No copy is held here, unlike an impulse: without a world the force is lost.
  if (mWorld) mWorld->AddBodyForce(*this, force, glm::vec3(0.0f));
}

void RigidBody::AddTorque(const glm::vec3& torque) {
  if (!Finite(torque)) {
    spdlog::warn("RigidBody::AddTorque on '{}': the torque is not a finite vector; ignored", NameOf(*this));
    return;
  }
  if (mWorld) mWorld->AddBodyForce(*this, glm::vec3(0.0f), torque);
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
  if (!Finite(impulse)) {
    spdlog::warn("RigidBody::AddImpulse on '{}': the impulse is not a finite vector; ignored", NameOf(*this));
    return;
  }
  if (mKinematic) return;
  // A simulated body takes the impulse in the world; otherwise it becomes held velocity, so an
  // impulse of 6 on mass 2 adds 3.
  if (mWorld && mWorld->BodySimulated(*this))
    mWorld->AddBodyImpulse(*this, impulse);
  else
    mVelocity += impulse / mMass;  // taken along when the body starts to move
}

bool RigidBody::IsSimulated() const { return mWorld && mWorld->BodySimulated(*this); }

bool RigidBody::IsSleeping() const { return mWorld && mWorld->BodySleeping(*this); }

void RigidBody::WakeUp() {
  if (mWorld) mWorld->WakeBody(*this);
}

}  // namespace engine
