#pragma once
#include "core/CustomBehaviour.h"
#include "core/enums/IncrementalTypes.h"
#include "platform/core/Event.h"

struct IncrementalData;

class IncrementalManager : public CustomBehaviour {
 public:
  // A main upgrade was bought: its type and the coins paid (0 for a rewarded purchase).
  engine::Event<IncrementalTypes, int> OnIncrementalPurchased;
  // The merge upgrade was bought, with the coins paid.
  engine::Event<int> OnMergePurchased;

  void Initialize(GameManager* gameManager) override;

  // The first saved record of that type, or nullptr when the saved list has none.
  IncrementalData* GetIncrementalData(IncrementalTypes type) const;
};
