#pragma once
// A floor that lays banknotes of its own on the track when its level is
// activated and takes them back when it is deactivated. A Plus floor lays notes
// worth Effect, a Minus floor red notes worth -Effect, a Multiplier floor
// nothing, the other kinds plain notes of 0. A banknote that leaves the track
// by itself (collected, merged away, taken by a pipe) takes itself off the list.
#include <vector>

#include "core/enums/SlotType.h"
#include "level/Interactable.h"
#include "machine/IMoneyFloor.h"

class MoneyObject;

class Floor : public Interactable, public IMoneyFloor {
 public:
  // --- set in the scene ---
  SlotType Type = SlotType::Plus;
  int Effect = 0;
  std::vector<engine::Node*> Slots;  // where banknotes are laid

  // The banknotes this floor laid that are still on the track.
  std::vector<MoneyObject*> MoneyObjects;

  void Activate() override;
  // Every banknote of the list back to the pool.
  void Deactivate() override;
  // Lays one banknote per slot. Banknotes still out from an earlier activation
  // go back first, so a floor never has two sets on the track.
  virtual void SpawnMoney();
  void RemoveMoneyObject(MoneyObject* money) override;

 protected:
  void ReturnMoney();
};
