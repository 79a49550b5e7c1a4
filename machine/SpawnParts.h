#pragma once
// One stamp slot of the machine. Its position is all that matters: at every
// stamp it looks straight down and records what lies beneath it (a banknote, a
// gate's payment area and stripe, a level-end gate); each record is cleared at
// the start of the next look-down.
#include <array>
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "core/CustomBehaviour.h"
#include "machine/FindInParents.h"
#include "platform/physics/RaycastHit.h"

class MoneyObject;
class IStampableGate;
class ILevelEndLine;
class IGateLine;
class ILevelEndStampGate;

// What one stamp's look-downs found above the nodes they hit. The slots over a
// gate all hit the same few volumes of it, so each is looked up once a stamp.
// Good for one stamp only: nodes are destroyed at the end of a frame, and no
// look-down adds or removes a component.
class LookDownLookups {
 public:
  template <typename T>
  T* Find(const engine::Node* node) {
    for (std::size_t i = 0; i < mCount; ++i)
      if (mEntries[i].Node == node && mEntries[i].Type == &typeid(T)) return static_cast<T*>(mEntries[i].Found);
    T* found = FindInParents<T>(node);
    if (mCount < mEntries.size()) mEntries[mCount++] = {node, &typeid(T), found};
    return found;
  }

 private:
  struct Entry {
    const engine::Node* Node;
    const std::type_info* Type;
    void* Found;
  };
  // A stamp over a gate and its stripe hits a handful of nodes; past this many
  // the lookups are simply not kept.
  std::array<Entry, 32> mEntries{};
  std::size_t mCount = 0;
};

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
  // A stamp passes its lookups so the slots share what they found.
  bool CanPress(LookDownLookups* lookups = nullptr);

  // The layers a look-down sees: everything it records, and the platform.
  static std::uint32_t LookDownMask();

 private:
  MoneyObject* mInteractedMoney = nullptr;
  // Reused for every look-down, so a warmed-up slot allocates nothing.
  std::vector<engine::RaycastHit> mHits;
};
