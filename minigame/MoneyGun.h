#pragma once
// The money gun of a milestone's mini game. It creeps forward along the
// stacking area while the player steers its barrel sideways, and at a fixed
// cadence fires banknote stacks onto the landing grid in front of it. Its level
// (the silo level + 1) picks its look, its pointer, how many stacks a shot fires
// and the base cadence; the fire-power and fire-rate upgrades add value and
// shorten the wait. The mini game ends when the aim reaches the finish line.
#include <glm/glm.hpp>
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UISprite.h"

class TargetPlaceObject;
class CrossBow;
class BankrollObject;
namespace engine {
class Image;
}

class MoneyGun : public CustomBehaviour {
 public:
  static constexpr int LEVEL_COUNT = 10;
  static constexpr float AIM_DISTANCE = 50.0f;
  static constexpr float PLAY_POSE_BACK = 2.5f;
  static constexpr float POINTER_HEIGHT = 0.45f;
  static constexpr float RECOIL_ANGLE = -8.0f;
  static constexpr float RECOIL_TIME = 0.1f;

  // --- set in the scene ---
  engine::Node* MoneySpawnTransform = nullptr;   // where shot stacks appear
  engine::Node* MoneyTargetTransform = nullptr;  // follows the aim point on the stacking area
  engine::Node* Gun = nullptr;                   // the steerable barrel; its forward axis aims
  ::TargetPlaceObject* TargetPlaceObject = nullptr;
  float ForwardSpeed = 1.0f;
  engine::Node* GunObject = nullptr;  // recoils on each shot
  engine::Image* Bar = nullptr;       // reload bar
  engine::Node* Pointer = nullptr;
  engine::Image* PointerImage = nullptr;
  engine::Image* PointerBGImage = nullptr;
  std::vector<engine::UISprite> PointerSprites;  // five, one per level band
  int Level = 1;
  std::vector<engine::Node*> Meshes;  // one look per level
  ::CrossBow* CrossBow = nullptr;     // the two crossbow decorations
  ::CrossBow* CrossBowSecond = nullptr;
  std::vector<engine::Node*> GunsDefaultTransforms;
  std::vector<engine::Node*> GunsPlayTransforms;

  engine::RaycastHit mRay;  // the last aim hit on the stacking area
  float mShootInterval = 0.5f;
  float remainingTime = 0.0f;  // seconds since the current reload began
  bool mBarActive = false;
  BankrollObject* LastBankroll = nullptr;

  void Initialize(GameManager* gameManager) override;
  void Update() override;
  void OnDestroy() override;

  void SetLevel(int level);
  void ChangeDefaultToPlay();
  void ResetToDefault();
  void MoveForward();
  void MoveHorizontal(const glm::vec3& delta);
  void Aim();
  void StartShoot();
  void StopShoot();

  // The wait between two shots: the base interval shortened by the fire-rate
  // upgrade, at least 0.2 s.
  float ShootWait() const;
  // The value each shot stack carries: the machine's stamp value, halved under
  // the double press, plus the fire-power upgrade.
  int StackValue() const;
  bool IsShooting() const { return mShooting; }
  int ShotCount() const { return mShotCount; }

 private:
  engine::Routine ShootRoutine();
  void Shoot();
  void CopyPose(const std::vector<engine::Node*>& poses, bool play);
  int BulletValue() const;

  engine::RoutineHandle mRoutine;
  engine::Tween mRecoil;
  engine::SubscriptionList mSubscriptions;
  int mShotCount = 0;
  bool mShooting = false;
};
