#pragma once
// The input mechanics of the game options and what they show: the swipe and
// tap mechanics, the tap-on-time mechanic with its timing bar (lying along the
// bottom of the screen, or standing at its right edge) and its 3D target, and
// the start countdown with its label on a canvas of its own. That canvas keeps
// the default sort order: the panels' canvas stays the topmost game canvas, and
// the HUD over the run is clear where the count shows.
#include "core/enums/TapOnTime2DAlignments.h"
#include "platform/core/Template.h"

class GameOptions;
struct SceneSettings;
namespace engine {
class Scene;
}

class MechanicTemplates {
 public:
  MechanicTemplates() = delete;

  static constexpr float BAR_WIDTH = 810.0f;  // the scale, reference canvas units
  static constexpr float BAR_HEIGHT = 70.0f;
  static constexpr int COUNTDOWN_SORT_ORDER = 0;

  // The timing bar: scale, five value bands, the two zero labels, the top
  // value label and the pointer at the scale's middle.
  static engine::Template MakeTapOnTimeBar(TapOnTime2DAlignments alignment, float fireInterval);
  // A round target board on a post.
  static engine::Template MakeTarget3D();

  // Adds the mechanic components to the options (Swipe, Tap, TapOnTime at
  // their GameMechanics places) and the countdown with its label, configured
  // from the settings. The options' own fields are the caller's.
  static void Build(engine::Scene& scene, GameOptions& options, const SceneSettings& settings);
};
