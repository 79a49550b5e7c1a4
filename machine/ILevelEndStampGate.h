#pragma once
// What the machine needs of a gate on the level-end track (a LevelEndGate): its
// price is stamped down, the machine passes its multiplier volume or runs into
// its wall. The gate class implements this next to its Interactable base.
class ILevelEndStampGate {
 public:
  virtual ~ILevelEndStampGate() = default;

  // A stamp pays the wall: called with -StartValue for every slot over it.
  virtual void UpdateHealth(int amount) = 0;
  virtual void PunchAnim(int lineIndex) = 0;
  // The machine passed the multiplier volume (layer LEVEL_END).
  virtual void OnPassed() = 0;
  // The machine's main part ran into the standing wall (layer LEVEL_END_OBSTACLE).
  virtual void OnInteract() = 0;
};
