/*
 * Turns poured money into silo levels and stacked bundles into a fill ratio. Money enters through
 * UpdateValue, which scales it, adds it to Value, raises the level and hands that level to the
 * silo, the chest and the money gun. Stacks are tracked apart in StackedMoneys; adding or removing
 * one ends in UpdateStackCoin, which informs the displays and the player manager. Activate and
 * MoveGunToRest form a pair that shares mZDif, the area's shift along the track. Double press
 * changes the thresholds, so SwitchDoublePress rebuilds the level around the money already poured
 * in.
 */
#include "minigame/Milestone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PoolManager.h"
#include "core/enums/ObjectTypes.h"
#include "core/enums/RwdEffectType.h"
#include "core/pool/BestParticle.h"
#include "machine/BankrollObject.h"
#include "machine/Machine.h"
#include "minigame/Chest.h"
#include "minigame/IMiniGameHud.h"
#include "minigame/MiniGameDisplay.h"
#include "minigame/MoneyGun.h"
#include "minigame/Silo.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"

namespace {
void SetLabel(engine::WorldText* label, std::string_view text) {
  if (label) label->SetText(text);
}
Player* CurrentPlayer(const GameManager* gm) {
  return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
}
}  // namespace

void Milestone::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // The HUD's copy of the display follows every visit too.
  if (!HudMiniGameDisplay && gameManager && gameManager->MiniGameHud)
    HudMiniGameDisplay = gameManager->MiniGameHud->GetMiniGameDisplay();
  InitializeCustomOptions();
  if (MiniGameDisplay) MiniGameDisplay->Initialize(gameManager);
}

void Milestone::InitializeCustomOptions() {
  mCurrentLevel = 0;
  // The gun is initialised before Reset, which sets its level.
  if (MoneyGun) MoneyGun->Initialize(GetGameManager());
  mStackableAreaCount = 0;
  // A cell is open for stacking when its obstacle is switched off, so the obstacles must be in
  // their final state before this runs.
  for (const engine::Node* cell : AreaObstacles)
    if (cell && !cell->ActiveSelf()) ++mStackableAreaCount;
  // Room for a full area before the visit, not while the money gun shoots.
  StackedMoneys.reserve(static_cast<std::size_t>(STACKS_PER_AREA * mStackableAreaCount));
  // The money gun's stacks come out as children of the milestone.
  GetNode()->ReserveChildren(GetNode()->ChildCount() + StackedMoneys.capacity());
  Reset();
}

// The tween callbacks hold a pointer to this milestone, so none may outlive it.
void Milestone::OnDestroy() {
  mLabelAnim.Kill();
  mGunMove.Kill();
  mGunScale.Kill();
  mGunRotate.Kill();
}

int Milestone::SiloListCount() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->RemoteConfigManager ? static_cast<int>(gm->RemoteConfigManager->GetSiloUnlockAmountList().size())
                                       : 0;
}

// The factor is 1, which leaves the thresholds as listed, when no effect level is bought or a
// service is absent.
float Milestone::GetRewardedEffectValue() const {
  const GameManager* gm = GetGameManager();
  if (!gm || !gm->AdsManager || !gm->RemoteConfigManager) return 1.0f;
  const int level = gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone);
  return level <= 0 ? 1.0f : gm->RemoteConfigManager->GetMilestoneRwdEffectValue(level);
}

// Returns the money needed for a level. Level 0 needs none, so entry 0 of the list is never read,
// and a level past the list gives the largest int, which callers treat as out of reach. A listed
// 50 with an effect of 1.5 gives 75; a double-press ratio of 0.5 then makes 112.5, which rounds to
// 112.
int Milestone::CalculateLevelValue(int level) const {
  if (level < 1) return 0;
  const GameManager* gm = GetGameManager();
  if (!gm || !gm->RemoteConfigManager) return std::numeric_limits<int>::max();
  const std::vector<float>& list = gm->RemoteConfigManager->GetSiloUnlockAmountList();
  if (level >= static_cast<int>(list.size())) return std::numeric_limits<int>::max();
  // Thresholds round halves to even, as the designers' tables were computed.
  const double a =
      std::nearbyint(static_cast<double>(list[static_cast<std::size_t>(level)]) * GetRewardedEffectValue());
  if (!mIsDoublePressActive) return NumberFormat::RoundHalfEven(a);
  return NumberFormat::RoundHalfEven((1.0 + gm->RemoteConfigManager->GetDoublePressSiloUnlockEffectRatio()) * a);
}

int Milestone::StartLevel() const {
  int startLevel = 0;
  if (mGameManager && mGameManager->JsonConverter)
    startLevel = mGameManager->JsonConverter->PlayerData.MoneyGunStartLevel;
  return std::clamp(startLevel, 0, Constants::MAX_MONEY_GUN_START_LEVEL);
}

float Milestone::StartValue() const {
  // A start level past the list has no threshold of its own: the silo starts at
  // the last one listed rather than at the never-reached mark, which would
  // otherwise count as reaching every level up to the top.
  const int listed = std::min(StartLevel(), std::max(SiloListCount() - 1, 0));
  return static_cast<float>(CalculateLevelValue(listed));
}

// Puts the level back to the saved start and Value to that level's threshold. The closing
// UpdateValue adds nothing; it is there to redraw the labels and the bar from the new state.
void Milestone::Reset() {
  mCurrentLevel = StartLevel();
  if (Silo) Silo->SetLevel(mCurrentLevel);
  if (Chest) Chest->SetLevel(mCurrentLevel + 1);
  if (MoneyGun) MoneyGun->SetLevel(mCurrentLevel + 1);
  SetBarLevel(mCurrentLevel);
  Value = StartValue();
  UpdateValue(0.0f, false);
}

void Milestone::SetDisplayPoints(float averageValue, float bestValue) {
  mAverageValue = averageValue;
  mBestValue = bestValue;
  // The HUD's copy gets the marks from the level's activation.
  if (MiniGameDisplay) MiniGameDisplay->SetPoints(averageValue, bestValue);
}

// Adds money and refreshes all that depends on it. The order matters: the level is worked out from
// the new Value, and SetBarLevel then sets the bounds that the fill and the text below divide by.
void Milestone::UpdateValue(float amount, bool onStart) {
  GameManager* gm = GetGameManager();
  Player* player = CurrentPlayer(gm);
  float scaled = amount;
  if (gm && gm->RemoteConfigManager && gm->JsonConverter) {
    // An active boost counts as one more pipe level. At pipe level 2 with the boost and a ratio of
    // 0.1, an amount of 10 becomes 13.
    const int pipe = gm->JsonConverter->PlayerData.PipeObjectLevel + (player && player->IsPipeBoostActive ? 1 : 0);
    scaled = amount * (1.0f + gm->RemoteConfigManager->GetNewPipeMoneyEffectRatio() * static_cast<float>(pipe));
  }
  Value += scaled;
  // The machine's total moves by the scaled sum, the same one the silo got. Calls with onStart set
  // leave the total alone.
  if (!onStart && scaled != 0.0f && player && player->Machine) player->Machine->UpdateTotalMoney(scaled);

  UpdateDisplay();
  UpdateCurrentLevel();
  SetBarLevel(mCurrentLevel);

  const int whole = NumberFormat::Floor(Value);
  const int span = mBarUpgradeValue - mBarStartValue;
  // With bounds 100 and 300, a Value of 150.7 counts as 150 and fills 50 / 200, a quarter of the
  // bar.
  if (BarImage && span > 0)
    BarImage->SetFillAmount(static_cast<float>(static_cast<double>(whole - mBarStartValue) / span));
  // Past the list this is skipped, so the "LEVEL MAX" text from SetBarLevel stays.
  if (mCurrentLevel < SiloListCount())
    SetLabel(BarText,
             fmt::format("${} / ${}", static_cast<long long>(Value - static_cast<float>(mBarStartValue)), span));

  if (Silo) Silo->SetLevel(mCurrentLevel);
  if (Chest) Chest->SetLevel(mCurrentLevel + 1);
  if (MoneyGun) MoneyGun->SetLevel(mCurrentLevel + 1);
}

// The search starts at the current level, so the level never falls here, and one large sum can
// raise it by several. With thresholds of 100 and 250 for levels 1 and 2, a Value of 260 goes from
// level 0 straight to 2.
void Milestone::UpdateCurrentLevel() {
  const double whole = std::floor(static_cast<double>(Value));
  for (int level = mCurrentLevel; level < SILO_LEVEL_COUNT; ++level) {
    const int threshold = CalculateLevelValue(level);
    if (threshold == std::numeric_limits<int>::max()) break;  // beyond the list: never reached
    if (whole >= threshold) mCurrentLevel = level;
  }
}

void Milestone::SetBarLevel(int level) {
  if (level >= SiloListCount()) {
    SetLabel(LeftStarText, fmt::format("{}", level));
    SetLabel(RightStarText, "MAX");
    SetLabel(BarText, "LEVEL MAX");
    // The bounds of the last listed level stay in place, as there is no next threshold to show.
    return;
  }
  SetLabel(LeftStarText, fmt::format("{}", level + 1));
  SetLabel(RightStarText, fmt::format("{}", level + 2));
  mBarStartValue = CalculateLevelValue(level);
  mBarUpgradeValue = CalculateLevelValue(level + 1);
  SetLabel(BarText, fmt::format("${} / ${}", mBarStartValue,
                                static_cast<long long>(mBarUpgradeValue) - static_cast<long long>(mBarStartValue)));
}

void Milestone::UpdateDisplay() {
  SetLabel(DisplayText, fmt::format("${}", static_cast<long long>(std::floor(static_cast<double>(Value)))));
  // The text is already up to date at this point; only the pulse is skipped while one is running.
  // Without the flag, a stream of money would restart the pulse on each sum.
  if (mSiloDisplayTextAnim || !DisplayText) return;
  mSiloDisplayTextAnim = true;
  engine::Node* label = DisplayText->GetNode();
  label->SetLocalScale(1.0f);
  mLabelAnim = engine::TweenManager::Of(label)
                   .LocalScale(label, LABEL_PULSE_SCALE, LABEL_PULSE_TIME)
                   .SetLoops(2, engine::LoopType::Yoyo)
                   .OnComplete([this] { mSiloDisplayTextAnim = false; });
}

// --- stacking area ---

float Milestone::GetAreaFillRatio() const {
  // A milestone without an open slot has no place to fill.
  if (mStackableAreaCount <= 0) return 0.0f;
  const float ratio =
      static_cast<float>(StackedMoneys.size()) / static_cast<float>(STACKS_PER_AREA * mStackableAreaCount);
  // More stacks than the area has room for still read as full. With room for 40, 10 stacks give
  // 0.25, shown as "25.0%".
  return std::clamp(ratio, 0.0f, 1.0f);
}

void Milestone::RefreshRatio() {
  const float ratio = GetAreaFillRatio();
  if (RatioBar) RatioBar->SetFillAmount(ratio);
  SetLabel(RatioText, fmt::format("{:.1f}%", ratio * 100.0f));
}

// A stack already listed is ignored, since counting it twice would raise the ratio. Passing 0 to
// UpdateStackCoin leaves the coins alone and sends out the new ratio.
void Milestone::AddBankrollObject(BankrollObject* stack) {
  if (!stack || std::find(StackedMoneys.begin(), StackedMoneys.end(), stack) != StackedMoneys.end()) return;
  StackedMoneys.push_back(stack);
  RefreshRatio();
  UpdateStackCoin(0);
}

void Milestone::RemoveBankrollObject(BankrollObject* stack) {
  auto it = std::find(StackedMoneys.begin(), StackedMoneys.end(), stack);
  if (it == StackedMoneys.end()) return;
  StackedMoneys.erase(it);
  RefreshRatio();
  UpdateStackCoin(0);
}

bool Milestone::IsAreaFloor(const engine::Node* floor) const {
  return floor && GetNode() && floor->IsChildOf(GetNode());
}

// Changes the coin count and sends count and ratio to both displays. An amount of 0 is a plain
// refresh.
void Milestone::UpdateStackCoin(int amount) {
  StackedCoinCount += amount;
  SetLabel(CoinCountText, fmt::format("${}", StackedCoinCount));
  const float ratio = GetAreaFillRatio();
  GameManager* gm = GetGameManager();
  if (gm && gm->MiniGameHud)
    gm->MiniGameHud->UpdateMiniGameDisplay(ratio, fmt::format("{:.1f}%", ratio * 100.0f), StackedCoinCount);
  PlayerManager* players = gm ? gm->PlayerManager : nullptr;
  // An empty area passes no mark, not even one still unset (0) when the
  // milestone resets before the level gives it its marks.
  const bool filled = ratio > 0.0f;
  // The best mark is tested first, so with marks 0.4 and 0.7 a ratio of 0.75 reports only the best
  // and 0.5 only the average. The mark is reported again on each call while the ratio stays there,
  // so the receivers must cope with repeats.
  if (filled && ratio >= mBestValue) {
    if (MiniGameDisplay) MiniGameDisplay->OnPassedBest();
    if (HudMiniGameDisplay) HudMiniGameDisplay->OnPassedBest();
    if (players) players->OnMilestoneReachedBest();
  } else if (filled && ratio >= mAverageValue) {
    if (MiniGameDisplay) MiniGameDisplay->OnPassedAverage();
    if (HudMiniGameDisplay) HudMiniGameDisplay->OnPassedAverage();
    if (players) players->OnMilestoneReachedAverage();
  }
  const float coins = static_cast<float>(StackedCoinCount);
  if (MiniGameDisplay) {
    MiniGameDisplay->SetCoinTexts(coins);
    MiniGameDisplay->SetCurrentPos(ratio);
  }
  if (HudMiniGameDisplay) {
    HudMiniGameDisplay->SetCoinTexts(coins);
    HudMiniGameDisplay->SetCurrentPos(ratio);
  }
}

void Milestone::PlayBestParticle() {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->PoolManager || !BestParticleSpawn) return;
  if (auto* effect = gm->PoolManager->SpawnItem<BestParticle>(ObjectTypes::BestParticle, BestParticleSpawn->Position()))
    effect->GetNode()->SetRotation(BestParticleSpawn->Rotation());
}

// --- poses ---

void Milestone::Activate() {
  // While this is set, a switch of double press does not reset the silo.
  mActivated = true;
  if (Chest) Chest->OpenChest();
  if (MoneyGun && GunPlayTransform) {
    engine::Node* gun = MoneyGun->GetNode();
    engine::TweenManager& tm = engine::TweenManager::Of(gun);
    // Tweens of an earlier activation would pull the gun along with the new ones, so they go
    // first.
    mGunScale.Kill();
    mGunMove.Kill();
    mGunRotate.Kill();
    mGunScale = tm.LocalScale(gun, 1.0f, GUN_MOVE_TIME).SetDelay(GUN_MOVE_DELAY);
    mGunMove = tm.LocalMove(gun, GunPlayTransform->LocalPosition(), GUN_MOVE_TIME).SetDelay(GUN_MOVE_DELAY);
    // All three tweens share delay and length, so a callback on one of them is enough to tell that
    // the gun has arrived.
    mGunRotate = tm.LocalRotate(gun, GunPlayTransform->LocalEulerAngles(), GUN_MOVE_TIME)
                     .SetDelay(GUN_MOVE_DELAY)
                     .OnComplete([this] {
                       if (MoneyGun) MoneyGun->ChangeDefaultToPlay();
                     });
  }
  // The stacks are 0.64 wide: the area must sit on their grid along the track.
  engine::Node* self = GetTransform();
  // At z = 10 the remainder is 0.4, so the area moves 0.24 to 10.24, which is 16 widths. An area
  // already on the grid moves one full width.
  mZDif = Constants::BANKROLL_WIDTH - std::fmod(self->Position().z, Constants::BANKROLL_WIDTH);
  self->Translate({0.0f, 0.0f, mZDif});
}

// Undoes Activate: the lid shuts, the gun goes back without a tween and the area returns to its
// old place. The stacks and the coin count are not touched.
void Milestone::MoveGunToRest() {
  if (Chest) Chest->CloseChest();
  if (MoneyGun) {
    mGunScale.Kill();
    mGunMove.Kill();
    mGunRotate.Kill();
    engine::Node* gun = MoneyGun->GetNode();
    gun->SetLocalScale(1.0f);
    if (GunDefaultTransform) {
      gun->SetPosition(GunDefaultTransform->Position());
      gun->SetRotation(GunDefaultTransform->Rotation());
    }
    MoneyGun->ResetToDefault();
    if (MoneyGun->Gun) MoneyGun->Gun->SetLocalPosition({0.0f, 0.0f, GUN_BARREL_REST_Z});
  }
  GetTransform()->Translate({0.0f, 0.0f, -mZDif});
  // Clearing the shift makes a second call harmless to the position, as it then moves the area by
  // 0.
  mZDif = 0.0f;
  mActivated = false;
}

// Ends a visit completely, with the stacks sent off and every count and gauge back at zero. The
// money in Value and the level reached are kept.
void Milestone::DeActivate() {
  MoveGunToRest();
  StackedCoinCount = 0;
  // Each stack leaves the list through RemoveBankrollObject as it despawns.
  const std::vector<BankrollObject*> stacks = StackedMoneys;
  for (BankrollObject* stack : stacks) stack->SelfDeSpawn(0.0f);
  UpdateStackCoin(0);
  StackedMoneys.clear();
  if (RatioBar) RatioBar->SetFillAmount(0.0f);
  SetLabel(RatioText, "0.0%");
  if (HudMiniGameDisplay) {
    HudMiniGameDisplay->SetCurrentPos(0.0f);
    HudMiniGameDisplay->SetCoinTexts(0.0f);
  }
  if (GameManager* gm = GetGameManager(); gm && gm->MiniGameHud)
    gm->MiniGameHud->UpdateMiniGameDisplay(0.0f, "0.0%", 0);
}

// Only the poses go back; unlike DeActivate, this keeps the stacks and the coins.
void Milestone::SetForReUse() { MoveGunToRest(); }

void Milestone::ActivateDoublePress() { SwitchDoublePress(true); }

void Milestone::DeactivateDoublePress() { SwitchDoublePress(false); }

void Milestone::SwitchDoublePress(bool on) {
  // Only a switch changes anything: a double press that started during the
  // run never raised this silo, so its end must not lower it either.
  if (mIsDoublePressActive == on) return;
  // The money already poured in stays in the silo; only the marks move. During
  // a visit the gun keeps the level it reached until the visit ends.
  const float poured = Value - StartValue();
  mIsDoublePressActive = on;
  if (mActivated) return;
  Reset();
  if (poured > 0.0f) {
    Value += poured;
    // Value was raised directly, so the money is neither scaled again nor added to the machine's
    // total; this call only brings level, bar and labels into line.
    UpdateValue(0.0f, false);
  }
}
