#pragma once
// The process-wide set of clips, by name. The game registers its synthesised
// clips at start-up; audio outputs look clips up here to play them (or, in the
// headless build, to know how long they ring).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
 public:
  static ClipLibrary& Instance();

  // Adds the clip, replacing one of the same name.
  void Add(AudioClip clip);
  const AudioClip* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const std::vector<AudioClip>& Clips() const { return mClips; }
  // Length in seconds; 0 for an unknown clip.
  float LengthOf(std::string_view name) const;
  void Clear() { mClips.clear(); }

 private:
  std::vector<AudioClip> mClips;  // a dozen entries: a linear search is the fastest lookup
};

}  // namespace engine
