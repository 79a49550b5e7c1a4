#pragma once
// The merge upgrade's button on the upgrade panel. Every label update slides it
// in or out at random (a coin toss), so it shows up now and then.
#include <limits>

#include "save/IncrementalMergeData.h"
#include "ui/CustomButton.h"

class GameManager;
namespace engine {
class RichText;
}

class MergeButton : public CustomButton {
 public:
  // The anchored y positions of the shown and the hidden button.
  static constexpr float SHOWN_Y = 675.0f;
  static constexpr float HIDDEN_Y = 375.0f;
  static constexpr float MOVE_SECONDS = 0.3f;
  static constexpr float SCALE_SECONDS = 0.1f;
  // The price of a level the cost list has no entry for: nothing can pay it.
  static constexpr int NO_PRICE = std::numeric_limits<int>::max();

  // set in the scene
  engine::RichText* NameText = nullptr;
  engine::RichText* CostText = nullptr;

  // Stores the record; the name, the price in plain decimal, then the interaction.
  void UpdateLabels(IncrementalMergeData* data);
  // InitialCost x Multiplier^(Level - 1) truncated, or entry Level - 1 of CostList.
  int GetCurrentCost() const;
  // The slide animation, then interactable (no tint) exactly when the coins cover the price.
  void UpdateInteraction();
  IncrementalMergeData* GetData() const { return mData; }
  // The side the last slide went to.
  bool IsSlidIn() const { return mSlidIn; }

 private:
  GameManager* Game() const;
  void Slide();

  IncrementalMergeData* mData = nullptr;
  bool mSlidIn = false;
};
