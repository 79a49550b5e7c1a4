// The level-end walls as the machine meets them: stamps paying them off, a
// broken wall's bundle and its stripes handed on down the lane, free and
// overpaid walls, the seeded price draws of varied steps, the stripe ripple, and
// the runner driving up the track until a standing wall stops it.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "level/LevelEndLine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "tests/levelend/LevelEndTrackFixture.h"

namespace {

using levelendtest::LevelEndTrackTest;

TEST_F(LevelEndTrackTest, FortyIsPaidByFourSlotsOfFiveAndBreaksDuringTheSecondStamp) {
  StartTrack();
  SetPressCountLevel(5);
  ASSERT_EQ(M().SpawnParts.size(), 4u);
  LevelEndGate* gate = Gate(0, 1);
  LevelEndGate* next = Gate(1, 1);
  ASSERT_EQ(gate->Health, 40);
  ASSERT_EQ(gate->HealthText->Text(), "40");
  Runner->LevelEnd = true;
  OverStripe(0, 2);

  M().StampMoney();
  EXPECT_EQ(gate->Health, 20);
  EXPECT_EQ(gate->HealthText->Text(), "20");
  EXPECT_EQ(ShownStacks(*gate), 5);  // half paid, half the stacks
  EXPECT_FALSE(gate->IsBroken());
  EXPECT_EQ(Bundles(), 0);

  Frame();
  M().StampMoney();
  EXPECT_EQ(gate->Health, 0);
  EXPECT_TRUE(gate->IsBroken());
  EXPECT_EQ(gate->HealthText->Text(), "");
  EXPECT_FALSE(gate->WallCollider()->Enabled());
  EXPECT_EQ(ShownStacks(*gate), 10);
  ASSERT_EQ(Bundles(), 1);
  const glm::vec3 dropped = BundleList().front()->GetNode()->Position();
  EXPECT_NEAR(glm::distance(dropped, gate->GetNode()->Position() + glm::vec3(0.0f, 1.75f, 0.0f)), 0.0f, 1e-4f);
  // The payment area moved on to the same lane of the next step.
  EXPECT_NEAR(gate->ColliderObject->LocalScale().z, 0.0f, 1e-6f);
  EXPECT_FALSE(gate->ColliderObject->GetComponent<engine::Collider>()->Enabled());
  EXPECT_NEAR(next->ColliderObject->LocalScale().z, 20.0f, 1e-4f);
  EXPECT_EQ(Orders(*next), Range(0, 40));
  for (std::size_t i = 20; i < 40; ++i)
    EXPECT_EQ(next->GateLines[i]->MeshRenderer->GetColor(engine::ColorProperty::BaseColor), next->Color) << i;
  EXPECT_EQ(Gate(1, 0)->GateLines.size(), 20u);  // other lanes keep theirs
  Run(0.3f);
  EXPECT_NEAR(gate->Wall->LocalPosition().y, -5.0f, 1e-4f);

  // Stamped behind the broken wall, the money now pays the next one.
  M().StampMoney();
  EXPECT_EQ(next->Health, 80 - 20);
  EXPECT_EQ(next->HealthText->Text(), "60");
  EXPECT_EQ(gate->Health, 0);
  EXPECT_EQ(Bundles(), 1);
}

TEST_F(LevelEndTrackTest, AFreeGateIsDownFromItsResetAndHandsItsStripesOnAtTheFirstStamp) {
  StartTrack();
  SetPressCountLevel(1);
  LevelEndGate* gate = Gate(0, 1);
  LevelEndGate* next = Gate(1, 1);
  gate->SetDefaultHealth(0);  // as a varied step draws it
  gate->Reset();
  Run(0.3f);
  EXPECT_EQ(gate->HealthText->Text(), "");
  EXPECT_NEAR(gate->Wall->LocalPosition().y, -5.0f, 1e-4f);
  EXPECT_EQ(ShownStacks(*gate), 0);

  Runner->LevelEnd = true;
  OverStripe(0, 5);
  M().StampMoney();
  EXPECT_TRUE(gate->IsBroken());
  EXPECT_EQ(ShownStacks(*gate), 10);
  EXPECT_EQ(Bundles(), 0);  // a free wall drops nothing
  EXPECT_EQ(Orders(*next), Range(0, 40));
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(next->GateLines[20 + i], gate->DefaultGateLines[i]);
  // The next gate's price is still whole: nothing stamped so far reached its area.
  EXPECT_EQ(next->Health, 80);
  // Its own reset gives the stripes back, in its own order and colour.
  End->OnReset();
  EXPECT_TRUE(gate->ColliderObject->GetComponent<engine::Collider>()->Enabled());
  EXPECT_EQ(Orders(*gate), Range(0, 20));
  EXPECT_EQ(Orders(*next), Range(0, 20));
  EXPECT_EQ(gate->DefaultGateLines[0]->MeshRenderer->GetColor(engine::ColorProperty::BaseColor), gate->Color);
}

TEST_F(LevelEndTrackTest, AnOverpaidWallBreaksOnceAndEveryLaterPaymentGoesDownTheLane) {
  StartTrack({3, 80});
  SetPressCountLevel(5);
  LevelEndGate* gate = Gate(0, 1);
  LevelEndGate* next = Gate(1, 1);
  Runner->LevelEnd = true;
  OverStripe(0, 3);
  M().StampMoney();
  ASSERT_TRUE(gate->IsBroken());
  ASSERT_EQ(Bundles(), 1);
  const int health = gate->Health;
  const std::string text = gate->HealthText->Text();
  for (int stamp = 0; stamp < 3; ++stamp) {
    Frame();
    M().StampMoney();
  }
  EXPECT_EQ(Bundles(), 1);
  EXPECT_EQ(gate->HealthText->Text(), text);
  EXPECT_EQ(gate->HealthText->Text(), "");
  EXPECT_EQ(ShownStacks(*gate), 10);
  EXPECT_EQ(next->GateLines.size(), 40u);  // handed on once, not again
  // After the break nothing more reaches the broken wall: every slot pays the next one.
  EXPECT_EQ(gate->Health, health);
  EXPECT_EQ((3 - gate->Health) + (80 - next->Health), 4 * 5 * 4);
}

TEST_F(LevelEndTrackTest, ALastStepWallKeepsItsStripesAndOverpayingItShowsNothingNew) {
  StartTrack({12});
  LevelEndGate* gate = Gate(29, 0);
  ASSERT_EQ(gate->NextGate, nullptr);  // the finish takes no stripes
  for (int amount : {-5, -5}) gate->UpdateHealth(amount);
  EXPECT_EQ(gate->HealthText->Text(), "2");
  EXPECT_EQ(ShownStacks(*gate), 8);
  gate->UpdateHealth(-5);
  EXPECT_TRUE(gate->IsBroken());
  EXPECT_EQ(ShownStacks(*gate), 10);
  EXPECT_EQ(Bundles(), 1);
  for (int i = 0; i < 4; ++i) gate->UpdateHealth(-5);
  EXPECT_EQ(Bundles(), 1);
  EXPECT_EQ(gate->HealthText->Text(), "");
  EXPECT_EQ(gate->GateLines.size(), 20u);
  EXPECT_NEAR(gate->ColliderObject->LocalScale().z, 10.0f, 1e-4f);
}

TEST_F(LevelEndTrackTest, StepsPickedByTheRandomizationIndexAreVaried) {
  const struct {
    int Index;
    std::set<int> Varied;  // among steps 0..11
  } cases[] = {
      {3, {3, 7, 11}}, {1, {1, 3, 5, 7, 9, 11}}, {0, {}}, {-1, {}}, {-2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  for (const auto& c : cases)
    for (int n = 0; n < 12; ++n)
      EXPECT_EQ(LevelEndStep::IsVaried(n, c.Index), c.Varied.count(n) == 1) << "index " << c.Index << " step " << n;
}

TEST_F(LevelEndTrackTest, AVariedStepPricesItsGatesByTheDrawnVariant) {
  using V = LevelEndStep::Variant;
  const struct {
    V Variant;
    std::array<int, 3> Prices;  // gate 1 drawn
  } cases[] = {{V::OneCheaper, {300, 225, 300}},
               {V::OneDearer, {300, 375, 300}},
               {V::OneFree, {300, 0, 300}},
               {V::OnlyOne, {0, 300, 0}}};
  for (const auto& c : cases)
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(LevelEndStep::VariedPrice(300, c.Variant, 1, i), c.Prices[static_cast<std::size_t>(i)])
          << static_cast<int>(c.Variant) << " gate " << i;
  // Whole parts: 3/4 and 5/4 of an odd price round down.
  EXPECT_EQ(LevelEndStep::VariedPrice(41, V::OneCheaper, 0, 0), 30);
  EXPECT_EQ(LevelEndStep::VariedPrice(41, V::OneDearer, 0, 0), 51);
}

TEST_F(LevelEndTrackTest, SeededDrawsGiveStepThreeEveryVariantAndLeaveOtherStepsWhole) {
  StartTrack();
  auto prices = [this](int step) {
    std::array<int, 3> out{};
    for (int lane = 0; lane < 3; ++lane) out[static_cast<std::size_t>(lane)] = Gate(step, lane)->DefaultHealth();
    return out;
  };
  const std::map<std::array<int, 3>, const char*> known = {
      {{225, 300, 300}, "cheaper"}, {{300, 225, 300}, "cheaper"}, {{300, 300, 225}, "cheaper"},
      {{375, 300, 300}, "dearer"},  {{300, 375, 300}, "dearer"},  {{300, 300, 375}, "dearer"},
      {{0, 300, 300}, "free"},      {{300, 0, 300}, "free"},      {{300, 300, 0}, "free"},
      {{300, 0, 0}, "only"},        {{0, 300, 0}, "only"},        {{0, 0, 300}, "only"}};
  std::map<std::array<int, 3>, int> seen;
  std::vector<std::array<int, 3>> first;
  Scene.Rng().Seed(77);
  for (int reset = 0; reset < 120; ++reset) {
    End->OnReset();
    const std::array<int, 3> drawn = prices(3);
    ASSERT_TRUE(known.count(drawn)) << drawn[0] << " " << drawn[1] << " " << drawn[2];
    ++seen[drawn];
    if (reset < 10) first.push_back(drawn);
    for (int step : {0, 1, 2, 4, 5, 6}) {
      const int whole = End->Steps()[static_cast<std::size_t>(step)]->Health;
      EXPECT_EQ(prices(step), (std::array<int, 3>{whole, whole, whole})) << "step " << step;
    }
    for (int lane = 0; lane < 3; ++lane) {
      LevelEndGate* gate = Gate(3, lane);
      EXPECT_EQ(gate->Health, gate->DefaultHealth());
      EXPECT_EQ(gate->HealthText->Text(), gate->DefaultHealth() ? std::to_string(gate->DefaultHealth()) : "");
    }
  }
  EXPECT_EQ(seen.size(), known.size());  // every variant with every gate drawn
  // The same seed replays the same draws.
  Scene.Rng().Seed(77);
  for (const auto& expected : first) {
    End->OnReset();
    EXPECT_EQ(prices(3), expected);
  }
  // A free gate drawn after a priced one has its wall down; a priced one after a free one, up.
  Run(0.3f);
  for (int lane = 0; lane < 3; ++lane) {
    const LevelEndGate* gate = Gate(3, lane);
    EXPECT_NEAR(gate->Wall->LocalPosition().y, gate->DefaultHealth() ? 0.0f : -5.0f, 1e-4f) << lane;
  }
}

TEST_F(LevelEndTrackTest, TheRippleRunsFromTheStampedStripeBackToTheWall) {
  StartTrack();
  LevelEndGate* gate = Gate(2, 0);
  gate->GateLines.insert(gate->GateLines.end(), Gate(1, 0)->DefaultGateLines.begin(),
                         Gate(1, 0)->DefaultGateLines.end());  // 40, as after a handing on
  const struct {
    int LineIndex;
    int Pulsing;  // list positions 0 .. Pulsing - 1
  } cases[] = {{0, 0}, {1, 1}, {7, 7}, {25, 25}, {40, 40}, {41, 0}};
  engine::TweenManager& tm = engine::TweenManager::Of(gate->GetNode());
  for (const auto& c : cases) {
    SCOPED_TRACE("line index " + std::to_string(c.LineIndex));
    tm.KillAll();
    gate->PunchAnim(c.LineIndex);
    for (int p = 0; p < 40; ++p)
      EXPECT_EQ(tm.IsTweening(gate->GateLines[static_cast<std::size_t>(p)]->Mesh), p < c.Pulsing) << p;
  }
  // The stripe next to the wall pulses last: 0.03 s later for each stripe between.
  tm.KillAll();
  gate->PunchAnim(3);
  Run(0.05f);  // 3 frames: the stamped stripe has started, the one at the wall not yet
  EXPECT_GT(gate->GateLines[2]->Mesh->LocalScale().z, 1.0f);
  EXPECT_FLOAT_EQ(gate->GateLines[0]->Mesh->LocalScale().z, 1.0f);

  // The slots of one stamp each send a ripple: every stripe follows the last
  // ripple that reached it, frame by frame as one pulse sent alone would.
  tm.KillAll();
  LevelEndGate* twin = Gate(2, 1);
  ASSERT_GE(twin->GateLines.size(), 10u);
  for (int lineIndex : {10, 3, 6}) gate->PunchAnim(lineIndex);
  for (int p = 0; p < 10; ++p) twin->GateLines[static_cast<std::size_t>(p)]->PunchScale(p < 6 ? 5 - p : 9 - p);
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    for (std::size_t p = 0; p < 10; ++p)
      ASSERT_EQ(gate->GateLines[p]->Mesh->LocalScale(), twin->GateLines[p]->Mesh->LocalScale())
          << "stripe " << p << ", frame " << frame;
  }
  for (int p = 10; p < 40; ++p) EXPECT_FALSE(tm.IsTweening(gate->GateLines[static_cast<std::size_t>(p)]->Mesh)) << p;
}

TEST_F(LevelEndTrackTest, AStandingWallAtStepFiveStopsTheRunnerWithItsMultiplier) {
  StartTrack({0, 0, 0, 0, 0, 1000000});
  for (int step = 0; step < 5; ++step) ASSERT_EQ(Gate(step, 1)->DefaultHealth(), 0) << step;
  PlaceRunner(0.0f, -3.0f);
  Runner->StartGame();  // runs and stamps; this test game has no milestones to stop at
  for (int frame = 0; frame < 60 * 20 && !Runner->HasInteractedLevelEnd(); ++frame) Frame();

  ASSERT_TRUE(Runner->HasInteractedLevelEnd());
  EXPECT_TRUE(Runner->LevelEnd);  // the start line was crossed
  EXPECT_FALSE(Runner->CanMoveForward);
  EXPECT_FLOAT_EQ(End->Multiplier, End->Steps()[5]->Multiplier);
  EXPECT_FLOAT_EQ(End->Multiplier, 2.2f);
  EXPECT_EQ(End->LastPassedStepNumber, 5);
  EXPECT_EQ(Data().LevelEndHighScoreNumber, 5);
  const float z = Runner->GetNode()->Position().z;
  EXPECT_GT(z, WallZ(4));
  EXPECT_LT(z, WallZ(5));
  // Steps 0..4 were driven through: their signs in the runner's lane are gone.
  for (int step = 0; step < 5; ++step) EXPECT_FALSE(Gate(step, 1)->Text->GetNode()->ActiveSelf()) << step;
  EXPECT_TRUE(Gate(5, 1)->Text->GetNode()->ActiveSelf());
  EXPECT_FALSE(Gate(5, 1)->IsBroken());
}

TEST_F(LevelEndTrackTest, ALevelEndLinePulsesAfterItsDelayAndSlotsRecordIt) {
  Start();
  auto* line = Pools->SpawnItem<LevelEndLine>(LevelTemplates::LevelEndLine(), {-0.575f, 0.0f, 20.0f});
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->Mesh, nullptr);
  EXPECT_EQ(line->GetNode()->Layer(), LAYERS::LEVEL_END_LINE);
  PlaceRunner(0.0f, 20.0f);
  Frame();
  M().StampMoney();
  std::size_t recorded = 0;
  for (SpawnParts* slot : M().SpawnParts) recorded += slot->InteractedLevelEndLine == line ? 1 : 0;
  EXPECT_EQ(recorded, 1u);  // the slot on the left of the first row

  line->PunchScale(2);
  Run(0.05f);  // still inside the 0.06 s delay
  EXPECT_FLOAT_EQ(line->Mesh->LocalScale().z, 1.0f);
  Run(0.1f);
  EXPECT_GT(line->Mesh->LocalScale().z, 1.2f);
  EXPECT_LT(line->Mesh->LocalScale().x, 1.081f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(line->Mesh->LocalScale().z, 1.0f);
}

}  // namespace
