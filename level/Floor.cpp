/*
 * Lays pooled banknotes on the slots and takes back those still out. MoneyObjects and each note's
 * Floor pointer are the two ends of one link, so both are set when a note is laid and both are
 * undone when it returns.
 */
#include "level/Floor.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "machine/MoneyObject.h"

void Floor::Activate() { SpawnMoney(); }

void Floor::Deactivate() { ReturnMoney(); }

void Floor::ReturnMoney() {
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  // Each note lets go of the floor before its return, so the return does not
  // edit the list being walked.
  for (MoneyObject* money : MoneyObjects) {
    if (!money) continue;
    if (money->Floor == this) money->Floor = nullptr;
    if (pool) pool->DeSpawnItem(money);
  }
  MoneyObjects.clear();
}

void Floor::SpawnMoney() {
  // A Multiplier floor leaves before anything is returned or laid.
  if (Type == SlotType::Multiplier) return;
  ReturnMoney();
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  if (!pool) return;
  for (engine::Node* slot : Slots) {
    if (!slot) continue;
    auto* money = pool->SpawnItem<MoneyObject>(ObjectTypes::Money, slot->Position());
    if (!money) continue;
    // With Effect 5 and two usable slots, a Plus floor lays two notes of 5 and a Minus floor two
    // of -5; other kinds skip Increase.
    if (Type == SlotType::Plus)
      money->Increase(Effect, true);
    else if (Type == SlotType::Minus)
      money->Increase(-Effect, true);
    money->Floor = this;
    MoneyObjects.push_back(money);
  }
}

void Floor::RemoveMoneyObject(MoneyObject* money) { std::erase(MoneyObjects, money); }
