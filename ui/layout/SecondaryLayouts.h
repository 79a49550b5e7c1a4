#pragma once
// Layouts of the panels no flow opens yet: settings, tutorial, new item,
// ranking and loading, on the 1080x1920 reference canvas.
struct PanelLayout;
class SettingsPanel;
class TutorialPanel;
class NewItemPanel;
class RankingPanel;
class LoadingPanel;

struct SecondaryLayouts {
  SecondaryLayouts() = delete;

  static void BuildSettings(PanelLayout& b, SettingsPanel* panel);
  static void BuildTutorial(PanelLayout& b, TutorialPanel* panel);
  static void BuildNewItem(PanelLayout& b, NewItemPanel* panel);
  static void BuildRanking(PanelLayout& b, RankingPanel* panel);
  static void BuildLoading(PanelLayout& b, LoadingPanel* panel);
};
