/*
 * Builds the confetti effects in code and loads them into a Confetti component. Fill makes one
 * list per burst type, MakeList makes one template per colour, and Make only records the choice:
 * nodes and particle systems appear when the template's Build runs. Build looks up the palette,
 * creates a node per colour and has SetUpBurst configure each system, so the type decides the
 * motion and the palette decides the tint and the number of systems.
 */
#include "services/ConfettiTemplates.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "services/Confetti.h"

namespace {

constexpr glm::vec4 Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

constexpr glm::vec4 GREEN[] = {Rgb(0x2ECC40), Rgb(0x01FF70), Rgb(0xB5E61D), Rgb(0x0B6623)};
constexpr glm::vec4 HALLOWEEN[] = {Rgb(0xFF7518), Rgb(0x6A0DAD), Rgb(0x1B1B1B), Rgb(0x9ACD32)};
constexpr glm::vec4 MAGIC[] = {Rgb(0x00E5FF), Rgb(0x8A2BE2), Rgb(0xFF00D4), Rgb(0xF8F8FF)};
constexpr glm::vec4 PURPLE[] = {Rgb(0xB57EDC), Rgb(0x7B2CBF), Rgb(0x5A189A), Rgb(0xE0AAFF)};
constexpr glm::vec4 RAINBOW[] = {Rgb(0xFF1744), Rgb(0xFF9100), Rgb(0xFFEA00),
                                 Rgb(0x00E676), Rgb(0x2979FF), Rgb(0xD500F9)};
constexpr glm::vec4 ROMANTIC[] = {Rgb(0xD90429), Rgb(0xFF4D6D), Rgb(0xFFB3C1), Rgb(0xFFF0F3)};

// How one burst type throws its paper; every colour system of it shares this.
void SetUpBurst(engine::ParticleSystem& ps, ConfettiTypes type, int colourCount) {
  ps.Looping = false;
  ps.PlayOnAwake = true;
  ps.SimulationSpace = engine::ParticleSimulationSpace::World;  // paper stays put when the camera rig moves on
  ps.StartSize = engine::ParticleRange(0.12f, 0.24f);
  // Nothing flows by default and the paper comes from the bursts; Fountain alone sets a rate
  // further down.
  ps.RateOverTime = 0.0f;
  // The limit holds for one colour's system, not for the whole effect.
  ps.MaxParticles = 200;
  // Paper fades in its last fifth and flutters a little smaller.
  ps.ColorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {1.0f, 0.8f}, {0.0f, 1.0f}});
  ps.SizeOverLifetime.SetKeys({{0.0f, 1.0f}, {1.0f, 0.6f}});
  // The palette splits the paper between its colours.
  const int share = 240 / colourCount;
  // With four colours the share is 240 / 4 = 60 pieces per system, with six it is 40, so a richer
  // palette does not throw more paper.
  switch (type) {
    case ConfettiTypes::Directional:
      ps.Duration = 1.0f;
      ps.Shape.Type = engine::ParticleShapeType::Cone;
      ps.Shape.Angle = 12.0f;
      ps.Shape.Radius = 0.15f;
      ps.StartSpeed = engine::ParticleRange(11.0f, 16.0f);
      ps.StartLifetime = engine::ParticleRange(2.5f, 3.5f);
      ps.Gravity = 1.0f;
      // Two puffs in quick succession: a share of 60 gives 40 and then 20. Integer division may
      // drop a piece, as a share of 40 gives 26 and 13. The second start time must stay within
      // Duration.
      ps.Bursts = {{0.0f, share * 2 / 3}, {0.15f, share / 3}};
      break;
    case ConfettiTypes::Explosion:
      ps.Duration = 1.0f;
      ps.Shape.Type = engine::ParticleShapeType::Sphere;
      ps.Shape.Radius = 0.3f;
      ps.StartSpeed = engine::ParticleRange(5.0f, 10.0f);
      ps.StartLifetime = engine::ParticleRange(2.0f, 3.0f);
      ps.Gravity = 0.6f;
      ps.Bursts = {{0.0f, share}};
      break;
    case ConfettiTypes::Fountain:
      ps.Duration = 2.0f;
      ps.Shape.Type = engine::ParticleShapeType::Cone;
      ps.Shape.Angle = 30.0f;
      ps.Shape.Radius = 0.4f;
      ps.StartSpeed = engine::ParticleRange(7.0f, 10.0f);
      ps.StartLifetime = engine::ParticleRange(2.0f, 2.5f);
      ps.Gravity = 1.2f;
      // Tied to the Duration of 2 above: a share of 40 becomes 20 pieces a second. Change one and
      // the other has to follow.
      ps.RateOverTime = static_cast<float>(share) / 2.0f;  // the same paper, spread over two seconds
      break;
  }
}

}  // namespace

// The spans view constant arrays that live as long as the program, so callers may keep them. A
// value outside the enum gets an empty span, which Make copes with.
std::span<const glm::vec4> ConfettiTemplates::Palette(ConfettiColors color) {
  switch (color) {
    case ConfettiColors::Green:
      return GREEN;
    case ConfettiColors::Halloween:
      return HALLOWEEN;
    case ConfettiColors::Magic:
      return MAGIC;
    case ConfettiColors::Purple:
      return PURPLE;
    case ConfettiColors::Rainbow:
      return RAINBOW;
    case ConfettiColors::Romantic:
      return ROMANTIC;
  }
  return {};
}

engine::Template ConfettiTemplates::Make(ConfettiTypes type, ConfettiColors color) {
  engine::Template t;
  t.Name = "Confetti" + std::string(ToString(type)) + std::string(ToString(color));
  // Type, colour and name are captured by value because Build runs after Make has returned,
  // possibly many times.
  t.Build = [type, color, name = t.Name](engine::Scene& scene, engine::Node* parent) -> engine::Node* {
    const auto palette = Palette(color);
    // An empty palette still gets one system, which keeps its own start colour and avoids a
    // division by zero in SetUpBurst.
    const int count = palette.empty() ? 1 : static_cast<int>(palette.size());
    engine::Node* root = scene.CreateNode(name, parent);
    for (int i = 0; i < count; ++i) {
      // The first colour sits on the root itself and the others on children named with _1, _2 and
      // so on, so the returned root leads to the whole effect.
      engine::Node* node = i == 0 ? root : scene.CreateNode(name + "_" + std::to_string(i), root);
      auto* ps = node->AddComponent<engine::ParticleSystem>();
      SetUpBurst(*ps, type, count);
      if (!palette.empty()) ps->StartColor = palette[static_cast<std::size_t>(i)];
    }
    return root;
  };
  return t;
}

std::vector<engine::Template> ConfettiTemplates::MakeList(ConfettiTypes type) {
  std::vector<engine::Template> list;
  list.reserve(COLOR_COUNT);
  // Relies on the ConfettiColors values running from 0 to COLOR_COUNT - 1 without gaps. Confetti
  // picks from the list by the same number, so a new colour needs a higher count as well as a
  // palette.
  for (int c = 0; c < COLOR_COUNT; ++c) list.push_back(Make(type, static_cast<ConfettiColors>(c)));
  return list;
}

void ConfettiTemplates::Fill(Confetti& confetti) {
  // Assignment replaces the contents but not the vector objects, so the addresses in ConfettiDict
  // stay good whether this runs before or after Confetti::Initialize. Pointers to single templates
  // taken earlier do not survive it.
  confetti.Directional = MakeList(ConfettiTypes::Directional);
  confetti.Explosion = MakeList(ConfettiTypes::Explosion);
  confetti.Fountain = MakeList(ConfettiTypes::Fountain);
}
