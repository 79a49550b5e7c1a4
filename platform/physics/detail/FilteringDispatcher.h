#pragma once
// Narrowphase side of DynamicsPairRule. Bullet's own test alone would also let a
// pair through whose volume turned into a trigger or left the world after the
// pair was cached; asking the rule again keeps stale contacts out of the solver.
#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/DynamicsPairRule.h"

namespace engine::detail {

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const DynamicsPairRule& rule)
      : btCollisionDispatcher(config), mRule(rule) {}

  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
    return mRule.Allows(body0, body1) && btCollisionDispatcher::needsCollision(body0, body1);
  }
  bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override {
    return mRule.Allows(body0, body1) && btCollisionDispatcher::needsResponse(body0, body1);
  }

 private:
  const DynamicsPairRule& mRule;
};

}  // namespace engine::detail
