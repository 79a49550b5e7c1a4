#pragma once
// Shared set-up of the physics tests: a scene, its world, and builders for
// volumes that record the trigger enters their node receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

// Records every OnTriggerEnter of its node: the other node's name, layer and tag.
struct Recorder : engine::Component {
  std::vector<std::string> Seen;
  std::vector<int> Layers;
  std::function<void(engine::Collider&)> OnEnter;
  void OnTriggerEnter(engine::Collider& other) override {
    Seen.push_back(other.GetNode()->Name());
    Layers.push_back(other.GetNode()->Layer());
    if (OnEnter) OnEnter(other);
  }
  int Count() const { return static_cast<int>(Seen.size()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  engine::Scene mScene;
  engine::PhysicsWorld& mWorld = mScene.GetSystem<engine::PhysicsWorld>();

  engine::Node* MakeNode(const std::string& name, const glm::vec3& position, int layer = 0) {
    engine::Node* n = mScene.CreateNode(name);
    n->SetPosition(position);
    n->SetLayer(layer);
    n->AddComponent<Recorder>();
    return n;
  }
  engine::BoxCollider* AddBox(engine::Node* n, const glm::vec3& size, bool trigger) {
    auto* c = n->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
  }
  engine::Node* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger,
                    int layer = 0) {
    engine::Node* n = MakeNode(name, position, layer);
    AddBox(n, size, trigger);
    return n;
  }
  static Recorder& Rec(engine::Node* n) { return *n->GetComponent<Recorder>(); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) mScene.Tick(DT);
  }
};

}  // namespace physics_test
