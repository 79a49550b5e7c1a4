/*
 * Sets up one step of the level-end track and prices its gates. Initialize writes the side board,
 * draws prices and hands each gate the step's colour, multiplier and number; Reset draws the
 * prices afresh and then resets the gates. Both go through RandomizeGates, which picks between one
 * flat price and a varied one.
 */
#include "level/LevelEndStep.h"

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "level/LevelEnd.h"
#include "level/LevelEndGate.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"

void LevelEndStep::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  SetText(Multiplier);
  InitializeGates();
}

void LevelEndStep::Reset() {
  // Prices come first, since each gate's Reset copies its default price into Health and raises the
  // wall only when that price is not 0. Without a game manager the gates keep their last price.
  if (GetGameManager()) RandomizeGates();
  ResetGates();
}

void LevelEndStep::SetColor(const glm::vec4& c) {
  for (engine::MeshRenderer* r : {Sticks, UpBg, MultiplierMesh})
    if (r) r->SetColor(engine::ColorProperty::Color, c);
  Color = glm::vec4(c.r, c.g, c.b, 0.65f);
  // The glass keeps its see-through alpha.
  if (Glass) Glass->SetColor(engine::ColorProperty::Color, Color);
}

std::string LevelEndStep::MultiplierLabel(float value) { return "x" + NumberFormat::FormatGeneral(value); }

void LevelEndStep::SetText(float value) {
  if (MultiplierText) MultiplierText->SetText(MultiplierLabel(value));
}

bool LevelEndStep::IsVaried(int number, int randomizationStartIndex) {
  const int every = randomizationStartIndex + 1;
  // An r of 0 turns variation off, and r = -1 is refused because every would be 0, a modulo by
  // zero.
  if (randomizationStartIndex == 0 || number + 1 == 0 || every == 0) return false;
  return (number + 1) % every == 0;
}

// Fractions are cut off: a price of 10 gives 7 for the cheaper gate and 12 for the dearer one.
int LevelEndStep::VariedPrice(int health, Variant variant, int drawnGate, int index) {
  const bool drawn = index == drawnGate;
  switch (variant) {
    case Variant::OneCheaper:
      return drawn ? NumberFormat::Truncate(static_cast<float>(health) * 0.75f) : health;
    case Variant::OneDearer:
      return drawn ? NumberFormat::Truncate(static_cast<float>(health) * 1.25f) : health;
    case Variant::OneFree:
      return drawn ? 0 : health;
    case Variant::OnlyOne:
      return drawn ? health : 0;
    case Variant::COUNT:
      break;
  }
  return health;
}

void LevelEndStep::RandomizeGates() {
  GameManager* gm = GetGameManager();
  if (!gm || LevelEndGates.empty()) return;
  // Without a remote configuration r is 0, so IsVaried fails and each gate gets the step's plain
  // Health.
  const int r = gm->RemoteConfigManager ? gm->RemoteConfigManager->GetLevelEndRandomizationStartIndex() : 0;
  const int count = static_cast<int>(LevelEndGates.size());
  if (!IsVaried(Number, r)) {
    for (LevelEndGate* gate : LevelEndGates) gate->SetDefaultHealth(Health);
    return;
  }
  engine::Random& rng = GetScene()->Rng();
  const auto variant = static_cast<Variant>(rng.Range(0, static_cast<int>(Variant::COUNT)));
  const int drawn = rng.Range(0, count);
  for (int i = 0; i < count; ++i)
    LevelEndGates[static_cast<std::size_t>(i)]->SetDefaultHealth(VariedPrice(Health, variant, drawn, i));
}

void LevelEndStep::InitializeGates() {
  if (LevelEndGates.empty()) return;
  RandomizeGates();
  for (LevelEndGate* gate : LevelEndGates) {
    for (engine::MeshRenderer* r : {gate->UpBg, gate->Sticks, gate->Glass, gate->MultiplierMesh})
      if (r) r->SetColor(engine::ColorProperty::Color, Color);
    // Set before gate->Initialize, which tints the gate's stripes with this colour.
    gate->Color = Color;
    gate->SetText(Multiplier);
    gate->Multiplier = Multiplier;
    gate->Number = Number;
    gate->LevelEnd = LevelEnd;
    gate->Initialize(GetGameManager());
  }
}

void LevelEndStep::ResetGates() {
  for (LevelEndGate* gate : LevelEndGates) gate->Reset();
}
