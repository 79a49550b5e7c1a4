#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Scene.h"

namespace engine {

namespace {

// Every ParticleSystem on the nodes below n, depth first, in child order.
template <typename F>
void VisitChildSystems(const Node* n, F& f) {
  for (Node* child : n->Children()) {
    for (const auto& c : child->Components())
      if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
    VisitChildSystems(child, f);
  }
}

glm::vec3 RandomDirection(Random& rng) {
  const float z = rng.Range(-1.0f, 1.0f);
  const float a = rng.Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Start position and unit direction in the node's local space. What depends
// only on the shape is worked out once per batch; the random draws and the
// arithmetic per particle are the same as ever, so a seed replays the same run.
class ShapeSampler {
 public:
  explicit ShapeSampler(const ParticleShape& shape)
      : mType(shape.Type),
        mRadius(std::max(shape.Radius, 0.0f)),
        mMaxTilt(glm::radians(std::clamp(shape.Angle, 0.0f, 90.0f))),
        mBoxSize(shape.BoxSize) {}

  void Sample(Random& rng, glm::vec3& pos, glm::vec3& dir) const {
    switch (mType) {
      case ParticleShapeType::Point:
        pos = glm::vec3(0.0f);
        dir = RandomDirection(rng);
        return;
      case ParticleShapeType::Sphere: {
        dir = RandomDirection(rng);
        // Cube root keeps the density even through the volume.
        pos = dir * (std::cbrt(rng.Value()) * mRadius);
        return;
      }
      case ParticleShapeType::Cone: {
        const float fraction = std::sqrt(rng.Value());  // uniform over the base disc
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        const float radius = mRadius * fraction;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        pos = glm::vec3(ca * radius, 0.0f, sa * radius);
        // Particles from the rim leave at the full angle, those from the centre straight up.
        const float tilt = mMaxTilt * fraction;
        const float st = std::sin(tilt);
        dir = glm::vec3(ca * st, std::cos(tilt), sa * st);
        return;
      }
      case ParticleShapeType::Box: {
        const float x = rng.Range(-0.5f, 0.5f);
        const float y = rng.Range(-0.5f, 0.5f);
        const float z = rng.Range(-0.5f, 0.5f);
        pos = glm::vec3(x, y, z) * mBoxSize;
        dir = glm::vec3(0.0f, 1.0f, 0.0f);
        return;
      }
    }
    pos = glm::vec3(0.0f);
    dir = glm::vec3(0.0f, 1.0f, 0.0f);
  }

 private:
  ParticleShapeType mType;
  float mRadius;
  float mMaxTilt;
  glm::vec3 mBoxSize;
};

}  // namespace

void ParticleSystem::SetMesh(PrimitiveMesh mesh, const engine::Material* material) {
  RenderMode = ParticleRenderMode::Mesh;
  Mesh = mesh;
  RenderMaterial = material;
}

void ParticleSystem::SetOneBurst(float duration, int count) {
  Duration = duration;
  Looping = false;
  RateOverTime = 0.0f;
  Bursts = {{0.0f, count}};
  MaxParticles = count;
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.PlaySelf(); };
  VisitChildSystems(GetNode(), f);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  StopSelf(clear);
  if (!withChildren) return;
  auto f = [clear](ParticleSystem& ps) { ps.StopSelf(clear); };
  VisitChildSystems(GetNode(), f);
}

void ParticleSystem::Clear(bool withChildren) {
  mParticles.clear();
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.mParticles.clear(); };
  VisitChildSystems(GetNode(), f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = mEmitting || !mParticles.empty();
  if (alive || !withChildren) return alive;
  auto f = [&alive](ParticleSystem& ps) { alive = alive || ps.mEmitting || !ps.mParticles.empty(); };
  VisitChildSystems(GetNode(), f);
  return alive;
}

void ParticleSystem::PlaySelf() {
  mAwakePending = false;
  if (mPlaying && mEmitting) return;
  Reserve();
  mPlaying = true;
  mEmitting = true;
  mTime = 0.0f;
  mRateAccumulator = 0.0f;
}

void ParticleSystem::StopSelf(bool clear) {
  mAwakePending = false;
  mPlaying = false;
  mEmitting = false;
  if (clear) mParticles.clear();
}

void ParticleSystem::Reserve() {
  if (MaxParticles > 0 && mParticles.capacity() < static_cast<std::size_t>(MaxParticles))
    mParticles.reserve(static_cast<std::size_t>(MaxParticles));
}

void ParticleSystem::ReserveParticles(bool withChildren) {
  Reserve();
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.Reserve(); };
  VisitChildSystems(GetNode(), f);
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || !GetScene()) return;
  Reserve();
  EmitBatch(count, GetScene()->Rng());
}

void ParticleSystem::EmitBatch(int count, Random& rng) {
  const int room = MaxParticles - static_cast<int>(mParticles.size());
  const int n = std::min(count, room);
  if (n <= 0) return;
  const ShapeSampler shape(Shape);
  const bool world = SimulationSpace == ParticleSimulationSpace::World;
  // The node does not move within a batch: one look at its transform serves all.
  const glm::mat4 toWorld = world ? GetNode()->LocalToWorld() : glm::mat4(1.0f);
  const glm::quat rotation = world ? GetNode()->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    glm::vec3 pos, dir;
    shape.Sample(rng, pos, dir);
    Particle& p = mParticles.emplace_back();
    p.Lifetime = StartLifetime.Sample(rng);
    const float speed = StartSpeed.Sample(rng);
    p.StartSize = StartSize.Sample(rng);
    if (world) {
      p.Position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
      p.Velocity = (rotation * dir) * speed;
    } else {
      p.Position = pos;
      p.Velocity = dir * speed;
    }
    p.StartColor = StartColor;
  }
}

void ParticleSystem::AgeParticles(float dt) {
  glm::vec3 gravity(0.0f, -STANDARD_GRAVITY * Gravity, 0.0f);
  // Gravity pulls down in the world; a local-space effect feels it turned into its own axes.
  if (Gravity != 0.0f && SimulationSpace == ParticleSimulationSpace::Local)
    gravity = glm::inverse(GetNode()->Rotation()) * gravity;
  const glm::vec3 dv = gravity * dt;
  // Only age and motion: colour and size are read from the age when drawn.
  for (std::size_t i = 0; i < mParticles.size();) {
    Particle& p = mParticles[i];
    p.Age += dt;
    if (p.Age >= p.Lifetime) {
      p = mParticles.back();
      mParticles.pop_back();
      continue;
    }
    p.Velocity += dv;
    p.Position += p.Velocity * dt;
    ++i;
  }
}

void ParticleSystem::AdvanceEmission(float dt) {
  Random& rng = GetScene()->Rng();
  const float cycle = CycleLength();
  const float rate = std::max(RateOverTime, 0.0f);
  float remaining = dt;
  // One pass per emission cycle the frame touches; a long frame on a short
  // looping effect is bounded rather than left to spin.
  for (int pass = 0; pass < 64 && remaining > 0.0f && mEmitting; ++pass) {
    const float from = mTime;
    const float to = std::min(from + remaining, cycle);
    if (to <= from) break;
    remaining -= to - from;
    mRateAccumulator += rate * (to - from);
    double whole = std::floor(mRateAccumulator);
    mRateAccumulator -= static_cast<float>(whole);
    for (const ParticleBurst& b : Bursts)
      if (b.Time >= from && b.Time < to && b.Count > 0) whole += b.Count;
    const double room = static_cast<double>(MaxParticles) - static_cast<double>(mParticles.size());
    const int n = static_cast<int>(std::clamp(whole, 0.0, std::max(room, 0.0)));
    EmitBatch(n, rng);
    mTime = to;
    if (mTime >= cycle) {
      if (Looping)
        mTime = 0.0f;
      else
        mEmitting = false;
    }
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f || !GetScene()) return;
  if (!mParticles.empty()) AgeParticles(dt);
  if (mEmitting) AdvanceEmission(dt);
  if (mPlaying && !mEmitting && mParticles.empty()) mPlaying = false;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return SimulationSpace == ParticleSimulationSpace::World ? p.Position : GetNode()->TransformPoint(p.Position);
}

void ParticleSystem::OnEnable() { mAwakePending = true; }

// An effect that goes inactive (a pooled object going back) ends there: its
// particles are not drawn any more, and its next life starts from nothing
// instead of carrying on the old particles and the old emission clock.
void ParticleSystem::OnDisable() { StopSelf(true); }

void ParticleSystem::Update() {
  if (mAwakePending) {
    mAwakePending = false;
    if (PlayOnAwake) PlaySelf();
  }
  Simulate(GetTime().DeltaTime);
}

}  // namespace engine
