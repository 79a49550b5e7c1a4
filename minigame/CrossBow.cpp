/*
 * Cycles the crossbow's bullets through three fixed places. The order of Bullets is the state:
 * entry i belongs on place i, and each shot rotates the list before the tweens bring the nodes to
 * match.
 */
#include "minigame/CrossBow.h"

#include <algorithm>

#include "machine/BankrollObject.h"
#include "platform/core/Node.h"
#include "platform/tween/TweenManager.h"

void CrossBow::SetBulletValue(int value) {
  for (BankrollObject* bundle : BulletBankrolls)
    if (bundle) bundle->SetDefaultValue(value);
}

void CrossBow::BulletAnimation() {
  if (Bullets.size() < 3 || !Bullets[0] || !Bullets[1] || !Bullets[2]) return;
  // The places are read once, before anything has moved; read later, they could be taken in the
  // middle of a slide.
  if (mTempPos.empty())
    for (int i = 0; i < 3; ++i) mTempPos.push_back(Bullets[static_cast<std::size_t>(i)]->LocalPosition());
  // A cycle still running ends at once: after a cycle bullet i sits on place i.
  for (engine::Tween& t : mTweens) t.Kill();
  mTweens.clear();
  for (std::size_t i = 0; i < 3; ++i) {
    Bullets[i]->SetLocalPosition(mTempPos[i]);
    Bullets[i]->SetLocalScale(1.0f);
  }

  // Bullets A, B, C become B, C, A.
  std::rotate(Bullets.begin(), Bullets.begin() + 1, Bullets.end());
  mTemp = Bullets.back();  // the old front bullet
  engine::TweenManager& tm = engine::TweenManager::Of(mTemp);
  mTemp->SetLocalScale(0.0f);
  mTweens.push_back(tm.LocalMove(Bullets[0], mTempPos[0], CYCLE_TIME));
  mTweens.push_back(tm.LocalMove(Bullets[1], mTempPos[1], CYCLE_TIME));
  engine::Node* back = mTemp;
  const glm::vec3 last = mTempPos[2];
  // The hidden bullet returns after 0.14 s and grows for another 0.14 s. The growing tween joins
  // the list so that the next shot can kill it as well.
  mTweens.push_back(tm.DelayedCall(CYCLE_TIME, [this, back, last] {
    back->SetLocalPosition(last);
    mTweens.push_back(engine::TweenManager::Of(back).LocalScale(back, 1.0f, CYCLE_TIME));
  }));
}
