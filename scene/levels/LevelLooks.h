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

  static const engine::Material& Track();
  static const engine::Material& TrackEdge();
  static const engine::Material& GateFrame();
  static const engine::Material& GatePanel(GateType type);
  static const engine::Material& GatePayArea();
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

  // A child node named name carrying one primitive of the given size, centred
  // at localPosition.
  static engine::Node* AddShape(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                engine::PrimitiveMesh mesh, const engine::Material& material,
                                const glm::vec3& localPosition, const glm::vec3& size);
  // A world-space label under parent.
  static engine::Node* AddLabel(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                const std::string& text, const glm::vec3& localPosition, float fontSize);
};
