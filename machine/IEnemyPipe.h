#pragma once
// An enemy pipe sucking banknotes off the track. The banknote has already
// disabled its volume and marked itself collected when it is handed over; the
// pipe flies it away and returns it to the pool. The EnemyPipe class implements this.
class MoneyObject;

class IEnemyPipe {
 public:
  virtual ~IEnemyPipe() = default;

  virtual void OnInteract(MoneyObject* money) = 0;
};
