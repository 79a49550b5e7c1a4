#pragma once
// A neighbour of a rigid body's moved parts, copied out of the slot table so the
// parts' tests run over a short, dense array.
#include <cstdint>
#include <glm/glm.hpp>

namespace engine::detail {

struct TriggerCandidate {
  glm::vec3 Min{0.0f};
  glm::vec3 Max{0.0f};
  std::uint32_t LayerBit = 0;
  std::uint32_t Slot = 0;
};

}  // namespace engine::detail
