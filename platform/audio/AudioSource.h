#pragma once
// Plays named clips. Clips are synthesised by the sound layer at start-up; the
// headless build records what played, the desktop backend makes it audible.
#include <string>

#include "platform/core/Component.h"

namespace engine {

// Where sounds go. The desktop backend installs a real one; the headless game
// installs a RecordingAudioOutput.
//
// A source has one voice of its own and any number of one-shots: Play starts
// the source's voice from the start of the clip and cuts whatever that voice was
// playing; PlayOneShot adds a voice on top, so quick repeats overlap; Stop
// silences every voice of the source. An installed output must stay alive
// until Install(nullptr) or until every AudioSource is gone.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const std::string& clip, float volume, bool loop, const void* source) = 0;
  virtual void PlayOneShot(const std::string& clip, float volume, const void* source) = 0;
  virtual void Stop(const void* source) = 0;
  static AudioOutput* Current();
  static void Install(AudioOutput* output);
};

class AudioSource : public Component {
 public:
  std::string Clip;
  float Volume = 1.0f;
  bool Loop = false;
  bool Mute = false;

  void Play();
  void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);
  void Stop();
  // True while a looping clip plays (the source does not track clip ends).
  bool IsPlaying() const { return mPlaying; }
  int PlayCount() const { return mPlayCount; }
  const std::string& LastClip() const { return mLastClip; }
  void OnDisable() override { Stop(); }
  ~AudioSource() override;

 private:
  bool mPlaying = false;
  bool mSounding = false;  // something was sent to the output since the last Stop
  int mPlayCount = 0;
  std::string mLastClip;
};

}  // namespace engine
