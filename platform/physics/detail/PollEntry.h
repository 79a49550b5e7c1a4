#pragma once
// One registered collider as the poll sees it: the node and what the world last
// read from it, side by side so a poll touches one short entry per node.
#include <cstdint>

namespace engine {
class Node;
}

namespace engine::detail {

struct PollEntry {
  Node* OwnerNode = nullptr;
  std::uint64_t Version = 0;
  std::int32_t Layer = 0;
  std::uint32_t Slot = 0xffffffffu;
};

}  // namespace engine::detail
