#pragma once
// What the last physics step did, for tools, tests and benchmarks.
#include <cstddef>

namespace engine {

struct PhysicsStats {
  std::size_t Colliders = 0;        // volumes in the world
  std::size_t SimulatedBodies = 0;  // dynamic bodies the solver moves
  std::size_t Overlaps = 0;         // overlapping pairs with a trigger in them
  std::size_t RetestedVolumes = 0;  // volumes whose overlaps were recomputed
  std::size_t ShapeTests = 0;       // pairs whose bounds overlap, tested exactly
  std::size_t BeginEvents = 0;      // overlaps that started this step
};

}  // namespace engine
