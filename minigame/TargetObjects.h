#pragma once
// The landing points of one shot at one gun level: one node per stack fired.
#include <vector>

namespace engine {
class Node;
}

struct TargetObjects {
  std::vector<engine::Node*> Targets;
};
