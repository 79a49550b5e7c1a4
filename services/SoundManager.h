#pragma once
// Sound effects through four fixed channels, each an audio source with its clip
// array indexed by a sound enumeration. Menu clicks, game-state and player
// sounds restart their channel; stamps and shots are one-shots on the effect
// channel so quick repeats overlap. Nothing plays while sound is switched off;
// the switch is saved under "SoundState".
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/ClickSounds.h"
#include "core/enums/GameStateSounds.h"
#include "core/enums/PlayerInteractionSounds.h"
#include "core/enums/SFXSounds.h"

namespace engine {
class AudioSource;
}

class SoundManager : public CustomBehaviour {
 public:
  static constexpr float SFX_VOLUME = 0.1f;

  // Channels and their clips (scene data). A channel left empty is made at
  // Initialize under this node, and an empty clip array gets the game's
  // synthesised clips in enumeration order.
  engine::AudioSource* ClickAudioSource = nullptr;
  std::vector<std::string> ClickAudioClips;
  engine::AudioSource* GameStateAudioSource = nullptr;
  std::vector<std::string> GameStateAudioClips;
  engine::AudioSource* PlayerInteractionAudioSource = nullptr;
  std::vector<std::string> PlayerInteractionAudioClips;
  engine::AudioSource* SFXAudioSource = nullptr;
  std::vector<std::string> SfXAudioClips;

  bool IsSoundOn = true;

  void Initialize(GameManager* gameManager) override;
  // Reads the saved switch: on unless 0 was saved.
  void InitializeSoundState();
  // Writes IsSoundOn (1 or 0) and flushes the store.
  void SaveSoundChangeState();
  void ToggleSound();

  void PlayClickSound(ClickSounds sound);
  void PlayGameStateSound(GameStateSounds sound);
  void PlayPlayerInteractionSound(PlayerInteractionSounds sound);
  void PlaySFXSound(SFXSounds sound);

 private:
  void EnsureChannels();
  void PlayOnChannel(engine::AudioSource* channel, const std::vector<std::string>& clips, int index,
                     const char* channelName);
};
