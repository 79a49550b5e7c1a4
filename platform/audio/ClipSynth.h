#pragma once
// Builds clips from a few voices (tones with a pitch glide, or filtered noise)
// under simple envelopes, so the game ships no sound files and start-up stays
// cheap. Voices are mixed into one buffer and the result is normalised.
//
//   ClipSynth s(0.2f);
//   s.Add({.Shape = Wave::Sine, .Length = 0.2f, .From = 140.0f, .To = 45.0f, .Env = {.Decay = 0.05f}});
//   AudioClip thump = s.Build("Stamp");
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Linear attack, a hold at full level, then an exponential fall with time
// constant Decay (0: no fall). Every voice also fades out over its last 4 ms so
// it never ends in a click.
struct Envelope {
  float Attack = 0.002f;
  float Hold = 0.0f;
  float Decay = 0.0f;
};

struct SynthVoice {
  Wave Shape = Wave::Sine;
  float Start = 0.0f;   // seconds into the clip
  float Length = 0.1f;  // seconds
  // Tones: the pitch in Hz, gliding exponentially from From to To.
  // Noise: the low-pass cut-off in Hz, sweeping from From to To.
  float From = 440.0f;
  float To = 440.0f;
  float Gain = 1.0f;
  Envelope Env{};
  float HighPass = 0.0f;      // noise only: removes the rumble below this, Hz
  float VibratoRate = 0.0f;   // Hz
  float VibratoDepth = 0.0f;  // fraction of the pitch
  std::uint32_t Seed = 1;     // noise only
};

class ClipSynth {
 public:
  static constexpr int SAMPLE_RATE = 44100;

  explicit ClipSynth(float seconds, int sampleRate = SAMPLE_RATE);

  ClipSynth& Add(const SynthVoice& voice);
  // The mix scaled so its loudest sample is peak.
  AudioClip Build(std::string name, float peak = 0.85f) const;

 private:
  int mRate;
  std::vector<float> mMix;
};

}  // namespace engine
