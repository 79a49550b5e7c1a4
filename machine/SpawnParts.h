#pragma once
// One stamp slot of the machine. Its position is all that matters: at every
// stamp it looks straight down and records what lies beneath it (a banknote, a
// gate's payment area and stripe, a level-end gate); each record is cleared at
// the start of the next look-down.
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/physics/RaycastHit.h"

class MoneyObject;
class IStampableGate;
class ILevelEndLine;
class IGateLine;
class ILevelEndStampGate;

class SpawnParts : public CustomBehaviour {
 public:
  // Rays start this far above the slot.
  static constexpr float LOOK_DOWN_HEIGHT = 10.0f;

  IStampableGate* InteractedGate = nullptr;
  ILevelEndLine* InteractedLevelEndLine = nullptr;
  IGateLine* InteractedGateLine = nullptr;
  ILevelEndStampGate* InteractedLevelEndGate = nullptr;

  MoneyObject* InteractedMoney() const { return mInteractedMoney; }

  void Initialize(GameManager* gameManager) override;
  // The look-down. True when a platform lies under the slot (so a stamp prints).
  bool CanPress();

  // The layers a look-down sees: everything it records, and the platform.
  static std::uint32_t LookDownMask();

 private:
  MoneyObject* mInteractedMoney = nullptr;
  // Reused for every look-down, so a warmed-up slot allocates nothing.
  std::vector<engine::RaycastHit> mHits;
};
