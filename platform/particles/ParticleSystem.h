#pragma once
// A particle effect, simulated headless. The game sets it up and plays, stops and
// recolours it; the desktop renderer reads Particles() each frame and draws them
// (camera-facing quads, or one primitive mesh per particle in Mesh mode), asking
// ColorOf and SizeOf for what the over-lifetime settings make of each one.
//
// Playback. Play() starts the emission clock at 0; the effect emits RateOverTime
// particles per second and fires its Bursts as the clock passes their times. A
// looping effect restarts the clock after Duration; a non-looping one stops
// emitting there and stops playing once its last particle has died. Stop() ends
// emission at once (live particles finish their lives unless clear is set).
// withChildren applies the same call to every ParticleSystem below this node.
// Deactivating the node (or disabling the component) stops the effect and
// clears its particles.
// PlayOnAwake plays the effect when its node becomes active (checked on the
// first update after that, so a builder can still switch it off).
//
// Simulation runs in Update on the scene's scaled delta: a time scale of 0
// freezes the particles where they are. Random draws come from the scene's one
// random source, so a run replays exactly with the same seed.
//
// Memory. Live particles sit in one flat array reserved to MaxParticles when the
// effect first plays or emits; dead ones are swapped out. After that nothing is
// allocated, however often the effect plays.
//
// Cost. A frame only ages and moves the particles; colour and size over
// lifetime are evaluated when read (ColorOf, SizeOf), with the settings as they
// are then. The game changes them only on an effect it has just taken from its
// pool, before it plays, so what is drawn is what a per-frame evaluation gave.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/particles/Gradient.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleCurve.h"
#include "platform/particles/ParticleRange.h"
#include "platform/particles/ParticleShape.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

// Local: particles move with the effect's node. World: once emitted, they stay
// where they are when the node moves.
enum class ParticleSimulationSpace : int { Local, World };
enum class ParticleRenderMode : int { Billboard, Mesh };

// An allocator whose value-initialisation is a default one: growing the array
// of live particles makes room without writing it (a Particle has no
// initialisers), and emission then writes each new particle once.
template <typename T>
struct UnwrittenRoomAllocator : std::allocator<T> {
  using value_type = T;
  UnwrittenRoomAllocator() = default;
  template <typename U>
  UnwrittenRoomAllocator(const UnwrittenRoomAllocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly
  template <typename U>
  struct rebind {
    using other = UnwrittenRoomAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class ParticleSystem : public Component {
 public:
  static constexpr float STANDARD_GRAVITY = 9.81f;
  static constexpr float MIN_DURATION = 0.05f;

  // --- main ---
  float Duration = 5.0f;  // seconds of one emission cycle; below MIN_DURATION counts as MIN_DURATION
  bool Looping = true;
  bool PlayOnAwake = true;
  ParticleRange StartLifetime{5.0f};
  ParticleRange StartSpeed{5.0f};
  ParticleRange StartSize{1.0f};
  // Colour of new particles; changing it recolours what is emitted from then on.
  glm::vec4 StartColor{1.0f};
  // Multiple of standard gravity pulling along world -y (0: none).
  float Gravity = 0.0f;
  ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
  int MaxParticles = 1000;

  // --- emission ---
  float RateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> Bursts;

  // --- shape ---
  ParticleShape Shape;

  // --- over lifetime (empty: no change; read when drawn, see ColorOf) ---
  Gradient ColorOverLifetime;
  ParticleCurve SizeOverLifetime;

  // --- renderer ---
  ParticleRenderMode RenderMode = ParticleRenderMode::Billboard;
  PrimitiveMesh Mesh = PrimitiveMesh::Quad;
  const engine::Material* RenderMaterial = nullptr;
  // Draws every particle as this mesh with this material.
  void SetMesh(PrimitiveMesh mesh, const engine::Material* material);
  // One burst of count particles when it plays, lasting duration seconds, and no
  // steady emission: the shape of every one-shot effect (breaks, sparks, bursts).
  void SetOneBurst(float duration, int count);

  // --- control ---
  // Starts playing from time 0; does nothing to an effect that is already playing.
  void Play(bool withChildren = true);
  // Stops emitting; clear also removes the live particles at once.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes the live particles; playback goes on.
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not (bounded by MaxParticles).
  void Emit(int count);
  // Gives the live particles their room for MaxParticles now (a pooled effect
  // when its pool is filled), so its first Play allocates nothing.
  void ReserveParticles(bool withChildren = true);
  // Advances the effect by dt seconds as a frame would (Update calls it with the
  // scaled delta); a dt of 0 or less changes nothing.
  void Simulate(float dt);

  // --- state ---
  // From Play until Stop, or until a non-looping effect is done and empty.
  bool IsPlaying() const { return mPlaying; }
  bool IsEmitting() const { return mEmitting; }
  // Emitting or still holding live particles (below this node too with withChildren).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(mParticles.size()); }
  // Playback time within the current cycle.
  float PlaybackTime() const { return mTime; }
  std::span<const Particle> Particles() const { return {mParticles.data(), mParticles.size()}; }
  // A particle's position in the world, whatever the simulation space.
  glm::vec3 WorldPosition(const Particle& p) const;
  // Its colour and size now: the start values times the over-lifetime settings
  // at its age (a newborn one reads the settings' start).
  glm::vec4 ColorOf(const Particle& p) const { return p.StartColor * ColorOverLifetime.Evaluate(LifetimeFraction(p)); }
  float SizeOf(const Particle& p) const { return p.StartSize * SizeOverLifetime.Evaluate(LifetimeFraction(p)); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void Reserve();
  void AgeParticles(float dt);
  void AdvanceEmission(float dt);
  // Emits up to count particles (bounded by MaxParticles), reading the node's
  // transform once for the whole batch.
  void EmitBatch(int count, Random& rng);
  static float LifetimeFraction(const Particle& p) { return p.Age > 0.0f ? p.Age / p.Lifetime : 0.0f; }
  float CycleLength() const { return Duration < MIN_DURATION ? MIN_DURATION : Duration; }

  std::vector<Particle, UnwrittenRoomAllocator<Particle>> mParticles;
  float mTime = 0.0f;
  float mRateAccumulator = 0.0f;
  bool mPlaying = false;
  bool mEmitting = false;
  bool mAwakePending = false;
};

}  // namespace engine
