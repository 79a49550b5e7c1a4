#pragma once
// One look step of a milestone's chest: the parts it adds and their material.
#include <vector>

namespace engine {
class Node;
struct Material;
}  // namespace engine

struct ChestLevel {
  std::vector<engine::Node*> LevelParts;
  const engine::Material* LevelMaterial = nullptr;
};
