/*
 * Turns a request to play a named clip into a sound on one of 32 mixer channels. The name leads to
 * the library's clip, then to a cached chunk in the device's format, then to a free channel whose
 * source and kind are noted in arrays indexed by channel. Later calls read those arrays together
 * with Mix_Playing, so an entry left by a finished sound counts for nothing. Until Open has
 * succeeded, requests do nothing.
 */
#include "platform/desktop/MixerAudioOutput.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/ClipLibrary.h"

namespace engine {

MixerAudioOutput::~MixerAudioOutput() {
  if (AudioOutput::Current() == this) AudioOutput::Install(nullptr);
  // Channels halt first, since the mixer reads each chunk's Pcm while it plays. mAudioStarted is
  // tracked apart from mOpen because Open can fail after the subsystem has started.
  if (mOpen) {
    Mix_HaltChannel(-1);
    for (Chunk& c : mChunks)
      if (c.Mix) Mix_FreeChunk(c.Mix);
    Mix_CloseAudio();
  }
  if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioOutput::Open(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = std::string("no audio (") + SDL_GetError() + ")";
    return false;
  }
  mAudioStarted = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
    reason = std::string("no audio device (") + Mix_GetError() + ")";
    return false;
  }
  int channels = 0;
  // The figures passed to Mix_OpenAudio are a request; Convert targets the ones read back here.
  Mix_QuerySpec(&mFrequency, &mFormat, &channels);
  mDeviceChannels = channels;
  Mix_AllocateChannels(CHANNELS);
  mOpen = true;
  spdlog::info("MixerAudioOutput : {} Hz, {} channels", mFrequency, mDeviceChannels);
  return true;
}

bool MixerAudioOutput::Convert(const AudioClip& clip, Chunk& out) const {
  if (clip.Samples.empty() || clip.SampleRate <= 0) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.SampleRate, mFormat, static_cast<Uint8>(mDeviceChannels),
                        mFrequency) < 0)
    return false;
  const std::size_t bytes = clip.Samples.size() * sizeof(float);
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer needs room for the largest stage: 1000 floats are 4000
  // bytes, and a len_mult of 4 makes it 16000.
  out.Pcm.assign(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 0);
  std::memcpy(out.Pcm.data(), clip.Samples.data(), bytes);
  cvt.buf = out.Pcm.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  out.Pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // The mixer chunk points into Pcm without copying, so Pcm must be trimmed before this call and
  // keep its storage afterwards; moving the Chunk into mChunks does keep it.
  out.Mix = Mix_QuickLoad_RAW(out.Pcm.data(), static_cast<Uint32>(out.Pcm.size()));
  return out.Mix != nullptr;
}

Mix_Chunk* MixerAudioOutput::ChunkFor(std::string_view name) {
  const AudioClip* clip = ClipLibrary::Instance().Find(name);
  auto it = std::find_if(mChunks.begin(), mChunks.end(), [&](const Chunk& c) { return c.Name == name; });
  if (!clip) {
    // Shared by all names: only the first miss is logged.
    static bool warned = false;
    if (!warned) spdlog::warn("MixerAudioOutput : no clip '{}' in the library", name);
    warned = true;
    return nullptr;
  }
  if (it != mChunks.end() && it->Samples == clip->Samples.data() && it->Count == clip->Samples.size()) return it->Mix;
  if (it != mChunks.end()) {
    // The library's clip changed: nothing may keep playing the old buffer.
    Mix_HaltChannel(-1);
    if (it->Mix) Mix_FreeChunk(it->Mix);
    mChunks.erase(it);
  }
  Chunk c;
  c.Name = std::string(name);
  c.Samples = clip->Samples.data();
  c.Count = clip->Samples.size();
  if (!Convert(*clip, c)) {
    spdlog::warn("MixerAudioOutput : clip '{}' cannot be converted for the device", name);
    return nullptr;
  }
  mChunks.push_back(std::move(c));
  return mChunks.back().Mix;
}

int MixerAudioOutput::Start(Mix_Chunk* chunk, float volume, int loops, const void* source, bool voice) {
  const int ch = Mix_PlayChannel(-1, chunk, loops);
  if (ch < 0 || ch >= CHANNELS) return -1;  // every channel busy: the sound is dropped
  // The volume can be set only once Mix_PlayChannel has picked the channel; 0.5 becomes 64 of 128.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  mOwner[ch] = source;
  mVoice[ch] = voice;
  return ch;
}

void MixerAudioOutput::Play(const std::string& clip, float volume, bool loop, const void* source) {
  if (!mOpen) return;
  // The source's own voice restarts: whatever it was playing is cut.
  for (int ch = 0; ch < CHANNELS; ++ch)
    if (mOwner[ch] == source && mVoice[ch] && Mix_Playing(ch)) Mix_HaltChannel(ch);
  // The old voice is already cut by now, so an unknown clip leaves the source's voice silent.
  if (Mix_Chunk* chunk = ChunkFor(clip)) Start(chunk, volume, loop ? -1 : 0, source, true);
}

void MixerAudioOutput::PlayOneShot(const std::string& clip, float volume, const void* source) {
  if (!mOpen) return;
  if (Mix_Chunk* chunk = ChunkFor(clip)) Start(chunk, volume, 0, source, false);
}

void MixerAudioOutput::Stop(const void* source) {
  if (!mOpen) return;
  // mVoice is not consulted, so one-shots stop along with the voice.
  for (int ch = 0; ch < CHANNELS; ++ch)
    if (mOwner[ch] == source && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

int MixerAudioOutput::Playing(const void* source) const {
  if (!mOpen) return 0;
  int n = 0;
  for (int ch = 0; ch < CHANNELS; ++ch)
    if ((!source || mOwner[ch] == source) && Mix_Playing(ch)) ++n;
  return n;
}

}  // namespace engine
