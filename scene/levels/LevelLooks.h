#pragma once
// The procedural looks of level content: shared materials (one per kind of
// thing, so every kind reads at a glance) and helpers that hang a tinted
// primitive under a node. Materials live for the whole program.
#include <glm/glm.hpp>
#include <string>

#include "core/enums/GateType.h"
#include "core/enums/SlotType.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class LevelLooks {
 public:
  LevelLooks() = delete;

  // The ground of the track and of the level end, writable for the creative
  // tools, which recolour them in place; Track() and LevelEndTrack() are these.
  static engine::Material& Ground();
  static engine::Material& LevelEndGround();
  static const engine::Material& Track();
  static const engine::Material& TrackEdge();
  static const engine::Material& GateFrame();
  static const engine::Material& GatePanel(GateType type);
  static const engine::Material& GatePayArea();
  // Gate states and parts: the stripes by gate type (Range keeps the plain one),
  // the passed, failed and greyed-out panels, the money stacks and the label plates.
  static const engine::Material& GateStripe(GateType type);
  static const engine::Material& GateStripePlain();
  static const engine::Material& GateGreen();
  static const engine::Material& GateRed();
  static const engine::Material& GateGrey();
  static const engine::Material& GateMoneyStack();
  static const engine::Material& GatePlate();
  static const engine::Material& GateGlow();
  static const engine::Material& SecretPart();
  static const engine::Material& FloorOf(SlotType type, bool passive);
  static const engine::Material& Steel();
  static const engine::Material& Block();
  static const engine::Material& TrampolineGreen();
  static const engine::Material& TrampolineRed();
  static const engine::Material& EnemyPipe();
  static const engine::Material& Platform();
  static const engine::Material& Silo();
  static const engine::Material& Chest();
  static const engine::Material& StackArea();
  static const engine::Material& StackBlocked();
  static const engine::Material& MilestoneLine();
  static const engine::Material& Key();
  static const engine::Material& Pipe();
  static const engine::Material& DoublePress();
  static const engine::Material& LevelEndTrack();
  static const engine::Material& LevelEndStripe();
  // Collectables, obstacles and floors.
  static const engine::Material& MoneyBundle();
  static const engine::Material& MoneyBundleBand();
  static const engine::Material& KnifeHub();
  static const engine::Material& SawBlade();
  static const engine::Material& SawTeeth();
  static const engine::Material& TrampolineFrame();
  static const engine::Material& FloorArrow();

  // A child node named name carrying one primitive of the given size, centred
  // at localPosition.
  static engine::Node* AddShape(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                engine::PrimitiveMesh mesh, const engine::Material& material,
                                const glm::vec3& localPosition, const glm::vec3& size);
  // A world-space label under parent.
  static engine::Node* AddLabel(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                const std::string& text, const glm::vec3& localPosition, float fontSize);
};
