/*
 * Checks how the sound manager turns a sound's enum value into a clip on one of four channels, and
 * how the stored switch silences them. Calls go from the manager through its audio sources to the
 * fixture's recording output, where clip, source, volume and one-shot flag are read back. The
 * switch is read from the store during Initialize, so a test that wants sound off writes it before
 * making the manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Constants.h"
#include "feedback/FeedbackFixture.h"
#include "platform/audio/AudioSource.h"
#include "services/SoundManager.h"

TEST_F(FeedbackTest, AFreshInstallHasSoundOnAndMakesEveryChannel) {
  auto* sm = Make<SoundManager>("SoundManager");
  EXPECT_TRUE(sm->IsSoundOn);
  ASSERT_NE(sm->ClickAudioSource, nullptr);
  ASSERT_NE(sm->GameStateAudioSource, nullptr);
  ASSERT_NE(sm->PlayerInteractionAudioSource, nullptr);
  ASSERT_NE(sm->SFXAudioSource, nullptr);
  EXPECT_EQ(sm->ClickAudioClips.size(), 3u);
  EXPECT_EQ(sm->GameStateAudioClips.size(), 4u);
  EXPECT_EQ(sm->PlayerInteractionAudioClips.size(), 3u);
  EXPECT_EQ(sm->SfXAudioClips.size(), 2u);
  sm->PlaySFXSound(SFXSounds::Stamp);
  EXPECT_EQ(Output.PlayCount("Stamp"), 1u);
}

TEST_F(FeedbackTest, ChannelsAndClipsSetInTheSceneAreKept) {
  // Left uninitialised so that the channel and clips are already set when Initialize runs, which
  // must fill in just what is absent.
  auto* sm = Make<SoundManager>("SoundManager", false);
  auto* own = Scene.CreateNode("Buttons", sm->GetNode())->AddComponent<engine::AudioSource>();
  sm->ClickAudioSource = own;
  // The reverse of the usual order: Click has the value 0 and so picks "Upgrade", which shows that
  // the clip is chosen by position and not by name.
  sm->ClickAudioClips = {"Upgrade", "Purchase", "Click"};
  sm->Initialize(Gm);
  EXPECT_EQ(sm->ClickAudioSource, own);
  sm->PlayClickSound(ClickSounds::Click);
  ASSERT_NE(Output.Last(), nullptr);
  EXPECT_EQ(Output.Last()->Clip, "Upgrade");  // the array entry at the value, whatever it holds
  EXPECT_EQ(Output.Last()->Source, own);
}

TEST_F(FeedbackTest, EverySoundPlaysItsClipOnItsChannel) {
  auto* sm = Make<SoundManager>("SoundManager");
  // One row of the table: the call to make and what the output should have recorded for it.
  struct Case {
    std::function<void()> Play;
    std::string Clip;
    engine::AudioSource* Channel;
    bool OneShot;
  };
  const Case cases[] = {
      {[&] { sm->PlayClickSound(ClickSounds::Click); }, "Click", sm->ClickAudioSource, false},
      {[&] { sm->PlayClickSound(ClickSounds::Purchase); }, "Purchase", sm->ClickAudioSource, false},
      {[&] { sm->PlayClickSound(ClickSounds::Upgrade); }, "Upgrade", sm->ClickAudioSource, false},
      {[&] { sm->PlayGameStateSound(GameStateSounds::Countdown); }, "Countdown", sm->GameStateAudioSource, false},
      {[&] { sm->PlayGameStateSound(GameStateSounds::ReadyGo); }, "ReadyGo", sm->GameStateAudioSource, false},
      {[&] { sm->PlayGameStateSound(GameStateSounds::LevelSuccess); }, "LevelSuccess", sm->GameStateAudioSource, false},
      {[&] { sm->PlayGameStateSound(GameStateSounds::LevelFinish); }, "LevelFinish", sm->GameStateAudioSource, false},
      {[&] { sm->PlayPlayerInteractionSound(PlayerInteractionSounds::Fail); }, "Fail", sm->PlayerInteractionAudioSource,
       false},
      {[&] { sm->PlayPlayerInteractionSound(PlayerInteractionSounds::OnFire); }, "OnFire",
       sm->PlayerInteractionAudioSource, false},
      {[&] { sm->PlayPlayerInteractionSound(PlayerInteractionSounds::LevelWin); }, "LevelWin",
       sm->PlayerInteractionAudioSource, false},
      {[&] { sm->PlaySFXSound(SFXSounds::Stamp); }, "Stamp", sm->SFXAudioSource, true},
      {[&] { sm->PlaySFXSound(SFXSounds::Shoot); }, "Shoot", sm->SFXAudioSource, true},
  };
  for (const Case& c : cases) {
    c.Play();
    // Looks at the newest record after each call; the total of 12 at the end, for 3 + 4 + 3 + 2
    // rows, shows that no call played twice.
    const engine::PlayRecord* r = Output.Last();
    ASSERT_NE(r, nullptr) << c.Clip;
    EXPECT_EQ(r->Clip, c.Clip);
    EXPECT_EQ(r->Source, c.Channel) << c.Clip;
    EXPECT_EQ(r->OneShot, c.OneShot) << c.Clip;
    // Effects are played as one-shots at a tenth of the volume, the other channels at full volume.
    EXPECT_FLOAT_EQ(r->Volume, c.OneShot ? 0.1f : 1.0f) << c.Clip;
  }
  EXPECT_EQ(Output.TotalPlays(), 12u);
}

TEST_F(FeedbackTest, WithSoundOffNoChannelPlays) {
  // Stored before the manager exists, because Make initialises it at once.
  Store().SetInt(Constants::SOUND_STATE, 0);
  auto* sm = Make<SoundManager>("SoundManager");
  ASSERT_FALSE(sm->IsSoundOn);
  for (int i = 0; i < 3; ++i) sm->PlayClickSound(static_cast<ClickSounds>(i));
  for (int i = 0; i < 4; ++i) sm->PlayGameStateSound(static_cast<GameStateSounds>(i));
  for (int i = 0; i < 3; ++i) sm->PlayPlayerInteractionSound(static_cast<PlayerInteractionSounds>(i));
  sm->PlaySFXSound(SFXSounds::Stamp);
  sm->PlaySFXSound(SFXSounds::Shoot);
  EXPECT_EQ(Output.TotalPlays(), 0u);
  // The sources are asked too, since a source counts a muted play that the output does not see.
  // Zero here means that the manager did not call them at all.
  for (auto* ch :
       {sm->ClickAudioSource, sm->GameStateAudioSource, sm->PlayerInteractionAudioSource, sm->SFXAudioSource})
    EXPECT_EQ(ch->PlayCount(), 0);
}

TEST_F(FeedbackTest, TwoStampsOverlapWhileTwoClicksRestartTheClickChannel) {
  auto* sm = Make<SoundManager>("SoundManager");
  sm->PlaySFXSound(SFXSounds::Stamp);
  // Short enough for the first stamp to be still ringing, so the second has to overlap it.
  Output.Advance(0.05);
  sm->PlaySFXSound(SFXSounds::Stamp);
  EXPECT_EQ(Output.ActiveVoices(sm->SFXAudioSource), 2u);
  EXPECT_EQ(Output.PlayCount("Stamp"), 2u);

  sm->PlayClickSound(ClickSounds::Click);
  Output.Advance(0.01);
  sm->PlayClickSound(ClickSounds::Click);
  // The click channel uses Play, which restarts the source: the first click is cut after 0.01 s
  // and one voice remains.
  EXPECT_EQ(Output.ActiveVoices(sm->ClickAudioSource), 1u);
  EXPECT_EQ(Output.CutCount(), 1u);
  EXPECT_EQ(Output.PlayCount("Click"), 2u);

  // Once the clips have rung out nothing sounds.
  Output.Advance(1.0);
  EXPECT_EQ(Output.ActiveVoices(), 0u);
}

TEST_F(FeedbackTest, ToggleSoundFlipsTheSwitchAndSavesItForTheNextStart) {
  auto* sm = Make<SoundManager>("SoundManager");
  sm->ToggleSound();
  EXPECT_FALSE(sm->IsSoundOn);
  ReopenStore();
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(Store().GetInt(Constants::SOUND_STATE, -1), 0);
  sm->InitializeSoundState();
  EXPECT_FALSE(sm->IsSoundOn);

  // The settings toggles set the flag themselves and only save.
  sm->IsSoundOn = true;
  // Saves the flag as it stands without flipping it; a toggle here would store 0.
  sm->SaveSoundChangeState();
  ReopenStore();
  EXPECT_EQ(Store().GetInt(Constants::SOUND_STATE, -1), 1);
}

TEST_F(FeedbackTest, AClipIndexOutsideTheArrayPlaysNothing) {
  auto* sm = Make<SoundManager>("SoundManager");
  sm->PlayClickSound(ClickSounds::MAX);
  // The effect channel has two clips, at 0 and 1, so 5 lies outside and must be refused before the
  // array is read.
  sm->PlaySFXSound(static_cast<SFXSounds>(5));
  EXPECT_EQ(Output.TotalPlays(), 0u);
}
