#include "platform/audio/AudioSource.h"

namespace engine {

namespace {
AudioOutput* gOutput = nullptr;
}

AudioOutput* AudioOutput::Current() { return gOutput; }
void AudioOutput::Install(AudioOutput* output) { gOutput = output; }

void AudioSource::Play() {
  if (Clip.empty()) return;
  mPlaying = Loop;
  ++mPlayCount;
  mLastClip = Clip;
  if (!Mute && gOutput) gOutput->Play(Clip, Volume, Loop, this);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  if (clip.empty()) return;
  ++mPlayCount;
  mLastClip = clip;
  if (!Mute && gOutput) gOutput->Play(clip, Volume * volumeScale, false, this);
}

void AudioSource::Stop() {
  if (!mPlaying) return;
  mPlaying = false;
  if (gOutput) gOutput->Stop(this);
}

}  // namespace engine
