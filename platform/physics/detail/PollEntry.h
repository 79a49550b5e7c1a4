#pragma once
// One registered collider as the poll sees it: the node and what the world last
// read from it, side by side so a poll touches one short entry per node.
#include <cstdint>

namespace engine {
class Node;
}

namespace engine::detail {

// A volume that moved recently, as the awake list keeps it: what its expiry and
// the queries' re-reads need, side by side, so that a step in which thousands
// of volumes come to rest (a level laid out 30 steps ago) reads one dense list.
struct AwakeEntry {
  std::uint64_t Version = 0;        // node transform version last read
  std::uint32_t Slot = 0xffffffffu;
  std::uint32_t LastMovedStep = 0;
  bool Loose = false;  // its broadphase box may be larger than the volume (see FitRestingBounds)
};

struct PollEntry {
  Node* OwnerNode = nullptr;
  std::uint64_t Version = 0;
  std::int32_t Layer = 0;
  std::uint32_t Slot = 0xffffffffu;
};

}  // namespace engine::detail
