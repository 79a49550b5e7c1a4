/*
 * Supplies the materials that level objects are drawn with, plus two helpers that put a shape or a
 * text label into a scene. Each look is a function-local static: it is built on the first call and
 * the same object is returned by reference on later calls, so callers share one instance that
 * lasts until the program shuts down. That lifetime matters to AddShape, which hands the renderer
 * the address of the material. Most looks are const; the ground and the level end ground can be
 * written to, and Track and LevelEndTrack return those same two objects read-only.
 */
#include "scene/levels/LevelLooks.h"

#include "platform/core/Scene.h"
#include "platform/render/WorldText.h"

namespace {

// The transparent flag is not derived from the colour, so the two must be kept in step by hand:
// the looks below pass true exactly where alpha is under 1, for example 0.55 on a gate panel, and
// leave the default where alpha is 1.
engine::Material Make(const char* name, const glm::vec4& color, bool transparent = false) {
  return engine::Material(name, color, transparent);
}

}  // namespace

engine::Material& LevelLooks::Ground() {
  // Writable: the creative tools recolour the ground in place.
  static engine::Material m = Make("LevelTrack", {0.26f, 0.28f, 0.34f, 1.0f});
  return m;
}
// Same object as Ground, not a copy, so a colour written through Ground is also what a caller of
// Track sees.
const engine::Material& LevelLooks::Track() { return Ground(); }
const engine::Material& LevelLooks::TrackEdge() {
  static const engine::Material m = Make("LevelTrackEdge", {0.92f, 0.92f, 0.96f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::GateFrame() {
  static const engine::Material m = Make("GateFrame", {0.95f, 0.95f, 0.98f, 1.0f});
  return m;
}
// The first call builds all four panels, whichever type is asked for; later calls only choose
// between them.
const engine::Material& LevelLooks::GatePanel(GateType type) {
  // Rate purple, Width soft blue, Length blue, Range orange: the stripe colours.
  static const engine::Material rate = Make("GateRate", {0.62f, 0.32f, 0.92f, 0.55f}, true);
  static const engine::Material width = Make("GateWidth", {0.42f, 0.74f, 1.0f, 0.55f}, true);
  static const engine::Material length = Make("GateLength", {0.18f, 0.38f, 0.98f, 0.55f}, true);
  static const engine::Material range = Make("GateRange", {1.0f, 0.62f, 0.2f, 0.55f}, true);
  switch (type) {
    case GateType::Rate:
      return rate;
    case GateType::Width:
      return width;
    case GateType::Length:
      return length;
    case GateType::Range:
      return range;
  }
  // Reached only when type holds a value outside the four cases; the function must still return a
  // reference to a living object, so it falls back to the Rate panel.
  return rate;
}
const engine::Material& LevelLooks::GatePayArea() {
  static const engine::Material m = Make("GatePayArea", {1.0f, 1.0f, 1.0f, 0.18f}, true);
  return m;
}
// Rate, Width and Length repeat the red, green and blue values of GatePanel with alpha 0.8 instead
// of 0.55, so the stripe looks denser than the panel in the same hue. The numbers are written out
// in both places: change a hue in one and the other has to follow.
const engine::Material& LevelLooks::GateStripe(GateType type) {
  static const engine::Material purple = Make("GateStripePurple", {0.62f, 0.32f, 0.92f, 0.8f}, true);
  static const engine::Material softBlue = Make("GateStripeSoftBlue", {0.42f, 0.74f, 1.0f, 0.8f}, true);
  static const engine::Material blue = Make("GateStripeBlue", {0.18f, 0.38f, 0.98f, 0.8f}, true);
  switch (type) {
    case GateType::Rate:
      return purple;
    case GateType::Width:
      return softBlue;
    case GateType::Length:
      return blue;
    // Range has no coloured stripe here: it leaves the switch and gets the near-white
    // GateStripePlain, as would a value outside the enum.
    case GateType::Range:
      break;
  }
  return GateStripePlain();
}
const engine::Material& LevelLooks::GateStripePlain() {
  static const engine::Material m = Make("GateStripePlain", {0.95f, 0.95f, 0.95f, 0.55f}, true);
  return m;
}
const engine::Material& LevelLooks::GateGreen() {
  static const engine::Material m = Make("GateGreen", {0.16f, 0.86f, 0.3f, 0.6f}, true);
  return m;
}
const engine::Material& LevelLooks::GateRed() {
  static const engine::Material m = Make("GateRed", {0.92f, 0.16f, 0.16f, 0.6f}, true);
  return m;
}
const engine::Material& LevelLooks::GateGrey() {
  static const engine::Material m = Make("GateGrey", {0.55f, 0.55f, 0.58f, 0.6f}, true);
  return m;
}
const engine::Material& LevelLooks::GateMoneyStack() {
  static const engine::Material m = Make("GateMoneyStack", {0.36f, 0.8f, 0.4f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::GatePlate() {
  // Tinted per gate through colour overrides: red while locked, green once open.
  static const engine::Material m = Make("GatePlate", {1.0f, 1.0f, 1.0f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::GateGlow() {
  static const engine::Material m = Make("GateGlow", {1.0f, 1.0f, 1.0f, 0.7f}, true);
  return m;
}
const engine::Material& LevelLooks::SecretPart() {
  static const engine::Material m = Make("GateSecretPart", {0.85f, 0.72f, 0.2f, 1.0f});
  return m;
}
// The passive flag outranks the type: FloorOf(SlotType::Plus, true) gives grey, while
// FloorOf(SlotType::Plus, false) gives green.
const engine::Material& LevelLooks::FloorOf(SlotType type, bool passive) {
  static const engine::Material plus = Make("FloorPlus", {0.2f, 0.78f, 0.32f, 1.0f});
  static const engine::Material minus = Make("FloorMinus", {0.88f, 0.2f, 0.2f, 1.0f});
  static const engine::Material multiplier = Make("FloorMultiplier", {1.0f, 0.8f, 0.2f, 1.0f});
  static const engine::Material other = Make("FloorOther", {0.55f, 0.55f, 0.6f, 1.0f});
  static const engine::Material grey = Make("FloorPassive", {0.7f, 0.7f, 0.72f, 1.0f});
  if (passive) return grey;
  switch (type) {
    case SlotType::Plus:
      return plus;
    case SlotType::Minus:
      return minus;
    case SlotType::Multiplier:
      return multiplier;
    // Catches every slot type without a colour of its own, so a type newly added to the enum shows
    // up in this neutral grey until it gets a case.
    default:
      return other;
  }
}
const engine::Material& LevelLooks::Steel() {
  static const engine::Material m = Make("ObstacleSteel", {0.76f, 0.79f, 0.84f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Block() {
  static const engine::Material m = Make("ObstacleBlock", {0.72f, 0.26f, 0.2f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::TrampolineGreen() {
  static const engine::Material m = Make("TrampolineGreen", {0.25f, 0.9f, 0.35f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::TrampolineRed() {
  static const engine::Material m = Make("TrampolineRed", {0.95f, 0.25f, 0.25f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::EnemyPipe() {
  static const engine::Material m = Make("EnemyPipe", {0.38f, 0.12f, 0.45f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Platform() {
  static const engine::Material m = Make("MovingPlatform", {0.96f, 0.52f, 0.16f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Silo() {
  static const engine::Material m = Make("MilestoneSilo", {0.86f, 0.87f, 0.92f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Chest() {
  static const engine::Material m = Make("MilestoneChest", {0.9f, 0.68f, 0.2f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::StackArea() {
  static const engine::Material m = Make("StackArea", {0.3f, 0.62f, 0.92f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::StackBlocked() {
  static const engine::Material m = Make("StackBlocked", {0.4f, 0.4f, 0.46f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::MilestoneLine() {
  static const engine::Material m = Make("MilestoneLine", {1.0f, 0.85f, 0.1f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Key() {
  static const engine::Material m = Make("CollectableKey", {1.0f, 0.8f, 0.12f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::Pipe() {
  static const engine::Material m = Make("CollectablePipe", {0.2f, 0.85f, 0.85f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::DoublePress() {
  static const engine::Material m = Make("DoublePressGate", {0.95f, 0.3f, 0.85f, 0.7f}, true);
  return m;
}
// Writable like Ground but a separate static, so recolouring one leaves the other as it was.
engine::Material& LevelLooks::LevelEndGround() {
  static engine::Material m = Make("LevelEndTrack", {0.18f, 0.18f, 0.24f, 1.0f});
  return m;
}
// Read-only access to the LevelEndGround object, so it follows any recolouring done there.
const engine::Material& LevelLooks::LevelEndTrack() { return LevelEndGround(); }
const engine::Material& LevelLooks::LevelEndStripe() {
  static const engine::Material m = Make("LevelEndStripe", {1.0f, 0.84f, 0.2f, 1.0f});
  return m;
}

const engine::Material& LevelLooks::MoneyBundle() {
  static const engine::Material m = Make("CollectableMoney", {0.3f, 0.78f, 0.36f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::MoneyBundleBand() {
  static const engine::Material m = Make("CollectableMoneyBand", {0.98f, 0.92f, 0.7f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::KnifeHub() {
  static const engine::Material m = Make("KnifeHub", {0.25f, 0.27f, 0.32f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::SawBlade() {
  static const engine::Material m = Make("SawBlade", {0.82f, 0.84f, 0.88f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::SawTeeth() {
  static const engine::Material m = Make("SawTeeth", {0.9f, 0.3f, 0.15f, 1.0f});
  return m;
}
const engine::Material& LevelLooks::TrampolineFrame() {
  static const engine::Material m = Make("TrampolineFrame", {0.3f, 0.3f, 0.36f, 1.0f});
  return m;
}
// Slightly see-through at alpha 0.85, hence the transparent flag, unlike the opaque looks around
// it.
const engine::Material& LevelLooks::FloorArrow() {
  static const engine::Material m = Make("FloorArrow", {1.0f, 1.0f, 1.0f, 0.85f}, true);
  return m;
}

// Position and size are local, so they are relative to the parent. Size is set as a scale, which
// multiplies the mesh's own dimensions: {2, 1, 1} doubles the shape along x and leaves the other
// axes alone.
engine::Node* LevelLooks::AddShape(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                   engine::PrimitiveMesh mesh, const engine::Material& material,
                                   const glm::vec3& localPosition, const glm::vec3& size) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(localPosition);
  node->SetLocalScale(size);
  // Only the address of the material is passed on, so it should outlive the node. The shared looks
  // above do; a temporary would also bind to the const reference, but it is destroyed once the
  // calling statement ends.
  node->AddComponent<engine::MeshRenderer>(mesh, &material);
  return node;
}

// Works like AddShape but sets neither scale nor material: the size of the text is governed by
// fontSize. The returned node lets the caller adjust the label further.
engine::Node* LevelLooks::AddLabel(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                   const std::string& text, const glm::vec3& localPosition, float fontSize) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(localPosition);
  auto* label = node->AddComponent<engine::WorldText>(text);
  // The constructor call takes only the text, so the font size is set on the component afterwards.
  label->FontSize = fontSize;
  return node;
}
