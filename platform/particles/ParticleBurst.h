#pragma once
// A number of particles emitted at once when the effect's playback time passes
// Time (seconds within one loop of the effect's duration).
namespace engine {

struct ParticleBurst {
  float Time = 0.0f;
  int Count = 0;
};

}  // namespace engine
