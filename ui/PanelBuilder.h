#pragma once
// Lays out the game's screen UI on the 1080x1920 reference canvas: one canvas
// node "Canvas" holding a node per panel, named after its Panels entry
// ("MainMenu", "Hud", ...), drawn in an order where the level-end panels cover
// the HUD and broadcast messages cover everything. Fills the UIManager's panel
// table in Panels order; the panels set themselves up in UIManager::Initialize.
namespace engine {
class Node;
class Scene;
}  // namespace engine
class UIManager;

class PanelBuilder {
 public:
  PanelBuilder() = delete;

  static constexpr const char* CANVAS_NAME = "Canvas";

  // Returns the canvas node.
  static engine::Node* Build(engine::Scene& scene, UIManager& uiManager);
};
