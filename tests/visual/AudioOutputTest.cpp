// The mixer output on SDL's dummy audio driver: voices per source, one-shots,
// stops and replaced clips. No display needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/ClipLibrary.h"
#include "platform/desktop/MixerAudioOutput.h"

namespace {

engine::AudioClip Tone(const char* name, float seconds, float value = 0.3f) {
  engine::AudioClip c;
  c.Name = name;
  c.SampleRate = 22050;  // not the device's rate: the output converts
  c.Samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(c.SampleRate)), value);
  return c;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    if (!Output.Open(why)) GTEST_SKIP() << why;
    engine::ClipLibrary::Instance().Add(Tone("TestLong", 2.0f));
  }
  void TearDown() override { engine::ClipLibrary::Instance().Clear(); }
  engine::MixerAudioOutput Output;
  int A = 0, B = 0;  // stand-ins for two sources
};

}  // namespace

TEST_F(MixerTest, EachSourceHasOneVoiceAndAnyNumberOfOneShots) {
  Output.Play("TestLong", 1.0f, false, &A);
  EXPECT_EQ(Output.Playing(&A), 1);
  Output.Play("TestLong", 1.0f, false, &A);  // cuts the first
  EXPECT_EQ(Output.Playing(&A), 1);
  Output.PlayOneShot("TestLong", 0.5f, &A);
  Output.PlayOneShot("TestLong", 0.5f, &A);
  EXPECT_EQ(Output.Playing(&A), 3);
  Output.Play("TestLong", 1.0f, true, &B);
  EXPECT_EQ(Output.Playing(&B), 1);
  Output.Stop(&A);
  EXPECT_EQ(Output.Playing(&A), 0);
  EXPECT_EQ(Output.Playing(&B), 1) << "stopping one source leaves the others";
  Output.Stop(&B);
  EXPECT_EQ(Output.Playing(), 0);
}

TEST_F(MixerTest, UnknownAndReplacedClips) {
  Output.Play("NoSuchClip", 1.0f, false, &A);
  EXPECT_EQ(Output.Playing(), 0);
  Output.Play("TestLong", 1.0f, false, &A);
  // The library gets a new clip of that name: what played the old one stops,
  // and the new one plays from its own samples.
  engine::ClipLibrary::Instance().Add(Tone("TestLong", 1.0f, -0.2f));
  Output.PlayOneShot("TestLong", 1.0f, &B);
  EXPECT_EQ(Output.Playing(&A), 0);
  EXPECT_EQ(Output.Playing(&B), 1);
}
