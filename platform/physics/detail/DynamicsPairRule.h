#pragma once
// Which pairs of Bullet objects the simulation needs at all. Only pairs with a
// dynamic body in them: fixed and kinematic volumes never push each other, and
// trigger overlaps are found by the world's own pass, not by Bullet. The layer
// collision matrix applies on top. The broadphase filter and the dispatcher ask
// the same rule, so a pair cached before a volume changed (trigger, layer,
// disabled) is skipped and never reaches the solver.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/detail/BodyRecord.h"
#include "platform/physics/detail/SlotInfo.h"

namespace engine::detail {

class DynamicsPairRule {
 public:
  DynamicsPairRule(const std::vector<SlotInfo>& slots, const std::vector<std::unique_ptr<BodyRecord>>& bodies,
                   const std::array<std::uint32_t, 32>& layerMasks)
      : mSlots(slots), mBodies(bodies), mLayerMasks(layerMasks) {}

  bool Allows(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getUserIndex() == SLOT_TAG && b->getUserIndex() == SLOT_TAG) return false;
    int la = 0, lb = 0;
    if (!Participates(a, la) || !Participates(b, lb)) return false;
    return ((mLayerMasks[static_cast<std::size_t>(la)] >> lb) & 1u) != 0;
  }

 private:
  bool Participates(const btCollisionObject* o, int& layer) const {
    const auto index = static_cast<std::size_t>(o->getUserIndex2());
    if (o->getUserIndex() == SLOT_TAG) {
      const SlotInfo& s = mSlots[index];
      if (!s.Registered || s.Trigger || s.Role == SlotRole::BodyPart) return false;
      layer = s.Layer;
      return true;
    }
    if (o->getUserIndex() == BODY_TAG) {
      const BodyRecord& b = *mBodies[index];
      if (!b.InWorld) return false;
      layer = b.Layer;
      return true;
    }
    return false;
  }

  const std::vector<SlotInfo>& mSlots;
  const std::vector<std::unique_ptr<BodyRecord>>& mBodies;
  const std::array<std::uint32_t, 32>& mLayerMasks;
};

}  // namespace engine::detail
