/*
 * Plays the game's sounds through four audio sources, each paired with a clip array that is
 * indexed by an enumeration value. Initialize makes the synthesised clips, then fills in missing
 * channels and empty arrays, then reads the saved switch. The Play methods return at once while
 * IsSoundOn is false. Three of them share PlayOnChannel, which replaces the channel's clip, while
 * PlaySFXSound layers one-shots.
 */
#include "services/SoundManager.h"

#include <spdlog/spdlog.h>

#include "core/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "services/SoundLibrary.h"

namespace {

// An array that already holds clips is left whole, even when shorter than the enumeration; the
// range checks at play time cover the rest. Clip i is the name of value i, so the values must run
// from 0 without gaps.
template <typename E>
void FillClips(std::vector<std::string>& clips, int count) {
  if (!clips.empty()) return;
  for (int i = 0; i < count; ++i) clips.emplace_back(SoundLibrary::ClipName(static_cast<E>(i)));
}

}  // namespace

void SoundManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  SoundLibrary::EnsureLoaded();
  EnsureChannels();
  InitializeSoundState();
}

void SoundManager::EnsureChannels() {
  engine::Scene* scene = GetScene();
  auto ensure = [&](engine::AudioSource*& channel, const char* name) {
    // A channel that is already set is kept, so a second call makes no duplicate nodes. Without a
    // scene the channel stays null, and playing on it only logs a warning.
    if (channel || !scene) return;
    channel = scene->CreateNode(name, GetNode())->AddComponent<engine::AudioSource>();
  };
  ensure(ClickAudioSource, "ClickAudioSource");
  ensure(GameStateAudioSource, "GameStateAudioSource");
  ensure(PlayerInteractionAudioSource, "PlayerInteractionAudioSource");
  ensure(SFXAudioSource, "SFXAudioSource");
  FillClips<ClickSounds>(ClickAudioClips, static_cast<int>(ClickSounds::MAX));
  FillClips<GameStateSounds>(GameStateAudioClips, static_cast<int>(GameStateSounds::MAX));
  FillClips<PlayerInteractionSounds>(PlayerInteractionAudioClips, static_cast<int>(PlayerInteractionSounds::MAX));
  // This count runs through Shoot itself, so a member added after Shoot would get no clip here.
  FillClips<SFXSounds>(SfXAudioClips, static_cast<int>(SFXSounds::Shoot) + 1);
}

void SoundManager::InitializeSoundState() {
  // A missing key reads as 1, so sound starts on.
  IsSoundOn = engine::KeyValueStore::Instance().GetInt(Constants::SOUND_STATE, 1) == 1;
}

void SoundManager::SaveSoundChangeState() {
  auto& store = engine::KeyValueStore::Instance();
  store.SetInt(Constants::SOUND_STATE, IsSoundOn ? 1 : 0);
  store.Save();
}

void SoundManager::ToggleSound() {
  IsSoundOn = !IsSoundOn;
  SaveSoundChangeState();
}

void SoundManager::PlayOnChannel(engine::AudioSource* channel, const std::vector<std::string>& clips, int index,
                                 const char* channelName) {
  if (!channel) {
    spdlog::warn("SoundManager : {} has no audio source", channelName);
    return;
  }
  // The negative test comes first because the cast would turn -1 into a huge unsigned number.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
    spdlog::warn("SoundManager : {} has no clip {}", channelName, index);
    return;
  }
  // A new sound on the channel cuts the one it was playing.
  channel->Clip = clips[static_cast<std::size_t>(index)];
  channel->Play();
}

void SoundManager::PlayClickSound(ClickSounds sound) {
  if (!IsSoundOn) return;
  PlayOnChannel(ClickAudioSource, ClickAudioClips, static_cast<int>(sound), "ClickAudioSource");
}

void SoundManager::PlayGameStateSound(GameStateSounds sound) {
  if (!IsSoundOn) return;
  PlayOnChannel(GameStateAudioSource, GameStateAudioClips, static_cast<int>(sound), "GameStateAudioSource");
}

void SoundManager::PlayPlayerInteractionSound(PlayerInteractionSounds sound) {
  if (!IsSoundOn) return;
  PlayOnChannel(PlayerInteractionAudioSource, PlayerInteractionAudioClips, static_cast<int>(sound),
                "PlayerInteractionAudioSource");
}

// Repeats the checks of PlayOnChannel instead of calling it, since that would restart the channel.
void SoundManager::PlaySFXSound(SFXSounds sound) {
  if (!IsSoundOn) return;
  const int index = static_cast<int>(sound);
  if (!SFXAudioSource) {
    spdlog::warn("SoundManager : SFXAudioSource has no audio source");
    return;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= SfXAudioClips.size()) {
    spdlog::warn("SoundManager : SFXAudioSource has no clip {}", index);
    return;
  }
  // One-shots, so a stamp does not cut the one before it.
  SFXAudioSource->Volume = SFX_VOLUME;
  SFXAudioSource->PlayOneShot(SfXAudioClips[static_cast<std::size_t>(index)]);
}
