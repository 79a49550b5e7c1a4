#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Where the random values of a batch come from: a run of particles draws its
// values in one go, in the order one particle after the other would draw them,
// and each particle reads its own in that order. Every value is worked out with
// the same arithmetic as one drawn on the spot, so a seed replays the same run.
float Lerp(float min, float max, float v) { return min + (max - min) * v; }  // Random::Range, drawn

// Inlined into every batch loop, where it runs once a particle (the compiler
// would otherwise call out for it in some of the loops).
[[gnu::always_inline]] inline glm::vec3 RandomDirection(const float*& v) {
  const float z = Lerp(-1.0f, 1.0f, *v++);
  const float a = Lerp(0.0f, glm::two_pi<float>(), *v++);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// A start value as ParticleRange::Sample gives it: a range draws a value only
// when its maximum is above its minimum, otherwise it is its minimum.
struct RangeDraw {
  float Min;
  float Span;
  bool Draws;
  explicit RangeDraw(const ParticleRange& r) : Min(r.Min), Span(r.Max - r.Min), Draws(r.Max > r.Min) {}
  float Drawn(float v) const { return Min + Span * v; }  // a range that draws, from its unit value
  float From(const float*& v) const { return Draws ? Drawn(*v++) : Min; }
};

// The C library's cbrtf (glibc's), written out so the sphere's radius costs a
// few instructions instead of a call through frexpf and ldexpf: the same
// reduction to [0.5, 1), the same polynomial and Halley step in the same
// precisions, so the result is the same float for every input (checked against
// std::cbrt over every float). Zero, subnormal, negative and non-finite inputs,
// which the unit values never are but zero, go to the library.
// A float's bits and back (std::bit_cast is missing from the browser build's
// C++ library).
template <typename To, typename From>
To BitsAs(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

constexpr double CBRT2 = 1.2599210498948731648;      // 2^(1/3)
constexpr double SQR_CBRT2 = 1.5874010519681994748;  // 2^(2/3)
constexpr double CBRT_FACTOR[5] = {1.0 / SQR_CBRT2, 1.0 / CBRT2, 1.0, CBRT2, SQR_CBRT2};

float CubeRoot(float x) {
  const std::uint32_t bits = BitsAs<std::uint32_t>(x);
  const std::uint32_t biased = bits >> 23;  // the sign bit pushes negatives past 255
  if (biased == 0 || biased >= 255) return std::cbrt(x);
  const int xe = static_cast<int>(biased) - 126;  // x = xm * 2^xe
  const float xm = BitsAs<float>((bits & 0x007fffffu) | 0x3f000000u);
  const float u =
      static_cast<float>(0.492659620528969547 + (0.697570460207922770 - 0.191502161678719066 * xm) * xm);
  const float t2 = u * u * u;
  const float ym = static_cast<float>(u * (t2 + 2.0 * xm) / (2.0 * t2 + xm) * CBRT_FACTOR[2 + xe % 3]);
  // ldexpf(ym, xe / 3): ym is in [0.5, 1.6) and xe / 3 in [-41, 43], so the
  // result is a normal float and the scaling is exact.
  return ym * BitsAs<float>(static_cast<std::uint32_t>(xe / 3 + 127) << 23);
}

// Start position and unit direction in the node's local space. What depends
// only on the shape is worked out once per batch; the shape's type is a
// template argument so a batch's loop has no switch in it.
class ShapeSampler {
 public:
  static constexpr std::size_t MAX_DRAWS = 3;

  explicit ShapeSampler(const ParticleShape& shape)
      : mType(shape.Type),
        mRadius(std::max(shape.Radius, 0.0f)),
        mMaxTilt(glm::radians(std::clamp(shape.Angle, 0.0f, 90.0f))),
        mBoxSize(shape.BoxSize) {}

  ParticleShapeType Type() const { return mType; }

  // Random values one particle of this shape reads.
  std::size_t Draws() const {
    switch (mType) {
      case ParticleShapeType::Point:
      case ParticleShapeType::Cone:
        return 2;
      case ParticleShapeType::Sphere:
      case ParticleShapeType::Box:
        return 3;
    }
    return 0;
  }

  template <ParticleShapeType TYPE>
  void Sample(const float*& v, glm::vec3& pos, glm::vec3& dir) const {
    if constexpr (TYPE == ParticleShapeType::Point) {
      pos = glm::vec3(0.0f);
      dir = RandomDirection(v);
    } else if constexpr (TYPE == ParticleShapeType::Sphere) {
      dir = RandomDirection(v);
      // Cube root keeps the density even through the volume.
      pos = dir * (CubeRoot(*v++) * mRadius);
    } else if constexpr (TYPE == ParticleShapeType::Cone) {
      const float fraction = std::sqrt(*v++);  // uniform over the base disc
      const float a = Lerp(0.0f, glm::two_pi<float>(), *v++);
      const float radius = mRadius * fraction;
      const float ca = std::cos(a);
      const float sa = std::sin(a);
      pos = glm::vec3(ca * radius, 0.0f, sa * radius);
      // Particles from the rim leave at the full angle, those from the centre straight up.
      const float tilt = mMaxTilt * fraction;
      const float st = std::sin(tilt);
      dir = glm::vec3(ca * st, std::cos(tilt), sa * st);
    } else if constexpr (TYPE == ParticleShapeType::Box) {
      const float x = Lerp(-0.5f, 0.5f, *v++);
      const float y = Lerp(-0.5f, 0.5f, *v++);
      const float z = Lerp(-0.5f, 0.5f, *v++);
      pos = glm::vec3(x, y, z) * mBoxSize;
      dir = glm::vec3(0.0f, 1.0f, 0.0f);
    } else {  // not a shape: from the node, straight up
      pos = glm::vec3(0.0f);
      dir = glm::vec3(0.0f, 1.0f, 0.0f);
    }
  }

 private:
  ParticleShapeType mType;
  float mRadius;
  float mMaxTilt;
  glm::vec3 mBoxSize;
};

constexpr auto NO_SHAPE = static_cast<ParticleShapeType>(-1);

// What one batch writes: the start values and the node's transform, read once.
struct BatchSetup {
  ShapeSampler Shape;
  RangeDraw Lifetime, Speed, Size;
  glm::mat4 ToWorld;
  glm::quat Rotation;
  glm::vec4 Color;
};

// Writes m particles from their random values, in order, into out. With
// ALL_DRAW every start value is a range that draws (the game's effects all are),
// so the loop reads each value without asking whether it draws (Drawn, as From
// does when it draws).
template <ParticleShapeType TYPE, bool WORLD, bool ALL_DRAW>
void WriteParticles(const BatchSetup& b, const float* v, int m, Particle* out) {
  // Copies held apart from the particles being written, so each value is read once.
  const RangeDraw lifetime = b.Lifetime, speed = b.Speed, size = b.Size;
  for (int i = 0; i < m; ++i) {
    glm::vec3 pos, dir;
    b.Shape.Sample<TYPE>(v, pos, dir);
    float life, s, startSize;
    if constexpr (ALL_DRAW) {
      life = lifetime.Drawn(v[0]);
      s = speed.Drawn(v[1]);
      startSize = size.Drawn(v[2]);
      v += 3;
    } else {
      life = b.Lifetime.From(v);
      s = b.Speed.From(v);
      startSize = b.Size.From(v);
    }
    Particle& p = out[i];
    if constexpr (WORLD) {
      p.Position = glm::vec3(b.ToWorld * glm::vec4(pos, 1.0f));
      p.Velocity = (b.Rotation * dir) * s;
    } else {
      p.Position = pos;
      p.Velocity = dir * s;
    }
    p.StartColor = b.Color;
    p.StartSize = startSize;
    p.Age = 0.0f;
    p.Lifetime = life;
  }
}

template <bool WORLD, bool ALL_DRAW>
void WriteParticles(const BatchSetup& b, const float* v, int m, Particle* out) {
  switch (b.Shape.Type()) {
    case ParticleShapeType::Point:
      return WriteParticles<ParticleShapeType::Point, WORLD, ALL_DRAW>(b, v, m, out);
    case ParticleShapeType::Sphere:
      return WriteParticles<ParticleShapeType::Sphere, WORLD, ALL_DRAW>(b, v, m, out);
    case ParticleShapeType::Cone:
      return WriteParticles<ParticleShapeType::Cone, WORLD, ALL_DRAW>(b, v, m, out);
    case ParticleShapeType::Box:
      return WriteParticles<ParticleShapeType::Box, WORLD, ALL_DRAW>(b, v, m, out);
  }
  WriteParticles<NO_SHAPE, WORLD, ALL_DRAW>(b, v, m, out);
}

void WriteParticles(const BatchSetup& b, bool world, const float* v, int m, Particle* out) {
  const bool allDraw = b.Lifetime.Draws && b.Speed.Draws && b.Size.Draws;
  if (world)
    allDraw ? WriteParticles<true, true>(b, v, m, out) : WriteParticles<true, false>(b, v, m, out);
  else
    allDraw ? WriteParticles<false, true>(b, v, m, out) : WriteParticles<false, false>(b, v, m, out);
}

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
  const bool world = SimulationSpace == ParticleSimulationSpace::World;
  // The node does not move within a batch: one look at its transform serves all.
  const BatchSetup setup{ShapeSampler(Shape),
                         RangeDraw(StartLifetime),
                         RangeDraw(StartSpeed),
                         RangeDraw(StartSize),
                         world ? GetNode()->LocalToWorld() : glm::mat4(1.0f),
                         world ? GetNode()->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                         StartColor};
  const std::size_t perParticle =
      setup.Shape.Draws() + setup.Lifetime.Draws + setup.Speed.Draws + setup.Size.Draws;
  // Room for MaxParticles was made when the effect played: n particles fit.
  // The new ones are written in place, one run after the other.
  std::size_t at = mParticles.size();
  mParticles.resize(at + static_cast<std::size_t>(n));
  constexpr int RUN = 64;
  float draws[RUN * (ShapeSampler::MAX_DRAWS + 3)];
  for (int done = 0; done < n;) {
    const int m = std::min(RUN, n - done);
    rng.Values(draws, perParticle * static_cast<std::size_t>(m));
    Particle* out = mParticles.data() + at;
    WriteParticles(setup, world, draws, m, out);
    at += static_cast<std::size_t>(m);
    done += m;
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
    // The accumulator keeps what is left below one particle, so without a rate
    // (a one-shot effect's bursts) it has nothing whole to give.
    double whole = 0.0;
    if (rate > 0.0f) {
      mRateAccumulator += rate * (to - from);
      whole = std::floor(mRateAccumulator);
      mRateAccumulator -= static_cast<float>(whole);
    }
    for (const ParticleBurst& b : Bursts)
      if (b.Time >= from && b.Time < to && b.Count > 0) whole += b.Count;
    const double room = static_cast<double>(MaxParticles) - static_cast<double>(mParticles.size());
    const int n = static_cast<int>(std::clamp(whole, 0.0, std::max(room, 0.0)));
    if (n > 0) EmitBatch(n, rng);  // most frames of a one-shot effect emit nothing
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
