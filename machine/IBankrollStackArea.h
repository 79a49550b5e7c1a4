#pragma once
// The stacking area of a milestone, as the money bundles see it: stacked money
// and the list of bundles that lie in it. The Milestone class implements this;
// a bundle reaches it through the player's active milestone.
class BankrollObject;
namespace engine {
class Node;
}

class IBankrollStackArea {
 public:
  virtual ~IBankrollStackArea() = default;

  // Adds amount to the stacked money and refreshes the displays.
  virtual void UpdateStackCoin(int amount) = 0;
  // Adds the bundle once and refreshes the fill ratio.
  virtual void AddBankrollObject(BankrollObject* stack) = 0;
  // Removes the bundle (when listed) and refreshes the fill ratio.
  virtual void RemoveBankrollObject(BankrollObject* stack) = 0;
  // Whether a bundle that comes down on this solid node lies in the area. The
  // ground around an area is solid too, but a bundle there missed it.
  virtual bool IsAreaFloor(const engine::Node* floor) const {
    (void)floor;
    return true;
  }
};
