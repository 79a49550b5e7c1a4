#pragma once
// A small scene of every kind of thing the renderer draws, for the visual
// tests only: primitives in bright colours on a sand-coloured floor, a glass
// box, a floating ball over its shadow, a price label, confetti, and a UI with
// rounded panels, icons, fills and rich text.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"

namespace engine {
class Camera;
class Image;
class MeshRenderer;
class ParticleSystem;
class WorldText;
}  // namespace engine

struct DemoPiece {
  engine::Node* Node = nullptr;
  glm::vec3 Color{1.0f};
};

struct DemoScene {
  engine::Scene Scene{"Demo"};
  engine::Material Matte{"Matte", glm::vec4(1.0f)};
  engine::Material Shiny{"Shiny", glm::vec4(1.0f)};
  engine::Material Glass{"Glass", glm::vec4(0.55f, 0.9f, 1.0f, 0.65f), true};
  engine::Camera* Camera = nullptr;
  engine::Node* Floor = nullptr;
  glm::vec3 FloorColor{0.98f, 0.86f, 0.66f};
  std::vector<DemoPiece> Pieces;  // one of each primitive, front row
  engine::Node* GlassBox = nullptr;
  engine::MeshRenderer* GlassRenderer = nullptr;
  engine::Node* FloatingBall = nullptr;
  engine::MeshRenderer* FloatingRenderer = nullptr;
  engine::WorldText* Label = nullptr;
  engine::ParticleSystem* Confetti = nullptr;
  // UI
  engine::Node* Panel = nullptr;  // the top bar
  glm::vec3 PanelColor{0.18f, 0.16f, 0.42f};
  engine::Image* RadialFill = nullptr;
  engine::Image* BarFill = nullptr;
  glm::vec3 FillColor{1.0f, 0.82f, 0.25f};

  // Builds everything; `withUI` adds the canvas.
  void Build(bool withUI = true);
  // Adds `count` extra objects of every kind in a grid behind the front row,
  // with glass among them and labels, for the draw-call budget.
  void AddCrowd(int count);
};
