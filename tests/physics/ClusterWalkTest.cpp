// A cluster of volumes that change every step (a gate being punched) keeps the
// leaves of its tree walk from one step to the next. Whatever comes into its
// box meanwhile must still be met: here only the cluster's side can find the
// pair (the newcomer's slot comes after the gate's, and a pair of two changed
// volumes is tested from the lower slot only), so a newcomer the kept walk did
// not hear of would go unnoticed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using physics_test::Recorder;

// One world per case: a gate of four trigger strips across one square of
// ground, all swelling a little every step, as a gate's lines do while it pops.
struct Rig {
  static constexpr float DT = 1.0f / 60.0f;
  Scene S{"cluster"};
  PhysicsWorld& W = S.GetSystem<PhysicsWorld>();
  Node* Gate = nullptr;
  std::vector<Node*> Strips;
  int Steps = 0;

  Rig() {
    Gate = S.CreateNode("Gate");
    Gate->SetPosition({3.0f, 0.0f, 3.0f});
    for (int i = 0; i < 4; ++i) {
      Node* strip = S.CreateNode("Strip" + std::to_string(i), Gate);
      strip->SetLocalPosition({0.0f, 0.0f, -0.9f + 0.6f * static_cast<float>(i)});
      strip->AddComponent<Recorder>();
      auto* box = strip->AddComponent<BoxCollider>();
      box->SetSize({6.0f, 0.2f, 0.5f});
      box->SetIsTrigger(true);
      Strips.push_back(strip);
    }
  }
  Node* Box(const glm::vec3& at, int layer = 0) {
    Node* n = S.CreateNode("Newcomer");
    n->SetPosition(at);
    n->SetLayer(layer);
    n->AddComponent<BoxCollider>()->SetSize({0.4f, 0.1f, 0.4f});  // no taller than the strips
    return n;
  }
  void Pulse(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Gate->SetLocalScale(1.0f + 0.01f * static_cast<float>(++Steps));
      S.Tick(DT);
    }
  }
  int Enters() const {
    int n = 0;
    for (Node* strip : Strips)
      for (const std::string& seen : strip->GetComponent<Recorder>()->Seen) n += seen == "Newcomer";
    return n;
  }
  bool Touching(Node* newcomer) const {
    return W.AreOverlapping(*Strips[2]->GetComponent<BoxCollider>(), *newcomer->GetComponent<BoxCollider>());
  }
};

TEST(ClusterWalkTest, WhatComesIntoAKeptWalksBoxIsMet) {
  // Where the newcomer touches the third strip.
  const glm::vec3 onStrip(3.0f, 0.0f, 3.3f);
  const glm::vec3 far(40.0f, 0.0f, 40.0f);
  struct Case {
    const char* What;
    std::function<Node*(Rig&)> Make;         // the newcomer (after the gate), or none yet
    std::function<Node*(Rig&, Node*)> Bring;  // brings it onto the strip
  };
  const Case cases[] = {
      {"moves in from afar", [&](Rig& r) { return r.Box(far); },
       [&](Rig&, Node* n) {
         n->SetPosition(onStrip);
         return n;
       }},
      {"drives in along the strip, step by step", [&](Rig& r) { return r.Box({-2.0f, onStrip.y, onStrip.z}); },
       [&](Rig& r, Node* n) {
         for (int i = 0; i < 9; ++i) {
           n->Translate({0.2f, 0.0f, 0.0f});
           r.Pulse();
         }
         n->Translate({0.2f, 0.0f, 0.0f});
         return n;
       }},
      {"is switched back on where it lay",
       [&](Rig& r) {
         Node* n = r.Box(onStrip);
         n->SetActive(false);
         return n;
       },
       [](Rig&, Node* n) {
         n->SetActive(true);
         return n;
       }},
      {"is made there", [](Rig&) { return nullptr; }, [&](Rig& r, Node*) { return r.Box(onStrip); }},
      {"gets a layer the gate meets",
       [&](Rig& r) {
         r.W.SetLayerCollision(0, 3, false);
         return r.Box(onStrip, 3);
       },
       [](Rig&, Node* n) {
         n->SetLayer(0);
         return n;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Rig r;
    Node* newcomer = c.Make(r);
    r.Pulse(4);  // the gate's walk is kept by now
    ASSERT_EQ(r.Enters(), 0);
    newcomer = c.Bring(r, newcomer);
    r.Pulse();
    EXPECT_TRUE(r.Touching(newcomer));
    EXPECT_EQ(r.Enters(), 1);
    // And it is left behind again when it goes.
    newcomer->SetPosition(far);
    r.Pulse();
    EXPECT_FALSE(r.Touching(newcomer));
    EXPECT_EQ(r.Enters(), 1);
  }
}

}  // namespace
