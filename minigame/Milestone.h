#pragma once
// A stop on the level track: a silo that fills with the money collected on the
// way (its level sets the chest's look and the money gun's level), and a
// stacking area that the money gun fills at the stop. How full the area gets
// against the level's average and best marks decides the visit's status.
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "machine/IBankrollStackArea.h"
#include "platform/tween/Tween.h"

class Silo;
class Chest;
class MiniGameDisplay;
class MoneyGun;
class BankrollObject;
namespace engine {
class Image;
class WorldText;
}  // namespace engine

class Milestone : public CustomBehaviour, public IBankrollStackArea {
 public:
  static constexpr int STACKS_PER_AREA = 4;
  static constexpr int SILO_LEVEL_COUNT = 10;
  static constexpr float LABEL_PULSE_SCALE = 1.2f;
  static constexpr float LABEL_PULSE_TIME = 0.15f;
  static constexpr float GUN_MOVE_DELAY = 0.3f;
  static constexpr float GUN_MOVE_TIME = 0.7f;
  static constexpr float GUN_BARREL_REST_Z = -0.85f;

  // --- set in the scene ---
  ::Silo* Silo = nullptr;
  ::Chest* Chest = nullptr;
  engine::Node* ColliderObject = nullptr;  // the trigger that stops the player
  engine::WorldText* DisplayText = nullptr;
  engine::Image* BarImage = nullptr;
  engine::WorldText* BarText = nullptr;
  engine::WorldText* LeftStarText = nullptr;
  engine::WorldText* RightStarText = nullptr;
  engine::Node* PipeFinishTransform = nullptr;  // where the pipe ends while running towards it
  engine::Node* FinishTransform = nullptr;      // where the player leaves from
  engine::Image* RatioBar = nullptr;
  engine::WorldText* RatioText = nullptr;
  engine::WorldText* CoinCountText = nullptr;

  // Money value of the stacks placed in the area during this visit.
  int StackedCoinCount = 0;

  ::MiniGameDisplay* MiniGameDisplay = nullptr;     // the milestone's own bar
  ::MiniGameDisplay* HudMiniGameDisplay = nullptr;  // the HUD's bar, when there is one
  ::MoneyGun* MoneyGun = nullptr;
  engine::Node* GunPlayTransform = nullptr;     // the money gun's play pose
  engine::Node* GunDefaultTransform = nullptr;  // the money gun's rest pose
  std::vector<BankrollObject*> StackedMoneys;

  // Money in the silo.
  float Value = 0.0f;

  // One node per stacking-area slot; an inactive node is an open slot.
  std::vector<engine::Node*> AreaObstacles;
  engine::Node* BestParticleSpawn = nullptr;  // where the best-result effect appears

  // Base set-up, then the silo, the gun and the open slots, then a reset.
  void Initialize(GameManager* gameManager) override;
  // Back to the money gun's saved start level, the silo exactly at its threshold.
  void Reset();
  // The two fill marks of the current level, as ratios 0..1.
  void SetDisplayPoints(float averageValue, float bestValue);
  // Pours money into the silo, scaled by the pipe (onStart: the machine's money
  // at the start of a run, which is not added to the machine again).
  void UpdateValue(float amount, bool onStart);
  void SetBarLevel(int level);
  void UpdateCurrentLevel();
  void UpdateDisplay();

  // --- stacking area ---
  void UpdateStackCoin(int amount) override;
  void AddBankrollObject(BankrollObject* stack) override;
  void RemoveBankrollObject(BankrollObject* stack) override;
  // Its own floor: a node of the milestone (the road beside the area is not).
  bool IsAreaFloor(const engine::Node* floor) const override;
  void PlayBestParticle();

  // Poses for the mini game: at the stop, away from it, and ready for another visit.
  void Activate();
  void DeActivate();
  void SetForReUse();
  // The double-press booster raises the silo thresholds while it runs.
  void ActivateDoublePress();
  void DeactivateDoublePress();

  // Silo money at which a level begins.
  int CalculateLevelValue(int level) const;
  // Stacks in the area over its places (four per open slot), 0..1.
  float GetAreaFillRatio() const;

  int GetCurrentLevel() const { return mCurrentLevel; }
  int GetStackableAreaCount() const { return mStackableAreaCount; }
  float GetAverageValue() const { return mAverageValue; }
  float GetBestValue() const { return mBestValue; }
  bool IsDoublePressActive() const { return mIsDoublePressActive; }
  bool IsActivated() const { return mActivated; }
  float GetZDif() const { return mZDif; }

  void OnDestroy() override;

 private:
  void InitializeCustomOptions();
  // The money gun's saved start level, and the silo money at which it begins.
  int StartLevel() const;
  float StartValue() const;
  // Raises or lowers the marks, keeping the money poured in so far.
  void SwitchDoublePress(bool on);
  float GetRewardedEffectValue() const;
  int SiloListCount() const;
  void RefreshRatio();
  void MoveGunToRest();

  int mCurrentLevel = 0;
  int mStackableAreaCount = 0;
  float mAverageValue = 0.0f;
  float mBestValue = 0.0f;
  int mBarStartValue = 0;
  int mBarUpgradeValue = 0;
  bool mSiloDisplayTextAnim = false;
  float mZDif = 0.0f;
  bool mIsDoublePressActive = false;
  bool mActivated = false;
  engine::Tween mLabelAnim;
  engine::Tween mGunMove;
  engine::Tween mGunScale;
  engine::Tween mGunRotate;
};
