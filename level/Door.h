#pragma once
// A gate across the track. It starts locked with a price that the machine pays
// by stamping over the twenty stripes in front of it; once paid it unlocks
// (green) and every further stamp raises its value by one. Driving through an
// unlocked gate applies the value to the machine (rows, columns or the stamp
// interval) and greys out the other gates of its group; driving through a
// locked one turns it red and changes nothing. The level initialises,
// activates and resets its gates and switches their double-press prices.
#include <array>
#include <string>
#include <vector>

#include "core/enums/GateType.h"
#include "level/Interactable.h"
#include "machine/IStampableGate.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"

class DoorGroup;
class GateLine;
namespace engine {
class Image;
class MeshRenderer;
class ParticleSystem;
class WorldText;
}  // namespace engine

class Door : public Interactable, public IStampableGate {
 public:
  static constexpr int MONEY_LINE_COUNT = 10;
  static constexpr float LINE_SPACING = 0.5f;  // stripes along the track
  static constexpr float POP_SCALE = 1.2f;
  static constexpr float POP_TIME = 0.25f;
  static constexpr float LABEL_POP_SCALE = 1.3f;
  static constexpr float LABEL_POP_TIME = 0.15f;
  static constexpr float MONEY_LINE_GROW_TIME = 0.15f;

  // Lock and unlock colours of the backgrounds and the bar.
  static constexpr glm::vec4 LOCKED_RED{1.0f, 49.0f / 255.0f, 49.0f / 255.0f, 1.0f};
  static constexpr glm::vec4 NEUTRAL_GREY{0.545f, 0.545f, 0.545f, 1.0f};
  static constexpr glm::vec4 UNLOCKED_GREEN{0.0f, 228.0f / 255.0f, 5.0f / 255.0f, 1.0f};
  // What the gate's meshes turn to when it fails, greys out or passes.
  static constexpr glm::vec4 MESH_RED{0.92f, 0.16f, 0.16f, 1.0f};
  static constexpr glm::vec4 MESH_GREY{0.55f, 0.55f, 0.58f, 1.0f};
  static constexpr glm::vec4 MESH_GREEN{0.16f, 0.86f, 0.3f, 1.0f};

  // --- state ---
  int Value = 0;          // applied when passed
  int Health = 0;         // still to pay
  int DefaultHealth = 0;  // the full price, computed at every reset

  // --- set in the scene ---
  int DefaultValue = 1;  // may be negative
  float GateHardnessLevel = 1.0f;
  GateType Type = GateType::Rate;
  std::string DoorName;
  engine::WorldText* NameText = nullptr;
  engine::WorldText* UpNameText = nullptr;
  engine::WorldText* MultiplierText = nullptr;
  engine::WorldText* HealthText = nullptr;
  engine::Node* Icon = nullptr;
  engine::Image* BarImage = nullptr;
  engine::Node* BarHolder = nullptr;
  // The bar as drawn in the world: a pivot at the bar's left end whose x scale
  // follows the fill; the renderers below it take the bar's colour.
  engine::Node* BarFill = nullptr;
  engine::MeshRenderer* LockBG = nullptr;
  engine::MeshRenderer* UnlockBG = nullptr;
  engine::Node* ColliderObject = nullptr;  // the payment area volume, a child of the gate
  ::DoorGroup* ParentGroup = nullptr;
  engine::ParticleSystem* VFX = nullptr;
  engine::ParticleSystem* LineGlow = nullptr;
  engine::Node* GreenObject = nullptr;
  engine::Node* RedObject = nullptr;
  engine::Node* GrayObject = nullptr;
  std::array<engine::Node*, 4> GateObjects{};  // one look per GateType
  std::vector<engine::MeshRenderer*> MeshRenderers;
  std::array<engine::Node*, MONEY_LINE_COUNT> MoneyLines{};
  std::vector<engine::Node*> DarkObjects;  // shown when unlocked
  std::vector<engine::Node*> SoftObjects;  // shown while locked
  std::array<glm::vec4, 4> Colors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
  // The stripe template: the pool's GateLine entry when the scene set one, else this.
  engine::Template GateLinePrefab;
  float LineWidth = 4.6f;  // the stripes span the gate

  std::vector<GateLine*> GateLines;

  // --- Interactable ---
  void Initialize(GameManager* gameManager) override;
  void Activate() override;
  void Deactivate() override {}
  void ResetForReUse() override;
  void ActivateDoublePress() override;
  void DeactivateDoublePress() override;

  // --- what the machine calls ---
  GateType GetGateType() const override { return Type; }
  bool GetCanInteract() const override { return mCanInteract; }
  void UpdateValue(int effect, int endValue) override;
  void PunchAnim(int lineIndex) override;
  void Interacted() override;

  virtual void SetCanInteract();
  void DeactivateGate(bool withInteraction);

  // The price of this gate now: hardness, press count and machine size, the
  // level's multiplier and the gate base boost.
  int CalculateHealth() const;
  bool CanInteract() const { return mCanInteract; }
  bool IsInteracted() const { return mInteracted; }
  int GetHealthChange() const { return mHealthChange; }
  int GetLastActivatedLine() const { return mLastActivatedLine; }
  bool IsFromMinus() const { return mFromMinus; }
  engine::Node* GetActiveObject() const { return mActiveObject; }

  // "+3", "-2", "0".
  static std::string ValueText(int value);
  // "$120 / $300".
  static std::string HealthProgressText(int paid, int price);

 protected:
  void Recolor(const glm::vec4& color);
  void SetDarkAndSoftObjects();
  void RefreshMultiplierText(bool pop);
  void RefreshHealthText();
  void SetBar(float fill, const glm::vec4& color);
  void SetBackgrounds(const glm::vec4& lockColor, const glm::vec4& unlockColor);
  void Pop();
  void SpawnGateLines();
  // The stamp value or a switch moved the price: a gate already paid in full unlocks.
  void ApplyNewPrice(int newPrice);

  bool mCanInteract = false;
  int mHealthChange = 0;
  bool mInteracted = false;
  int mLastActivatedLine = 0;
  engine::Node* mActiveObject = nullptr;
  bool mFromMinus = false;
  // The unlock went into the level's count in this play of the level: a reset
  // (a rewarded success, a bought press count) that unlocks a free gate again
  // does not count it twice.
  bool mUnlockCounted = false;
  engine::Tween mPopTween;
  engine::Tween mLabelTween;
  std::array<engine::Tween, MONEY_LINE_COUNT> mMoneyLineTweens;
};
