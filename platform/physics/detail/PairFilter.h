#pragma once
// Broadphase side of DynamicsPairRule: pairs it refuses never enter Bullet's
// pair cache, so resting volumes under a moving machine cost no pair bookkeeping.
#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/DynamicsPairRule.h"

namespace engine::detail {

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const DynamicsPairRule& rule) : mRule(rule) {}

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    return mRule.Allows(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                        static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  }

 private:
  const DynamicsPairRule& mRule;
};

}  // namespace engine::detail
