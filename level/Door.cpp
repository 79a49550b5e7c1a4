/*
 * Turns stamps first into payment, then into value, and hands that value to the machine or player
 * when the gate is passed. UpdateValue is the centre: while locked it lowers Health, at 0 it calls
 * SetCanInteract, and from then on it changes Value. Interacted sets mInteracted, after which
 * stamps are ignored until ResetForReUse. The looks follow mCanInteract and the sign of Value, so
 * both must be set before the painting helpers run. Price changes go through ApplyNewPrice, which
 * keeps the paid sum and re-enters UpdateValue with an effect of 0.
 */
#include "level/Door.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PoolManager.h"
#include "level/DoorGroup.h"
#include "level/GateLine.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/core/Node.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/VibrationsManager.h"

namespace {

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetStartColor(engine::ParticleSystem* effect, const glm::vec4& color) {
  if (effect) effect->StartColor = color;
}

constexpr glm::vec4 WHITE{1.0f};

}  // namespace

// --- set-up ---

void Door::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  ResetForReUse();
  // A second set-up must not lay a second payment area.
  if (GateLines.empty()) SpawnGateLines();
}

// Lays the stripes behind the gate and stretches the payment volume slot by slot, even when there
// is no template. The z scale starts from 0, so a repeated call does not stretch the volume
// further.
void Door::SpawnGateLines() {
  if (ColliderObject) ColliderObject->SetLocalScale({1.0f, 1.0f, 0.0f});
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  const engine::Template* prefab = nullptr;
  if (pool) {
    const auto index = static_cast<std::size_t>(ObjectTypes::GateLine);
    if (index < pool->PoolPrefabs.size() && pool->PoolPrefabs[index].Prefab)
      prefab = &pool->PoolPrefabs[index].Prefab;
    else if (GateLinePrefab)
      prefab = &GateLinePrefab;
  }
  if (!prefab)
    spdlog::warn("Door : {} has no stripe template or no pool; its payment area has no stripes", GetNode()->Name());

  engine::Node* node = GetNode();
  const glm::vec3 forward = node->Forward();
  for (int k = 0; k < Constants::DEFAULT_GATE_INTERACTION_SLOT; ++k) {
    if (ColliderObject) {
      glm::vec3 scale = ColliderObject->LocalScale();
      scale.z += LINE_SPACING;
      ColliderObject->SetLocalScale(scale);
    }
    if (!prefab) continue;
    // The half spacing centres each stripe in its slot: 0.25 behind the gate for k = 0, 0.75 for k
    // = 1, 1.25 for k = 2.
    const glm::vec3 at = node->Position() - forward * (LINE_SPACING * 0.5f + LINE_SPACING * static_cast<float>(k));
    GateLine* line = pool->SpawnItem<GateLine>(*prefab, at, node);
    if (!line) continue;
    line->GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    line->Order = k;
    line->Gate = this;
    line->SetMaterial(Type);
    line->SetWidth(LineWidth);
    GateLines.push_back(line);
  }
}

// --- the price ---

int Door::CalculateHealth() const {
  const GameManager* gm = mGameManager;
  const PlayerManager* players = gm ? gm->PlayerManager : nullptr;
  const RemoteConfigManager* config = gm ? gm->RemoteConfigManager : nullptr;
  const int spawnParts = players ? players->GetSpawnPartCount() : 4;
  const int pressCount = players ? players->GetPressCountIncLevel() : 1;
  float hardness = 1.0f;
  if (players && players->IsAfterPressCountIncPurchasedHardnessActive())
    hardness =
        config ? config->GetGateHardnessMultiplierAfterLastPressCountPurchased()
               : Kivra::RemoteConfig::DefaultConfigValues::GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED;
  // The base is cut to a whole number before the gate and level multipliers apply. With 5 parts, 3
  // presses and hardness 1.5 it is 22.5, cut to 22; a GateHardnessLevel of 2 and a level
  // multiplier of 1.25 then give 55.
  const float baseValue = std::trunc(static_cast<float>(spawnParts) * static_cast<float>(pressCount) * hardness);

  const int levelNumber = gm && gm->LevelManager ? gm->LevelManager->CurrentLevelNumber : 1;
  const float levelMultiplier = config ? config->GetGateBaseMultiplier(levelNumber) : 1.0f;
  float price = GateHardnessLevel * baseValue * levelMultiplier;
  if (gm && gm->AdsManager && gm->AdsManager->GetIsGateBaseBoostActive())
    price *= config ? config->GetGateBaseAfterRwdBoostMultiplier()
                    : Kivra::RemoteConfig::DefaultConfigValues::GATE_BASE_AFTER_RW_BOOST_MULTIPLIER;
  return std::max(0, NumberFormat::RoundHalfEven(price));
}

// --- reset and activation ---

void Door::ResetForReUse() {
  // Leftover animations of the last run would fight the fresh state.
  if (mPopTween.IsActive()) mPopTween.Kill();
  if (mLabelTween.IsActive()) mLabelTween.Kill();
  for (engine::Tween& t : mMoneyLineTweens)
    if (t.IsActive()) t.Kill();
  GetNode()->SetLocalScale(1.0f);

  DefaultHealth = CalculateHealth();
  Show(ColliderObject, true);
  for (engine::Node* line : MoneyLines) Show(line, false);

  // Set before Recolor and the label refresh, which read it. mActiveObject likewise has to be
  // chosen before Recolor, which hides it when Value is 0 or less.
  Value = DefaultValue;
  mFromMinus = DefaultValue < 0;

  mHealthChange = 0;
  mLastActivatedLine = 0;
  mInteracted = false;
  Health = DefaultHealth;
  mCanInteract = false;
  SetBar(0.0f, LOCKED_RED);

  mActiveObject = GateObjects[static_cast<std::size_t>(Type)];
  Show(GrayObject, false);
  Show(RedObject, false);
  Show(GreenObject, false);
  Show(mActiveObject, true);

  Recolor(Colors[static_cast<std::size_t>(Type)]);

  if (NameText) NameText->SetText(DoorName);
  if (UpNameText) UpNameText->SetText(DoorName);
  RefreshMultiplierText(false);
  RefreshHealthText();

  SetBackgrounds(LOCKED_RED, NEUTRAL_GREY);

  if (UpNameText) Show(UpNameText->GetNode(), false);
  if (NameText) Show(NameText->GetNode(), true);
  Show(BarHolder, true);
  if (MultiplierText) MultiplierText->GetNode()->SetLocalScale(1.0f);
  if (VFX) {
    Show(VFX->GetNode(), true);
    VFX->Play();
  }
  SetDarkAndSoftObjects();

  // A free gate has nothing to pay, so it is opened here. SetCanInteract runs first so that
  // UpdateValue takes its unlocked branch, where a Value of 0 becomes 1. The money lines appear at
  // full size without growing.
  if (DefaultHealth == 0) {
    SetCanInteract();
    UpdateValue(0, 1);
    SetStartColor(VFX, UNLOCKED_GREEN);
    SetBar(1.0f, UNLOCKED_GREEN);
    for (engine::Node* line : MoneyLines) {
      Show(line, true);
      if (line) line->SetLocalScale(1.0f);
      ++mLastActivatedLine;
    }
  }
}

void Door::Activate() {
  // A new play of the level: its unlocked-gate count starts again from 0.
  mUnlockCounted = false;
  // Must follow the clearing of mUnlockCounted: a free gate unlocks inside the reset and is
  // counted there.
  ResetForReUse();
  SetStartColor(VFX, WHITE);
  // DeactivateGate switches the volume off, and the reset alone does not switch it back on.
  if (engine::Collider* volume = GetCollider()) volume->SetEnabled(true);
  if (MultiplierText) MultiplierText->SetEnabled(true);
  if (NameText) NameText->SetEnabled(true);
  Show(Icon, true);
  SetDarkAndSoftObjects();
}

// --- stamping ---

void Door::UpdateValue(int effect, int endValue) {
  if (mInteracted) return;
  // The branch is chosen on entry, so the stamp that pays the last of the price does not raise
  // Value as well, and what it overpays is dropped.
  if (mCanInteract) {
    Value += effect;
    // With endValue 1 the value steps over 0: from -1, a stamp of 1 gives 1, so the gate is not
    // left with nothing to apply.
    if (Value == 0 && endValue == 1) Value = 1;
    RefreshMultiplierText(true);
  } else {
    mHealthChange += effect;
    if (Health >= 0) {
      Health -= effect;
      if (Health <= 0) {
        SetCanInteract();
        Health = 0;
      }
      RefreshHealthText();
    }
    // mHealthChange holds the full sum stamped in, overpayment included. At a price of 10 with 8
    // paid, a stamp of 3 gives a ratio of 1.1: SetBar cuts the fill to 1, and the clamp below
    // keeps n within MoneyLines.
    const float ratio =
        DefaultHealth > 0 ? static_cast<float>(mHealthChange) / static_cast<float>(DefaultHealth) : 1.0f;
    SetBar(ratio, mCanInteract ? UNLOCKED_GREEN : LOCKED_RED);
    const int n = std::clamp(NumberFormat::Truncate(ratio * 10.0f), 0, MONEY_LINE_COUNT);
    for (int i = mLastActivatedLine; i < n; ++i) {
      engine::Node* line = MoneyLines[static_cast<std::size_t>(i)];
      if (!line) continue;
      line->SetActive(true);
      line->SetLocalScale(0.0f);
      mMoneyLineTweens[static_cast<std::size_t>(i)] =
          engine::TweenManager::Of(line).LocalScale(line, 1.0f, MONEY_LINE_GROW_TIME);
    }
    mLastActivatedLine = n;
  }

  if (Value > 0 && mFromMinus) {
    SetStartColor(VFX, UNLOCKED_GREEN);
    SetBackgrounds(NEUTRAL_GREY, UNLOCKED_GREEN);
    SetBar(BarImage ? BarImage->FillAmount() : 1.0f, UNLOCKED_GREEN);
    SetDarkAndSoftObjects();
    Recolor(MESH_GREEN);
    Show(GreenObject, true);
    Show(RedObject, false);
    mFromMinus = false;
  }
}

// Works back from the stripe before lineIndex to stripe 0, passing each a growing step number. For
// lineIndex 3, stripes 2, 1 and 0 get 0, 1 and 2; a position past the end of the list is skipped
// but still counted.
void Door::PunchAnim(int lineIndex) {
  const int count = static_cast<int>(GateLines.size());
  for (int j = 0, order = lineIndex - 1; order >= 0; ++j, --order)
    if (order < count && GateLines[static_cast<std::size_t>(order)])
      GateLines[static_cast<std::size_t>(order)]->PunchScale(j);
}

void Door::SetCanInteract() {
  // Set first, as SetDarkAndSoftObjects below reads it, and UpdateValue picks the bar's colour by
  // it afterwards.
  mCanInteract = true;
  SetStartColor(VFX, UNLOCKED_GREEN);
  SetBackgrounds(NEUTRAL_GREY, UNLOCKED_GREEN);
  SetBar(BarImage ? BarImage->FillAmount() : 1.0f, UNLOCKED_GREEN);
  SetDarkAndSoftObjects();
  Recolor(MESH_GREEN);
  // A gate worth 0 or less keeps its red look until stamping lifts it above 0.
  if (Value > 0) Show(GreenObject, true);
  Pop();
  if (mUnlockCounted) return;
  // The gate's own level, which a reset of every level after a rewarded
  // success must not confuse with the active one.
  Level* level = GetNode()->GetComponentInParent<Level>();
  if (!level && mGameManager && mGameManager->LevelManager) level = mGameManager->LevelManager->GetActivatedLevel();
  if (!level) return;
  ++level->UnlockedGateCount;
  mUnlockCounted = true;
}

// --- passing ---

void Door::Interacted() {
  // Every part of the machine enters the gate's volume; only the first counts.
  if (mInteracted) return;
  mInteracted = true;
  // A locked gate ends here: its group is left alone and its volume stays on, with mInteracted
  // turning further entries away.
  if (!mCanInteract) {
    Recolor(MESH_RED);
    Show(RedObject, true);
    Show(mActiveObject, false);
    return;
  }

  GameManager* gm = mGameManager;
  if (gm && gm->VibrationsManager) gm->VibrationsManager->PlayVibration(engine::HapticKind::LightImpact);
  if (ParentGroup) ParentGroup->DeActiveGroup(this);
  Pop();

  Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  Machine* machine = player ? player->Machine : nullptr;
  switch (Type) {
    case GateType::Length:
      if (!machine) break;
      if (Value < 0) {
        // Never below two rows this way.
        for (int i = 0; i < -Value; ++i)
          if (machine->Length - 1 > 1) machine->RemoveLength(machine->Length - 1);
      } else {
        for (int i = 0; i < Value; ++i) machine->EvolveLength();
      }
      break;
    case GateType::Width:
      if (!machine) break;
      if (Value < 0)
        machine->RemoveWidth(-Value);
      else
        machine->EvolveWidth(Value);
      break;
    case GateType::Rate:
      if (player) player->UpdatePressRate(Value);
      break;
    case GateType::Range:
      break;
  }
  DeactivateGate(true);
}

// withInteraction tells a passed gate from one closed without being passed. Both set mInteracted,
// so neither takes more stamps or passes until a reset.
void Door::DeactivateGate(bool withInteraction) {
  mInteracted = true;
  Show(mActiveObject, false);
  if (withInteraction) {
    Recolor(MESH_GREEN);
    if (Value > 0) Show(GreenObject, true);
  } else {
    // The grey look replaces every other, a red one of a gate worth 0 or less too.
    for (engine::MeshRenderer* r : MeshRenderers)
      if (r) r->SetColor(engine::ColorProperty::BaseColor, MESH_GREY);
    SetStartColor(LineGlow, Colors[static_cast<std::size_t>(Type)]);
    Show(RedObject, false);
    Show(GreenObject, false);
    Show(GrayObject, true);
  }
  if (engine::Collider* volume = GetCollider()) volume->SetEnabled(false);
}

// --- double press ---

void Door::ActivateDoublePress() {
  // With a ratio of 0.5 a price of 300 becomes 450. The rise is taken from the current
  // DefaultHealth, so calls must alternate with DeactivateDoublePress or a reset; a second one in
  // a row would give 675.
  const float ratio = mGameManager && mGameManager->RemoteConfigManager
                          ? mGameManager->RemoteConfigManager->GetDoublePressGateBaseEffectRatio()
                          : Kivra::RemoteConfig::DefaultConfigValues::DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO;
  ApplyNewPrice(NumberFormat::Truncate((ratio + 1.0f) * static_cast<float>(DefaultHealth)));
}

// Works the price out afresh instead of dividing the ratio back out, so truncation leaves no trace
// and a changed press count or boost is taken in.
void Door::DeactivateDoublePress() { ApplyNewPrice(CalculateHealth()); }

// Shifts what is left to pay by the change in price. With 120 of 300 paid, Health is 180; a new
// price of 450 makes it 330, still 120 paid. A price of 100 makes it -20, which is raised to 0
// because UpdateValue skips a negative Health.
void Door::ApplyNewPrice(int newPrice) {
  // What was paid stays paid.
  Health += newPrice - DefaultHealth;
  DefaultHealth = newPrice;
  // Paid in full already (the price fell below what was stamped in): the gate
  // opens now instead of staying locked for good; UpdateValue below unlocks it.
  if (!mCanInteract && !mInteracted && Health < 0) Health = 0;
  if (mCanInteract && Health < 0) Health = 0;
  UpdateValue(0, 1);
}

// --- looks ---

void Door::Recolor(const glm::vec4& color) {
  SetStartColor(LineGlow, Colors[static_cast<std::size_t>(Type)]);
  // Value outranks the caller's colour: at 0 or below the meshes go red whatever was asked for,
  // and RedObject takes the place of the active look.
  if (Value > 0) {
    for (engine::MeshRenderer* r : MeshRenderers)
      if (r) r->SetColor(engine::ColorProperty::BaseColor, color);
    return;
  }
  for (engine::MeshRenderer* r : MeshRenderers)
    if (r) r->SetColor(engine::ColorProperty::BaseColor, MESH_RED);
  Show(RedObject, true);
  Show(GreenObject, false);
  Show(mActiveObject, false);
}

void Door::SetDarkAndSoftObjects() {
  for (engine::Node* n : DarkObjects) Show(n, mCanInteract);
  for (engine::Node* n : SoftObjects) Show(n, !mCanInteract);
}

std::string Door::ValueText(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

std::string Door::HealthProgressText(int paid, int price) {
  return "$" + std::to_string(paid) + " / $" + std::to_string(price);
}

void Door::RefreshMultiplierText(bool pop) {
  if (!MultiplierText) return;
  // Formatted in place: stamps refresh the labels several times a second.
  char text[16];
  const auto out = fmt::format_to_n(text, sizeof(text), "{}{}", Value > 0 ? "+" : "", Value);
  // format_to_n writes no terminator, so the length comes from the returned end. The buffer holds
  // the longest case, a sign and ten digits.
  MultiplierText->SetText(std::string_view(text, out.out - text));
  // The label's own node pops: in the world a label is its own canvas.
  engine::Node* holder = MultiplierText->GetNode();
  if (!pop) return;
  if (mLabelTween.IsActive()) mLabelTween.Kill();
  holder->SetLocalScale(1.0f);
  mLabelTween = engine::TweenManager::Of(holder)
                    .LocalScale(holder, LABEL_POP_SCALE, LABEL_POP_TIME)
                    .SetLoops(2, engine::LoopType::Yoyo);
}

void Door::RefreshHealthText() {
  if (!HealthText) return;
  char text[32];
  // Shows the sum paid, not the sum left: a price of 300 with Health 180 reads $120 / $300.
  const auto out = fmt::format_to_n(text, sizeof(text), "${} / ${}", DefaultHealth - Health, DefaultHealth);
  HealthText->SetText(std::string_view(text, out.out - text));
}

void Door::SetBar(float fill, const glm::vec4& color) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (BarImage) {
    BarImage->SetFillAmount(fill);
    BarImage->Color = color;
  }
  if (BarFill) {
    glm::vec3 scale = BarFill->LocalScale();
    // A scale of exactly 0 would make the pivot's matrix impossible to invert.
    scale.x = std::max(fill, 0.001f);
    BarFill->SetLocalScale(scale);
    if (auto* r = BarFill->GetComponentInChildren<engine::MeshRenderer>(true))
      r->SetColor(engine::ColorProperty::BaseColor, color);
  }
}

void Door::SetBackgrounds(const glm::vec4& lockColor, const glm::vec4& unlockColor) {
  if (LockBG) LockBG->SetColor(engine::ColorProperty::BaseColor, lockColor);
  if (UnlockBG) UnlockBG->SetColor(engine::ColorProperty::BaseColor, unlockColor);
}

void Door::Pop() {
  engine::Node* node = GetNode();
  // Unlocking and passing can pop in quick succession. The yoyo returns to the scale it started
  // from, so a pop begun in the middle of another would leave the gate enlarged.
  if (mPopTween.IsActive()) mPopTween.Kill();
  node->SetLocalScale(1.0f);
  mPopTween = engine::TweenManager::Of(node).LocalScale(node, POP_SCALE, POP_TIME).SetLoops(2, engine::LoopType::Yoyo);
}
