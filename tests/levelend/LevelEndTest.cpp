// The level-end track as the level manager makes it from the game's template:
// its steps, the end multiplier, the distance high score and its marker, the
// finish that stops the runner, and the reset at every level activation.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "level/CollectableMoney.h"
#include "level/GateLine.h"
#include "level/HighScore.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndStep.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "tests/levels/LevelWorld.h"

namespace {

using leveltest::LevelGame;
using leveltest::LevelWorld;

// Launches a whole game on a LevelWorld and checks the level-end track that the level manager
// holds. Start may put a high score into the loaded record, and TrackOf then reaches the track.
// Most checks call OnPassed, OnInteract or UpdateHealth on chosen gates instead of running the
// runner, then read what this left in the gates, the multiplier, the saved record and its marker.
// A level activation or a press-count purchase resets the track, while the saved record outlives
// both the reset and a new launch.
struct LevelEndTest : ::testing::Test {
  LevelWorld World;

  // A launch; with highScore the loaded record gets that high score first.
  LevelGame& Start(std::optional<int> highScore = std::nullopt) {
    // An empty optional leaves the loaded record as it was saved, which a second launch needs to
    // see the first one's result. A value of -1 is not the same as empty: it is written into the
    // record and means no high score.
    LevelGame& g = World.Start(2, [highScore](LevelGame& game) {
      if (highScore) game.Data().LevelEndHighScoreNumber = *highScore;
    });
    g.Runner->SetGameManager(g.Gm);
    return g;
  }
  static LevelEnd& TrackOf(LevelGame& g) { return *g.Levels->LevelEndObject; }
  static const std::string& MarkerText(LevelEnd& end) { return end.HighScore->HighScoreText->Text(); }
  static bool MarkerShown(LevelEnd& end) { return end.HighScore->GetNode()->ActiveSelf(); }
};

TEST_F(LevelEndTest, GeneratesTheStepsThenTheFinishOnceInTrackOrder) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  const auto& steps = end.Steps();
  // The finish is one more entry after the ordinary steps: with a StepCount of 30 the list has 31
  // entries, steps 0 to 29 and the finish at index 30.
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(end.StepCount) + 1);
  EXPECT_EQ(end.StepCount, 30);
  const std::vector<int>& values = g.Config->GetLevelEndGateValueList();
  // Distances are taken from the track's own node, so they hold wherever the level has put the
  // track.
  const glm::vec3 origin = end.GetNode()->Position();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const LevelEndStep* step = steps[i];
    EXPECT_EQ(step->Number, static_cast<int>(i));
    const glm::vec3 at = step->GetNode()->Position() - origin;
    EXPECT_NEAR(at.z, end.FirstStepDistance + end.StepLenght * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    if (i + 1 < steps.size()) {
      EXPECT_EQ(step->NextStep, steps[i + 1]);
      EXPECT_FALSE(step->FinishStep);
      EXPECT_EQ(step->Health, values[i]);
      // The multiplier grows by 0.2 a step from a base of 1: step 0 gives 1.2 and step 29 gives
      // 0.2 * 30 + 1 = 7.
      EXPECT_FLOAT_EQ(step->Multiplier, 0.2f * static_cast<float>(i + 1) + 1.0f);
      EXPECT_FLOAT_EQ(step->Color.a, 0.65f);
      // Three lanes, left to right, each linked to the same lane of the next step.
      ASSERT_EQ(step->LevelEndGates.size(), 3u);
      for (std::size_t lane = 0; lane < 3; ++lane) {
        const LevelEndGate* gate = step->LevelEndGates[lane];
        EXPECT_EQ(gate->Number, static_cast<int>(i));
        EXPECT_FLOAT_EQ(gate->Multiplier, step->Multiplier);
        EXPECT_EQ(gate->LevelEnd, &end);
        EXPECT_EQ(gate->Color, step->Color);
        EXPECT_TRUE(gate->Glass->SharedMaterial->Transparent);
        EXPECT_EQ(gate->DefaultGateLines.size(), 20u);
        // A gate hands its stripes to NextGate when it breaks, and the finish takes none. With 31
        // entries, step 28 still links to step 29 (30 < 31), but step 29 has a null NextGate (31 <
        // 31 fails) even though its NextStep is the finish.
        EXPECT_EQ(gate->NextGate, i + 2 < steps.size() ? steps[i + 1]->LevelEndGates[lane] : nullptr);
        if (lane > 0) {
          EXPECT_LT(step->LevelEndGates[lane - 1]->GetNode()->Position().x, gate->GetNode()->Position().x);
        }
      }
    } else {
      EXPECT_TRUE(step->FinishStep);
      EXPECT_EQ(step->NextStep, nullptr);
      // The finish has a fixed price of its own; the value list is read for the ordinary steps
      // alone.
      EXPECT_EQ(step->Health, 10000000);
      ASSERT_FALSE(step->LevelEndGates.empty());
      for (const LevelEndGate* gate : step->LevelEndGates) {
        EXPECT_TRUE(gate->FinishStep);
        EXPECT_EQ(gate->LevelEnd, &end);
        EXPECT_TRUE(gate->GateLines.empty());  // the finish is not set up like a step
      }
    }
  }
  // Moving to another level moves the one track; it is not laid again.
  g.PlayLevel(2);
  // Addresses are compared, so a second track with equal contents would not pass.
  EXPECT_EQ(&TrackOf(g), &end);
  EXPECT_EQ(end.Steps().size(), steps.size());
  EXPECT_EQ(g.CountComponents<LevelEndStep>(), static_cast<int>(steps.size()));
  g.Scene.FlushDestroyed();  // the pool's copy that showed the stripes' class goes at the frame's end
  // 20 stripes for each of 3 lanes in 30 steps make 1800. A track laid a second time would double
  // this, and the finish adds none.
  EXPECT_EQ(g.CountComponents<GateLine>(), 20 * 3 * end.StepCount);
  EXPECT_NEAR(end.Steps().front()->GetNode()->Position().z - end.GetNode()->Position().z, end.FirstStepDistance, 1e-3f);
}

TEST_F(LevelEndTest, SignsShowTheStepMultiplierInTheGeneralFormat) {
  LevelGame& g = Start();
  const auto& steps = TrackOf(g).Steps();
  const struct {
    std::size_t Step;
    const char* Text;
  } cases[] = {{0, "x1.2"}, {1, "x1.4"}, {2, "x1.6"}, {3, "x1.8"}, {4, "x2"}, {29, "x7"}};
  // Whole multipliers are written without a decimal part: step 4 has 0.2 * 5 + 1 = 2 and reads
  // "x2", not "x2.0".
  for (const auto& c : cases) {
    EXPECT_EQ(steps[c.Step]->MultiplierText->Text(), c.Text) << "step " << c.Step;
    for (const LevelEndGate* gate : steps[c.Step]->LevelEndGates)
      EXPECT_EQ(gate->Text->Text(), c.Text) << "step " << c.Step;
  }
}

TEST_F(LevelEndTest, AShortValueListGivesTheRemainingStepsItsLastValue) {
  LevelWorld::SetRemote("LevelEndGateValueList", "10,20");
  LevelGame& g = World.Start(1, [](LevelGame& game) {
    // The count has to be lowered before Initialize, because the list is measured against it while
    // being read. The track keeps its own number of steps, so step 29 still exists and takes the
    // repeated 20.
    game.Config->SetLevelEndStepCount(2);
    game.Config->Initialize(game.Gm);  // read the list again against the shorter minimum
  });
  const auto& steps = TrackOf(g).Steps();
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[0]->Health, 10);
  EXPECT_EQ(steps[1]->Health, 20);
  EXPECT_EQ(steps[2]->Health, 20);
  EXPECT_EQ(steps[29]->Health, 20);
}

TEST_F(LevelEndTest, TheFurthestStepSetsTheMultiplierAndALowerOneChangesNothing) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  const auto& steps = end.Steps();
  EXPECT_FLOAT_EQ(end.Multiplier, 1.0f);
  LevelEndGate* passed = steps[2]->LevelEndGates[1];
  // Passing and hitting both raise the multiplier and the last step number, but only passing hides
  // the sign, and only in the lane that was passed.
  passed->OnPassed();
  EXPECT_FLOAT_EQ(end.Multiplier, steps[2]->Multiplier);
  EXPECT_EQ(end.LastPassedStepNumber, 2);
  EXPECT_FALSE(passed->Text->GetNode()->ActiveSelf());  // a passed sign goes
  EXPECT_FALSE(passed->MultiplierMesh->GetNode()->ActiveSelf());
  EXPECT_TRUE(steps[2]->LevelEndGates[0]->Text->GetNode()->ActiveSelf());  // the other lanes keep theirs
  LevelEndGate* hit = steps[3]->LevelEndGates[0];
  hit->OnInteract();  // ran into step 3's wall
  EXPECT_FLOAT_EQ(end.Multiplier, steps[3]->Multiplier);
  EXPECT_EQ(end.LastPassedStepNumber, 3);
  EXPECT_TRUE(hit->Text->GetNode()->ActiveSelf());  // a wall hit keeps its sign
  // A lower step after a higher one, by either way in.
  steps[1]->LevelEndGates[2]->OnPassed();
  // Steps 1 and 0 are worth 1.4 and 1.2, below the 1.8 already reached at step 3, so neither may
  // pull the result back.
  steps[0]->LevelEndGates[0]->OnInteract();
  EXPECT_FLOAT_EQ(end.Multiplier, steps[3]->Multiplier);
  EXPECT_EQ(end.LastPassedStepNumber, 3);
}

TEST_F(LevelEndTest, ANewRecordIsSavedAndShownThenMarksTheNextStepAtTheNextReset) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  EXPECT_FALSE(MarkerShown(end));  // no high score yet
  EXPECT_EQ(MarkerText(end), "0 m");

  // Step 0 is a real record, saved as soon as it is passed and before the runner stops. This is
  // why "no record" has to be a number below zero.
  end.Steps()[0]->LevelEndGates[1]->OnPassed();
  EXPECT_EQ(g.Data().LevelEndHighScoreNumber, 0);
  EXPECT_TRUE(end.DidHighScoreSet());
  g.Runner->GetNode()->SetPosition({0.5f, 0.0f, 120.0f});
  end.OnLevelEndFinished();  // the runner stops, which shows the new record
  EXPECT_TRUE(MarkerShown(end));
  EXPECT_EQ(MarkerText(end), "12 m");
  // The new record's marker stands relative to the runner, 1.5 to the left and 1.5 ahead: x is 0.5
  // - 1.5 = -1 and z is 120 + 1.5. It starts at scale zero and grows to full size over the
  // following frames.
  EXPECT_NEAR(end.HighScore->GetNode()->Position().x, 0.5f - 1.5f, 1e-4f);
  EXPECT_NEAR(end.HighScore->GetNode()->Position().z, 121.5f, 1e-4f);
  EXPECT_FLOAT_EQ(end.HighScore->GetNode()->LocalScale().x, 0.0f);
  g.Run(0.8f);
  EXPECT_NEAR(end.HighScore->GetNode()->LocalScale().x, 1.0f, 1e-3f);

  // A second launch reads the saved record and places the marker beside step 1.
  LevelGame& again = Start();
  LevelEnd& next = TrackOf(again);
  EXPECT_EQ(again.Data().LevelEndHighScoreNumber, 0);
  EXPECT_TRUE(MarkerShown(next));
  EXPECT_EQ(MarkerText(next), "12 m");
  EXPECT_NEAR(next.HighScore->GetNode()->Position().z, next.Steps()[1]->GetNode()->Position().z - 3.0f, 1e-3f);
}

TEST_F(LevelEndTest, ReachingLessThanTheRecordKeepsItAndShowsNothingNew) {
  LevelGame& g = Start(5);
  LevelEnd& end = TrackOf(g);
  const glm::vec3 placed = end.HighScore->GetNode()->Position();
  end.Steps()[4]->LevelEndGates[1]->OnPassed();
  EXPECT_EQ(g.Data().LevelEndHighScoreNumber, 5);
  EXPECT_FALSE(end.DidHighScoreSet());
  // The runner is moved well away from the marker, so placing it again at the runner would change
  // the position compared below.
  g.Runner->GetNode()->SetPosition({0.0f, 0.0f, 150.0f});
  end.OnLevelEndFinished();
  // The text counts 12 m a step up to the one after the record: (5 + 1) * 12 = 72.
  EXPECT_EQ(MarkerText(end), "72 m");  // still the record's step 6
  EXPECT_EQ(end.HighScore->GetNode()->Position(), placed);
  // Read without running a frame: a new showing would have put the scale back to zero.
  EXPECT_FLOAT_EQ(end.HighScore->GetNode()->LocalScale().x, 1.0f);
}

TEST_F(LevelEndTest, TheFinishStopsTheRunnerOnceAndTheLevelReportsTheStepReached) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  int completed = 0;
  auto counting = g.Gm->OnLevelCompleted.Subscribe([&completed] { ++completed; });
  // Taken before the finish, since completing the level raises the saved number by one.
  const int levelNumber = g.Data().LevelNumber;
  end.Steps()[6]->LevelEndGates[2]->OnPassed();
  LevelEndGate* finish = end.Steps().back()->LevelEndGates.front();
  finish->OnPassed();
  EXPECT_TRUE(g.Runner->HasInteractedLevelEnd());
  EXPECT_FALSE(g.Runner->CanMoveForward);
  finish->OnPassed();  // a second stop does nothing
  end.OnLevelEndFinished();
  // The level completes some time after the stop, so the count is read only once the repeated
  // stops have had time to complete it again.
  g.Run(3.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(g.Data().LevelNumber, levelNumber + 1);
  EXPECT_EQ(end.LastPassedStepNumber, 6);  // the finish gives no multiplier
  engine::AnalyticsSink& sink = engine::AnalyticsSink::Instance();
  ASSERT_NE(sink.Last("level_end_gate_reached"), nullptr);
  EXPECT_EQ(sink.Count("level_end_gate_reached"), 1u);
  EXPECT_EQ(sink.Last("level_end_gate_reached")->Param("gate_number")->AsInt(), 6);
}

TEST_F(LevelEndTest, ActivatingALevelResetsTheTrack) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  LevelEndGate* passed = end.Steps()[8]->LevelEndGates[0];
  passed->OnPassed();
  ASSERT_GT(end.Multiplier, 1.0f);
  ASSERT_FALSE(passed->Text->GetNode()->ActiveSelf());
  passed->MultiplierCollider->SetEnabled(false);  // as the machine leaves it on passing
  LevelEndGate* paid = end.Steps()[1]->LevelEndGates[2];
  // Paying exactly the remaining price brings the health to zero, which is enough to break the
  // wall.
  paid->UpdateHealth(-paid->Health);  // broken: wall down, stripes handed on
  ASSERT_TRUE(paid->IsBroken());
  EXPECT_EQ(g.Spawned<CollectableMoney>(), 1);  // the paid wall's bundle
  g.PlayLevel(2);
  // Walls move over several frames, so the broken one needs this time to be back at height 0 for
  // the check below.
  g.Run(0.3f);
  EXPECT_FLOAT_EQ(end.Multiplier, 1.0f);
  EXPECT_EQ(end.LastPassedStepNumber, 0);
  EXPECT_FALSE(end.DidHighScoreSet());
  EXPECT_EQ(end.ActiveLevelEndStep, end.Steps().front());
  for (const LevelEndStep* step : end.Steps()) {
    for (const LevelEndGate* gate : step->LevelEndGates) {
      SCOPED_TRACE("step " + std::to_string(step->Number));
      EXPECT_TRUE(gate->MultiplierCollider->Enabled());
      // Finish gates are not set up like a step's, so the collider is the one thing checked on
      // them.
      if (step->FinishStep) continue;
      EXPECT_TRUE(gate->Text->GetNode()->ActiveSelf());
      // Full price again, with the gate's own 20 stripes only.
      EXPECT_EQ(gate->Health, gate->DefaultHealth());
      EXPECT_FALSE(gate->IsBroken());
      EXPECT_EQ(gate->GateLines, gate->DefaultGateLines);
      // The payment area is 0.5 long for each stripe: 10 for the gate's own 20, and 20 while it
      // also holds another gate's.
      EXPECT_NEAR(gate->ColliderObject->LocalScale().z, 10.0f, 1e-4f);
      // A varied step may draw a price of 0. Such a gate shows no number and its wall stays down,
      // so these checks hold for priced gates only.
      if (gate->DefaultHealth() > 0) {
        EXPECT_EQ(gate->HealthText->Text(), std::to_string(gate->DefaultHealth()));
        EXPECT_NEAR(gate->Wall->LocalPosition().y, 0.0f, 1e-4f);
        EXPECT_TRUE(gate->WallCollider()->Enabled());
      }
    }
  }
  // The record from before the reset now marks the step after it.
  EXPECT_TRUE(MarkerShown(end));
  // Step 8 was passed before the reset, so the marker stands at step 9: 9 * 12 = 108.
  EXPECT_EQ(MarkerText(end), "108 m");
}

TEST_F(LevelEndTest, BuyingPressCountPutsEveryWallBackToItsFullPrice) {
  LevelGame& g = Start();
  LevelEnd& end = TrackOf(g);
  LevelEndGate* gate = end.Steps()[0]->LevelEndGates[0];
  // A part payment, 40 - 15 = 25, leaves the wall standing. Together with the sign passed on step
  // 2 it gives the purchase two kinds of progress to undo.
  gate->UpdateHealth(-15);
  end.Steps()[2]->LevelEndGates[1]->OnPassed();
  ASSERT_EQ(gate->HealthText->Text(), "25");
  ASSERT_GT(end.Multiplier, 1.0f);
  ASSERT_TRUE(g.Incrementals->IncrementalPurchased(IncrementalTypes::PressCount, 0));
  EXPECT_EQ(gate->Health, 40);
  EXPECT_EQ(gate->HealthText->Text(), "40");
  // The gate's own count of shown stacks and the stack nodes are checked separately, as both have
  // to go back to none.
  EXPECT_EQ(gate->ShownMoneyLines(), 0);
  for (const engine::Node* stack : gate->MoneyLines) EXPECT_FALSE(stack->ActiveSelf());
  EXPECT_FLOAT_EQ(end.Multiplier, 1.0f);
  EXPECT_TRUE(end.Steps()[2]->LevelEndGates[1]->Text->GetNode()->ActiveSelf());
}

TEST_F(LevelEndTest, TheSavedRecordPlacesTheMarkerBesideTheStepAfterIt) {
  // The marker goes beside step Record + 1 and reads 12 m times that number: record 3 gives step 4
  // and 48 m. At the ends, -1 gives step 0 with the marker placed but hidden, and 29, the last
  // ordinary step, gives the finish at index 30.
  const struct {
    int Record;
    bool Shown;
    std::size_t Beside;
    const char* Text;
  } cases[] = {{-1, false, 0, "0 m"}, {0, true, 1, "12 m"}, {3, true, 4, "48 m"}, {29, true, 30, "360 m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.Record));
    LevelGame& g = Start(c.Record);
    LevelEnd& end = TrackOf(g);
    EXPECT_EQ(MarkerShown(end), c.Shown);
    EXPECT_EQ(MarkerText(end), c.Text);
    const glm::vec3 step = end.Steps()[c.Beside]->GetNode()->Position();
    const glm::vec3 at = end.HighScore->GetNode()->Position();
    // The marker stands 6.9 to the left of the step's centre and 3 before it, so the runner
    // reaches it ahead of the step.
    EXPECT_NEAR(at.x, step.x - 6.9f, 1e-3f);
    EXPECT_NEAR(at.z, step.z - 3.0f, 1e-3f);
  }
}

}  // namespace
