/*
 * Greys the notes only after the base floor has laid them, because that call fills the list walked
 * here.
 */
#include "level/FloorPassiveMoney.h"

#include "machine/MoneyObject.h"

void FloorPassiveMoney::SpawnMoney() {
  Floor::SpawnMoney();
  for (MoneyObject* money : MoneyObjects)
    if (money) money->SetGray();
}
