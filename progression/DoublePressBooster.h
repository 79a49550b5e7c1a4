#pragma once
// The double press: while it runs the machine stamps with a doubled start
// value. Its purchase state and price coefficients are remote values; its
// start and end switch the runner's double press on and off.
#include "progression/BoosterBase.h"

class DoublePressBooster : public BoosterBase {
 public:
  // Purchase state from "DoublePressPurchaseState" (on unless 0), then the base.
  void Initialize(GameManager* gameManager) override;
  // round(B + I x n + X x n x (n + 1) / 2) over the purchase count n, halves to even.
  float GetPrice() const override;
  // The same over a given purchase count.
  static float CalculatePrice(float baseValue, float increment, float expoRatio, int purchaseCount);

 private:
  engine::SubscriptionList mPlayerLinks;
};
