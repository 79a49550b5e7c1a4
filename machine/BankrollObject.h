#pragma once
// A money bundle that the money gun shoots onto a milestone's stacking area. It
// flies to its place, then looks straight down: it settles on the area, merges
// with a bundle it lands on (the one on its grid place keeps growing), or turns
// red on a stack obstacle and falls away under gravity. The player's active
// milestone counts the stacked money.
#include <glm/glm.hpp>
#include <vector>

#include "core/pool/PoolObject.h"
#include "platform/tween/Tween.h"

class IBankrollStackArea;
namespace engine {
class BoxCollider;
class CapsuleCollider;
class RigidBody;
class WorldText;
}  // namespace engine

class BankrollObject : public PoolObject {
 public:
  static constexpr int TIER_COUNT = 7;
  // Places of the stacking grid lie this far apart across the track.
  static constexpr float PLACE_STEP = 1.56f;
  static constexpr float PLACE_TOLERANCE = 0.1f;
  static constexpr float FLIGHT_TIME = 0.35f;
  static constexpr float GROW_TIME = 0.2f;
  static constexpr float GROW_FROM = 0.5f;
  // The landing test: a box of this half size swept down from this height above the bundle.
  static constexpr float LANDING_BOX_HALF = 0.25f;
  static constexpr float LANDING_CAST_HEIGHT = 1.0f;
  static constexpr float SHRINK_TIME = 0.5f;
  static constexpr float WRONG_SHOT_DELAY = 1.0f;
  static constexpr float PULSE_SCALE = 1.25f;
  static constexpr float PULSE_TIME = 0.08f;

  // --- set in the template ---
  std::vector<engine::Node*> Meshes;   // one look per bundle tier, 7
  std::vector<glm::vec4> Colors;       // label colour per tier, 7; the last also colours a wrong shot
  engine::Node* Red = nullptr;         // the wrong-shot look
  engine::Node* MeshHolder = nullptr;  // pulses when the bundle grows
  engine::WorldText* ValueText = nullptr;
  engine::BoxCollider* BoxCollider = nullptr;          // solid, on once settled
  engine::CapsuleCollider* CapsuleCollider = nullptr;  // used while a wrong shot falls

  // --- state ---
  bool Wrong = false;
  int Value = 0;

  // 0..6 at the thresholds 50, 100, 200, 500, 1000 and 2000.
  static int GetBundleTier(int value);
  // The nearest place of the stacking grid across the track (half steps away from zero).
  static float NearestPlace(float x);
  static bool IsOnPlace(float x);

  void Initialize(GameManager* gameManager) override;
  void OnSpawn() override;
  void OnDeSpawn() override {}

  // Adds to the value; SetDefaultValue replaces it. Both refresh the look.
  void SetValue(int value);
  void SetDefaultValue(int value);
  // Flies to a world position, then settles, merges or turns red.
  void Place(const glm::vec3& toPlacePosition);
  // Leaves the stack at once and shrinks away after delay seconds, back to the pool.
  void SelfDeSpawn(float delay);
  // A wrong shot: red, falling under gravity, gone after a second.
  void SetRed();

  bool IsMoving() const { return mMoveAnim; }
  engine::RigidBody* GetBody() const { return mBody; }

 private:
  void RefreshLook();
  void Land();
  // This bundle goes into into, which grows by its value.
  void MergeInto(BankrollObject* into);
  void SpawnCoinPopup(const glm::vec3& at, int value);
  IBankrollStackArea* StackArea() const;

  bool mMoveAnim = false;
  engine::Tween mTween;
  engine::Tween mGrow;
  engine::Tween mShrink;
  engine::Tween mPulse;
  engine::RigidBody* mBody = nullptr;
};
