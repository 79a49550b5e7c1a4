#pragma once
// The headless game's speaker: no device, but it keeps the voices that would
// be sounding (with clip lengths from the ClipLibrary) and a record of every
// play, so tests and the run report can hear what the game did. Like a real
// mixer it has a fixed number of voices; a new one steals the oldest.
//
// The last HISTORY plays are kept, and a count per clip for the whole run. The
// headless loop calls Advance with each frame's unscaled delta.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/PlayRecord.h"
#include "platform/core/CountTable.h"

namespace engine {

class RecordingAudioOutput : public AudioOutput {
 public:
  static constexpr std::size_t MAX_VOICES = 32;
  static constexpr std::size_t HISTORY = 256;

  struct Voice {
    std::string Clip;
    const void* Source = nullptr;
    float Volume = 1.0f;
    float Remaining = 0.0f;  // seconds left
    bool Loop = false;
    bool OneShot = false;
  };

  RecordingAudioOutput();

  void Play(const std::string& clip, float volume, bool loop, const void* source) override;
  void PlayOneShot(const std::string& clip, float volume, const void* source) override;
  void Stop(const void* source) override;

  // Lets the sounding voices run on by seconds; finished ones end.
  void Advance(double seconds);
  double Now() const { return mNow; }

  // --- what is sounding now ---
  const std::vector<Voice>& Voices() const { return mVoices; }
  // Voices of one source (every source when null).
  std::size_t ActiveVoices(const void* source = nullptr) const;
  // Voices that a new Play of the same source cut off before their end.
  std::size_t CutCount() const { return mCuts; }

  // --- what was played ---
  // Oldest first, at most HISTORY.
  std::vector<PlayRecord> History() const;
  const PlayRecord* Last() const;
  std::size_t PlayCount(std::string_view clip) const;
  std::size_t TotalPlays() const { return mTotal; }
  const CountTable& Counts() const { return mCounts; }
  void Clear();

 private:
  void Record(const std::string& clip, float volume, bool loop, bool oneShot, const void* source);
  void StartVoice(const std::string& clip, float volume, bool loop, bool oneShot, const void* source);

  std::vector<Voice> mVoices;
  std::array<PlayRecord, HISTORY> mRing{};
  std::size_t mHead = 0;
  std::size_t mSize = 0;
  CountTable mCounts;
  std::size_t mTotal = 0;
  std::size_t mCuts = 0;
  std::uint64_t mSequence = 0;
  double mNow = 0.0;
};

}  // namespace engine
