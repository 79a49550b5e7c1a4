#pragma once
// Builders of each kind of level furniture, one node tree per record of the
// level file, under parent. LevelBuilder calls them in file order.
#include <cstddef>

#include "platform/core/Template.h"
#include "scene/levels/LevelFile.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace FurnitureBuilders {
void BuildGate(engine::Scene& scene, engine::Node* parent, const LevelFile::Gate& gate, std::size_t index);
// The pooled stripe of a payment area (one unit wide; GateLine::SetWidth stretches
// it), shared by gates and level-end gates, and a secret gate's unlock burst.
engine::Template GateLineTemplate();
engine::Template SecretDoorUnlockTemplate();
void BuildFloor(engine::Scene& scene, engine::Node* parent, const LevelFile::Floor& floor, std::size_t index);
void BuildObstacle(engine::Scene& scene, engine::Node* parent, const LevelFile::Obstacle& obstacle, std::size_t index);
void BuildTrampoline(engine::Scene& scene, engine::Node* parent, const LevelFile::Trampoline& trampoline,
                     std::size_t index);
void BuildEnemyPipe(engine::Scene& scene, engine::Node* parent, const LevelFile::EnemyPipe& pipe, std::size_t index);
void BuildMovingPlatform(engine::Scene& scene, engine::Node* parent, const LevelFile::MovingPlatform& platform,
                         std::size_t index);
}  // namespace FurnitureBuilders
