#pragma once
// What a ray, sweep or overlap query may hit: registered volumes on a layer of the
// mask, triggers only when asked. A dynamic body's compound is never reported:
// its colliders answer for it with their own objects. The layer is read from the
// node, so a layer changed a moment ago already counts.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/core/Node.h"
#include "platform/physics/detail/SlotInfo.h"

namespace engine::detail {

struct QueryFilter {
  const std::vector<SlotInfo>* Slots = nullptr;
  std::uint32_t LayerMask = 0xffffffffu;
  bool QueryTriggers = true;

  bool Accept(const btCollisionObject* o) const {
    if (o->getUserIndex() != SLOT_TAG) return false;
    const SlotInfo& s = (*Slots)[static_cast<std::size_t>(o->getUserIndex2())];
    if (!s.Registered) return false;
    if (s.Trigger && !QueryTriggers) return false;
    return ((LayerMask >> (s.OwnerNode->Layer() & 31)) & 1u) != 0;
  }
};

}  // namespace engine::detail
