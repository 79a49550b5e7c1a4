#pragma once
// Pool kinds. Entry i of the pool's template list serves kind i, so the order is fixed;
// MAX counts the kinds.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class ObjectTypes : int {
  Money = 0,
  Slot = 1,
  BrakeParticle = 2,
  LevelEndParticle = 3,
  Bankroll = 4,
  CoinObject = 5,
  CollectablePipe = 6,
  CollectableKey = 7,
  CollectParticleObject = 8,
  SpawnMoneyParticle = 9,
  LevelEndLine = 10,
  GateLine = 11,
  DoublePressGate = 12,
  CollectableMoney = 13,
  BestParticle = 14,
  SecretDoorUnlock = 15,
  MAX = 16,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(ObjectTypes value) {
  switch (value) {
    case ObjectTypes::Money:
      return "Money";
    case ObjectTypes::Slot:
      return "Slot";
    case ObjectTypes::BrakeParticle:
      return "BrakeParticle";
    case ObjectTypes::LevelEndParticle:
      return "LevelEndParticle";
    case ObjectTypes::Bankroll:
      return "Bankroll";
    case ObjectTypes::CoinObject:
      return "CoinObject";
    case ObjectTypes::CollectablePipe:
      return "CollectablePipe";
    case ObjectTypes::CollectableKey:
      return "CollectableKey";
    case ObjectTypes::CollectParticleObject:
      return "CollectParticleObject";
    case ObjectTypes::SpawnMoneyParticle:
      return "SpawnMoneyParticle";
    case ObjectTypes::LevelEndLine:
      return "LevelEndLine";
    case ObjectTypes::GateLine:
      return "GateLine";
    case ObjectTypes::DoublePressGate:
      return "DoublePressGate";
    case ObjectTypes::CollectableMoney:
      return "CollectableMoney";
    case ObjectTypes::BestParticle:
      return "BestParticle";
    case ObjectTypes::SecretDoorUnlock:
      return "SecretDoorUnlock";
    case ObjectTypes::MAX:
      return "MAX";
  }
  return {};
}
