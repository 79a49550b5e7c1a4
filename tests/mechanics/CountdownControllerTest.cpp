// The start countdown: its steps, its end, and a restart by a second start.
#include <gtest/gtest.h>

#include <string>

#include "minigame/CountdownController.h"
#include "platform/ui/RichText.h"
#include "tests/mechanics/MechanicsRig.h"

namespace mechanicstest {
namespace {

// Drives the start countdown through the game's start call and watches it from outside, through
// the label and a count of finish events. Four steps of 0.75 s, the numbers 3, 2 and 1 and then
// the finish word, make a 3 s count, and the tests step to times on either side of those
// boundaries.
struct CountdownRig : MechanicsRig {
  CountdownController* Countdown = nullptr;
  engine::RichText* Label = nullptr;
  int Finished = 0;
  engine::Subscription FinishedLink;

  CountdownRig() {
    Countdown = Scene.CreateNode("CountdownController", Options->GetNode())->AddComponent<CountdownController>();
    Label = Scene.CreateNode("CountdownText")->AddComponent<engine::RichText>();
    Countdown->CountdownText = Label;
    Countdown->FinishText = "GO!";
    Countdown->Initialize(Gm);
    FinishedLink = Gm->OnCountdownFinished.Subscribe([this] { ++Finished; });
  }
  // An empty result means hidden, whether the component is disabled or its node is inactive; a
  // label with empty text looks the same.
  std::string Shown() const { return Label->Enabled() && Label->GetNode()->ActiveSelf() ? Label->GetText() : ""; }
};

TEST(CountdownController, CountsThreeTwoOneThenTheFinishWordAndRaisesTheEndOnce) {
  CountdownRig rig;
  EXPECT_EQ(rig.Shown(), "") << "hidden until a run starts";
  rig.Gm->StartGame();
  EXPECT_EQ(rig.Shown(), "3");
  EXPECT_FLOAT_EQ(rig.Label->GetNode()->LocalScale().x, 1.0f);
  rig.Run(0.375f);
  // Halfway through a step the scale is half: 1 - 0.375 / 0.75 = 0.5. The tolerance allows about
  // 0.02 s of drift.
  EXPECT_NEAR(rig.Label->GetNode()->LocalScale().x, 0.5f, 0.03f) << "each step shrinks away over 0.75 s";
  rig.Run(0.5f);
  EXPECT_EQ(rig.Shown(), "2");
  rig.Run(0.75f);
  EXPECT_EQ(rig.Shown(), "1");
  rig.Run(0.75f);
  // 0.375 + 0.5 + 0.75 + 0.75 = 2.375 s, inside the last step, which runs from 2.25 to 3.0 s.
  EXPECT_EQ(rig.Shown(), "GO!");
  EXPECT_EQ(rig.Finished, 0);
  rig.Run(0.6f);  // 3.0 s in: the last step is about to end
  EXPECT_EQ(rig.Finished, 0);
  rig.Run(0.2f);
  EXPECT_EQ(rig.Finished, 1);
  EXPECT_EQ(rig.Shown(), "") << "the label is switched off at the end";
  EXPECT_FALSE(rig.Countdown->IsCounting());
  // As long as a whole count, so one that began again would raise a second end.
  rig.Run(3.0f);
  EXPECT_EQ(rig.Finished, 1);
}

TEST(CountdownController, ASecondStartDuringTheCountRestartsItFromThree) {
  CountdownRig rig;
  rig.Gm->StartGame();
  rig.Run(2.0f);
  EXPECT_EQ(rig.Shown(), "1");
  rig.Gm->StartGame();
  EXPECT_EQ(rig.Shown(), "3");
  EXPECT_FLOAT_EQ(rig.Label->GetNode()->LocalScale().x, 1.0f);
  rig.Run(1.4f);  // 3.4 s after the first start: the first count would have ended
  EXPECT_EQ(rig.Finished, 0);
  // 1.4 s falls in the restarted count's second step, 0.75 to 1.5 s.
  EXPECT_EQ(rig.Shown(), "2");
  rig.Run(1.7f);
  EXPECT_EQ(rig.Finished, 1) << "one end, about 3 s after the second start";
}

}  // namespace
}  // namespace mechanicstest
