#pragma once
// Panel lookup keys. MAX sizes the panel table; it is not a panel.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class Panels : int {
  Loading = 0,
  MainMenu = 1,
  Hud = 2,
  Settings = 3,
  Finish = 4,
  MessageBroadccast = 5,
  Tutorial = 6,
  Incremental = 7,
  NewItem = 8,
  Ranking = 9,
  Booster = 10,
  Banner = 11,
  LevelEndIncrementalPanel = 12,
  NewMachineOfferPanel = 13,
  NewPipeOfferPanel = 14,
  KeysPanel = 15,
  KeyChestOfferPanel = 16,
  CreativePanel = 17,
  DoublePressOfferPanel = 18,
  MAX = 19,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(Panels value) {
  switch (value) {
    case Panels::Loading:
      return "Loading";
    case Panels::MainMenu:
      return "MainMenu";
    case Panels::Hud:
      return "Hud";
    case Panels::Settings:
      return "Settings";
    case Panels::Finish:
      return "Finish";
    case Panels::MessageBroadccast:
      return "MessageBroadccast";
    case Panels::Tutorial:
      return "Tutorial";
    case Panels::Incremental:
      return "Incremental";
    case Panels::NewItem:
      return "NewItem";
    case Panels::Ranking:
      return "Ranking";
    case Panels::Booster:
      return "Booster";
    case Panels::Banner:
      return "Banner";
    case Panels::LevelEndIncrementalPanel:
      return "LevelEndIncrementalPanel";
    case Panels::NewMachineOfferPanel:
      return "NewMachineOfferPanel";
    case Panels::NewPipeOfferPanel:
      return "NewPipeOfferPanel";
    case Panels::KeysPanel:
      return "KeysPanel";
    case Panels::KeyChestOfferPanel:
      return "KeyChestOfferPanel";
    case Panels::CreativePanel:
      return "CreativePanel";
    case Panels::DoublePressOfferPanel:
      return "DoublePressOfferPanel";
    case Panels::MAX:
      return "MAX";
  }
  return {};
}
