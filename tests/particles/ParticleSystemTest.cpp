// Particle effects: emission timing, lifetimes, stop and clear, child effects,
// colour over lifetime, time scale, replay and steady-state memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

namespace {
// Drives particle effects by scene ticks, or directly with Emit and Simulate, and compares the
// live particles with counts, ages, colours and positions worked out by hand. Effects mostly come
// from MakeEffect, which emits nothing by itself, so each test switches on just what it measures.
// The counter here is fed by the replaced global operator new and covers the whole program; the
// last test reads it before and after a long run to show that warmed effects no longer allocate.
std::atomic<long> gAllocations{0};
}

// Replaces the global allocation function for the whole test program. A request for zero bytes
// asks malloc for one, because malloc(0) may return null while operator new has to return a valid
// pointer or throw.
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc and so must go back through free. The
// sized form below is replaced as well, since the compiler may call either.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Rounds to a whole number of frames, so 0.25 s is 15 ticks, and counts them as integers to keep
// float error from adding or losing one.
void RunFor(Scene& scene, float seconds) {
  const int frames = static_cast<int>(std::lround(seconds / FRAME));
  for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
}

// A one-shot effect that emits only what a test asks for.
ParticleSystem* MakeEffect(Scene& scene, const char* name = "Fx", Node* parent = nullptr) {
  Node* n = scene.CreateNode(name, parent);
  auto* ps = n->AddComponent<ParticleSystem>();
  // Switched off before the first tick, as a newly added effect would otherwise start playing by
  // itself.
  ps->PlayOnAwake = false;
  ps->Looping = false;
  ps->Duration = 1.0f;
  ps->RateOverTime = 0.0f;
  ps->StartLifetime = 0.5f;
  // With a speed of 1 a particle's velocity is also its unit direction, which the shape test
  // relies on.
  ps->StartSpeed = 1.0f;
  return ps;
}

// Compares each channel on its own, so one channel that is off cannot be hidden by the others.
bool Near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-4f) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps &&
         std::abs(a.w - b.w) < eps;
}

}  // namespace

TEST(ParticleSystem, BurstsSpawnTheirCountOnTimeAndParticlesDieAfterTheirLifetime) {
  Scene scene;
  ParticleSystem* ps = MakeEffect(scene);
  ps->Bursts = {{0.0f, 12}, {0.25f, 5}};
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);  // nothing before the first frame
  // This tick counts towards the times noted below: 1 frame plus the 12 of the next run make 13
  // frames, or 0.217 s.
  scene.Tick(FRAME);
  EXPECT_EQ(ps->ParticleCount(), 12);
  RunFor(scene, 0.2f);  // t ~ 0.217
  EXPECT_EQ(ps->ParticleCount(), 12);
  RunFor(scene, 0.1f);  // t ~ 0.317: the second burst fired
  EXPECT_EQ(ps->ParticleCount(), 17);
  // The second burst's particles are only about 0.3 s old here, so they are the 5 of 17 that
  // remain.
  RunFor(scene, 0.25f);  // t ~ 0.567: the first burst's particles are 0.55 s old
  EXPECT_EQ(ps->ParticleCount(), 5);
  RunFor(scene, 0.25f);  // t ~ 0.817: all gone, but the 1 s cycle is not over yet
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying());
  RunFor(scene, 0.25f);  // past the duration of a non-looping effect
  EXPECT_FALSE(ps->IsPlaying());
  // An effect counts as alive while it plays or still holds particles; here both have ended.
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, ALoopingEffectFiresItsBurstsEveryCycleAndEmitsAtItsRate) {
  Scene scene;
  ParticleSystem* bursts = MakeEffect(scene, "Bursts");
  bursts->Looping = true;
  bursts->Duration = 0.5f;
  bursts->StartLifetime = 0.2f;
  bursts->Bursts = {{0.0f, 3}};
  ParticleSystem* rate = MakeEffect(scene, "Rate");
  rate->Looping = true;
  rate->RateOverTime = 30.0f;
  rate->StartLifetime = 10.0f;
  bursts->Play();
  rate->Play();
  RunFor(scene, 0.3f);
  // The first burst lived 0.2 s and the next cycle starts at 0.5 s, so there is a gap with no
  // particles.
  EXPECT_EQ(bursts->ParticleCount(), 0);
  RunFor(scene, 0.25f);  // t ~ 0.55: the second cycle's burst
  EXPECT_EQ(bursts->ParticleCount(), 3);
  RunFor(scene, 1.45f);  // t = 2 s
  // 30 per second for 2 s gives 60, and the 10 s lifetime means none has died. The tolerance of
  // one allows for float error in the emission clock.
  EXPECT_NEAR(rate->ParticleCount(), 60, 1);
  EXPECT_TRUE(bursts->IsPlaying());
}

TEST(ParticleSystem, StopWithClearEmptiesAtOnceWithoutClearLetsParticlesFinish) {
  Scene scene;
  ParticleSystem* kept = MakeEffect(scene, "Kept");
  ParticleSystem* cleared = MakeEffect(scene, "Cleared");
  for (ParticleSystem* ps : {kept, cleared}) {
    ps->Looping = true;
    ps->RateOverTime = 40.0f;
    ps->StartLifetime = 0.5f;
    ps->Play();
  }
  RunFor(scene, 0.3f);
  const int before = kept->ParticleCount();
  ASSERT_GT(before, 5);
  // The first argument extends the stop to child effects, the second removes the live particles.
  kept->Stop(true, false);
  cleared->Stop(true, true);
  EXPECT_EQ(cleared->ParticleCount(), 0);
  EXPECT_FALSE(cleared->IsAlive());
  EXPECT_EQ(kept->ParticleCount(), before);
  EXPECT_FALSE(kept->IsPlaying());
  EXPECT_TRUE(kept->IsAlive());
  int last = before;
  // The count is compared on each frame, since a check at the end alone would miss particles
  // emitted after the stop that had died by then.
  for (int f = 0; f < 40; ++f) {  // 0.67 s: longer than a lifetime
    scene.Tick(FRAME);
    EXPECT_LE(kept->ParticleCount(), last) << "a stopped effect emitted at frame " << f;
    last = kept->ParticleCount();
  }
  EXPECT_EQ(kept->ParticleCount(), 0);
  EXPECT_FALSE(kept->IsAlive());
  EXPECT_EQ(cleared->ParticleCount(), 0);
}

TEST(ParticleSystem, TimeScaleZeroFreezesParticlesAndEmission) {
  Scene scene;
  ParticleSystem* ps = MakeEffect(scene);
  ps->Looping = true;
  ps->RateOverTime = 30.0f;
  ps->StartLifetime = 1.0f;
  ps->StartSpeed = 2.0f;
  ps->Play();
  RunFor(scene, 0.5f);
  // A copy is needed, because the effect goes on updating its own particles.
  const std::vector<Particle> frozen(ps->Particles().begin(), ps->Particles().end());
  ASSERT_FALSE(frozen.empty());
  scene.GetTime().TimeScale = 0.0f;
  // Twice the lifetime: if age ignored the time scale, all the particles would be gone by the end.
  RunFor(scene, 2.0f);
  ASSERT_EQ(ps->ParticleCount(), static_cast<int>(frozen.size()));
  for (std::size_t i = 0; i < frozen.size(); ++i) {
    EXPECT_EQ(ps->Particles()[i].Position, frozen[i].Position);
    EXPECT_EQ(ps->Particles()[i].Age, frozen[i].Age);
  }
  EXPECT_TRUE(ps->IsPlaying());
  scene.GetTime().TimeScale = 1.0f;
  scene.Tick(FRAME);
  // Guards against an effect that stays frozen after the time scale returns to 1.
  EXPECT_NE(ps->Particles()[0].Position, frozen[0].Position);
}

TEST(ParticleSystem, ChildEffectsPlayAndStopWithTheParent) {
  Scene scene;
  ParticleSystem* parent = MakeEffect(scene, "Parent");
  ParticleSystem* child = MakeEffect(scene, "Child", parent->GetNode());
  // A node without an effect sits between parent and grandchild, so playing and stopping must
  // search the whole subtree and not only direct children.
  Node* plain = scene.CreateNode("Plain", parent->GetNode());
  ParticleSystem* grandchild = MakeEffect(scene, "Grandchild", plain);
  for (ParticleSystem* ps : {parent, child, grandchild}) ps->Bursts = {{0.0f, 4}};

  parent->Play(false);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  EXPECT_FALSE(grandchild->IsPlaying());
  // Returns the root to its starting state so that the next Play begins from nothing for all
  // three.
  parent->Stop(false, true);

  // Without an argument, Play includes the effects below.
  parent->Play();
  for (ParticleSystem* ps : {parent, child, grandchild}) EXPECT_TRUE(ps->IsPlaying()) << ps->GetNode()->Name();
  scene.Tick(FRAME);
  for (ParticleSystem* ps : {parent, child, grandchild}) EXPECT_EQ(ps->ParticleCount(), 4) << ps->GetNode()->Name();

  // Only the children still hold particles: the whole effect is alive, its root alone is not.
  parent->Stop(false, true);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));

  parent->Stop(true, true);
  for (ParticleSystem* ps : {parent, child, grandchild}) {
    EXPECT_FALSE(ps->IsPlaying()) << ps->GetNode()->Name();
    EXPECT_EQ(ps->ParticleCount(), 0) << ps->GetNode()->Name();
  }
  EXPECT_FALSE(parent->IsAlive(true));
}

TEST(ParticleSystem, ColourAndSizeOverLifetimeScaleTheStartValues) {
  Scene scene;
  ParticleSystem* ps = MakeEffect(scene);
  ps->StartLifetime = 1.0f;
  ps->StartSize = 2.0f;
  ps->StartColor = {1.0f, 0.5f, 0.0f, 1.0f};
  ps->ColorOverLifetime.SetKeys({{{1, 1, 1}, 0.0f}, {{0, 0, 0}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  ps->SizeOverLifetime.SetKeys({{0.0f, 1.0f}, {1.0f, 0.0f}});
  // Emit adds particles without Play, and Simulate moves the effect on without a scene tick, so
  // the age is exactly 0.5 s of a 1 s lifetime.
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_TRUE(Near(ps->ColorOf(ps->Particles()[0]), {1.0f, 0.5f, 0.0f, 1.0f}));
  ps->Simulate(0.5f);
  // Halfway, the gradient gives a grey of 0.5 and an alpha of 0.5, each multiplied into the start
  // colour: 0.5 * 0.5 = 0.25 for green. The size is 2 * 0.5 = 1.
  EXPECT_TRUE(Near(ps->ColorOf(ps->Particles()[0]), {0.5f, 0.25f, 0.0f, 0.5f}));
  EXPECT_NEAR(ps->SizeOf(ps->Particles()[0]), 1.0f, 1e-5f);
  // A recolour changes what is emitted next, not the particles already flying.
  ps->StartColor = {0.0f, 0.0f, 1.0f, 1.0f};
  ps->Emit(1);
  // New particles are added at the end, so the old one is still at index 0 and the blue one at
  // index 1.
  EXPECT_TRUE(Near(ps->ColorOf(ps->Particles()[0]), {0.5f, 0.25f, 0.0f, 0.5f}));
  EXPECT_TRUE(Near(ps->ColorOf(ps->Particles()[1]), {0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(Gradient, EvaluatesSortedKeysHoldingBeyondTheEnds) {
  Gradient g;
  // Given out of order on purpose.
  g.SetKeys({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.25f}, {{0, 1, 0}, 0.5f}}, {{0.2f, 0.5f}, {1.0f, 0.0f}});
  struct Case {
    float T;
    glm::vec4 Expected;
  };
  // Colour and alpha have separate keys with their own times. At 0.375 the colour is midway
  // between red at 0.25 and green at 0.5, while alpha is three quarters of the way from 1 to 0.2:
  // 1 - 0.8 * 0.75 = 0.4. Before 0.25 the red is held, and after 0.5 the alpha stays at 0.2.
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},           {0.25f, {1, 0, 0, 0.6f}}, {0.375f, {0.5f, 0.5f, 0, 0.4f}},
      {0.75f, {0, 0.5f, 0.5f, 0.2f}}, {1.0f, {0, 0, 1, 0.2f}},  {1.5f, {0, 0, 1, 0.2f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(g.Evaluate(c.T), c.Expected)) << "t = " << c.T;
  // A gradient without keys of its own is opaque white, which leaves a start colour unchanged when
  // multiplied in.
  EXPECT_TRUE(Near(Gradient().Evaluate(0.3f), glm::vec4(1.0f)));
}

TEST(ParticleSystem, ShapesPlaceAndAimNewParticles) {
  struct Case {
    const char* Name;
    ParticleShape Shape;
  };
  const Case cases[] = {
      {"point", {ParticleShapeType::Point, 1.0f, 25.0f, glm::vec3(1.0f)}},
      {"sphere", {ParticleShapeType::Sphere, 2.0f, 25.0f, glm::vec3(1.0f)}},
      {"cone", {ParticleShapeType::Cone, 0.5f, 30.0f, glm::vec3(1.0f)}},
      {"box", {ParticleShapeType::Box, 1.0f, 25.0f, glm::vec3(2.0f, 4.0f, 6.0f)}},
  };
  for (const Case& c : cases) {
    Scene scene;
    ParticleSystem* ps = MakeEffect(scene);
    // The cap is raised to the number emitted, otherwise Emit could stop short of 300.
    ps->MaxParticles = 300;
    ps->Shape = c.Shape;
    ps->Emit(300);
    ASSERT_EQ(ps->ParticleCount(), 300) << c.Name;
    float lowestY = 1.0f;
    for (const Particle& p : ps->Particles()) {
      const glm::vec3 dir = p.Velocity;  // speed 1
      ASSERT_NEAR(glm::length(dir), 1.0f, 1e-4f) << c.Name;
      lowestY = std::min(lowestY, dir.y);
      switch (c.Shape.Type) {
        case ParticleShapeType::Point:
          ASSERT_EQ(p.Position, glm::vec3(0.0f));
          break;
        case ParticleShapeType::Sphere:
          ASSERT_LE(glm::length(p.Position), 2.0f + 1e-4f);
          ASSERT_GT(glm::dot(glm::normalize(p.Position), dir), 0.999f);  // outward
          break;
        case ParticleShapeType::Cone:
          // Particles start on a flat disc at the base, and the angle limits how far they lean
          // from straight up.
          ASSERT_EQ(p.Position.y, 0.0f);
          ASSERT_LE(glm::length(p.Position), 0.5f + 1e-4f);
          ASSERT_GE(dir.y, std::cos(glm::radians(30.0f)) - 1e-4f);
          break;
        case ParticleShapeType::Box:
          // The box is given by its full size, 2 by 4 by 6, so positions reach half of that to
          // each side.
          ASSERT_LE(std::abs(p.Position.x), 1.0f);
          ASSERT_LE(std::abs(p.Position.y), 2.0f);
          ASSERT_LE(std::abs(p.Position.z), 3.0f);
          ASSERT_EQ(dir, glm::vec3(0, 1, 0));
          break;
      }
    }
    // Point and sphere throw in every direction, cone and box only upwards.
    const bool everyWay = c.Shape.Type == ParticleShapeType::Point || c.Shape.Type == ParticleShapeType::Sphere;
    // An even spread of directions falls below -0.5 about a quarter of the time, so 300 particles
    // practically cannot miss it, while the cone stays above cos 30, about 0.866.
    EXPECT_EQ(lowestY < -0.5f, everyWay) << c.Name;
  }
}

TEST(ParticleSystem, ASphereParticleSitsAtTheLibrarysCubeRootOfItsDraw) {
  // Emission works the cube root out itself; it must give the C library's float
  // to the bit, or a seed would replay other particles than it did.
  Scene scene;
  scene.Rng().Seed(11);
  ParticleSystem* ps = MakeEffect(scene);
  ps->MaxParticles = 700;
  ps->Shape.Type = ParticleShapeType::Sphere;
  ps->Shape.Radius = 0.75f;
  ps->Emit(700);
  ASSERT_EQ(ps->ParticleCount(), 700);
  // The twin generator must take its numbers in the order emission does. Speed and lifetime are
  // fixed values here, and any further draw per particle would put every later one out of step.
  Random twin(11);  // the same draws: direction (z, angle), then the radius
  for (const Particle& p : ps->Particles()) {
    const float z = -1.0f + 2.0f * twin.Value();
    const float a = glm::two_pi<float>() * twin.Value();
    // Rounding can push 1 - z * z slightly below zero, and the square root would then give NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir(r * std::cos(a), r * std::sin(a), z);
    // The cube root spreads particles evenly through the ball, as volume grows with the cube of
    // the radius. The comparison is exact, so even a reordered multiplication in emission can fail
    // it.
    ASSERT_EQ(p.Position, dir * (std::cbrt(twin.Value()) * 0.75f));
  }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
  Scene scene;
  ParticleSystem* local = MakeEffect(scene, "Local");
  ParticleSystem* world = MakeEffect(scene, "World");
  world->SimulationSpace = ParticleSimulationSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    ps->Shape.Type = ParticleShapeType::Point;
    // With no speed and a point shape, the emitter's move is the only thing that can shift a
    // particle.
    ps->StartSpeed = 0.0f;
    ps->StartLifetime = 5.0f;
    ps->GetNode()->SetPosition({1, 2, 3});
    ps->Emit(1);
    // The move of 10 along x comes after the emission: the local particle is carried from 1 to 11,
    // the world one stays at 1.
    ps->GetNode()->SetPosition({11, 2, 3});
  }
  scene.Tick(FRAME);
  EXPECT_EQ(local->WorldPosition(local->Particles()[0]), glm::vec3(11, 2, 3));
  EXPECT_EQ(world->WorldPosition(world->Particles()[0]), glm::vec3(1, 2, 3));
}

TEST(ParticleSystem, GravityPullsDownAndMaxParticlesCapsEmission) {
  Scene scene;
  ParticleSystem* ps = MakeEffect(scene);
  ps->StartSpeed = 0.0f;
  ps->StartLifetime = 5.0f;
  ps->Gravity = 1.0f;
  ps->MaxParticles = 5;
  ps->Bursts = {{0.0f, 10}};
  ps->Emit(20);
  // The cap cuts the 20 requested to 5, and as these live for 5 s there is no room for the burst
  // of 10 after Play either.
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->Play();
  RunFor(scene, 1.0f);
  EXPECT_EQ(ps->ParticleCount(), 5);
  // Gravity is a factor on the standard value, so after 1 s at factor 1 the downward speed equals
  // that value. The fall is then about 4.9, hence the looser bound of -4 on the position.
  EXPECT_NEAR(ps->Particles()[0].Velocity.y, -ParticleSystem::STANDARD_GRAVITY, 1e-3f);
  EXPECT_LT(ps->Particles()[0].Position.y, -4.0f);
}

TEST(ParticleSystem, PlayOnAwakePlaysEachTimeTheNodeIsActivatedUnlessSwitchedOff) {
  Scene scene;
  Node* on = scene.CreateNode("On");
  auto* awake = on->AddComponent<ParticleSystem>();
  ParticleSystem* off = MakeEffect(scene, "Off");  // PlayOnAwake switched off after it was added
  scene.Tick(FRAME);
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FALSE(off->IsPlaying());
  on->SetActive(false);
  // Stopped explicitly as well, so that only the new activation can account for the effect playing
  // again.
  awake->Stop(true, true);
  on->SetActive(true);
  scene.Tick(FRAME);
  EXPECT_TRUE(awake->IsPlaying());
  // Stopping right after activation wins over the pending play.
  on->SetActive(false);
  awake->Stop();
  on->SetActive(true);
  // Activation leaves the play pending until the next tick, and this Stop has to cancel it, not
  // just end what is already playing.
  awake->Stop();
  scene.Tick(FRAME);
  EXPECT_FALSE(awake->IsPlaying());
}

TEST(ParticleSystem, TheSameSeedReplaysTheSameParticles) {
  // Each run has its own scene and seeds it before the effect exists, so nothing from an earlier
  // run can affect the draws.
  auto run = [](std::uint64_t seed) {
    Scene scene;
    scene.Rng().Seed(seed);
    ParticleSystem* ps = MakeEffect(scene);
    ps->Looping = true;
    ps->RateOverTime = 25.0f;
    ps->StartLifetime = {0.5f, 1.5f};
    ps->StartSpeed = {1.0f, 3.0f};
    ps->Shape.Type = ParticleShapeType::Sphere;
    ps->Play();
    RunFor(scene, 1.0f);
    // The particles are copied out because the scene and its effect are destroyed on return.
    return std::vector<Particle>(ps->Particles().begin(), ps->Particles().end());
  };
  const auto a = run(7);
  const auto b = run(7);
  const auto c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Position, b[i].Position);
    EXPECT_EQ(a[i].Lifetime, b[i].Lifetime);
  }
  EXPECT_NE(a[0].Position, c[0].Position);
}

TEST(ParticleSystem, SetMeshSwitchesToMeshRendering) {
  Scene scene;
  ParticleSystem* ps = MakeEffect(scene);
  const Material key("Key", {1.0f, 0.8f, 0.1f, 1.0f});
  EXPECT_EQ(ps->RenderMode, ParticleRenderMode::Billboard);
  ps->SetMesh(PrimitiveMesh::Cylinder, &key);
  EXPECT_EQ(ps->RenderMode, ParticleRenderMode::Mesh);
  EXPECT_EQ(ps->Mesh, PrimitiveMesh::Cylinder);
  // The effect holds the address of the material, so the material has to outlive its use by the
  // effect.
  EXPECT_EQ(ps->RenderMaterial, &key);
}

TEST(ParticleSystem, SteadyStateFramesAllocateNothingOnceWarmed) {
  Scene scene;
  std::vector<ParticleSystem*> effects;
  // The settings are mixed on purpose: even effects loop and odd ones end after 0.4 s, and every
  // third simulates in world space, so the different update paths share one measurement.
  for (int i = 0; i < 20; ++i) {
    ParticleSystem* ps = MakeEffect(scene);
    ps->Looping = i % 2 == 0;
    ps->Duration = 0.4f;
    ps->RateOverTime = 50.0f;
    ps->Bursts = {{0.0f, 8}, {0.2f, 4}};
    ps->StartLifetime = {0.2f, 0.6f};
    ps->MaxParticles = 64;
    ps->Gravity = 0.5f;
    ps->SimulationSpace = i % 3 == 0 ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    ps->ColorOverLifetime.SetKeys({{{1, 1, 1}, 0.0f}, {{1, 0, 0}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps->SizeOverLifetime.SetKeys({{0.0f, 0.5f}, {1.0f, 1.5f}});
    ps->Play();
    effects.push_back(ps);
  }
  Node* parent = effects[0]->GetNode();
  ParticleSystem* child = MakeEffect(scene, "Child", parent);
  child->Bursts = {{0.0f, 6}};
  const Gradient gold({{{1.0f, 0.8f, 0.1f}, 0.0f}, {{1.0f, 1.0f, 1.0f}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  auto frame = [&](int f) {
    // The game recolours effects as banknotes change value...
    effects[3]->ColorOverLifetime = gold;
    effects[3]->StartColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // The colour keys are given out of order, so sorting them must not allocate either.
    effects[5]->ColorOverLifetime.SetKeys({{{0, 1, 0}, 0.6f}, {{1, 1, 1}, 0.1f}}, {{1.0f, 0.0f}, {0.5f, 1.0f}});
    // ...and replays pooled effects all the time: stop, clear, play, emit.
    if (f % 30 == 0) {
      // The odd effects are the ones that do not loop; a replay every 30 frames, or 0.5 s, revives
      // them after their 0.4 s cycle. Every second replay also clears, so both kinds of stop are
      // covered.
      for (std::size_t i = 1; i < effects.size(); i += 2) {
        effects[i]->Stop(true, f % 60 == 0);
        effects[i]->Play();
      }
      effects[0]->Play(true);
      effects[4]->Emit(3);
    }
    parent->SetPosition({0.0f, 0.0f, 0.01f * static_cast<float>(f)});
    scene.Tick(FRAME);
  };
  // Two seconds of warming up include four rounds of replays, at frames 0, 30, 60 and 90, which
  // lets the buffers reach their working size before counting starts.
  for (int f = 0; f < 120; ++f) frame(f);
  const long before = gAllocations.load();
  int live = 0;
  for (int f = 120; f < 720; ++f) {
    frame(f);
    // Summed to show that particles were really alive; effects that had gone silent would allocate
    // nothing and pass for the wrong reason. No assertion runs inside the loop, as its own
    // allocations could be counted.
    live += effects[2]->ParticleCount();
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(live, 0);
}
