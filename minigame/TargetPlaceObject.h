#pragma once
// The landing grid in front of the money gun. It follows the gun's aim point but
// snaps to the grid of stack places, so shot stacks land in rows and columns.
#include <glm/glm.hpp>
#include <vector>

#include "minigame/TargetObjects.h"
#include "platform/core/Component.h"

class MoneyGun;

class TargetPlaceObject : public engine::Component {
 public:
  static constexpr float GRID_X = 0.78f;  // one stack place across the track
  static constexpr float GRID_Z = 0.64f;  // one stack along the track (the bundle width)

  ::MoneyGun* MoneyGun = nullptr;
  bool CanPlace = true;                          // shots are fired only while set
  std::vector<TargetObjects> TargetObjectsList;  // one entry per gun level

  void Update() override { Place(); }
  // Snaps the own world position to the grid, from the parent's position.
  void Place();
  // The node's world position snapped to the grid, its height kept.
  static glm::vec3 GetPlace(const engine::Node* node);
  static glm::vec3 Snap(const glm::vec3& position);
  static float SnapX(float x);
  static float SnapZ(float z);
};
