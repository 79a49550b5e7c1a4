/*
 * Writes each play request into a ring of records and a per-clip count, then turns it into a voice
 * with a countdown if the library knows the clip. Advance moves the clock and drops voices that
 * have run out, while Stop and a repeated Play remove voices by source. Records and voices are
 * kept apart, so cutting, stopping or stealing a voice leaves the history as it was.
 */
#include "platform/audio/RecordingAudioOutput.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/audio/ClipLibrary.h"

namespace engine {

RecordingAudioOutput::RecordingAudioOutput() { mVoices.reserve(MAX_VOICES); }

void RecordingAudioOutput::Play(const std::string& clip, float volume, bool loop, const void* source) {
  // The source's own voice restarts: whatever it played through Play is cut.
  const auto before = mVoices.size();
  std::erase_if(mVoices, [&](const Voice& v) { return v.Source == source && !v.OneShot; });
  mCuts += before - mVoices.size();
  // Record must run before StartVoice, whose warning about an unknown clip relies on the count
  // already including this play.
  Record(clip, volume, loop, false, source);
  StartVoice(clip, volume, loop, false, source);
}

void RecordingAudioOutput::PlayOneShot(const std::string& clip, float volume, const void* source) {
  Record(clip, volume, false, true, source);
  StartVoice(clip, volume, false, true, source);
}

void RecordingAudioOutput::Stop(const void* source) {
  std::erase_if(mVoices, [&](const Voice& v) { return v.Source == source; });
}

void RecordingAudioOutput::Advance(double seconds) {
  if (seconds <= 0.0) return;
  mNow += seconds;
  for (auto& v : mVoices)
    if (!v.Loop) v.Remaining -= static_cast<float>(seconds);
  std::erase_if(mVoices, [](const Voice& v) { return !v.Loop && v.Remaining <= 0.0f; });
}

void RecordingAudioOutput::StartVoice(const std::string& clip, float volume, bool loop, bool oneShot,
                                      const void* source) {
  const AudioClip* c = ClipLibrary::Instance().Find(clip);
  if (!c) {
    // Still recorded as played: the caller asked for it. Only the voice is missing.
    if (PlayCount(clip) == 1) spdlog::warn("Audio: no clip named '{}'", clip);
    return;
  }
  // New voices go to the back and erasing keeps the order, so the front one started first; it is
  // taken even if it loops.
  if (mVoices.size() >= MAX_VOICES) mVoices.erase(mVoices.begin());  // steal the oldest
  mVoices.push_back({clip, source, volume, c->Length(), loop, oneShot});
}

void RecordingAudioOutput::Record(const std::string& clip, float volume, bool loop, bool oneShot, const void* source) {
  PlayRecord& r = mRing[mHead];
  r.Clip = clip;
  r.Volume = volume;
  r.Loop = loop;
  r.OneShot = oneShot;
  r.Source = source;
  r.Time = mNow;
  r.Sequence = ++mSequence;
  mHead = (mHead + 1) % HISTORY;
  if (mSize < HISTORY) ++mSize;
  ++mTotal;
  mCounts.Add(clip);
  spdlog::debug("Audio: {} '{}' volume {:.2f}", oneShot ? "one-shot" : "play", clip, volume);
}

std::size_t RecordingAudioOutput::ActiveVoices(const void* source) const {
  if (!source) return mVoices.size();
  return static_cast<std::size_t>(
      std::count_if(mVoices.begin(), mVoices.end(), [&](const Voice& v) { return v.Source == source; }));
}

std::vector<PlayRecord> RecordingAudioOutput::History() const {
  std::vector<PlayRecord> out;
  out.reserve(mSize);
  // After 300 plays mHead is 44 and mSize 256, so reading starts at slot 44, the oldest; after 3
  // plays it starts at slot 0. Adding HISTORY first keeps the unsigned subtraction from wrapping.
  const std::size_t first = (mHead + HISTORY - mSize) % HISTORY;
  for (std::size_t i = 0; i < mSize; ++i) out.push_back(mRing[(first + i) % HISTORY]);
  return out;
}

// The pointer leads into the ring: the 256th play after this one overwrites the record behind it.
const PlayRecord* RecordingAudioOutput::Last() const {
  return mSize == 0 ? nullptr : &mRing[(mHead + HISTORY - 1) % HISTORY];
}

std::size_t RecordingAudioOutput::PlayCount(std::string_view clip) const {
  return mCounts.Get(clip);
}

// The clock mNow runs on, so later records continue on the same time line although Sequence starts
// at 1 again.
void RecordingAudioOutput::Clear() {
  mVoices.clear();
  mHead = 0;
  mSize = 0;
  mCounts.Clear();
  mTotal = 0;
  mCuts = 0;
  mSequence = 0;
}

}  // namespace engine
