// A pooled effect goes inactive with particles in the air and comes back in a
// new place: it must not carry its old particles or emission clock along.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

using namespace engine;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

void RunFor(Scene& scene, float seconds) {
  for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
}
}  // namespace

TEST(ParticleDeactivation, DeactivatingStopsAndClearsSoTheNextLifeStartsFresh) {
  struct Case {
    const char* Name;
    bool PlayOnAwake;
  };
  for (const Case c : {Case{"plays on awake", true}, Case{"played by hand", false}}) {
    SCOPED_TRACE(c.Name);
    Scene scene;
    Node* node = scene.CreateNode("Fx");
    auto* fx = node->AddComponent<ParticleSystem>();
    fx->PlayOnAwake = c.PlayOnAwake;
    fx->Looping = true;
    fx->Duration = 10.0f;
    fx->RateOverTime = 60.0f;
    fx->StartLifetime = ParticleRange{5.0f};
    if (!c.PlayOnAwake) fx->Play();
    RunFor(scene, 1.0f);
    ASSERT_GT(fx->ParticleCount(), 30);
    node->SetActive(false);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsAlive());

    node->SetActive(true);
    scene.Tick(FRAME);
    if (c.PlayOnAwake) {
      // Played again from the start of its cycle, with only this frame's particles.
      EXPECT_TRUE(fx->IsPlaying());
      EXPECT_LT(fx->PlaybackTime(), 2.5f * FRAME);
      EXPECT_LE(fx->ParticleCount(), 2);
    } else {
      EXPECT_FALSE(fx->IsPlaying());
      EXPECT_EQ(fx->ParticleCount(), 0);
    }
  }
}

TEST(ParticleDeactivation, ADeactivatedParentStopsTheEffectsBelowIt) {
  Scene scene;
  Node* parent = scene.CreateNode("Burst");
  auto* child = scene.CreateNode("Sparks", parent)->AddComponent<ParticleSystem>();
  child->RateOverTime = 100.0f;
  RunFor(scene, 0.5f);
  ASSERT_GT(child->ParticleCount(), 0);
  parent->SetActive(false);
  EXPECT_EQ(child->ParticleCount(), 0);
  EXPECT_FALSE(child->IsPlaying());
}
