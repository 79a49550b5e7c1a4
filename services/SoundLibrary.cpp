#include "services/SoundLibrary.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <initializer_list>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"

namespace {

using engine::ClipSynth;
using engine::Envelope;
using engine::SynthVoice;
using engine::Wave;

// Equal-tempered pitches used below, Hz.
constexpr float C4 = 261.63f, E4 = 329.63f, G4 = 392.00f;
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, B5 = 987.77f;
constexpr float C6 = 1046.50f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f;
constexpr float A5 = 880.00f;

// A struck bell or coin: a sine with two inharmonic partials that fade faster.
void Bell(ClipSynth& s, float start, float pitch, float length, float gain, float decay) {
  s.Add({.Shape = Wave::Sine,
         .Start = start,
         .Length = length,
         .From = pitch,
         .To = pitch,
         .Gain = gain,
         .Env = {.Attack = 0.001f, .Decay = decay}});
  s.Add({.Shape = Wave::Sine,
         .Start = start,
         .Length = length,
         .From = pitch * 2.76f,
         .To = pitch * 2.76f,
         .Gain = gain * 0.3f,
         .Env = {.Attack = 0.001f, .Decay = decay * 0.4f}});
  s.Add({.Shape = Wave::Sine,
         .Start = start,
         .Length = length,
         .From = pitch * 5.4f,
         .To = pitch * 5.4f,
         .Gain = gain * 0.12f,
         .Env = {.Attack = 0.001f, .Decay = decay * 0.2f}});
}

// A soft, plucked note: triangle plus a quiet octave.
void Pluck(ClipSynth& s, float start, float pitch, float length, float gain, float decay) {
  s.Add({.Shape = Wave::Triangle,
         .Start = start,
         .Length = length,
         .From = pitch,
         .To = pitch,
         .Gain = gain,
         .Env = {.Attack = 0.004f, .Decay = decay}});
  s.Add({.Shape = Wave::Sine,
         .Start = start,
         .Length = length,
         .From = pitch * 2.0f,
         .To = pitch * 2.0f,
         .Gain = gain * 0.25f,
         .Env = {.Attack = 0.004f, .Decay = decay * 0.5f}});
}

// A button tick: a very short high blip with a breath of noise.
engine::AudioClip Click() {
  ClipSynth s(0.045f);
  s.Add({.Shape = Wave::Sine,
         .Length = 0.045f,
         .From = 3400.0f,
         .To = 2200.0f,
         .Gain = 1.0f,
         .Env = {.Attack = 0.0005f, .Decay = 0.007f}});
  s.Add({.Shape = Wave::Noise,
         .Length = 0.02f,
         .From = 9000.0f,
         .To = 5000.0f,
         .Gain = 0.5f,
         .Env = {.Attack = 0.0002f, .Decay = 0.003f},
         .HighPass = 2500.0f,
         .Seed = 11});
  return s.Build("Click");
}

// A coin chime rising by a fourth.
engine::AudioClip Purchase() {
  ClipSynth s(0.5f);
  Bell(s, 0.0f, B5, 0.25f, 0.8f, 0.08f);
  Bell(s, 0.085f, E6, 0.41f, 1.0f, 0.14f);
  return s.Build("Purchase");
}

// A power-up: a buzzy rising sweep that lands on a bright ping.
engine::AudioClip Upgrade() {
  ClipSynth s(0.55f);
  s.Add({.Shape = Wave::Square,
         .Length = 0.32f,
         .From = 300.0f,
         .To = 1200.0f,
         .Gain = 0.35f,
         .Env = {.Attack = 0.01f, .Hold = 0.22f, .Decay = 0.05f}});
  s.Add({.Shape = Wave::Sine,
         .Length = 0.32f,
         .From = 600.0f,
         .To = 2400.0f,
         .Gain = 0.4f,
         .Env = {.Attack = 0.01f, .Hold = 0.22f, .Decay = 0.05f}});
  Bell(s, 0.3f, C6 * 2.0f, 0.25f, 0.7f, 0.08f);
  return s.Build("Upgrade");
}

// A countdown beep: a plain, even tone.
engine::AudioClip Countdown() {
  ClipSynth s(0.2f);
  s.Add({.Shape = Wave::Sine,
         .Length = 0.2f,
         .From = A5,
         .To = A5,
         .Gain = 1.0f,
         .Env = {.Attack = 0.005f, .Hold = 0.12f, .Decay = 0.03f}});
  s.Add({.Shape = Wave::Triangle,
         .Length = 0.2f,
         .From = A5,
         .To = A5,
         .Gain = 0.2f,
         .Env = {.Attack = 0.005f, .Hold = 0.12f, .Decay = 0.03f}});
  return s.Build("Countdown");
}

// "Go!": the beep an octave up, held longer, with a fifth on top.
engine::AudioClip ReadyGo() {
  ClipSynth s(0.6f);
  for (float pitch : {A5 * 2.0f, E6 * 2.0f}) {
    s.Add({.Shape = Wave::Square,
           .Length = 0.6f,
           .From = pitch,
           .To = pitch,
           .Gain = 0.25f,
           .Env = {.Attack = 0.005f, .Hold = 0.3f, .Decay = 0.1f}});
    s.Add({.Shape = Wave::Sine,
           .Length = 0.6f,
           .From = pitch,
           .To = pitch,
           .Gain = 0.5f,
           .Env = {.Attack = 0.005f, .Hold = 0.3f, .Decay = 0.12f}});
  }
  return s.Build("ReadyGo");
}

// A quick rising major arpeggio; the top note rings on.
engine::AudioClip LevelSuccess() {
  ClipSynth s(0.9f);
  const float notes[] = {C5, E5, G5, C6};
  for (int i = 0; i < 3; ++i) Pluck(s, 0.1f * i, notes[i], 0.35f, 0.8f, 0.1f);
  Pluck(s, 0.3f, notes[3], 0.6f, 1.0f, 0.2f);
  return s.Build("LevelSuccess");
}

// A fanfare: a pick-up note, then a full major chord held with a little vibrato.
engine::AudioClip LevelFinish() {
  ClipSynth s(1.3f);
  Pluck(s, 0.0f, G4, 0.18f, 0.9f, 0.08f);
  for (float pitch : {C4, E4, G4}) {
    s.Add({.Shape = Wave::Saw,
           .Start = 0.18f,
           .Length = 1.12f,
           .From = pitch,
           .To = pitch,
           .Gain = 0.25f,
           .Env = {.Attack = 0.02f, .Hold = 0.6f, .Decay = 0.15f},
           .VibratoRate = 5.5f,
           .VibratoDepth = 0.006f});
  }
  s.Add({.Shape = Wave::Triangle,
         .Start = 0.18f,
         .Length = 1.12f,
         .From = C5,
         .To = C5,
         .Gain = 0.35f,
         .Env = {.Attack = 0.02f, .Hold = 0.6f, .Decay = 0.15f}});
  return s.Build("LevelFinish");
}

// A failure buzz: two detuned low saws sliding down.
engine::AudioClip Fail() {
  ClipSynth s(0.7f);
  s.Add({.Shape = Wave::Saw,
         .Length = 0.7f,
         .From = 220.0f,
         .To = 98.0f,
         .Gain = 0.6f,
         .Env = {.Attack = 0.01f, .Hold = 0.35f, .Decay = 0.12f}});
  s.Add({.Shape = Wave::Square,
         .Length = 0.7f,
         .From = 231.0f,
         .To = 103.0f,
         .Gain = 0.35f,
         .Env = {.Attack = 0.01f, .Hold = 0.35f, .Decay = 0.12f}});
  return s.Build("Fail");
}

// Catching fire: a roar of noise that opens up, over a low rumble.
engine::AudioClip OnFire() {
  ClipSynth s(0.8f);
  s.Add({.Shape = Wave::Noise,
         .Length = 0.8f,
         .From = 500.0f,
         .To = 7000.0f,
         .Gain = 1.0f,
         .Env = {.Attack = 0.15f, .Hold = 0.35f, .Decay = 0.12f},
         .HighPass = 250.0f,
         .Seed = 23});
  s.Add({.Shape = Wave::Sine,
         .Length = 0.8f,
         .From = 70.0f,
         .To = 55.0f,
         .Gain = 0.4f,
         .Env = {.Attack = 0.1f, .Hold = 0.4f, .Decay = 0.12f}});
  return s.Build("OnFire");
}

// A win jingle: fast bell arpeggio to the top note, with a sparkle of high noise.
engine::AudioClip LevelWin() {
  ClipSynth s(1.1f);
  const float notes[] = {G5, B5, D6, G6};
  for (int i = 0; i < 3; ++i) Bell(s, 0.065f * i, notes[i], 0.4f, 0.8f, 0.1f);
  Bell(s, 0.195f, notes[3], 0.9f, 0.9f, 0.3f);
  s.Add({.Shape = Wave::Noise,
         .Start = 0.2f,
         .Length = 0.6f,
         .From = 12000.0f,
         .To = 9000.0f,
         .Gain = 0.25f,
         .Env = {.Attack = 0.05f, .Decay = 0.12f},
         .HighPass = 6000.0f,
         .Seed = 37});
  return s.Build("LevelWin");
}

// The machine's stamp: a low thump with a dropping pitch and a short knock on top.
engine::AudioClip Stamp() {
  ClipSynth s(0.18f);
  s.Add({.Shape = Wave::Sine,
         .Length = 0.18f,
         .From = 150.0f,
         .To = 45.0f,
         .Gain = 1.0f,
         .Env = {.Attack = 0.001f, .Decay = 0.05f}});
  s.Add({.Shape = Wave::Noise,
         .Length = 0.03f,
         .From = 2500.0f,
         .To = 800.0f,
         .Gain = 0.6f,
         .Env = {.Attack = 0.0005f, .Decay = 0.008f},
         .Seed = 5});
  return s.Build("Stamp");
}

// The money gun: a whoosh of noise whose brightness falls away, with a hint of pitch.
engine::AudioClip Shoot() {
  ClipSynth s(0.3f);
  s.Add({.Shape = Wave::Noise,
         .Length = 0.3f,
         .From = 7000.0f,
         .To = 500.0f,
         .Gain = 1.0f,
         .Env = {.Attack = 0.008f, .Decay = 0.08f},
         .HighPass = 400.0f,
         .Seed = 17});
  s.Add({.Shape = Wave::Sine,
         .Length = 0.2f,
         .From = 700.0f,
         .To = 220.0f,
         .Gain = 0.25f,
         .Env = {.Attack = 0.004f, .Decay = 0.05f}});
  return s.Build("Shoot");
}

}  // namespace

void SoundLibrary::EnsureLoaded(engine::ClipLibrary& library) {
  using Maker = engine::AudioClip (*)();
  struct Entry {
    std::string_view Name;
    Maker Make;
  };
  const Entry entries[] = {
      {ClipName(ClickSounds::Click), Click},
      {ClipName(ClickSounds::Purchase), Purchase},
      {ClipName(ClickSounds::Upgrade), Upgrade},
      {ClipName(GameStateSounds::Countdown), Countdown},
      {ClipName(GameStateSounds::ReadyGo), ReadyGo},
      {ClipName(GameStateSounds::LevelSuccess), LevelSuccess},
      {ClipName(GameStateSounds::LevelFinish), LevelFinish},
      {ClipName(PlayerInteractionSounds::Fail), Fail},
      {ClipName(PlayerInteractionSounds::OnFire), OnFire},
      {ClipName(PlayerInteractionSounds::LevelWin), LevelWin},
      {ClipName(SFXSounds::Stamp), Stamp},
      {ClipName(SFXSounds::Shoot), Shoot},
  };
  const auto start = std::chrono::steady_clock::now();
  int made = 0;
  for (const Entry& e : entries) {
    if (library.Has(e.Name)) continue;
    library.Add(e.Make());
    ++made;
  }
  if (made > 0) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spdlog::debug("SoundLibrary: {} clips synthesised in {:.1f} ms", made, ms);
  }
}

void SoundLibrary::EnsureLoaded() { EnsureLoaded(engine::ClipLibrary::Instance()); }
