#pragma once
// A floor that lays banknotes of its own. A banknote that leaves the track
// (collected, merged away, taken by a pipe) takes itself off its floor's list
// through this. The Floor class implements this.
class MoneyObject;

class IMoneyFloor {
 public:
  virtual ~IMoneyFloor() = default;

  virtual void RemoveMoneyObject(MoneyObject* money) = 0;
};
