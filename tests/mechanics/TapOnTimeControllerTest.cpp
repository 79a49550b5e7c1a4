// The timing bar: what a tap scores, the tap interval, the pointer's sweep and speed.
#include <gtest/gtest.h>

#include "minigame/TapOnTimeController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/mechanics/MechanicsRig.h"

namespace mechanicstest {
namespace {

TEST(TapOnTimeController, TheBarsTurningPointsAreHalfTheScaleEitherSide) {
  for (TapOnTime2DAlignments alignment : {TapOnTime2DAlignments::Horizontal, TapOnTime2DAlignments::Vertical}) {
    MechanicsRig rig;
    TapOnTimeController* bar = rig.MakeBar(1.0f, alignment);
    EXPECT_FLOAT_EQ(bar->FarRigth, MechanicTemplates::BAR_WIDTH / 2.0f) << ToString(alignment);
    EXPECT_FLOAT_EQ(bar->FarLeft, -MechanicTemplates::BAR_WIDTH / 2.0f) << ToString(alignment);
    EXPECT_EQ(bar->Pointer->AnchoredPosition.x, 0.0f) << "the pointer starts in the middle";
  }
}

TEST(TapOnTimeController, ATapScoresByTheDistanceOfThePointerFromTheMiddle) {
  MechanicsRig rig;
  TapOnTimeController* bar = rig.MakeBar(1.0f);
  rig.Gm->CountdownFinished();
  const float h = bar->FarRigth;  // half the scale
  struct Case {
    float X;
    float Value;
  };
  const Case cases[] = {
      {0.0f, 4.0f},              // the very middle
      {h / 9.0f, 4.0f},          // the edge of the middle ninth
      {-h / 9.0f - 1.0f, 3.0f},  // just past it, on the left
      {3.0f * h / 9.0f, 3.0f},
      {3.0f * h / 9.0f + 1.0f, 2.0f},
      {-5.0f * h / 9.0f, 2.0f},
      {7.0f * h / 9.0f, 1.0f},
      {7.0f * h / 9.0f + 1.0f, 0.0f},
      {h, 0.0f},  // the very end of the scale
      {-h, 0.0f},
      {h + 20.0f, 0.0f},  // overshot past the turning point
  };
  for (const Case& c : cases) {
    bar->Pointer->AnchoredPosition.x = c.X;
    rig.Pressed.clear();
    bar->Clicked();
    ASSERT_EQ(rig.Pressed.size(), 1u) << "x = " << c.X;
    EXPECT_EQ(rig.Pressed[0], c.Value) << "x = " << c.X;
    // The next tap must wait the fire interval; the freeze keeps the pointer
    // still for half of it and the rest moves it, so it is put back each time.
    rig.Run(1.1f);
  }
}

TEST(TapOnTimeController, TapsCloserThanTheIntervalOrBeforeTheCountdownAreIgnored) {
  MechanicsRig rig;
  TapOnTimeController* bar = rig.MakeBar(1.5f);
  bar->Clicked();
  EXPECT_TRUE(rig.Pressed.empty()) << "the countdown is not over yet";
  rig.Gm->CountdownFinished();
  bar->Clicked();  // the first tap is taken at once
  EXPECT_EQ(rig.Pressed.size(), 1u);
  rig.Run(1.0f);
  bar->Clicked();
  EXPECT_EQ(rig.Pressed.size(), 1u) << "1 s after a tap, with an interval of 1.5 s";
  rig.Run(0.55f);
  bar->Clicked();
  EXPECT_EQ(rig.Pressed.size(), 2u);

  rig.Run(2.0f);
  rig.Gm->LevelCompleted();  // the round is over until the next countdown
  bar->Clicked();
  EXPECT_EQ(rig.Pressed.size(), 2u);
}

TEST(TapOnTimeController, PointerSpeedGrowsWithTheLevelNumber) {
  struct Case {
    int Level;
    int Contents;
    float Speed;
  };
  const Case cases[] = {{1, 20, 0.525f}, {20, 20, 1.0f}, {10, 20, 0.75f}, {1, 1, 1.0f}};
  for (const Case& c : cases) {
    MechanicsRig rig(true, c.Contents, c.Level);
    TapOnTimeController* bar = rig.MakeBar();
    EXPECT_FLOAT_EQ(bar->PointerSpeed, c.Speed) << "level " << c.Level << " of " << c.Contents;
  }
  // The speed is taken again when the countdown ends: a later level is faster.
  MechanicsRig rig(true, 20, 1);
  TapOnTimeController* bar = rig.MakeBar();
  rig.Levels->CurrentLevelNumber = 20;
  rig.Gm->CountdownFinished();
  EXPECT_FLOAT_EQ(bar->PointerSpeed, 1.0f);
}

TEST(TapOnTimeController, ThePointerSweepsOneWidthASecondAtFullSpeedAndTurnsAtTheEnds) {
  MechanicsRig rig(true, 20, 20);  // speed 1
  TapOnTimeController* bar = rig.MakeBar();
  const float width = bar->FarRigth - bar->FarLeft;
  rig.Run(1.0f);
  EXPECT_EQ(bar->Pointer->AnchoredPosition.x, 0.0f) << "nothing moves before the countdown ends";

  rig.Gm->CountdownFinished();
  rig.Run(0.25f);
  EXPECT_NEAR(bar->Pointer->AnchoredPosition.x, 0.25f * width, width / 60.0f + 0.5f);
  EXPECT_EQ(bar->DirectionVector().x, 1.0f);
  rig.Run(0.3f);  // past the right end: it turns there
  EXPECT_EQ(bar->DirectionVector().x, -1.0f);
  EXPECT_FALSE(bar->PassedMid());
  EXPECT_GT(bar->Pointer->AnchoredPosition.x, 0.0f);
  rig.Run(0.5f);  // back across the middle
  EXPECT_TRUE(bar->PassedMid());
  EXPECT_LT(bar->Pointer->AnchoredPosition.x, 0.0f);
  rig.Run(0.5f);  // the left end turns it again
  EXPECT_EQ(bar->DirectionVector().x, 1.0f);
  // It never strays more than one frame's step past a turning point.
  for (int i = 0; i < 240; ++i) {
    rig.Run(FRAME);
    EXPECT_LE(std::fabs(bar->Pointer->AnchoredPosition.x), bar->FarRigth + 2.0f * width / 60.0f);
  }
}

TEST(TapOnTimeController, ATapFreezesThePointerGreysTheBarAndItWhitensWhenTheNextTapIsNear) {
  MechanicsRig rig(true, 20, 20);
  TapOnTimeController* bar = rig.MakeBar(2.0f);
  rig.Gm->CountdownFinished();
  rig.Run(0.2f);
  bar->Clicked();
  const float at = bar->Pointer->AnchoredPosition.x;
  rig.Run(0.1f);
  EXPECT_GT(bar->Pointer->GetNode()->LocalScale().x, 1.0f) << "the pointer punches up first";
  rig.Run(0.35f);
  EXPECT_EQ(bar->Pointer->AnchoredPosition.x, at) << "frozen for 0.5 s after the tap";
  rig.Run(0.15f);
  EXPECT_NE(bar->Pointer->AnchoredPosition.x, at) << "moving again";
  EXPECT_FLOAT_EQ(bar->Greyness(), 1.0f);
  EXPECT_EQ(bar->PointerImage->Color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(bar->Pointer->GetNode()->LocalScale().x, 1.0f) << "the punch is over";
  rig.Run(0.8f);
  EXPECT_FLOAT_EQ(bar->Greyness(), 1.0f) << "still grey until the interval is nearly over";
  rig.Run(0.3f);  // 1.5 s after the tap the bar whitens over 0.5 s
  EXPECT_LT(bar->Greyness(), 1.0f);
  rig.Run(0.6f);
  EXPECT_FLOAT_EQ(bar->Greyness(), 0.0f);
  EXPECT_EQ(bar->ScalaBackgroundImage->Color.r, 1.0f);
}

TEST(TapOnTimeController, TheEndOfALevelPutsThePointerBackAndStopsIt) {
  MechanicsRig rig(true, 20, 20);
  TapOnTimeController* bar = rig.MakeBar();
  rig.Gm->CountdownFinished();
  rig.Run(0.7f);  // turned at the right end
  ASSERT_FALSE(bar->PassedMid());
  rig.Gm->LevelCompleted();
  EXPECT_EQ(bar->Pointer->AnchoredPosition.x, 0.0f);
  EXPECT_TRUE(bar->PassedMid());
  EXPECT_FALSE(bar->CountdownFinished());
  rig.Run(0.5f);
  EXPECT_EQ(bar->Pointer->AnchoredPosition.x, 0.0f);
}

TEST(TapOnTimeController, WithoutACountdownTheBarStartsWithTheRun) {
  MechanicsRig rig(false);
  TapOnTimeController* bar = rig.MakeBar();
  bar->Clicked();
  EXPECT_TRUE(rig.Pressed.empty()) << "no run yet";
  rig.Gm->StartGame();
  bar->Clicked();
  EXPECT_EQ(rig.Pressed, std::vector<float>{4.0f});

  MechanicsRig counted(true);
  TapOnTimeController* other = counted.MakeBar();
  counted.Gm->StartGame();
  other->Clicked();
  EXPECT_TRUE(counted.Pressed.empty()) << "with a countdown the start alone is not enough";
}

}  // namespace
}  // namespace mechanicstest
