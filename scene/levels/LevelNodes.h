/*
 * Node-building helpers that differ in which space a position is read: Child takes a local offset
 * under the parent, Placed a world position.
 */
#pragma once
// Small node helpers shared by the level builders.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace LevelNodes {

// Returns the new collider for further tuning. The layer belongs to the whole node, so a second
// call with another layer also moves the first volume to it.
inline engine::BoxCollider* AddVolume(engine::Node* node, const glm::vec3& size, const glm::vec3& center, int layer,
                                      bool trigger = true) {
  node->SetLayer(layer);
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(trigger);
  return volume;
}

inline engine::Node* Child(engine::Scene& scene, engine::Node* parent, const std::string& name,
                           const glm::vec3& localPosition = glm::vec3(0.0f)) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(localPosition);
  return node;
}

// A node at a world position under parent (whose own placement may differ).
inline engine::Node* Placed(engine::Scene& scene, engine::Node* parent, const std::string& name,
                            const glm::vec3& worldPosition) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetPosition(worldPosition);
  return node;
}

// Only positive values get a sign added: 5 gives "+5", 0 gives "0", -3 gives "-3".
inline std::string ValueCaption(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

}  // namespace LevelNodes
