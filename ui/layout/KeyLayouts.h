#pragma once
// Layouts of the key panel (the key group at the top left of the main menu)
// and of the chest offer, on the 1080x1920 reference canvas.
struct PanelLayout;
class KeyPanel;
class KeyChestOfferPanel;

struct KeyLayouts {
  KeyLayouts() = delete;

  static void BuildKeyPanel(PanelLayout& b, KeyPanel* panel);
  static void BuildKeyChestOffer(PanelLayout& b, KeyChestOfferPanel* panel);
};
