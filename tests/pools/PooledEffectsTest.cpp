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
