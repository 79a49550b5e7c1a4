/*
 * Keeps the clips in one list searched by exact name, where Add overwrites a match in place.
 */
#include "platform/audio/ClipLibrary.h"

namespace engine {

ClipLibrary& ClipLibrary::Instance() {
  static ClipLibrary library;
  return library;
}

void ClipLibrary::Add(AudioClip clip) {
  for (auto& c : mClips) {
    if (c.Name == clip.Name) {
      c = std::move(clip);
      return;
    }
  }
  mClips.push_back(std::move(clip));
}

// The pointer goes into mClips, so adding a new name or clearing can invalidate it.
const AudioClip* ClipLibrary::Find(std::string_view name) const {
  for (const auto& c : mClips)
    if (c.Name == name) return &c;
  return nullptr;
}

float ClipLibrary::LengthOf(std::string_view name) const {
  const AudioClip* c = Find(name);
  return c ? c->Length() : 0.0f;
}

}  // namespace engine
