/*
 * Plays clips by mixing them into an SDL audio stream. Open sets up the device; after that Play
 * and PlayOneShot both go through Start, which fetches a cached copy of the clip and appends a
 * voice, and SDL's callback has Mix sum the voices into each buffer. The voice list is shared with
 * that callback, so it is changed only under the device lock or in the callback itself. Without an
 * open device, Start, Stop and Update do nothing.
 */
#include "platform/web/WebAudioOutput.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/ClipLibrary.h"

extern "C" void cashpress_web_link_sdl_helpers();  // platform/web/cashpress_library.js

namespace engine {

WebAudioOutput::~WebAudioOutput() {
  // Closing the device ends the callbacks, so it has to happen before the voices they read are
  // destroyed.
  if (AudioOutput::Current() == this) AudioOutput::Install(nullptr);
  if (mDevice) SDL_CloseAudioDevice(mDevice);
  if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WebAudioOutput::Open(std::string& reason) {
  cashpress_web_link_sdl_helpers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = std::string("no audio (") + SDL_GetError() + ")";
    return false;
  }
  // Set before the device is opened, so that the destructor shuts the subsystem down even when
  // opening fails.
  mAudioStarted = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &WebAudioOutput::Callback;
  want.userdata = this;
  // Only the frequency may differ from the request; SDL converts the rest, so Mix can rely on
  // float samples.
  mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!mDevice) {
    reason = std::string("no audio device (") + SDL_GetError() + ")";
    return false;
  }
  mRate = have.freq;
  mChannels = have.channels;
  mVoices.reserve(MAX_VOICES);
  // A device opens paused: rate, channels and voice storage are in place before the first
  // callback.
  SDL_PauseAudioDevice(mDevice, 0);
  spdlog::info("WebAudioOutput : {} Hz, {} channels", mRate, mChannels);
  return true;
}

void WebAudioOutput::Update() {
  // Browsers keep an audio context suspended until the page is touched; SDL
  // resumes it on the first touch or key, nothing to do here but to keep the
  // device unpaused after a tab switch.
  if (mDevice && SDL_GetAudioDeviceStatus(mDevice) == SDL_AUDIO_PAUSED) SDL_PauseAudioDevice(mDevice, 0);
}

// The returned pointer leads into mClips and holds only until the next call that adds a clip.
const WebAudioOutput::Samples* WebAudioOutput::SamplesFor(const std::string& name) {
  const AudioClip* clip = ClipLibrary::Instance().Find(name);
  auto it = std::find_if(mClips.begin(), mClips.end(), [&](const Samples& s) { return s.Name == name; });
  if (!clip || clip->Samples.empty() || clip->SampleRate <= 0) {
    static bool warned = false;
    if (!warned) spdlog::warn("WebAudioOutput : no clip '{}' in the library", name);
    warned = true;
    return nullptr;
  }
  // The same buffer address and length count as the same clip, so nothing is copied again.
  if (it != mClips.end() && it->Origin == clip->Samples.data() && it->Count == clip->Samples.size()) return &*it;
  // New, or replaced in the library: voices already playing keep their copy.
  Samples s;
  s.Name = name;
  s.Origin = clip->Samples.data();
  s.Count = clip->Samples.size();
  s.Rate = clip->SampleRate;
  s.Data = std::make_shared<const std::vector<float>>(clip->Samples);
  if (it != mClips.end()) {
    *it = std::move(s);
    return &*it;
  }
  mClips.push_back(std::move(s));
  return &mClips.back();
}

void WebAudioOutput::Start(const std::string& clip, float volume, bool loop, const void* source, bool own) {
  if (!mDevice) return;
  const Samples* s = SamplesFor(clip);
  if (!s) return;
  // The clip was looked up and copied before this, so the lock is held only for the list change.
  SDL_LockAudioDevice(mDevice);
  if (own)
    std::erase_if(mVoices, [&](const Voice& v) { return v.Own && v.Source == source; });
  if (mVoices.size() >= MAX_VOICES) mVoices.erase(mVoices.begin());  // the oldest gives way
  Voice v;
  v.Data = s->Data;
  // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5.
  v.Step = static_cast<double>(s->Rate) / mRate;
  v.Volume = std::clamp(volume, 0.0f, 1.0f);
  v.Loop = loop;
  v.Own = own;
  v.Source = source;
  mVoices.push_back(std::move(v));
  SDL_UnlockAudioDevice(mDevice);
}

void WebAudioOutput::Play(const std::string& clip, float volume, bool loop, const void* source) {
  Start(clip, volume, loop, source, true);
}

void WebAudioOutput::PlayOneShot(const std::string& clip, float volume, const void* source) {
  Start(clip, volume, false, source, false);
}

void WebAudioOutput::Stop(const void* source) {
  if (!mDevice) return;
  SDL_LockAudioDevice(mDevice);
  // Removes the source's one-shots as well as its own voice.
  std::erase_if(mVoices, [&](const Voice& v) { return v.Source == source; });
  SDL_UnlockAudioDevice(mDevice);
}

void WebAudioOutput::Callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<WebAudioOutput*>(self);
  // Bytes to frames: 8192 bytes in stereo are 2048 floats, or 1024 frames.
  const int frames = len / static_cast<int>(sizeof(float)) / std::max(out->mChannels, 1);
  out->Mix(reinterpret_cast<float*>(stream), frames);
}

void WebAudioOutput::Mix(float* out, int frames) {
  const int channels = std::max(mChannels, 1);
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * channels);
  for (Voice& v : mVoices) {
    const std::vector<float>& data = *v.Data;
    const double end = static_cast<double>(data.size());
    for (int f = 0; f < frames; ++f) {
      if (v.Position >= end) {
        if (!v.Loop) break;
        // Subtracting keeps the fraction: with 100 samples, 100.5 wraps to 0.5.
        v.Position -= end;
      }
      // Linear interpolation between neighbouring samples (the clip's rate need not be the device's).
      const std::size_t i = static_cast<std::size_t>(v.Position);
      const float t = static_cast<float>(v.Position - static_cast<double>(i));
      const float a = data[i];
      // After the last sample a loop blends into its first one, anything else into silence.
      const float b = i + 1 < data.size() ? data[i + 1] : (v.Loop ? data[0] : 0.0f);
      const float sample = (a + (b - a) * t) * v.Volume;
      for (int c = 0; c < channels; ++c) out[f * channels + c] += sample;
      v.Position += v.Step;
    }
  }
  std::erase_if(mVoices, [](const Voice& v) { return !v.Loop && v.Position >= static_cast<double>(v.Data->size()); });
  for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
