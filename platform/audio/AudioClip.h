#pragma once
// A sound as PCM: mono float samples in -1..1, ready for an audio device.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string Name;
  int SampleRate = 44100;
  std::vector<float> Samples;

  float Length() const { return SampleRate > 0 ? static_cast<float>(Samples.size()) / SampleRate : 0.0f; }
};

}  // namespace engine
