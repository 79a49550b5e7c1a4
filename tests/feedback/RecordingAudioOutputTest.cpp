/*
 * Plays clips through an audio source into a recording output whose clock moves only when a test
 * advances it. That makes the ringing time of voices exact and lets the tests tell plays that were
 * counted from voices that still sound.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Scene.h"
#include "services/SoundLibrary.h"

namespace {

class RecordingOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundLibrary::EnsureLoaded();
    engine::AudioOutput::Install(&Output);
    Source = Scene.CreateNode("Speaker")->AddComponent<engine::AudioSource>();
  }
  // The output is a member of the fixture, so it is uninstalled before it is destroyed; otherwise
  // the global pointer would dangle.
  void TearDown() override { engine::AudioOutput::Install(nullptr); }

  engine::RecordingAudioOutput Output;
  engine::Scene Scene;
  engine::AudioSource* Source = nullptr;
};

}  // namespace

TEST_F(RecordingOutput, VoicesRingForTheirClipsLength) {
  const float stamp = engine::ClipLibrary::Instance().LengthOf("Stamp");
  ASSERT_GT(stamp, 0.0f);
  Source->PlayOneShot("Stamp");
  Output.Advance(stamp * 0.9);
  EXPECT_EQ(Output.ActiveVoices(Source), 1u);
  // Now 0.9 + 0.2 = 1.1 clip lengths have passed, so the voice has rung out.
  Output.Advance(stamp * 0.2);
  EXPECT_EQ(Output.ActiveVoices(Source), 0u);

  // A loop rings until it is stopped.
  Source->Clip = "OnFire";
  Source->Loop = true;
  Source->Play();
  Output.Advance(30.0);
  EXPECT_EQ(Output.ActiveVoices(Source), 1u);
  Source->Stop();
  EXPECT_EQ(Output.ActiveVoices(), 0u);
}

TEST_F(RecordingOutput, StopAndDisableSilenceOneShotsToo) {
  Source->PlayOneShot("LevelWin");
  Source->PlayOneShot("LevelWin");
  Source->Stop();
  EXPECT_EQ(Output.ActiveVoices(), 0u);
  Source->Clip = "LevelFinish";
  Source->Play();
  // One voice from Play and one from PlayOneShot are sounding when the node is switched off.
  Source->PlayOneShot("Shoot");
  Source->GetNode()->SetActive(false);
  EXPECT_EQ(Output.ActiveVoices(), 0u);
}

TEST_F(RecordingOutput, ManyOverlappingSoundsStealTheOldestVoiceAndCountEveryPlay) {
  // The clock stands still here, so no voice ends by itself and the limit is kept by stealing
  // alone. Odd and even turns give 150 plays of each clip.
  for (int i = 0; i < 300; ++i) Source->PlayOneShot(i % 2 ? "Stamp" : "Shoot");
  EXPECT_EQ(Output.ActiveVoices(), engine::RecordingAudioOutput::MAX_VOICES);
  EXPECT_EQ(Output.History().size(), engine::RecordingAudioOutput::HISTORY);
  EXPECT_EQ(Output.History().back().Sequence, 300u);
  EXPECT_EQ(Output.PlayCount("Stamp"), 150u);
  EXPECT_EQ(Output.TotalPlays(), 300u);
}

TEST_F(RecordingOutput, AMutedSourceOrAnUnknownClipMakesNoVoice) {
  Source->Mute = true;
  Source->PlayOneShot("Stamp");
  EXPECT_EQ(Output.TotalPlays(), 0u);
  EXPECT_EQ(Source->PlayCount(), 1);  // the source still counts what it was asked
  Source->Mute = false;
  // An unknown name reaches the output and is counted there, unlike a muted play, but has no sound
  // to ring.
  Source->PlayOneShot("NoSuchClip");
  EXPECT_EQ(Output.PlayCount("NoSuchClip"), 1u);
  EXPECT_EQ(Output.ActiveVoices(), 0u);
}
