#pragma once
// Layout of the booster panel: the double-press button at the left of the main
// menu, with its rewarded look and its coin look.
struct PanelLayout;
class BoosterPanel;

struct BoosterLayout {
  BoosterLayout() = delete;

  static void BuildBoosterPanel(PanelLayout& b, BoosterPanel* panel);
};
