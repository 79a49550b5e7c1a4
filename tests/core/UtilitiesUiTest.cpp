/*
 * Runs the UI helpers on nodes of a throwaway scene and reads the component fields or node scale
 * back. Tweens advance here through the scene's ticks, so the test chooses the simulated time.
 */
#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIGroup.h"

TEST(UtilitiesUi, OpenAndCloseSetAlphaTouchesAndInteractivity) {
  engine::Scene s;
  auto* g = s.CreateNode("panel")->AddComponent<engine::UIGroup>();
  Utilities::Close(g);
  EXPECT_EQ(g->Alpha, 0.0f);
  EXPECT_FALSE(g->BlocksRaycasts);
  EXPECT_FALSE(g->Interactable);
  Utilities::Open(g);
  EXPECT_EQ(g->Alpha, 1.0f);
  EXPECT_TRUE(g->BlocksRaycasts);
  EXPECT_TRUE(g->Interactable);
  Utilities::Open(nullptr);  // ignored
  auto* img = s.CreateNode("img")->AddComponent<engine::Image>();
  img->Color = {0.2f, 0.4f, 0.6f, 1.0f};
  Utilities::SetTransparecy(img, 0.25f);
  EXPECT_EQ(img->Color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
  Utilities::SetTransparecy(nullptr, 0.5f);
}

TEST(UtilitiesUi, PulseGoesToOnePointTwoAndBackInThreeTenthsOfASecond) {
  engine::Scene s;
  engine::Node* n = s.CreateNode("coins");
  // A running tween on the node is killed by the pulse.
  engine::TweenManager::Of(n).LocalScale(n, 5.0f, 10.0f);
  // Neither the pulse's rest nor its peak, so the check after the call shows that the scale is
  // reset to 1 before any tick.
  n->SetLocalScale(3.0f);
  Utilities::ScaleUpDownAnimation(n);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.0f);
  float peak = 0.0f;
  // 60 steps of 5 ms make 0.3 s, fine enough to sample the peak.
  for (int i = 0; i < 60; ++i) {
    s.Tick(0.005f);
    peak = std::max(peak, n->LocalScale().x);
  }
  EXPECT_NEAR(peak, 1.2f, 1e-3f);
  EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-4f);  // 0.3 s: back at rest
  // Another 3 s, enough for a surviving tween towards 5 to show.
  for (int i = 0; i < 60; ++i) s.Tick(0.05f);
  EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-4f);  // the old 10 s tween is gone
}
