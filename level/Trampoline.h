#pragma once
// A trampoline on the track. The machine's volume touching it (tag
// "Trampoline") throws the runner 9 units: back on a green (positive) one,
// forward on a red (negative) one. It throws once per activation of its level;
// its look flips up to its thrown pose, bounces and sinks away.
#include "core/enums/TrampolineType.h"
#include "level/Interactable.h"
#include "machine/IMachineInteractable.h"
#include "platform/tween/Sequence.h"

class Trampoline : public Interactable, public IMachineInteractable {
 public:
  static constexpr float FLIP_TIME = 0.35f;
  static constexpr float BOUNCE_SCALE = 1.2f;
  static constexpr float BOUNCE_TIME = 0.25f;  // each way
  static constexpr float SINK_DELAY = 0.8f;
  static constexpr float SINK_TIME = 0.25f;

  // --- set in the scene ---
  TrampolineType Type = TrampolineType::Positive;
  engine::Node* Green = nullptr;  // the look of a positive one
  engine::Node* Red = nullptr;    // the look of a negative one
  engine::Node* GreenIdleTransform = nullptr;
  engine::Node* RedIdleTransform = nullptr;
  engine::Node* GreenActiveTransform = nullptr;
  engine::Node* RedActiveTransform = nullptr;

  // Shows the look of its type.
  void Initialize(GameManager* gameManager) override;
  // Ready to throw again: both looks back at their rest poses, the look of its type at full size.
  void Activate() override;
  void Deactivate() override;
  // The throw, once per activation.
  void OnInteract() override;

  bool HasInteracted() const { return mInteracted; }
  engine::Node* Look() const { return Type == TrampolineType::Negative ? Red : Green; }

 private:
  engine::Node* ActivePose() const {
    return Type == TrampolineType::Negative ? RedActiveTransform : GreenActiveTransform;
  }
  void StopAnimation();

  bool mInteracted = false;
  engine::Sequence mSequence;
};
