#pragma once
// Makes the game audible through SDL2_mixer. Clips are looked up by name in the
// ClipLibrary and converted once to the device's format (kept as Mix_Chunks);
// a clip replaced in the library is converted again. Each source has one voice
// of its own (Play cuts what it was playing) plus any number of one-shots.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace engine {

struct AudioClip;

class MixerAudioOutput : public AudioOutput {
 public:
  static constexpr int CHANNELS = 32;

  MixerAudioOutput() = default;
  ~MixerAudioOutput() override;
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  // Opens the audio device; false (with the reason) when there is none.
  bool Open(std::string& reason);
  bool IsOpen() const { return mOpen; }

  void Play(const std::string& clip, float volume, bool loop, const void* source) override;
  void PlayOneShot(const std::string& clip, float volume, const void* source) override;
  void Stop(const void* source) override;

  // Channels sounding now (for the source, or all when null).
  int Playing(const void* source = nullptr) const;
  int Frequency() const { return mFrequency; }

 private:
  struct Chunk {
    std::string Name;
    const float* Samples = nullptr;  // the library's buffer it was made from
    std::size_t Count = 0;
    std::vector<Uint8> Pcm;
    Mix_Chunk* Mix = nullptr;
  };
  Mix_Chunk* ChunkFor(std::string_view name);
  bool Convert(const AudioClip& clip, Chunk& out) const;
  int Start(Mix_Chunk* chunk, float volume, int loops, const void* source, bool voice);

  bool mOpen = false;
  bool mAudioStarted = false;
  int mFrequency = 0;
  Uint16 mFormat = 0;
  int mDeviceChannels = 0;
  std::vector<Chunk> mChunks;
  const void* mOwner[CHANNELS] = {};
  bool mVoice[CHANNELS] = {};
};

}  // namespace engine
