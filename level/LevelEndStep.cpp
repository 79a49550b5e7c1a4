#include "level/LevelEndStep.h"

#include "core/NumberFormat.h"
#include "level/LevelEnd.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"

void LevelEndStep::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  SetText(Multiplier);
  InitializeGates();
}

void LevelEndStep::Reset() {
  // The finish step has no game manager and no prices to draw.
  if (GetGameManager()) RandomizeGates();
  ResetGates();
  if (MultiplierCollider) MultiplierCollider->SetEnabled(true);
  if (MultiplierMesh) MultiplierMesh->GetNode()->SetActive(true);
  if (MultiplierText) MultiplierText->GetNode()->SetActive(true);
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

void LevelEndStep::GiveMultiplier() {
  if (!LevelEnd) return;
  LevelEnd->UpdateMultiplier(Multiplier, Number);
  LevelEnd->CheckLevelEndHighScore();
}

void LevelEndStep::OnPassed() {
  if (FinishStep) {
    if (LevelEnd) LevelEnd->OnLevelEndFinished();
    return;
  }
  GiveMultiplier();
  if (MultiplierMesh) MultiplierMesh->GetNode()->SetActive(false);
  if (MultiplierText) MultiplierText->GetNode()->SetActive(false);
}

void LevelEndStep::OnInteract() {
  if (FinishStep) return;
  GiveMultiplier();
}
