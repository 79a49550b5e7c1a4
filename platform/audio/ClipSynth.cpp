#include "platform/audio/ClipSynth.h"
#include "platform/core/SlicedJob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float END_FADE = 0.004f;
// An exponential fall is lost under the game after this many time constants (-60 dB).
constexpr float DECAY_SPAN = 6.9f;
// The noise filter follows its sweep in steps of this many samples.
constexpr std::size_t FILTER_STEP = 16;
// The phase of a tone is a 32-bit integer that wraps by itself; the top 24 bits
// give the position within the period.
constexpr float PHASE_SCALE = 4294967296.0f;
constexpr float PHASE_TOP = 1.0f / 16777216.0f;

// sin(2 pi phase) for phase in [0, 1): a parabola with one refinement step,
// within 0.1 % of the true sine and far cheaper; good enough for effects.
inline float FastSine(float phase) {
  const float z = 2.0f * phase - 1.0f;  // -1..1, the sine's sign flipped
  const float p = 4.0f * z * (1.0f - std::fabs(z));
  return -(0.225f * (p * std::fabs(p) - p) + p);
}

// One period of each shape from a phase in [0, 1).
template <Wave W>
inline float Shape(float phase) {
  if constexpr (W == Wave::Sine) return FastSine(phase);
  if constexpr (W == Wave::Triangle) return 1.0f - 4.0f * std::fabs(phase - 0.5f);
  if constexpr (W == Wave::Square) return phase < 0.5f ? 1.0f : -1.0f;
  if constexpr (W == Wave::Saw) return 2.0f * phase - 1.0f;
  return 0.0f;
}

// One-pole filter coefficient for a cut-off frequency.
float PoleFor(float hz, float rate) {
  hz = std::clamp(hz, 1.0f, rate * 0.45f);
  return 1.0f - std::exp(-TWO_PI * hz / rate);
}

// A tone: the phase is a 32-bit integer that wraps by itself, its step glides
// by a constant factor per sample, and the vibrato has its own phase.
template <Wave W, bool VIBRATO>
struct ToneOsc {
  std::uint32_t Phase = 0;
  float Step;  // PHASE_SCALE units per sample
  float Glide;
  std::uint32_t VibratoPhase = 0;
  std::uint32_t VibratoStep = 0;
  float VibratoDepth = 0.0f;

  float Next() {
    const float s = Shape<W>(static_cast<float>(static_cast<std::int32_t>(Phase >> 8)) * PHASE_TOP);
    float step = Step;
    if constexpr (VIBRATO) {
      step *=
          1.0f + VibratoDepth * FastSine(static_cast<float>(static_cast<std::int32_t>(VibratoPhase >> 8)) * PHASE_TOP);
      VibratoPhase += VibratoStep;
    }
    Phase += static_cast<std::uint32_t>(static_cast<std::int64_t>(step));
    Step *= Glide;
    return s;
  }
};

// White noise (xorshift: the same clip on every run, and the game's seeded
// random untouched) through a low-pass whose cut-off glides, and a high-pass.
struct NoiseOsc {
  std::uint32_t State;
  float Cutoff;
  float Glide;  // per FILTER_STEP samples
  float Rate;
  float HighPole;
  float LowPole = 0.0f;
  float Low = 0.0f;
  float Rumble = 0.0f;  // a second low-pass whose output is removed: the high-pass
  std::size_t Count = 0;

  float Next() {
    if (Count++ % FILTER_STEP == 0) {
      LowPole = PoleFor(Cutoff, Rate);
      Cutoff *= Glide;
    }
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    const float white = static_cast<float>(State) * (2.0f / 4294967295.0f) - 1.0f;
    Low += LowPole * (white - Low);
    Rumble += HighPole * (Low - Rumble);
    return Low - Rumble;
  }
};

struct EnvelopeSpan {
  std::size_t AttackEnd, HoldEnd, FadeStart, Count;
  float Gain, Fall, Rate;
  float FadeStep;
  float DecayTime;

  // The level at sample n, computed directly (for the few samples of the fade).
  float At(std::size_t n) const {
    float a;
    if (n < AttackEnd)
      a = static_cast<float>(n) / static_cast<float>(AttackEnd);
    else if (n < HoldEnd || DecayTime <= 0.0f)
      a = 1.0f;
    else
      a = std::exp(-static_cast<float>(n - HoldEnd) / (DecayTime * Rate));
    if (n >= FadeStart) a *= std::max(0.0f, 1.0f - static_cast<float>(n - FadeStart) * FadeStep);
    return Gain * a;
  }
};

// Mixes count samples of osc under the envelope into mix. The attack, the hold
// and the fall each get a loop of their own so the body has no branches; only
// the last few milliseconds take the general path.
template <typename Osc>
void Render(Osc osc, float* __restrict mix, const EnvelopeSpan& e) {
  const std::size_t fast = std::min(e.Count, e.FadeStart);
  std::size_t n = 0;
  const float attackStep = e.AttackEnd > 0 ? e.Gain / static_cast<float>(e.AttackEnd) : 0.0f;
  for (const std::size_t end = std::min(e.AttackEnd, fast); n < end; ++n)
    mix[n] += attackStep * static_cast<float>(n) * osc.Next();
  for (const std::size_t end = std::min(e.HoldEnd, fast); n < end; ++n) mix[n] += e.Gain * osc.Next();
  float level = e.Gain;
  for (; n < fast; ++n) {
    mix[n] += level * osc.Next();
    level *= e.Fall;
  }
  for (; n < e.Count; ++n) mix[n] += e.At(n) * osc.Next();
}

template <Wave W>
void RenderTone(const SynthVoice& v, float from, float glide, float rate, float* mix, const EnvelopeSpan& e) {
  const float step = from * PHASE_SCALE / rate;
  if (v.VibratoRate > 0.0f && v.VibratoDepth != 0.0f) {
    ToneOsc<W, true> osc{0, step, glide};
    osc.VibratoStep = static_cast<std::uint32_t>(v.VibratoRate * PHASE_SCALE / rate);
    osc.VibratoDepth = v.VibratoDepth;
    Render(osc, mix, e);
  } else {
    Render(ToneOsc<W, false>{0, step, glide}, mix, e);
  }
}

}  // namespace

ClipSynth::ClipSynth(float seconds, int sampleRate)
    : mRate(sampleRate > 0 ? sampleRate : SAMPLE_RATE),
      mMix(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(mRate)), 0.0f) {}

// Start-up synthesises every clip of the game, so the per-sample work is kept
// to additions and multiplications: the pitch glide and the envelope advance by
// constant factors, the sine is a polynomial.
ClipSynth& ClipSynth::Add(const SynthVoice& v) {
  SlicedJob::YieldIfDue();
  if (v.Length <= 0.0f || v.Gain == 0.0f) return *this;
  const float rate = static_cast<float>(mRate);
  const Envelope& env = v.Env;
  const float attack = std::max(0.0f, env.Attack);
  const float hold = std::max(0.0f, env.Hold);
  // A voice that has decayed to silence stops there.
  float audible = v.Length;
  if (env.Decay > 0.0f) audible = std::min(audible, attack + hold + env.Decay * DECAY_SPAN);
  const auto first = static_cast<std::size_t>(std::max(0.0f, v.Start) * rate);
  if (first >= mMix.size()) return *this;
  const std::size_t count = std::min(mMix.size() - first, static_cast<std::size_t>(audible * rate));
  if (count == 0) return *this;

  EnvelopeSpan e{};
  e.Count = count;
  e.AttackEnd = std::min(count, static_cast<std::size_t>(attack * rate));
  e.HoldEnd = std::min(count, e.AttackEnd + static_cast<std::size_t>(hold * rate));
  e.FadeStart = static_cast<std::size_t>(std::max(0.0f, v.Length - END_FADE) * rate);
  e.FadeStep = 1.0f / (END_FADE * rate);
  e.Gain = v.Gain;
  e.DecayTime = env.Decay;
  e.Fall = env.Decay > 0.0f ? std::exp(-1.0f / (env.Decay * rate)) : 1.0f;
  e.Rate = rate;

  const float from = std::max(1.0f, v.From);
  const float to = std::max(1.0f, v.To);
  const float glide = std::exp(std::log(to / from) / (v.Length * rate));
  float* mix = mMix.data() + first;
  switch (v.Shape) {
    case Wave::Sine:
      RenderTone<Wave::Sine>(v, from, glide, rate, mix, e);
      break;
    case Wave::Triangle:
      RenderTone<Wave::Triangle>(v, from, glide, rate, mix, e);
      break;
    case Wave::Square:
      RenderTone<Wave::Square>(v, from, glide, rate, mix, e);
      break;
    case Wave::Saw:
      RenderTone<Wave::Saw>(v, from, glide, rate, mix, e);
      break;
    case Wave::Noise: {
      NoiseOsc osc{v.Seed ? v.Seed : 1u, from, std::pow(glide, static_cast<float>(FILTER_STEP)), rate,
                   v.HighPass > 0.0f ? PoleFor(v.HighPass, rate) : 0.0f};
      Render(osc, mix, e);
      break;
    }
  }
  return *this;
}

AudioClip ClipSynth::Build(std::string name, float peak) const {
  // Clips are made while the game scene builds during the loading screen.
  SlicedJob::YieldIfDue();
  AudioClip clip;
  clip.Name = std::move(name);
  clip.SampleRate = mRate;
  clip.Samples = mMix;
  float loudest = 0.0f;
  for (float s : clip.Samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0.0f) {
    const float k = peak / loudest;
    for (float& s : clip.Samples) s *= k;
  }
  return clip;
}

}  // namespace engine
