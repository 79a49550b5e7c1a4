#pragma once
// The tap-on-time mechanic: every tap of the run goes either to a timing bar on
// the HUD (Type2D) or to a 3D target placed in the world (Type3D). Both raise
// the game-wide target-pressed event with the value the tap scored. The
// mechanic makes its bar or target when it is chosen, initialises it and
// routes the player's taps to it.
#include <glm/glm.hpp>
#include <vector>

#include "core/enums/TapOnTime2DAlignments.h"
#include "core/enums/TapOnTimeTypes.h"
#include "minigame/GameMechanic.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

class Target;
class TapOnTimeController;

class TapOnTime : public GameMechanic {
 public:
  // --- set in the scene ---
  TapOnTimeTypes Type = TapOnTimeTypes::Type2D;
  engine::Template Target3D;
  glm::vec3 TargetPosition{0.0f};
  TapOnTime2DAlignments Alignment = TapOnTime2DAlignments::Horizontal;
  // One bar template per alignment, indexed by the TapOnTime2DAlignments value.
  std::vector<engine::Template> TapOnTimeControllerList;
  // Where the bar is made: the HUD panel's node.
  engine::Node* BarParent = nullptr;

  using GameMechanic::Initialize;
  void Initialize(GameOptions* gameOptions) override;
  // Removes an earlier bar or target, then makes, initialises and wires the one
  // of the chosen type.
  void InitializeCustomOptions() override;
  // Removes the bar or target and stops listening to taps.
  void Deactivate() override;
  void OnDestroy() override;

  // The bar template for the chosen alignment (an empty template when the list lacks it).
  engine::Template GetTapOnTime() const;

  ::Target* CurrentTarget() const { return mCurrentTarget; }
  ::TapOnTimeController* CurrentTapOnTimeController() const { return mCurrentTapOnTimeController; }

 private:
  void OnTouched();
  void ListenToTaps();

  engine::Node* mCopy = nullptr;  // the root of the bar or target made
  ::Target* mCurrentTarget = nullptr;
  ::TapOnTimeController* mCurrentTapOnTimeController = nullptr;
  // A tap is the first frame of a held touch, or a touch that began and ended
  // between two frames.
  bool mTouchHeld = false;
  engine::SubscriptionList mTapLinks;
};
