#pragma once
// Layouts of the three offer panels and of the new-machine progress block that
// sits inside the level finished panel, on the 1080x1920 reference canvas.
struct PanelLayout;
class NewMachineOfferPanel;
class NewPipeOfferPanel;
class DoublePressOfferPanel;
class NewMachineProgressUI;
namespace engine {
class Node;
}

struct OfferLayouts {
  OfferLayouts() = delete;

  static void BuildNewMachineOffer(PanelLayout& b, NewMachineOfferPanel* panel);
  static void BuildNewPipeOffer(PanelLayout& b, NewPipeOfferPanel* panel);
  static void BuildDoublePressOffer(PanelLayout& b, DoublePressOfferPanel* panel);
  // A block "NewMachineProgress" under `parent` (the level finished panel), closed.
  static NewMachineProgressUI* BuildNewMachineProgress(PanelLayout& b, engine::Node* parent);
};
