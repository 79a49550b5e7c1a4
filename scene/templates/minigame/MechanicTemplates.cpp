/*
 * Builds the timing bar, the round 3D target and the countdown label, and hangs the input
 * mechanics under the game options. The two Make functions return templates, whose builders create
 * nodes when they are run, so Build hands the tap-on-time mechanic recipes and not finished bars.
 * Build creates the mechanic nodes themselves at once and copies the scene settings into them.
 * Both alignments of the bar share one layout, and the standing one differs by its anchor and a
 * quarter turn.
 */
#include "scene/templates/minigame/MechanicTemplates.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "core/GameOptions.h"
#include "minigame/CountdownController.h"
#include "minigame/Swipe.h"
#include "minigame/Tap.h"
#include "minigame/TapOnTime.h"
#include "minigame/TapOnTimeController.h"
#include "minigame/Target.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "scene/SceneSettings.h"
#include "scene/levels/LevelLooks.h"
#include "ui/PanelLayout.h"

namespace {

using engine::Node;
using glm::vec2;
using glm::vec4;

// Band colours from the middle (value 4) out to the last scoring band (value 1).
constexpr std::array<vec4, 4> BAND_COLOURS{vec4{0.25f, 0.85f, 0.3f, 1.0f}, vec4{0.7f, 0.9f, 0.25f, 1.0f},
                                           vec4{1.0f, 0.8f, 0.2f, 1.0f}, vec4{1.0f, 0.5f, 0.2f, 1.0f}};
constexpr vec4 SCALE_COLOUR{0.85f, 0.2f, 0.2f, 1.0f};  // the zero zone at both ends

glm::quat TurnZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

Node* BuildBar(engine::Scene& scene, Node* parent, TapOnTime2DAlignments alignment, float fireInterval) {
  PanelLayout b{scene};
  const bool vertical = alignment == TapOnTime2DAlignments::Vertical;
  // A standing bar is the lying one turned a quarter: the pointer still moves
  // along the bar's own x, and the labels are turned back upright.
  Node* root = vertical ? b.Centered(parent, "TapOnTimeVertical", {1.0f, 0.5f}, {-140.0f, 0.0f},
                                     {MechanicTemplates::BAR_WIDTH + 300.0f, 260.0f})
                        : b.Centered(parent, "TapOnTimeHorizontal", {0.5f, 0.0f}, {0.0f, 330.0f},
                                     {MechanicTemplates::BAR_WIDTH + 300.0f, 260.0f});
  if (vertical) root->SetLocalRotation(TurnZ(90.0f));
  auto* controller = root->AddComponent<TapOnTimeController>();
  controller->FireInterval = fireInterval;

  const float w = MechanicTemplates::BAR_WIDTH;
  const float h = MechanicTemplates::BAR_HEIGHT;
  Node* scale = b.Centered(root, "Scala", {0.5f, 0.5f}, {0.0f, 0.0f}, {w, h});
  controller->ScalaBackgroundImage = b.Box(scale, SCALE_COLOUR, h * 0.5f);
  // Bands 7/9, 5/9, 3/9 and 1/9 of the half scale either side of the middle,
  // widest first so that the narrower ones lie on top.
  for (int i = 3; i >= 0; --i) {
    // With w = 810 the half scale is 405 and a ninth of it 45, so i = 3, 2, 1, 0 gives half widths
    // of 315, 225, 135 and 45. Each band then shows 90 units on either side of the next narrower
    // one, the middle band is 90 wide in all, and the last 90 units at each end keep the scale's
    // own colour.
    const float halfWidth = (w * 0.5f) * static_cast<float>(2 * i + 1) / 9.0f;
    Node* band =
        b.Centered(scale, "Band" + std::to_string(4 - i), {0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f * halfWidth, h * 0.7f});
    b.Box(band, BAND_COLOURS[static_cast<std::size_t>(i)], h * 0.3f);
  }

  // Positions are given in the lying bar's axes for both alignments, because the root's turn
  // carries them round. The top label, 90 above the scale's middle, thus ends up to the left of a
  // standing bar, on the screen's side of it.
  auto label = [&](const char* name, vec2 pos, const char* text, float size) {
    Node* n = b.Centered(root, name, {0.5f, 0.5f}, pos, {140.0f, 80.0f});
    if (vertical) n->SetLocalRotation(TurnZ(-90.0f));
    return b.Label(n, text, size);
  };
  controller->TextZeroL = label("TextZeroL", {-w * 0.5f - 60.0f, 0.0f}, "x0", 46.0f);
  controller->TextZeroR = label("TextZeroR", {w * 0.5f + 60.0f, 0.0f}, "x0", 46.0f);
  controller->TextMaxMultiplier = label("TextMaxMultiplier", {0.0f, h + 20.0f}, "x4", 58.0f);

  // Created after the bands under the same parent, so it is drawn over them. Its height of 120
  // makes it stick out 25 beyond the scale on both sides.
  Node* pointer = b.Centered(scale, "Pointer", {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, h + 50.0f});
  controller->Pointer = pointer->GetComponent<engine::RectTransform>();
  controller->PointerImage = b.Box(pointer, PanelStyle::WHITE, 9.0f);
  return root;
}

// i runs from 0 for the largest board to 2 for the smallest and is not checked. The materials are
// static because callers get references to them.
const engine::Material& TargetRing(int i) {
  static const std::array<engine::Material, 3> rings{engine::Material("TargetRed", {0.9f, 0.15f, 0.15f, 1.0f}),
                                                     engine::Material("TargetWhite", {0.96f, 0.96f, 0.96f, 1.0f}),
                                                     engine::Material("TargetGold", {1.0f, 0.8f, 0.15f, 1.0f})};
  return rings[static_cast<std::size_t>(i)];
}

}  // namespace

// Both arguments are captured by value, so the template does not depend on the caller's settings
// staying alive.
engine::Template MechanicTemplates::MakeTapOnTimeBar(TapOnTime2DAlignments alignment, float fireInterval) {
  return {std::string("TapOnTime") + std::string(ToString(alignment)),
          [alignment, fireInterval](engine::Scene& scene, Node* parent) {
            return BuildBar(scene, parent, alignment, fireInterval);
          }};
}

engine::Template MechanicTemplates::MakeTarget3D() {
  return {"Target3D", [](engine::Scene& scene, Node* parent) {
            Node* root = scene.CreateNode("Target3D", parent);
            root->AddComponent<Target>();
            LevelLooks::AddShape(scene, root, "Post", engine::PrimitiveMesh::Cylinder, LevelLooks::Steel(),
                                 {0.0f, -1.2f, 0.1f}, {0.15f, 2.4f, 0.15f});
            // Boards stand facing the runner, the smaller ones slightly in front.
            const std::array<float, 3> sizes{1.6f, 1.05f, 0.5f};
            for (int i = 0; i < 3; ++i) {
              Node* board =
                  LevelLooks::AddShape(scene, root, "Ring" + std::to_string(i + 1), engine::PrimitiveMesh::Cylinder,
                                       TargetRing(i), {0.0f, 0.0f, -0.03f * static_cast<float>(i)},
                                       {sizes[static_cast<std::size_t>(i)], 0.06f, sizes[static_cast<std::size_t>(i)]});
              // The cylinder stands along y, so a quarter turn about x makes its flat face look
              // along the track and its height of 0.06 the board's depth. The z step of 0.03 per
              // board keeps the front faces in different planes; in one plane the rings would
              // flicker through each other.
              board->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
            }
            return root;
          }};
}

void MechanicTemplates::Build(engine::Scene& scene, GameOptions& options, const SceneSettings& settings) {
  Node* mechanics = scene.CreateNode("Mechanics", options.GetNode());
  // The order of the pushes is the index: Swipe 0, Tap 1, TapOnTime 2. A mechanic inserted between
  // them would shift the ones behind it away from their GameMechanics places.
  options.Mechanics.clear();
  options.Mechanics.push_back(scene.CreateNode("Swipe", mechanics)->AddComponent<Swipe>());
  options.Mechanics.push_back(scene.CreateNode("Tap", mechanics)->AddComponent<Tap>());
  auto* tapOnTime = scene.CreateNode("TapOnTime", mechanics)->AddComponent<TapOnTime>();
  const TapOnTimeSettings& tot = settings.TapOnTime;
  tapOnTime->Type = tot.Type;
  tapOnTime->Alignment = tot.Alignment;
  tapOnTime->TargetPosition = tot.TargetPosition;
  tapOnTime->Target3D = MakeTarget3D();
  tapOnTime->TapOnTimeControllerList = {MakeTapOnTimeBar(TapOnTime2DAlignments::Vertical, tot.FireInterval),
                                        MakeTapOnTimeBar(TapOnTime2DAlignments::Horizontal, tot.FireInterval)};
  options.Mechanics.push_back(tapOnTime);

  auto* countdown = scene.CreateNode("CountdownController", options.GetNode())->AddComponent<CountdownController>();
  countdown->FinishText = settings.Countdown.FinishText;
  Node* canvasNode = scene.CreateNode("CountdownCanvas");
  canvasNode->AddComponent<engine::Canvas>()->SortOrder = COUNTDOWN_SORT_ORDER;
  PanelLayout b{scene};
  Node* text = b.Centered(canvasNode, "CountdownText", {0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 420.0f});
  countdown->CountdownText = b.Label(text, "3", 300.0f, PanelStyle::GOLD);
  // Hides the label until its node is activated; the controller already holds the pointer, and the
  // "3" is just a starting text.
  text->SetActive(false);
  options.CountdownController = countdown;
}
