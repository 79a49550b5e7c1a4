/*
 * Passes sounds to the one installed output and remembers whether Stop has anything to silence.
 * Play and PlayOneShot count and record a clip even when the source is muted or no output is
 * installed.
 */
#include "platform/audio/AudioSource.h"

namespace engine {

namespace {
AudioOutput* gOutput = nullptr;
}

AudioOutput* AudioOutput::Current() { return gOutput; }
void AudioOutput::Install(AudioOutput* output) { gOutput = output; }

AudioSource::~AudioSource() {
  // The output keys voices by the source's address; a later source could reuse it.
  if (mSounding && gOutput) gOutput->Stop(this);
}

void AudioSource::Play() {
  if (Clip.empty()) return;
  mPlaying = Loop;
  ++mPlayCount;
  mLastClip = Clip;
  if (!Mute && gOutput) {
    gOutput->Play(Clip, Volume, Loop, this);
    mSounding = true;
  }
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  if (clip.empty()) return;
  ++mPlayCount;
  mLastClip = clip;
  if (!Mute && gOutput) {
    gOutput->PlayOneShot(clip, Volume * volumeScale, this);
    mSounding = true;
  }
}

void AudioSource::Stop() {
  // A looping clip started while muted sets mPlaying but not mSounding, so both are checked.
  if (!mPlaying && !mSounding) return;
  mPlaying = false;
  mSounding = false;
  if (gOutput) gOutput->Stop(this);
}

}  // namespace engine
