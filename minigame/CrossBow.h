#pragma once
// A crossbow decoration on the money gun: three loaded bundles that cycle by
// one place on each shot, and labels showing what a shot is worth.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class BankrollObject;

class CrossBow : public engine::Component {
 public:
  static constexpr float CYCLE_TIME = 0.14f;

  // The lists get their room when the scene is made, not at the first shot.
  CrossBow() {
    mTempPos.reserve(3);
    mTweens.reserve(4);
  }

  std::vector<engine::Node*> Bullets;  // at least three (set in the scene)
  engine::Node* mTemp = nullptr;       // the bullet hidden during a cycle
  std::vector<glm::vec3> mTempPos;     // the three bullet places, taken on the first cycle
  std::vector<BankrollObject*> BulletBankrolls;

  // Every decorative bundle shows value.
  void SetBulletValue(int value);
  // One place on: the front bullet vanishes, the others slide forward, and it
  // comes back at the last place.
  void BulletAnimation();

 private:
  std::vector<engine::Tween> mTweens;
};
