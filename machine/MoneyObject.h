#pragma once
// One banknote on the track. Stamps raise its value, touching banknotes merge
// into the larger one, the collector flies it through the pipe into the
// machine's money, an enemy pipe may take it. Its look follows its tier: seven
// by the money tiers, an eighth (red) for values of 0 or less, and a grey look
// for passive banknotes that the collector leaves lying until a stamp wakes
// them.
#include <cstdint>
#include <vector>

#include "core/pool/PoolObject.h"
#include "platform/particles/Gradient.h"
#include "platform/tween/Sequence.h"

class Collector;
class Machine;
class IMoneyFloor;
class PoolParticleObject;
namespace engine {
class Collider;
class WorldText;
}  // namespace engine

class MoneyLabelWriter;

class MoneyObject final : public PoolObject {
 public:
  static constexpr int TIER_COUNT = 8;
  static constexpr int RED_TIER = 7;
  // The print effect sits this far above the banknote.
  static constexpr float PRINT_EFFECT_HEIGHT = 0.15f;
  static constexpr float COLLECTED_SCALE = 1.2f;

  // --- set in the template ---
  std::vector<engine::Node*> MoneyObjects;  // one look per tier, 8
  engine::WorldText* ValueText = nullptr;
  std::vector<engine::Gradient> Gradients;  // print effect colour per tier, 8
  engine::Node* GrayMeshObject = nullptr;
  engine::Collider* Volume = nullptr;  // the banknote's trigger volume (layer MONEY)

  // --- state ---
  int Value = 0;
  // Taken by the collector or a pipe, or resting in the pool: neither merges nor is merged.
  bool Collected = false;
  bool IsGray = false;
  // The floor that laid this banknote, if any.
  IMoneyFloor* Floor = nullptr;

  // Tier of a value: 7 for 0 or less, else the money tier (0..6).
  static int GetBanknoteTier(int value);

  // Fetches the current player's collector and machine.
  void Initialize(GameManager* gameManager) override;
  void OnSpawn() override;
  void OnDeSpawn() override;
  void OnDestroy() override;
  // At the end of the frame: the label shows the value, when it changed and the
  // banknote is out (a resting one is written when it is spawned again).
  void FlushLabel();
  // Merging with banknotes and being taken by enemy pipes.
  void OnTriggerEnter(engine::Collider& other) override;

  // Adds money (a sum of exactly 0 becomes 1) and refreshes the look; stamps and
  // merges also show the print effect, floors laying their banknotes do not.
  void Increase(int amount, bool fromInteractable);
  void SetGray();
  void SetRed();
  // The flight through the pipe into the machine; credits the active milestone.
  void Collect();

  int GetOrder() const { return mOrder; }
  // Counts spawns, so a routine that waits on a banknote can tell whether it
  // still holds the same life of it.
  std::uint32_t GetLife() const { return mLife; }
  bool IsFlying() const { return mFlight.IsActive(); }
  PoolParticleObject* GetPrintEffect() const;

 private:
  // Shows MoneyObjects[tier] alone (none for -1).
  void ShowOnly(int tier);
  void ReturnPrintEffect();
  void ReturnToPool();
  void WriteLabel();
  // The label must show a new value at the end of the frame.
  void MarkLabel();
  ::Machine* GetMachine() const;

  PoolParticleObject* mMoneyParticleObject = nullptr;
  int mOrder = 0;
  bool mValueChanged = false;
  bool mLabelQueued = false;
  MoneyLabelWriter* mLabels = nullptr;
  Collector* mCollector = nullptr;
  std::uint32_t mLife = 0;
  engine::Sequence mFlight;
};
