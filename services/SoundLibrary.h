#pragma once
// The game's sounds, synthesised into the clip library at start-up (the game
// ships no sound files), and the clip name of every sound enumeration value.
#include <string_view>

#include "core/enums/ClickSounds.h"
#include "core/enums/GameStateSounds.h"
#include "core/enums/PlayerInteractionSounds.h"
#include "core/enums/SFXSounds.h"

namespace engine {
class ClipLibrary;
}

class SoundLibrary {
 public:
  SoundLibrary() = delete;

  // Makes every clip of the game into the library; does nothing when they are
  // already there. A few milliseconds in all.
  static void EnsureLoaded(engine::ClipLibrary& library);
  static void EnsureLoaded();  // into engine::ClipLibrary::Instance()

  // The clip name of a sound (the member's name: "Stamp", "Click"...).
  static std::string_view ClipName(ClickSounds sound) { return ToString(sound); }
  static std::string_view ClipName(GameStateSounds sound) { return ToString(sound); }
  static std::string_view ClipName(PlayerInteractionSounds sound) { return ToString(sound); }
  static std::string_view ClipName(SFXSounds sound) { return ToString(sound); }
};
