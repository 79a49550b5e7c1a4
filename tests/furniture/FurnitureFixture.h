#pragma once
// The machine's game scene (the real runner, machine, collector and pipe, the
// pools, a platform under the track) with the pick-up templates in the pools,
// and a level whose furniture comes from the real level builders, so the level
// drives it the way a played level does.
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "level/Level.h"
#include "machine/MachineFixture.h"
#include "platform/tween/TweenManager.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelFile.h"
#include "scene/templates/level/CollectableTemplates.h"

namespace furnituretest {

class FurnitureTest : public machinetest::MachineTest {
 public:
  void SetUp() override {
    machinetest::MachineTest::SetUp();
    CollectableTemplates::FillPoolPrefabs(*Pools);
    LevelNode = Scene.CreateNode("Level_1");
    TheLevel = LevelNode->AddComponent<::Level>();
  }

  // The level's furniture goes under these, as the level builder lays it out.
  engine::Node* Group(const char* name) {
    engine::Node* group = LevelNode->Find(name);
    return group ? group : Scene.CreateNode(name, LevelNode);
  }
  template <typename T>
  T* Built(engine::Node* node) {
    return node ? node->GetComponent<T>() : nullptr;
  }

  // Level set-up and one play of it, as the level manager does them.
  void InitializeLevel() { TheLevel->Initialize(Gm); }
  void PlayLevelAgain() {
    TheLevel->Deactivate();
    TheLevel->Activate();
  }

  engine::TweenManager& Tweens() { return engine::Tweens(Scene); }

  // True when the two rotations are the same turn (either sign of the quaternion).
  static bool SameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-3f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < tolerance;
  }
  static glm::quat Turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

  engine::Node* LevelNode = nullptr;
  ::Level* TheLevel = nullptr;
};

}  // namespace furnituretest
