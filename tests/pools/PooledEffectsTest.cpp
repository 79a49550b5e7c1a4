// Pooled particle effects and the coin label: what spawning and despawning do
// to them, and their timed return to the pool.
#include <gtest/gtest.h>

#include "PoolFixture.h"
#include "core/pool/BestParticle.h"
#include "core/pool/BreakParticle.h"
#include "core/pool/CoinObject.h"
#include "core/pool/CollectParticleObject.h"
#include "core/pool/PoolParticleObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/WorldText.h"

using namespace pooltest;

namespace {

// An effect of `duration` seconds with a child effect; the template's own scale
// is 2 so a test can see whether spawning resets it.
template <typename T>
engine::Template EffectTemplate(const char* name, float duration, bool playOnAwake = false) {
  return {name, [name, duration, playOnAwake](engine::Scene& s, engine::Node* parent) {
            engine::Node* n = s.CreateNode(name, parent);
            n->SetLocalScale(2.0f);
            auto* ps = n->AddComponent<engine::ParticleSystem>();
            ps->PlayOnAwake = playOnAwake;
            ps->Looping = false;
            ps->Duration = duration;
            ps->RateOverTime = 0.0f;
            ps->Bursts = {{0.0f, 10}};
            ps->StartLifetime = 5.0f;  // outlives the effect: only the despawn clears it
            engine::Node* childNode = s.CreateNode("Child", n);
            auto* child = childNode->AddComponent<engine::ParticleSystem>();
            child->PlayOnAwake = false;
            child->Looping = false;
            child->RateOverTime = 0.0f;
            child->Bursts = {{0.0f, 3}};
            child->StartLifetime = 5.0f;
            n->AddComponent<T>()->ChildParticle = child;
            return n;
          }};
}

engine::Template CoinTemplate() {
  return {"CoinObject", [](engine::Scene& s, engine::Node* parent) {
            engine::Node* n = s.CreateNode("CoinObject", parent);
            s.CreateNode("Label", n)->AddComponent<engine::WorldText>();
            n->AddComponent<CoinObject>();
            return n;
          }};
}

}  // namespace

TEST(PooledEffects, AnEffectPlaysWithItsChildAndReturnsToThePoolAfterItsDuration) {
  PoolScene s;
  s.Set(ObjectTypes::SpawnMoneyParticle, EffectTemplate<PoolParticleObject>("Print", 0.8f), 1);
  s.Init();
  auto* fx = s.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {0.0f, 1.0f, 0.0f});
  ASSERT_NE(fx, nullptr);
  EXPECT_FLOAT_EQ(fx->CloseTime, 0.8f);
  EXPECT_EQ(fx->GetNode()->LocalScale(), glm::vec3(1.0f));
  engine::ParticleSystem* ps = fx->GetParticleSystem();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_TRUE(fx->ChildParticle->IsPlaying());
  s.Run(0.75f);
  EXPECT_TRUE(fx->IsActive);
  EXPECT_EQ(ps->ParticleCount(), 10);
  EXPECT_EQ(fx->ChildParticle->ParticleCount(), 3);
  s.Run(0.1f);
  EXPECT_FALSE(fx->IsActive);
  EXPECT_FALSE(fx->GetNode()->ActiveSelf());
  EXPECT_FALSE(ps->IsAlive(true));
  EXPECT_EQ(fx->ChildParticle->ParticleCount(), 0);
  EXPECT_EQ(s.Resting(typeid(PoolParticleObject)), 1u);
}

TEST(PooledEffects, TheTimerRunsOnScaledTime) {
  PoolScene s;
  s.Set(ObjectTypes::SpawnMoneyParticle, EffectTemplate<PoolParticleObject>("Print", 0.5f), 1);
  s.Init();
  auto* fx = s.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {});
  s.Scene.GetTime().TimeScale = 0.0f;
  s.Run(2.0f);
  EXPECT_TRUE(fx->IsActive);
  s.Scene.GetTime().TimeScale = 1.0f;
  s.Run(0.55f);
  EXPECT_FALSE(fx->IsActive);
}

TEST(PooledEffects, AnEffectDespawnedEarlyAndSpawnedAgainIsNotTakenBackByTheFirstTimer) {
  PoolScene s;
  s.Set(ObjectTypes::BrakeParticle, EffectTemplate<BreakParticle>("Break", 0.8f), 1);
  s.Init();
  auto* fx = s.Pm->SpawnItem<BreakParticle>(ObjectTypes::BrakeParticle, {});
  ASSERT_NE(fx, nullptr);
  s.Run(0.5f);
  s.Pm->DeSpawnItem(fx);
  ASSERT_EQ(s.Pm->SpawnItem<BreakParticle>(ObjectTypes::BrakeParticle, {}), fx);
  s.Run(0.5f);  // the first timer would have fired 0.8 s after the first spawn
  EXPECT_TRUE(fx->IsActive);
  EXPECT_TRUE(fx->GetParticleSystem()->IsPlaying());
  s.Run(0.35f);  // 0.85 s after the second spawn
  EXPECT_FALSE(fx->IsActive);
}

TEST(PooledEffects, BestAndCollectEffectsOnlyStartTheirTimerOnSpawn) {
  PoolScene s;
  s.Set(ObjectTypes::BestParticle, EffectTemplate<BestParticle>("Best", 0.5f, /*playOnAwake=*/true), 1);
  s.Set(ObjectTypes::CollectParticleObject, EffectTemplate<CollectParticleObject>("Collect", 0.5f), 1);
  s.Init();
  EXPECT_EQ(s.Pm->PoolCount(), 2u);  // a class each
  auto* best = s.Pm->SpawnItem<BestParticle>(ObjectTypes::BestParticle, {});
  auto* collect = s.Pm->SpawnItem<CollectParticleObject>(ObjectTypes::CollectParticleObject, {});
  ASSERT_NE(best, nullptr);
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(best->GetNode()->LocalScale(), glm::vec3(2.0f));
  EXPECT_FALSE(collect->GetParticleSystem()->IsPlaying());

  const engine::Material keyMaterial("Key", {0.9f, 0.7f, 0.1f, 1.0f});
  collect->SetMesh(engine::PrimitiveMesh::Cylinder, &keyMaterial);
  collect->GetParticleSystem()->Play();
  s.Scene.Tick(FRAME);
  EXPECT_TRUE(best->GetParticleSystem()->IsPlaying());  // by itself, on activation
  const engine::ParticleSystem* ps = collect->GetParticleSystem();
  EXPECT_EQ(ps->RenderMode, engine::ParticleRenderMode::Mesh);
  EXPECT_EQ(ps->Mesh, engine::PrimitiveMesh::Cylinder);
  EXPECT_EQ(ps->RenderMaterial, &keyMaterial);
  EXPECT_EQ(ps->StartColor, keyMaterial.GetColor(engine::ColorProperty::BaseColor));
  ASSERT_GT(ps->ParticleCount(), 0);
  EXPECT_EQ(ps->Particles()[0].StartColor, keyMaterial.GetColor(engine::ColorProperty::BaseColor));

  s.Run(0.5f);
  EXPECT_FALSE(best->IsActive);
  EXPECT_FALSE(collect->IsActive);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(PooledEffects, TheCoinLabelRisesFiveUnitsAndIsBackInThePoolAfterNineTenthsOfASecond) {
  PoolScene s;
  s.Set(ObjectTypes::CoinObject, CoinTemplate(), 1);
  s.Init();
  const float h = 2.0f;
  auto* coin = s.Pm->SpawnItem<CoinObject>(ObjectTypes::CoinObject, {1.0f, h, 3.0f});
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(coin->Text, nullptr);
  coin->Text->SetText("25");
  engine::Node* n = coin->GetNode();
  EXPECT_EQ(n->LocalScale(), glm::vec3(CoinObject::START_SCALE));
  EXPECT_EQ(n->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  s.Run(0.25f);
  EXPECT_NEAR(n->LocalScale().x, CoinObject::POP_SCALE, 1e-3f);
  EXPECT_NEAR(n->LocalPosition().y, h + 2.5f, 0.05f);  // linear rise, half-way
  s.Run(0.25f);
  EXPECT_NEAR(n->LocalPosition().y, h + 5.0f, 1e-3f);
  s.Run(0.3f);  // 0.8 s: the hold is over, the label still shows
  EXPECT_TRUE(coin->IsActive);
  EXPECT_NEAR(n->LocalPosition().y, h + 5.0f, 1e-3f);
  EXPECT_NEAR(n->LocalScale().x, CoinObject::POP_SCALE, 1e-3f);
  s.Run(0.05f);
  EXPECT_TRUE(coin->IsActive);
  EXPECT_LT(n->LocalScale().x, CoinObject::POP_SCALE);
  s.Run(0.067f);  // just past 0.9 s
  EXPECT_FALSE(coin->IsActive);
  EXPECT_FALSE(n->ActiveSelf());
  EXPECT_EQ(n->LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(s.Resting(typeid(CoinObject)), 1u);
  EXPECT_EQ(n->Position(), glm::vec3(1.0f, h + 5.0f, 3.0f));
}

TEST(PooledEffects, ACoinTakenBackEarlyIsNotDespawnedByItsOldAnimation) {
  PoolScene s;
  s.Set(ObjectTypes::CoinObject, CoinTemplate(), 1);
  s.Init();
  auto* coin = s.Pm->SpawnItem<CoinObject>(ObjectTypes::CoinObject, {});
  s.Run(0.6f);
  s.Pm->DeSpawnItem(coin);
  EXPECT_FALSE(coin->IsAnimating());
  ASSERT_EQ(s.Pm->SpawnItem<CoinObject>(ObjectTypes::CoinObject, {0.0f, 10.0f, 0.0f}), coin);
  s.Run(0.5f);  // the old animation would have ended 0.9 s after the first spawn
  EXPECT_TRUE(coin->IsActive);
  EXPECT_NEAR(coin->GetNode()->LocalPosition().y, 15.0f, 1e-3f);
  s.Run(0.45f);
  EXPECT_FALSE(coin->IsActive);
}

namespace {

// Everything of an effect that a round trip through the pool sets: where it
// hangs, its local transform, its particles and its timer's state.
struct EffectState {
  std::vector<std::string> Siblings;
  glm::vec3 Position{0.0f}, Scale{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<engine::Particle> Particles, ChildParticles;
  bool Out = false, Playing = false;
  std::size_t Resting = 0;
};

void ExpectSameParticles(const std::vector<engine::Particle>& a, const std::vector<engine::Particle>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Position, b[i].Position) << i;
    EXPECT_EQ(a[i].Velocity, b[i].Velocity) << i;
    EXPECT_EQ(a[i].Age, b[i].Age) << i;
    EXPECT_EQ(a[i].Lifetime, b[i].Lifetime) << i;
    EXPECT_EQ(a[i].StartSize, b[i].StartSize) << i;
  }
}

// Two identical scenes: a rotated, scaled parent with a sibling before the
// effect; the effect is replaced once, by the round trip in one scene and by
// RespawnItem in the other, then both run on.
struct ReplayTwin {
  PoolScene S;
  engine::Node* Parent = nullptr;
  PoolParticleObject* Fx = nullptr;

  ReplayTwin() {
    // The effect draws random values: a third one of its class in the pool
    // shows the pool handing back what came back last.
    S.Set(ObjectTypes::SpawnMoneyParticle, EffectTemplate<PoolParticleObject>("Print", 0.5f), 3);
    S.Init();
    Parent = S.Scene.CreateNode("Banknote");
    Parent->SetPosition({1.5f, 0.25f, -7.0f});
    Parent->SetLocalEulerAngles({0.0f, 33.0f, 10.0f});
    Parent->SetLocalScale(glm::vec3(1.3f, 0.7f, 1.1f));
    S.Scene.CreateNode("Label", Parent);
    Fx = S.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {1.5f, 0.6f, -7.0f}, Parent);
    Fx->GetNode()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    S.Run(0.2f);
  }
  void Replace(bool respawn, const glm::vec3& at) {
    PoolParticleObject* next = nullptr;
    if (respawn) {
      next = S.Pm->RespawnItem(Fx, ObjectTypes::SpawnMoneyParticle, at, Parent);
    } else {
      S.Pm->DeSpawnItem(Fx);
      next = S.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, at, Parent);
    }
    ASSERT_EQ(next, Fx);  // the same object either way
    Fx->GetNode()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  }
  EffectState State() const {
    EffectState st;
    for (const engine::Node* c : Parent->Children()) st.Siblings.push_back(c->Name());
    const engine::Node* n = Fx->GetNode();
    st.Position = n->LocalPosition();
    st.Rotation = n->LocalRotation();
    st.Scale = n->LocalScale();
    const auto p = Fx->GetParticleSystem()->Particles();
    st.Particles.assign(p.begin(), p.end());
    const auto c = Fx->ChildParticle->Particles();
    st.ChildParticles.assign(c.begin(), c.end());
    st.Out = Fx->IsActive;
    st.Playing = Fx->GetParticleSystem()->IsPlaying();
    st.Resting = S.Resting(typeid(PoolParticleObject));
    return st;
  }
};

void ExpectSame(const EffectState& a, const EffectState& b) {
  EXPECT_EQ(a.Siblings, b.Siblings);
  EXPECT_EQ(a.Position, b.Position);
  EXPECT_EQ(a.Rotation, b.Rotation);
  EXPECT_EQ(a.Scale, b.Scale);
  ExpectSameParticles(a.Particles, b.Particles);
  ExpectSameParticles(a.ChildParticles, b.ChildParticles);
  EXPECT_EQ(a.Out, b.Out);
  EXPECT_EQ(a.Playing, b.Playing);
  EXPECT_EQ(a.Resting, b.Resting);
}

}  // namespace

// Replacing a running effect in place gives exactly what the round trip gives:
// the same node state, the same random draws for its particles, the timer
// restarted; with a sibling after it (where the round trip would move it to
// the end) it takes the round trip itself.
TEST(PooledEffects, AnEffectReplayedInPlaceMatchesTheRoundTripThroughThePool) {
  for (const bool siblingAfter : {false, true}) {
    SCOPED_TRACE(siblingAfter ? "a sibling after the effect" : "the effect is the last child");
    ReplayTwin trip, replay;
    if (siblingAfter) {
      trip.S.Scene.CreateNode("Shadow", trip.Parent);
      replay.S.Scene.CreateNode("Shadow", replay.Parent);
    }
    ExpectSame(trip.State(), replay.State());
    const glm::vec3 at{1.6f, 0.65f, -6.9f};
    trip.Replace(false, at);
    replay.Replace(true, at);
    ExpectSame(trip.State(), replay.State());
    EXPECT_EQ(replay.State().Siblings.back(), "Print");
    for (int frame = 0; frame < 40; ++frame) {
      trip.S.Run(FRAME);
      replay.S.Run(FRAME);
      ExpectSame(trip.State(), replay.State());
    }
    // The timer of the new life ran its full 0.5 s: both are back in the pool.
    EXPECT_FALSE(replay.Fx->IsActive);
    EXPECT_EQ(replay.S.Resting(typeid(PoolParticleObject)), 3u);
  }
}

// An effect that cannot replay (a component other than effects on it), one
// resting or one on another parent takes the round trip.
TEST(PooledEffects, RespawnItemFallsBackToTheRoundTrip) {
  PoolScene s;
  s.Set(ObjectTypes::SpawnMoneyParticle, EffectTemplate<PoolParticleObject>("Print", 0.5f), 2);
  s.Init();
  engine::Node* a = s.Scene.CreateNode("A");
  engine::Node* b = s.Scene.CreateNode("B");
  auto* fx = s.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {}, a);
  ASSERT_TRUE(fx->CanReplay());
  // Another parent: it leaves a for b.
  EXPECT_EQ(s.Pm->RespawnItem(fx, ObjectTypes::SpawnMoneyParticle, {}, b), fx);
  EXPECT_EQ(fx->GetNode()->Parent(), b);
  EXPECT_TRUE(a->Children().empty());
  // Resting: a plain spawn, which hands it out again.
  s.Pm->DeSpawnItem(fx);
  EXPECT_EQ(s.Pm->RespawnItem(fx, ObjectTypes::SpawnMoneyParticle, {}, a), fx);
  EXPECT_TRUE(fx->IsActive);
  EXPECT_EQ(s.Resting(typeid(PoolParticleObject)), 1u);
  // Null: a plain spawn.
  auto* other = s.Pm->RespawnItem<PoolParticleObject>(nullptr, ObjectTypes::SpawnMoneyParticle, {}, b);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, fx);
  EXPECT_EQ(s.Resting(typeid(PoolParticleObject)), 0u);

  PoolScene t;
  t.Set(ObjectTypes::SpawnMoneyParticle,
        {"Lit", [](engine::Scene& sc, engine::Node* parent) {
           engine::Node* n = EffectTemplate<PoolParticleObject>("Lit", 0.5f).Build(sc, parent);
           sc.CreateNode("Mesh", n)->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, nullptr);
           return n;
         }},
        1);
  t.Init();
  engine::Node* p = t.Scene.CreateNode("P");
  auto* lit = t.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {}, p);
  ASSERT_NE(lit, nullptr);
  EXPECT_FALSE(lit->CanReplay());
  EXPECT_EQ(t.Pm->RespawnItem(lit, ObjectTypes::SpawnMoneyParticle, {}, p), lit);
  EXPECT_TRUE(lit->IsActive);
  EXPECT_EQ(t.Resting(typeid(PoolParticleObject)), 0u);
}
