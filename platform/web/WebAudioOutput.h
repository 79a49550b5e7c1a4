#pragma once
// Makes the game audible in the browser through SDL's audio (Web Audio
// underneath). The clips are mono floats at their own rate; each voice steps
// through its clip at the device's rate and the voices are summed into the
// stereo float stream. Each source has one voice of its own (Play cuts what it
// was playing) plus any number of one-shots, as on the desktop.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace engine {

class WebAudioOutput : public AudioOutput {
 public:
  static constexpr int MAX_VOICES = 32;

  WebAudioOutput() = default;
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  bool Open(std::string& reason);
  void Play(const std::string& clip, float volume, bool loop, const void* source) override;
  void PlayOneShot(const std::string& clip, float volume, const void* source) override;
  void Stop(const void* source) override;
  // Called once a frame: the browser may only start sound after a touch.
  void Update();

 private:
  struct Samples {
    std::string Name;
    const float* Origin = nullptr;  // the library's buffer it was copied from
    std::size_t Count = 0;
    int Rate = 0;
    std::shared_ptr<const std::vector<float>> Data;
  };
  struct Voice {
    std::shared_ptr<const std::vector<float>> Data;
    double Position = 0.0;
    double Step = 1.0;
    float Volume = 1.0f;
    bool Loop = false;
    bool Own = false;  // the source's own voice (Play), not a one-shot
    const void* Source = nullptr;
  };
  const Samples* SamplesFor(const std::string& name);
  void Start(const std::string& clip, float volume, bool loop, const void* source, bool own);
  static void Callback(void* self, Uint8* stream, int len);
  void Mix(float* out, int frames);

  SDL_AudioDeviceID mDevice = 0;
  bool mAudioStarted = false;
  int mRate = 0;
  int mChannels = 0;
  std::vector<Samples> mClips;
  std::vector<Voice> mVoices;
};

}  // namespace engine
