#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <iterator>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SlicedJob.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/AllHitsRayCallback.h"
#include "platform/physics/detail/BodyPairBroadphase.h"
#include "platform/physics/detail/BodyRecord.h"
#include "platform/physics/detail/DynamicsPairRule.h"
#include "platform/physics/detail/FilteringDispatcher.h"
#include "platform/physics/detail/FirstSweepCallback.h"
#include "platform/physics/detail/LeafCollector.h"
#include "platform/physics/detail/NearestRayCallback.h"
#include "platform/physics/detail/OverlapTest.h"
#include "platform/physics/detail/PairFilter.h"
#include "platform/physics/detail/QueryFilter.h"
#include "platform/physics/detail/RayCaster.h"
#include "platform/physics/detail/SlotBullet.h"
#include "platform/physics/detail/BroadphasePool.h"

namespace engine {

using detail::BodyRecord;
using detail::KeyGeneration;
using detail::KeySlot;
using detail::MakeSlotKey;
using detail::NONE;
using detail::OverlapPair;
using detail::PollEntry;
using detail::SlotBullet;
using detail::SlotInfo;
using detail::SlotRole;

namespace {

// A volume that moved within this many steps is re-read before every query.
constexpr std::uint32_t AWAKE_STEPS = 30;
// Smallest half extent or radius a shape gets, so a node scaled to zero stays a valid shape.
constexpr float MIN_EXTENT = 1e-4f;
// A moving volume's broadphase box is this much larger than the volume, so the
// tree is only updated every few steps instead of every step.
constexpr float MOVING_MARGIN = 0.1f;
// A step longer than this along any axis is a jump to a new place (a level laid
// out and moved to its start, a pooled object reused), not motion: padding the
// box by it would leave a box hundreds of units long in the tree, and every
// query near it would walk to it.
constexpr float JUMP_DISTANCE = 1.0f;

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btTransform NodeTransform(const Node& node) { return btTransform(ToBt(node.Rotation()), ToBt(node.Position())); }

bool BoundsOverlap(const SlotInfo& a, const SlotInfo& b, float depth) {
#if defined(__SSE__)
  // std::min(x, y) is y < x ? y : x, _mm_min_ps(y, x) the same, lane by lane
  // (and so for max): the same numbers as the loop below, three axes at once.
  // Each load takes one float past the three it needs; the mask drops it.
  const __m128 high = _mm_min_ps(_mm_loadu_ps(&b.BoundsMax.x), _mm_loadu_ps(&a.BoundsMax.x));
  const __m128 low = _mm_max_ps(_mm_loadu_ps(&b.BoundsMin.x), _mm_loadu_ps(&a.BoundsMin.x));
  return (_mm_movemask_ps(_mm_cmple_ps(_mm_sub_ps(high, low), _mm_set1_ps(depth))) & 7) == 0;
#else
  for (int i = 0; i < 3; ++i)
    if (std::min(a.BoundsMax[i], b.BoundsMax[i]) - std::max(a.BoundsMin[i], b.BoundsMin[i]) <= depth) return false;
  return true;
#endif
}

// Whether a candidate's bounds lie apart from a volume's along some axis (a
// bound beyond the other's, compared with > and <: bounds that touch, or that
// are not numbers, are not apart), three axes in one go.
bool CandidateApart(const detail::TriggerCandidate& c, const SlotInfo& a) {
#if defined(__SSE__)
  // Each load takes one float past the three it needs; the masks drop it.
  const __m128 above = _mm_cmpgt_ps(_mm_loadu_ps(&c.Min.x), _mm_loadu_ps(&a.BoundsMax.x));
  const __m128 below = _mm_cmplt_ps(_mm_loadu_ps(&c.Max.x), _mm_loadu_ps(&a.BoundsMin.x));
  return (_mm_movemask_ps(_mm_or_ps(above, below)) & 7) != 0;
#else
  return c.Min.x > a.BoundsMax.x || c.Max.x < a.BoundsMin.x || c.Min.y > a.BoundsMax.y || c.Max.y < a.BoundsMin.y ||
         c.Min.z > a.BoundsMax.z || c.Max.z < a.BoundsMin.z;
#endif
}

// True when a rotation only swaps or flips axes (each row has one entry of +-1).
bool SquareToWorld(const btMatrix3x3& m) {
  constexpr btScalar EPS = 1e-6f;
  for (int r = 0; r < 3; ++r) {
    int ones = 0;
    for (int c = 0; c < 3; ++c) {
      const btScalar v = btFabs(m[r][c]);
      if (v > 1 - EPS)
        ++ones;
      else if (v > EPS)
        return false;
    }
    if (ones != 1) return false;
  }
  return true;
}

// True when a rotation is exactly none (not within rounding: a cast then takes
// the box's frame for the world's, shifted).
bool Unturned(const btMatrix3x3& m) {
  return m[0].x() == 1 && m[0].y() == 0 && m[0].z() == 0 && m[1].x() == 0 && m[1].y() == 1 && m[1].z() == 0 &&
         m[2].x() == 0 && m[2].y() == 0 && m[2].z() == 1;
}

// Refuses casts that cannot mean anything, with a message; an unlimited cast
// (infinite distance) is cut to MAX_CAST_DISTANCE.
bool PrepareCast(const char* what, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 glm::vec3& unitDirection, float& length) {
  const float len2 = glm::dot(direction, direction);
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    spdlog::warn("PhysicsWorld::{}: origin, direction or distance is not a finite number; nothing is hit", what);
    return false;
  }
  if (len2 < 1e-20f || maxDistance <= 0.0f) return false;
  unitDirection = direction / std::sqrt(len2);
  length = std::min(maxDistance, PhysicsWorld::MAX_CAST_DISTANCE);
  return true;
}

// Keeps hits nearest first; equal distances keep Bullet's visiting order, which
// is the same from run to run. Insertion sort: few hits, no allocation.
void SortByDistance(std::vector<RaycastHit>& hits) {
  for (std::size_t i = 1; i < hits.size(); ++i) {
    RaycastHit h = hits[i];
    std::size_t j = i;
    while (j > 0 && hits[j - 1].Distance > h.Distance) {
      hits[j] = hits[j - 1];
      --j;
    }
    hits[j] = h;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// set-up

PhysicsWorld::PhysicsWorld(Scene& scene) : mScene(scene) {
  detail::UseBroadphasePool();
  mLayerMasks.fill(ALL_LAYERS);
  mSlots.reserve(4096);
  mAwakeIndex.reserve(4096);
  mBullet.reserve(4096);
  mFreeSlots.reserve(4096);
  mPoll.reserve(4096);
  mPending.reserve(1024);
  mPartners.reserve(4096);
  mAwake.reserve(1024);
  mSyncScratch.reserve(256);
  mDirty.reserve(1024);
  mMovingKinematic.reserve(256);
  mBodies.reserve(64);
  mBodyList.reserve(64);
  mOldKeys.reserve(4096);
  mOldFound.reserve(4096);
  mOldSpan.reserve(4096);
  mOldMark.reserve(4096);
  mCandidateIndex.reserve(4096);
  mAdded.reserve(1024);
  mBegins.reserve(256);
  mLeaves.reserve(256);
  mNodeStack.reserve(256);
  mDirtyOrder.reserve(1024);
  mDirtyKeys.reserve(1024);
  mPendingKeys.reserve(1024);
  mCandidates.reserve(2048);
  mSortedCandidates.reserve(2048);
  mCandidateOrder.reserve(2048);
  mWideCandidates.reserve(256);
  mSingles.reserve(1024);
  mSingleCells.reserve(1024);
  mSlotScratch.reserve(64);
  mColliderScratch.reserve(256);

  mConfig = std::make_unique<btDefaultCollisionConfiguration>();
  mRule = std::make_unique<detail::DynamicsPairRule>(mSlots, mBodies, mLayerMasks);
  mDispatcher = std::make_unique<detail::FilteringDispatcher>(mConfig.get(), *mRule);
  mBroadphase = std::make_unique<detail::BodyPairBroadphase>(mBodyList, mBodies);
  mPairFilter = std::make_unique<detail::PairFilter>(*mRule);
  mBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(mPairFilter.get());
  mSolver = std::make_unique<btSequentialImpulseConstraintSolver>();
  mWorld =
      std::make_unique<btDiscreteDynamicsWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfig.get());
  mWorld->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // We update the boxes of the volumes we move; Bullet only those of awake bodies.
  mWorld->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the scene's systems; any still registered
  // (a world destroyed on its own) must not call back into a dead world.
  for (SlotInfo& s : mSlots)
    if (s.Registered && s.Owner) {
      s.OwnerNode->RemoveWatcher(s.Owner);
      s.Owner->mSlot = Collider::NO_SLOT;
      s.Owner->mWorld = nullptr;
    }
  for (auto& b : mBodies)
    if (b->Registered && b->Owner) {
      b->Owner->mRecord = RigidBody::NO_RECORD;
      b->Owner->mWorld = nullptr;
    }
  // The Bullet world reads its objects while it is torn down: it goes first.
  for (auto& b : mBodies)
    if (b->InWorld) mWorld->removeRigidBody(&b->Body);
  for (auto& s : mBullet) mWorld->removeCollisionObject(&s->Object);
  mWorld.reset();
  mBullet.clear();
  mBodies.clear();
  mSolver.reset();
  mBroadphase.reset();
  mPairFilter.reset();
  mDispatcher.reset();
  mRule.reset();
  mConfig.reset();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Physics) Step(mScene.GetTime().DeltaTime);
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(mWorld->getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  if (!Finite(gravity)) {
    spdlog::warn("PhysicsWorld::SetGravity: gravity is not a finite vector; kept ({}, {}, {})", Gravity().x,
                 Gravity().y, Gravity().z);
    return;
  }
  mWorld->setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping ones must feel the change too.
  for (std::uint32_t r : mBodyList) {
    BodyRecord& rec = *mBodies[r];
    if (rec.InWorld && rec.Owner->mUseGravity) {
      rec.Body.setGravity(ToBt(gravity));
      rec.Body.activate(true);
    }
  }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    spdlog::warn("PhysicsWorld::SetLayerCollision: layers must be 0..31 (got {} and {}); matrix unchanged", layerA,
                 layerB);
    return;
  }
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  const std::uint32_t oldA = mLayerMasks[static_cast<std::size_t>(layerA)];
  if (collide) {
    mLayerMasks[static_cast<std::size_t>(layerA)] |= bitB;
    mLayerMasks[static_cast<std::size_t>(layerB)] |= bitA;
  } else {
    mLayerMasks[static_cast<std::size_t>(layerA)] &= ~bitB;
    mLayerMasks[static_cast<std::size_t>(layerB)] &= ~bitA;
  }
  if (oldA == mLayerMasks[static_cast<std::size_t>(layerA)]) return;
  // Overlaps of the two layers are decided afresh at the next step.
  for (const PollEntry& e : mPoll) {
    if (e.Layer != layerA && e.Layer != layerB) continue;
    MarkDirty(e.Slot);
    if (mBodiesInWorld > 0) RefreshPairs(mBullet[e.Slot]->Object);
  }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return ((mLayerMasks[static_cast<std::size_t>(layerA)] >> layerB) & 1u) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  return mLayerMasks[static_cast<std::size_t>(layer)];
}

// ---------------------------------------------------------------------------
// colliders

std::uint32_t PhysicsWorld::AcquireSlot() {
  if (!mFreeSlots.empty()) {
    const std::uint32_t s = mFreeSlots.back();
    mFreeSlots.pop_back();
    return s;
  }
  const auto s = static_cast<std::uint32_t>(mSlots.size());
  mSlots.emplace_back();
  mAwakeIndex.push_back(NONE);
  mOldSpan.emplace_back(0u, 0u);
  mOldMark.push_back(0);
  mCandidateIndex.push_back(0);
  if (!mSparePartners.empty()) {
    mPartners.push_back(std::move(mSparePartners.back()));
    mSparePartners.pop_back();
  } else {
    mPartners.emplace_back();
    // Room for the overlaps a volume usually has, so a resting banknote that the
    // machine reaches for the first time does not allocate mid-frame.
    mPartners.back().reserve(PARTNER_ROOM);
  }
  if (!mSpareBullet.empty()) {
    mBullet.push_back(std::move(mSpareBullet.back()));
    mSpareBullet.pop_back();
  } else {
    mBullet.push_back(std::make_unique<SlotBullet>());
  }
  SlotBullet& b = *mBullet.back();
  b.Object.setUserIndex(detail::SLOT_TAG);
  b.Object.setUserIndex2(static_cast<int>(s));
  b.Object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  // Asleep for Bullet: it neither refreshes the box of this object nor asks for
  // its pairs; we do both when the node moves.
  b.Object.forceActivationState(ISLAND_SLEEPING);
  mWorld->addCollisionObject(&b.Object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  Park(s);
  return s;
}

void PhysicsWorld::ReserveVolumes(std::size_t volumes, std::size_t bodies) {
  // Slots in use now plus the coming volumes; free slots already count.
  const std::size_t inUse = mSlots.size() - mFreeSlots.size();
  const std::size_t slots = inUse + volumes;
  if (slots > mSlots.size() + mSpareBullet.size()) {
    const std::size_t add = slots - mSlots.size() - mSpareBullet.size();
    mSpareBullet.reserve(mSpareBullet.size() + add);
    mSparePartners.reserve(mSparePartners.size() + add);
    for (std::size_t i = 0; i < add; ++i) {
      mSpareBullet.push_back(std::make_unique<SlotBullet>());
      mSparePartners.emplace_back().reserve(PARTNER_ROOM);
    }
  }
  // Every list indexed or filled by slot holds at most one entry per slot.
  for (auto* v :
       {&mFreeSlots, &mPending, &mDirty, &mMovingKinematic, &mDirtyOrder, &mSlotScratch, &mSyncScratch, &mSingles})
    v->reserve(slots);
  mSlots.reserve(slots);
  mAwakeIndex.reserve(slots);
  mBullet.reserve(slots);
  mPartners.reserve(slots);
  mOldSpan.reserve(slots);
  mOldMark.reserve(slots);
  mDirtyKeys.reserve(slots);
  mPendingKeys.reserve(slots);
  mCandidateIndex.reserve(slots);
  mSingleCells.reserve(slots);
  mPoll.reserve(slots);
  mAwake.reserve(slots);

  const std::size_t bodyCount = mBodyList.size() + bodies;
  mBroadphase->Reserve(slots + bodyCount);
  mBroadphase->Clusters().Reserve(slots);
  if (bodyCount > mBodies.size() + mSpareBodies.size()) {
    const std::size_t add = bodyCount - mBodies.size() - mSpareBodies.size();
    mSpareBodies.reserve(mSpareBodies.size() + add);
    for (std::size_t i = 0; i < add; ++i) mSpareBodies.push_back(std::make_unique<BodyRecord>());
  }
  // A body's colliders usually join it one by one as it lands.
  for (auto& rec : mSpareBodies) rec->Slots.reserve(BODY_SLOT_ROOM);
  for (auto& rec : mBodies) rec->Slots.reserve(BODY_SLOT_ROOM);
  mBodies.reserve(bodyCount);
  mFreeBodies.reserve(bodyCount);
  mBodyList.reserve(bodyCount);
}

void PhysicsWorld::Park(std::uint32_t s) {
  // The object stays where it was in the tree (moving it would cost a tree
  // update); without a layer bit every walk skips it, and the filters refuse it.
  SlotBullet& b = *mBullet[s];
  b.Object.setLinearVelocity(btVector3(0, 0, 0));
  b.Object.setAngularVelocity(btVector3(0, 0, 0));
  b.Object.getBroadphaseHandle()->m_collisionFilterGroup = 0;
}

void PhysicsWorld::SetProxyLayer(std::uint32_t s, int layer) {
  btBroadphaseProxy* proxy = mBullet[s]->Object.getBroadphaseHandle();
  proxy->m_collisionFilterGroup = static_cast<int>(1u << (layer & 31));
  // A cast region keeps the leaves of its layers only: one that comes onto them joins it.
  detail::LeafBoxCache& region = mBroadphase->Region();
  if (region.Valid()) region.Add(static_cast<btDbvtProxy*>(proxy)->leaf);
  mBroadphase->Clusters().Note(proxy);
}

void PhysicsWorld::RegisterCollider(Collider& c) {
  if (c.mSlot != Collider::NO_SLOT) return;
  Node* node = c.GetNode();
  if (!node) return;
  const std::uint32_t s = AcquireSlot();
  SlotInfo& info = mSlots[s];
  info.Owner = &c;
  info.OwnerNode = node;
  ++info.Generation;
  info.Registered = true;
  info.Trigger = c.mIsTrigger;
  info.Layer = node->Layer();
  info.Scale = glm::vec3(-1.0f);  // forces the shape to be sized
  info.Moving = false;
  info.ShapeType = c.Shape().Type;
  c.mSlot = s;
  c.mWorld = this;

  info.PollIndex = static_cast<std::uint32_t>(mPoll.size());
  mPoll.push_back(PollEntry{node, node->TransformVersion(), info.Layer, s});
  node->AddWatcher(&c);

  info.Body = FindBodyFor(node);
  if (info.Body != NONE) mBodies[info.Body]->Slots.push_back(s);
  info.Role = info.Body == NONE                          ? SlotRole::Static
              : mBodies[info.Body]->Owner->IsKinematic() ? SlotRole::Kinematic
                                                         : SlotRole::BodyPart;
  ApplyFlags(s);
  SetProxyLayer(s, info.Layer);
  SyncSlot(s);
  SlotBullet& b = *mBullet[s];
  b.LastStepTransform = b.Object.getWorldTransform();
  if (mSlots[s].Body != NONE) RebuildBody(mSlots[s].Body);
}

void PhysicsWorld::UnregisterCollider(Collider& c) {
  const std::uint32_t s = c.mSlot;
  if (s == Collider::NO_SLOT || c.mWorld != this) return;
  SlotInfo& info = mSlots[s];
  SlotBullet& b = *mBullet[s];
  const bool wasObstacle = !info.Trigger && info.Role != SlotRole::BodyPart;
  const glm::vec3 min = info.BoundsMin, max = info.BoundsMax;
  info.Registered = false;
  c.mSlot = Collider::NO_SLOT;
  c.mWorld = nullptr;
  info.OwnerNode->RemoveWatcher(&c);
  DropPairs(s);
  if (info.Pending) {
    info.Pending = false;
    std::erase(mPending, s);
  }

  // Out of the poll list (swap with the last).
  const std::uint32_t p = info.PollIndex;
  mPoll[p] = mPoll.back();
  mSlots[mPoll[p].Slot].PollIndex = p;
  mPoll.pop_back();
  info.PollIndex = NONE;
  RemoveFromAwake(s);

  if (info.Body != NONE) {
    const std::uint32_t r = info.Body;
    std::erase(mBodies[r]->Slots, s);
    info.Body = NONE;
    RebuildBody(r);
  }
  info.Role = SlotRole::Static;
  info.Moving = false;
  if (mBodiesInWorld > 0) {
    // Drops the contacts it had with dynamic bodies and lets those resting on it fall.
    mBroadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(b.Object.getBroadphaseHandle(),
                                                                                  mDispatcher.get());
    if (wasObstacle) WakeBodiesNear(min, max);
  }
  Park(s);
  info.Owner = nullptr;
  info.OwnerNode = nullptr;
  mFreeSlots.push_back(s);
}

void PhysicsWorld::OnColliderShapeChanged(Collider& c) {
  if (c.mSlot == Collider::NO_SLOT || c.mWorld != this) return;
  mSlots[c.mSlot].Scale = glm::vec3(-1.0f);
  SyncSlot(c.mSlot);
}

void PhysicsWorld::OnColliderCenterChanged(Collider& c) {
  if (c.mSlot == Collider::NO_SLOT || c.mWorld != this) return;
  SyncSlot(c.mSlot);
}

void PhysicsWorld::OnColliderTriggerChanged(Collider& c) {
  if (c.mSlot == Collider::NO_SLOT || c.mWorld != this) return;
  const std::uint32_t s = c.mSlot;
  SlotInfo& info = mSlots[s];
  info.Trigger = c.mIsTrigger;
  ApplyFlags(s);
  MarkDirty(s);
  if (info.Body != NONE) RebuildBody(info.Body);
  if (mBodiesInWorld > 0) {
    RefreshPairs(mBullet[s]->Object);
    WakeBodiesNear(info.BoundsMin, info.BoundsMax);
  }
}

RigidBody* PhysicsWorld::AttachedBody(const Collider& c) const {
  if (c.mSlot == Collider::NO_SLOT) return nullptr;
  const std::uint32_t r = mSlots[c.mSlot].Body;
  return r == NONE ? nullptr : mBodies[r]->Owner;
}

bool PhysicsWorld::ColliderBounds(const Collider& c, glm::vec3& min, glm::vec3& max) const {
  if (c.mSlot == Collider::NO_SLOT) return false;
  min = mSlots[c.mSlot].BoundsMin;
  max = mSlots[c.mSlot].BoundsMax;
  return true;
}

void PhysicsWorld::ApplyFlags(std::uint32_t s) {
  const SlotInfo& info = mSlots[s];
  btRigidBody& o = mBullet[s]->Object;
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |=
      info.Role == SlotRole::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (info.Trigger || info.Role == SlotRole::BodyPart) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
}

void PhysicsWorld::SetRole(std::uint32_t s, SlotRole role) {
  SlotInfo& info = mSlots[s];
  if (info.Role == role) return;
  info.Role = role;
  SlotBullet& b = *mBullet[s];
  if (role != SlotRole::Kinematic) {
    b.Object.setLinearVelocity(btVector3(0, 0, 0));
    b.Object.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.LastStepTransform = b.Object.getWorldTransform();
  ApplyFlags(s);
  if (mBodiesInWorld > 0) RefreshPairs(b.Object);
}

void PhysicsWorld::MarkDirty(std::uint32_t s) {
  SlotInfo& info = mSlots[s];
  if (info.Dirty) return;
  info.Dirty = true;
  mDirty.push_back(s);
}

void PhysicsWorld::NoteChanged(std::uint32_t s) {
  SlotInfo& info = mSlots[s];
  if (info.Pending || !info.Registered) return;
  info.Pending = true;
  mPending.push_back(s);
}

void PhysicsWorld::DropPairs(std::uint32_t s) {
  // Called as the volume leaves: each partner forgets it.
  const std::uint64_t self = MakeSlotKey(s, mSlots[s].Generation);
  for (std::uint64_t other : mPartners[s]) {
    auto& list = mPartners[KeySlot(other)];
    auto it = std::find(list.begin(), list.end(), self);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  mOverlapCount -= mPartners[s].size();
  mPartners[s].clear();
}

void PhysicsWorld::RemoveFromAwake(std::uint32_t s) {
  const std::uint32_t i = mAwakeIndex[s];
  if (i == NONE) return;
  mAwake[i] = mAwake.back();
  mAwakeIndex[mAwake[i].Slot] = i;
  mAwake.pop_back();
  mAwakeIndex[s] = NONE;
}

void PhysicsWorld::ApplyShape(std::uint32_t s) {
  SlotInfo& info = mSlots[s];
  SlotBullet& b = *mBullet[s];
  const ColliderShape shape = info.Owner->Shape();
  const glm::vec3& scale = info.Scale;
  btCollisionShape* chosen = nullptr;
  switch (shape.Type) {
    case ColliderShapeType::Box: {
      const glm::vec3 half = glm::max(glm::abs(shape.Size) * 0.5f * scale, glm::vec3(MIN_EXTENT));
      // Bullet rounds box edges by the margin; keep it a tenth of the thinnest side
      // so a banknote 0.05 thick stays a box.
      const float margin = std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z}));
      b.Box.setMargin(margin);
      b.Box.setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
      chosen = &b.Box;
      break;
    }
    case ColliderShapeType::Sphere: {
      const float r = std::max(std::abs(shape.Radius) * std::max({scale.x, scale.y, scale.z}), MIN_EXTENT);
      b.Sphere.setUnscaledRadius(r);
      chosen = &b.Sphere;
      break;
    }
    case ColliderShapeType::Capsule: {
      const int axis = std::clamp(shape.Direction, 0, 2);
      const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
      const float r = std::max(std::abs(shape.Radius) * std::max(scale[o1], scale[o2]), MIN_EXTENT);
      const float height = std::abs(shape.Height) * scale[axis];
      b.Capsule.SetDimensions(axis, r, std::max(0.0f, 0.5f * height - r));
      chosen = &b.Capsule;
      break;
    }
  }
  info.ShapeType = shape.Type;
  if (b.Object.getCollisionShape() != chosen) b.Object.setCollisionShape(chosen);
}

void PhysicsWorld::UpdateSlotBounds(std::uint32_t s, bool moving) {
  SlotInfo& info = mSlots[s];
  SlotBullet& b = *mBullet[s];
  btVector3 min, max;
  b.Shape()->getAabb(b.Object.getWorldTransform(), min, max);
  const btVector3 step = (min + max - ToBt(info.BoundsMin) - ToBt(info.BoundsMax)) * btScalar(0.5);
  info.BoundsMin = ToGlm(min);
  info.BoundsMax = ToGlm(max);
  // Like Bullet's own update, the box is padded by the contact threshold so
  // contacts form just before the shapes touch.
  const btScalar pad = gContactBreakingThreshold;
  btBroadphaseProxy* proxy = b.Object.getBroadphaseHandle();
  const bool jumped = btFabs(step.x()) > JUMP_DISTANCE || btFabs(step.y()) > JUMP_DISTANCE ||
                      btFabs(step.z()) > JUMP_DISTANCE;
  if (moving && !jumped) {
    // A moving volume gets a loose box, a few of its steps larger, and the tree
    // is only touched when the volume leaves it (or the box got far too big).
    const btVector3& lo = proxy->m_aabbMin;
    const btVector3& hi = proxy->m_aabbMax;
    const btScalar slack = 4 * (pad + MOVING_MARGIN);
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      inside = inside && lo[i] <= min[i] - pad && hi[i] >= max[i] + pad &&
               lo[i] >= min[i] - slack - 4 * btFabs(step[i]) && hi[i] <= max[i] + slack + 4 * btFabs(step[i]);
    mAwake[mAwakeIndex[s]].Loose = true;  // moving means awake
    if (inside) return;
    const btVector3 loose(pad + MOVING_MARGIN + 2 * btFabs(step.x()), pad + MOVING_MARGIN + 2 * btFabs(step.y()),
                          pad + MOVING_MARGIN + 2 * btFabs(step.z()));
    mBroadphase->setAabb(proxy, min - loose, max + loose, mDispatcher.get());
    return;
  }
  const btVector3 tight(pad, pad, pad);
  mBroadphase->setAabb(proxy, min - tight, max + tight, mDispatcher.get());
  mBroadphase->NotePlacement();
  if (mAwakeIndex[s] != NONE) mAwake[mAwakeIndex[s]].Loose = false;
}

void PhysicsWorld::FitRestingBounds(std::uint32_t s) {
  // The loose box of its moving days would keep catching other volumes' queries.
  const SlotInfo& info = mSlots[s];
  btBroadphaseProxy* proxy = mBullet[s]->Object.getBroadphaseHandle();
  const btScalar pad = gContactBreakingThreshold;
  const btVector3 min = ToBt(info.BoundsMin) - btVector3(pad, pad, pad);
  const btVector3 max = ToBt(info.BoundsMax) + btVector3(pad, pad, pad);
  if (proxy->m_aabbMin == min && proxy->m_aabbMax == max) return;
  mBroadphase->setAabb(proxy, min, max, mDispatcher.get());
}

void PhysicsWorld::SyncSlot(std::uint32_t s) {
  SlotInfo& info = mSlots[s];
  SlotBullet& b = *mBullet[s];
  const Node& node = *info.OwnerNode;
  const glm::vec3 scale = glm::abs(node.LossyScale());
  bool shapeChanged = false;
  if (scale != info.Scale) {
    info.Scale = scale;
    ApplyShape(s);
    shapeChanged = true;
  }
  b.Object.setWorldTransform(btTransform(ToBt(node.Rotation()), ToBt(node.TransformPoint(info.Owner->Center()))));
  const btMatrix3x3& basis = b.Object.getWorldTransform().getBasis();
  info.AxisAlignedBox = info.ShapeType == ColliderShapeType::Box && SquareToWorld(basis);
  info.Unturned = info.AxisAlignedBox && Unturned(basis);
  // A volume that moved in the last steps is moving: it gets a loose box.
  UpdateSlotBounds(s, mAwakeIndex[s] != NONE);
  if (shapeChanged && mPartners[s].capacity() < WIDE_PARTNER_ROOM &&
      std::max(info.BoundsMax.x - info.BoundsMin.x, info.BoundsMax.z - info.BoundsMin.z) > WIDE_VOLUME)
    mPartners[s].reserve(WIDE_PARTNER_ROOM);
  MarkDirty(s);
  mPoll[info.PollIndex].Version = node.TransformVersion();
  if (mAwakeIndex[s] == NONE) {
    mAwakeIndex[s] = static_cast<std::uint32_t>(mAwake.size());
    mAwake.push_back(detail::AwakeEntry{0, s, 0, false});
  }
  detail::AwakeEntry& awake = mAwake[mAwakeIndex[s]];
  awake.Version = node.TransformVersion();
  awake.LastMovedStep = mPreparing ? mStepIndex + 1 : mStepIndex;
  if (info.Body != NONE) {
    if (shapeChanged)
      RebuildBody(info.Body);
    else if (info.Role == SlotRole::BodyPart)
      UpdateChildTransform(info.Body, s);
  }
  if (!info.Trigger && info.Role != SlotRole::BodyPart && mBodiesInWorld > 0)
    WakeBodiesNear(mSlots[s].BoundsMin, mSlots[s].BoundsMax);
}

void PhysicsWorld::PollEntryAt(std::size_t i) {
  PollEntry& e = mPoll[i];
  const std::uint64_t version = e.OwnerNode->TransformVersion();
  const int layer = e.OwnerNode->Layer();
  if (version != e.Version) {
    e.Version = version;
    SyncSlot(e.Slot);
  }
  if (layer != e.Layer) {
    e.Layer = layer;
    mSlots[e.Slot].Layer = layer;
    SetProxyLayer(e.Slot, layer);
    MarkDirty(e.Slot);
    if (mBodiesInWorld > 0) RefreshPairs(mBullet[e.Slot]->Object);
  }
}

void PhysicsWorld::SyncPending() {
  if (mPending.empty()) return;
  // In registration-list order, as a walk over every volume would meet them: the
  // broadphase tree, and so the order of equal hits, comes out the same.
  // (Each by one 64-bit key, its place in the list then its slot: sorted as numbers.)
  if (mPending.size() > 1) {
    mPendingKeys.clear();
    for (std::uint32_t s : mPending) mPendingKeys.push_back(static_cast<std::uint64_t>(mSlots[s].PollIndex) << 32 | s);
    std::sort(mPendingKeys.begin(), mPendingKeys.end());
    for (std::size_t i = 0; i < mPendingKeys.size(); ++i) mPending[i] = static_cast<std::uint32_t>(mPendingKeys[i]);
  }
  const std::size_t count = mPending.size();
  for (std::size_t i = 0; i < count; ++i) mSlots[mPending[i]].Pending = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t s = mPending[i];
    if (mSlots[s].Registered) PollEntryAt(mSlots[s].PollIndex);
    GiveBackSliceWhilePreparing(i);
  }
  // Syncing reads nodes and moves none; anything noted meanwhile stays for next time.
  mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(count));
}

void PhysicsWorld::PollSlots(bool stepPoll) {
  SyncPending();
  if (!stepPoll) return;
  for (std::size_t i = 0; i < mAwake.size();) {
    const detail::AwakeEntry& e = mAwake[i];
    if (mStepIndex - e.LastMovedStep > AWAKE_STEPS) {
      const std::uint32_t s = e.Slot;
      const bool loose = e.Loose;
      RemoveFromAwake(s);
      // A volume whose box was always fitted has nothing to fit: its proxy is not read.
      if (loose) FitRestingBounds(s);
    } else {
      ++i;
    }
  }
}

void PhysicsWorld::SyncForQuery() {
  if (mQueryNeedsFullPoll) {
    mQueryNeedsFullPoll = false;
    PollSlots(false);
    return;
  }
  // Layers are read live by the query filters; only moves of awake volumes
  // matter here. A node that moves tells its volumes, which go on the pending
  // list (and stay there until the next full poll), so only pending awake
  // volumes can have moved: they are re-read in awake-list order, as a scan of
  // the whole awake list would meet them, without touching the others.
  mSyncScratch.clear();
  for (std::uint32_t s : mPending) {
    const std::uint32_t a = mAwakeIndex[s];
    if (a == NONE) continue;
    if (mSlots[s].OwnerNode->TransformVersion() != mAwake[a].Version) mSyncScratch.push_back(a);
  }
  if (mSyncScratch.size() > 1) std::sort(mSyncScratch.begin(), mSyncScratch.end());
  for (std::uint32_t a : mSyncScratch) SyncSlot(mAwake[a].Slot);
}

void PhysicsWorld::SyncTransforms() { PollSlots(false); }

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
  btOverlappingPairCache* cache = mBroadphase->getOverlappingPairCache();
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  cache->removeOverlappingPairsContainingProxy(proxy, mDispatcher.get());
  btVector3 min, max;
  mBroadphase->getAabb(proxy, min, max);
  detail::LeafCollector::Collect(*mBroadphase, min, max, mLeaves);
  // The filter decides which of these become pairs.
  for (btBroadphaseProxy* other : mLeaves)
    if (other != proxy) cache->addOverlappingPair(proxy, other);
}

void PhysicsWorld::WakeBodiesNear(const glm::vec3& min, const glm::vec3& max) {
  const float pad = gContactBreakingThreshold;
  for (std::uint32_t r : mBodyList) {
    BodyRecord& rec = *mBodies[r];
    if (!rec.InWorld || rec.Body.isActive()) continue;
    btVector3 bmin, bmax;
    rec.Body.getAabb(bmin, bmax);
    if (bmin.x() > max.x + pad || bmax.x() < min.x - pad || bmin.y() > max.y + pad || bmax.y() < min.y - pad ||
        bmin.z() > max.z + pad || bmax.z() < min.z - pad)
      continue;
    rec.Body.activate(true);
  }
}

bool PhysicsWorld::KeyAlive(std::uint64_t key) const {
  const SlotInfo& s = mSlots[KeySlot(key)];
  return s.Registered && s.Generation == KeyGeneration(key);
}

bool PhysicsWorld::TriggerPairEligible(std::uint32_t a, std::uint32_t b) const {
  const SlotInfo& x = mSlots[a];
  const SlotInfo& y = mSlots[b];
  if (!x.Trigger && !y.Trigger) return false;
  // Volumes of one node or of one rigid body never report each other.
  if (x.OwnerNode == y.OwnerNode) return false;
  if (x.Body != NONE && x.Body == y.Body) return false;
  return ((mLayerMasks[static_cast<std::size_t>(x.Layer)] >> y.Layer) & 1u) != 0;
}

// ---------------------------------------------------------------------------
// rigid bodies

std::uint32_t PhysicsWorld::FindBodyFor(const Node* node) const {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n->mPhysicsBodies == 0) continue;  // no registered body here: its components need no cast each
    for (const auto& comp : n->Components())
      if (const auto* rb = dynamic_cast<const RigidBody*>(comp.get()))
        if (rb->mRecord != RigidBody::NO_RECORD && rb->mWorld == this) return rb->mRecord;
  }
  return NONE;
}

void PhysicsWorld::RegisterBody(RigidBody& rb) {
  if (rb.mRecord != RigidBody::NO_RECORD) return;
  Node* node = rb.GetNode();
  if (!node) return;
  std::uint32_t r;
  if (!mFreeBodies.empty()) {
    r = mFreeBodies.back();
    mFreeBodies.pop_back();
  } else {
    r = static_cast<std::uint32_t>(mBodies.size());
    if (!mSpareBodies.empty()) {
      mBodies.push_back(std::move(mSpareBodies.back()));
      mSpareBodies.pop_back();
    } else {
      mBodies.push_back(std::make_unique<BodyRecord>());
    }
    mBodies.back()->Slots.reserve(BODY_SLOT_ROOM);
    mBodies.back()->Body.setUserIndex(detail::BODY_TAG);
    mBodies.back()->Body.setUserIndex2(static_cast<int>(r));
    // Bullet's default thresholds (0.8 m/s) would stop a slowly sliding bundle dead.
    mBodies.back()->Body.setSleepingThresholds(0.1f, 0.1f);
  }
  BodyRecord& rec = *mBodies[r];
  rec.Owner = &rb;
  rec.OwnerNode = node;
  rec.Registered = true;
  rec.InWorld = false;
  rec.Slots.clear();
  rec.Version = node->TransformVersion();
  rec.Layer = node->Layer();
  rec.LastPosition = node->Position();
  rec.KinematicVelocity = glm::vec3(0.0f);
  rec.PendingForce = rec.PendingTorque = glm::vec3(0.0f);
  rec.ListIndex = static_cast<std::uint32_t>(mBodyList.size());
  mBodyList.push_back(r);
  rb.mRecord = r;
  rb.mWorld = this;
  ++node->mPhysicsBodies;

  // Colliders already in the world below this node now move with it.
  mColliderScratch.clear();
  node->GetComponentsInChildren<Collider>(mColliderScratch);
  for (Collider* c : mColliderScratch)
    if (c->mSlot != Collider::NO_SLOT && c->mWorld == this) ReattachSlot(c->mSlot, r);
  RebuildBody(r);
}

void PhysicsWorld::UnregisterBody(RigidBody& rb) {
  const std::uint32_t r = rb.mRecord;
  if (r == RigidBody::NO_RECORD || rb.mWorld != this) return;
  BodyRecord& rec = *mBodies[r];
  if (rec.InWorld) {
    rb.mVelocity = ToGlm(rec.Body.getLinearVelocity());
    rb.mAngularVelocity = ToGlm(rec.Body.getAngularVelocity());
    mWorld->removeRigidBody(&rec.Body);
    rec.InWorld = false;
    --mBodiesInWorld;
  }
  rec.Registered = false;
  rb.mRecord = RigidBody::NO_RECORD;
  rb.mWorld = nullptr;
  --rec.OwnerNode->mPhysicsBodies;
  const std::uint32_t i = rec.ListIndex;
  mBodyList[i] = mBodyList.back();
  mBodies[mBodyList[i]]->ListIndex = i;
  mBodyList.pop_back();
  rec.ListIndex = NONE;
  // Its colliders go to the next body up, or become static.
  mSlotScratch.assign(rec.Slots.begin(), rec.Slots.end());
  for (std::uint32_t s : mSlotScratch) ReattachSlot(s, r);
  rec.Slots.clear();
  for (int c = rec.Compound.getNumChildShapes() - 1; c >= 0; --c) rec.Compound.removeChildShapeByIndex(c);
  rec.Owner = nullptr;
  rec.OwnerNode = nullptr;
  mFreeBodies.push_back(r);
}

void PhysicsWorld::ReattachSlot(std::uint32_t s, std::uint32_t skipRebuild) {
  SlotInfo& info = mSlots[s];
  const std::uint32_t next = FindBodyFor(info.OwnerNode);
  if (next == info.Body) return;
  const std::uint32_t previous = info.Body;
  if (previous != NONE) std::erase(mBodies[previous]->Slots, s);
  info.Body = next;
  if (next != NONE) mBodies[next]->Slots.push_back(s);
  SetRole(s, next == NONE                          ? SlotRole::Static
             : mBodies[next]->Owner->IsKinematic() ? SlotRole::Kinematic
                                                   : SlotRole::BodyPart);
  MarkDirty(s);  // "same body" exclusions may have changed
  if (previous != NONE && previous != skipRebuild) RebuildBody(previous);
  if (next != NONE && next != skipRebuild) RebuildBody(next);
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& rec) {
  const RigidBody& rb = *rec.Owner;
  btVector3 inertia(0, 0, 0);
  rec.Compound.calculateLocalInertia(rb.mMass, inertia);
  rec.Body.setMassProps(rb.mMass, inertia);
  rec.Body.updateInertiaTensor();
  // Drag d removes the fraction 1 - e^-d of the velocity per second.
  rec.Body.setDamping(1.0f - std::exp(-rb.mDrag), 1.0f - std::exp(-rb.mAngularDrag));
  const std::uint32_t f = rb.mConstraints;
  rec.Body.setLinearFactor(btVector3((f & RigidBody::FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                     (f & RigidBody::FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                     (f & RigidBody::FREEZE_POSITION_Z) ? 0.0f : 1.0f));
  rec.Body.setAngularFactor(btVector3((f & RigidBody::FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                      (f & RigidBody::FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                      (f & RigidBody::FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
  // A frozen axis also drops the speed the body already had along it.
  rec.Body.setLinearVelocity(rec.Body.getLinearVelocity() * rec.Body.getLinearFactor());
  rec.Body.setAngularVelocity(rec.Body.getAngularVelocity() * rec.Body.getAngularFactor());
  int flags = rec.Body.getFlags();
  if (rb.mUseGravity) {
    rec.Body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    rec.Body.setGravity(mWorld->getGravity());
  } else {
    rec.Body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    rec.Body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::RebuildBody(std::uint32_t r) {
  BodyRecord& rec = *mBodies[r];
  if (!rec.Registered) return;
  RigidBody& rb = *rec.Owner;
  const bool dynamic = !rb.mKinematic;
  for (std::uint32_t s : rec.Slots) SetRole(s, dynamic ? SlotRole::BodyPart : SlotRole::Kinematic);

  for (int c = rec.Compound.getNumChildShapes() - 1; c >= 0; --c) rec.Compound.removeChildShapeByIndex(c);
  if (dynamic) {
    const btTransform bodyFrame = NodeTransform(*rec.OwnerNode).inverse();
    for (std::uint32_t s : rec.Slots) {
      if (mSlots[s].Trigger) continue;
      SlotBullet& b = *mBullet[s];
      rec.Compound.addChildShape(bodyFrame * b.Object.getWorldTransform(), b.Shape());
    }
  }
  rec.Compound.recalculateLocalAabb();

  if (dynamic && rec.Compound.getNumChildShapes() > 0) {
    ApplyBodySettings(rec);
    if (!rec.InWorld) {
      const btTransform t = NodeTransform(*rec.OwnerNode);
      rec.Body.setWorldTransform(t);
      rec.Body.setInterpolationWorldTransform(t);
      rec.Body.setLinearVelocity(ToBt(rb.mVelocity));
      rec.Body.setAngularVelocity(ToBt(rb.mAngularVelocity));
      rec.Body.setInterpolationLinearVelocity(ToBt(rb.mVelocity));
      rec.Body.setInterpolationAngularVelocity(ToBt(rb.mAngularVelocity));
      rec.Body.clearForces();
      mWorld->addRigidBody(&rec.Body);
      ApplyBodySettings(rec);  // adding resets gravity
      rec.InWorld = true;
      ++mBodiesInWorld;
      rec.Version = rec.OwnerNode->TransformVersion();
    } else {
      mWorld->updateSingleAabb(&rec.Body);
    }
    rec.Body.activate(true);
  } else if (rec.InWorld) {
    // A body turned kinematic starts still; one that lost its solids keeps moving
    // when they come back.
    rb.mVelocity = dynamic ? ToGlm(rec.Body.getLinearVelocity()) : glm::vec3(0.0f);
    rb.mAngularVelocity = dynamic ? ToGlm(rec.Body.getAngularVelocity()) : glm::vec3(0.0f);
    mWorld->removeRigidBody(&rec.Body);
    rec.InWorld = false;
    --mBodiesInWorld;
  }
}

void PhysicsWorld::UpdateChildTransform(std::uint32_t r, std::uint32_t s) {
  BodyRecord& rec = *mBodies[r];
  if (!rec.InWorld) return;
  SlotBullet& b = *mBullet[s];
  const btCollisionShape* shape = b.Shape();
  for (int c = 0; c < rec.Compound.getNumChildShapes(); ++c) {
    if (rec.Compound.getChildShape(c) != shape) continue;
    const btTransform local = NodeTransform(*rec.OwnerNode).inverse() * b.Object.getWorldTransform();
    const btTransform& old = rec.Compound.getChildTransform(c);
    // Moving the body moves its colliders' nodes too; only a real change of the
    // collider's place on the body is worth an update.
    if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
        (local.getRotation() - old.getRotation()).length2() > 1e-10f) {
      rec.Compound.updateChildTransform(c, local, true);
      mWorld->updateSingleAabb(&rec.Body);
    }
    return;
  }
}

void PhysicsWorld::OnBodySettingsChanged(RigidBody& rb) {
  if (rb.mRecord == RigidBody::NO_RECORD || rb.mWorld != this) return;
  RebuildBody(rb.mRecord);
}

glm::vec3 PhysicsWorld::BodyVelocity(const RigidBody& rb) const {
  if (rb.mRecord == RigidBody::NO_RECORD) return rb.mVelocity;
  const BodyRecord& rec = *mBodies[rb.mRecord];
  if (rec.InWorld) return ToGlm(rec.Body.getLinearVelocity());
  return rb.mKinematic ? rec.KinematicVelocity : rb.mVelocity;
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const RigidBody& rb) const {
  if (rb.mRecord == RigidBody::NO_RECORD) return rb.mAngularVelocity;
  const BodyRecord& rec = *mBodies[rb.mRecord];
  return rec.InWorld ? ToGlm(rec.Body.getAngularVelocity()) : rb.mAngularVelocity;
}

void PhysicsWorld::SetBodyVelocity(RigidBody& rb, const glm::vec3& v, const glm::vec3& w) {
  if (rb.mRecord == RigidBody::NO_RECORD) return;
  BodyRecord& rec = *mBodies[rb.mRecord];
  if (!rec.InWorld) return;
  rec.Body.setLinearVelocity(ToBt(v) * rec.Body.getLinearFactor());
  rec.Body.setAngularVelocity(ToBt(w) * rec.Body.getAngularFactor());
  rec.Body.activate(true);
}

void PhysicsWorld::AddBodyForce(RigidBody& rb, const glm::vec3& force, const glm::vec3& torque) {
  if (rb.mRecord == RigidBody::NO_RECORD) return;
  BodyRecord& rec = *mBodies[rb.mRecord];
  if (!rec.InWorld) return;
  rec.PendingForce += force;
  rec.PendingTorque += torque;
  rec.Body.activate(true);
}

void PhysicsWorld::AddBodyImpulse(RigidBody& rb, const glm::vec3& impulse) {
  if (rb.mRecord == RigidBody::NO_RECORD) return;
  BodyRecord& rec = *mBodies[rb.mRecord];
  if (!rec.InWorld) return;
  rec.Body.applyCentralImpulse(ToBt(impulse));
  rec.Body.activate(true);
}

bool PhysicsWorld::BodySimulated(const RigidBody& rb) const {
  return rb.mRecord != RigidBody::NO_RECORD && mBodies[rb.mRecord]->InWorld;
}

bool PhysicsWorld::BodySleeping(const RigidBody& rb) const {
  return BodySimulated(rb) && !mBodies[rb.mRecord]->Body.isActive();
}

void PhysicsWorld::WakeBody(RigidBody& rb) {
  if (BodySimulated(rb)) mBodies[rb.mRecord]->Body.activate(true);
}

void PhysicsWorld::PollBodies(float dt) {
  for (std::uint32_t r : mBodyList) {
    BodyRecord& rec = *mBodies[r];
    Node& node = *rec.OwnerNode;
    const glm::vec3 position = node.Position();
    rec.KinematicVelocity = rec.Owner->mKinematic ? (position - rec.LastPosition) / dt : glm::vec3(0.0f);
    rec.LastPosition = position;
    if (node.Layer() != rec.Layer) {
      rec.Layer = node.Layer();
      if (rec.InWorld) RefreshPairs(rec.Body);
    }
    const std::uint64_t version = node.TransformVersion();
    if (version == rec.Version) continue;
    rec.Version = version;
    if (!rec.InWorld) continue;
    // Game code placed a simulated body: it continues from there.
    const btTransform t = NodeTransform(node);
    rec.Body.setWorldTransform(t);
    rec.Body.setInterpolationWorldTransform(t);
    rec.Body.activate(true);
    mWorld->updateSingleAabb(&rec.Body);
  }
}

void PhysicsWorld::UpdateKinematicVelocities(float dt) {
  // Volumes that moved at the last step and stood still since stop pushing.
  std::size_t keep = 0;
  for (std::uint32_t s : mMovingKinematic) {
    SlotInfo& info = mSlots[s];
    if (info.Registered && info.Role == SlotRole::Kinematic && info.Dirty && !info.Trigger) {
      mMovingKinematic[keep++] = s;
      continue;
    }
    info.Moving = false;
    mBullet[s]->Object.setLinearVelocity(btVector3(0, 0, 0));
    mBullet[s]->Object.setAngularVelocity(btVector3(0, 0, 0));
  }
  mMovingKinematic.resize(keep);
  // Moved kinematic volumes get the velocity of their move, so the solver pushes
  // dynamic bodies along instead of only out of the way.
  for (std::uint32_t s : mDirty) {
    SlotInfo& info = mSlots[s];
    if (!info.Registered || info.Role != SlotRole::Kinematic) continue;
    SlotBullet& b = *mBullet[s];
    const btTransform& now = b.Object.getWorldTransform();
    if (mBodiesInWorld > 0 && !info.Trigger) {
      btVector3 linear, angular;
      btTransformUtil::calculateVelocity(b.LastStepTransform, now, dt, linear, angular);
      b.Object.setLinearVelocity(linear);
      b.Object.setAngularVelocity(angular);
      if (!info.Moving) {
        info.Moving = true;
        mMovingKinematic.push_back(s);
      }
    }
    b.LastStepTransform = now;
  }
}

void PhysicsWorld::Simulate(float dt) {
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / MAX_SUBSTEP - 1e-3f)));
  const float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Bullet clears forces after every step; ours act over the whole frame.
    for (std::uint32_t r : mBodyList) {
      BodyRecord& rec = *mBodies[r];
      if (!rec.InWorld) continue;
      if (rec.PendingForce != glm::vec3(0.0f)) rec.Body.applyCentralForce(ToBt(rec.PendingForce));
      if (rec.PendingTorque != glm::vec3(0.0f)) rec.Body.applyTorque(ToBt(rec.PendingTorque));
    }
    mWorld->stepSimulation(h, 0);
  }
  for (std::uint32_t r : mBodyList) mBodies[r]->PendingForce = mBodies[r]->PendingTorque = glm::vec3(0.0f);
  WriteBack();
}

void PhysicsWorld::WriteBack() {
  bool moved = false;
  for (std::uint32_t r : mBodyList) {
    BodyRecord& rec = *mBodies[r];
    if (!rec.InWorld || !rec.Body.isActive()) continue;
    const btTransform& t = rec.Body.getWorldTransform();
    rec.OwnerNode->SetPosition(ToGlm(t.getOrigin()));
    rec.OwnerNode->SetRotation(ToGlm(t.getRotation()));
    rec.Version = rec.OwnerNode->TransformVersion();
    moved = true;
  }
  // The bodies' nodes carried their colliders (and anything else below them).
  if (moved) PollSlots(false);
}

// ---------------------------------------------------------------------------
// the step

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt) || mStepping) return;
  mStepping = true;
  ++mStepIndex;
  if (!mMaintained) mBroadphase->Maintain();
  mMaintained = false;
  PollSlots(true);
  PollBodies(dt);
  UpdateKinematicVelocities(dt);
  if (mBodiesInWorld > 0) Simulate(dt);
  RunTriggerPass();
  mQueryNeedsFullPoll = true;
  mStats.Colliders = mPoll.size();
  mStats.SimulatedBodies = static_cast<std::size_t>(mBodiesInWorld);
  mStats.Overlaps = mOverlapCount;
  mStats.BeginEvents = mBegins.size();
  DeliverEvents();
  mStepping = false;
}

void PhysicsWorld::GiveBackSliceWhilePreparing(std::size_t i) {
  // Ahead of the first frame the scene is made on the loading screen's slices;
  // the passes over every volume give the slice back when it is used up.
  if (mPreparing && (i & 63) == 63) SlicedJob::YieldIfDue();
}

void PhysicsWorld::PrepareFirstFrame() {
  // Only a world that has not stepped, with nothing simulated (whose first step
  // would depend on the frame's delta).
  if (mStepIndex != 0 || mStepping || mBodiesInWorld > 0) return;
  mPreparing = true;
  mBroadphase->Maintain();  // what the first step would begin with
  mMaintained = true;
  SlicedJob::YieldIfDue();
  SyncPending();
  for (std::uint32_t s : mDirty)
    if (mSlots[s].Registered && mSlots[s].Role == SlotRole::Kinematic)
      mBullet[s]->LastStepTransform = mBullet[s]->Object.getWorldTransform();
  RunTriggerPass();
  mUndelivered.assign(mBegins.begin(), mBegins.end());
  mBegins.clear();
  mPreparing = false;
}

void PhysicsWorld::TestPair(std::uint32_t s, std::uint32_t o) {
  const SlotInfo& a = mSlots[s];
  const SlotInfo& b = mSlots[o];
  if (b.Dirty && o < s) return;  // tested from the other side
  if (!TriggerPairEligible(s, o)) return;
  if (!BoundsOverlap(a, b, OVERLAP_TOLERANCE)) return;
  ++mStats.ShapeTests;
  // Two boxes square to the world overlap exactly as deep as their bounds do.
  if (a.AxisAlignedBox && b.AxisAlignedBox) {
    AddPair(s, o);
    return;
  }
  SlotBullet& ba = *mBullet[s];
  SlotBullet& bb = *mBullet[o];
  if (detail::PenetrationDepth(ba.Shape(), ba.Object.getWorldTransform(), bb.Shape(), bb.Object.getWorldTransform()) >
      OVERLAP_TOLERANCE)
    AddPair(s, o);
}

void PhysicsWorld::AddPair(std::uint32_t s, std::uint32_t o) {
  // s is the changed volume retested now; each changed volume is retested once,
  // all its pairs in a row, so its old partners are marked by slot when its
  // first pair is found (a mark is trusted only when it points at this very
  // key among s's old ones, so marks are never cleared).
  const std::uint64_t self = MakeSlotKey(s, mSlots[s].Generation);
  const std::uint64_t other = MakeSlotKey(o, mSlots[o].Generation);
  const auto [first, count] = mOldSpan[s];
  if (mMarkedFor != s) {
    mMarkedFor = s;
    for (std::uint32_t i = first; i < first + count; ++i) mOldMark[KeySlot(mOldKeys[i])] = i;
  }
  const std::uint32_t i = mOldMark[o];
  const bool held = i >= first && i < first + count && mOldKeys[i] == other;
  if (held) mOldFound[i] = 1;
  mAdded.push_back(AddedPair{OverlapPair::Of(self, other), held});
}

void PhysicsWorld::SortCandidates(int axis) {
  // By the low bound along the axis, then by slot. Each candidate's order is one
  // 64-bit number (the bound's bits made to sort as the float does, -0 with +0,
  // then the slot, which no two candidates share): sorting those and moving the
  // candidates once is cheaper than sorting the candidates by comparing floats.
  // The key's slot finds the candidate again.
  mCandidateOrder.clear();
  for (std::size_t i = 0; i < mCandidates.size(); ++i) {
    const float low = mCandidates[i].Min[axis] == 0.0f ? 0.0f : mCandidates[i].Min[axis];
    std::uint32_t bits;
    std::memcpy(&bits, &low, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    mCandidateOrder.push_back(static_cast<std::uint64_t>(bits) << 32 | mCandidates[i].Slot);
    mCandidateIndex[mCandidates[i].Slot] = static_cast<std::uint32_t>(i);
  }
  std::sort(mCandidateOrder.begin(), mCandidateOrder.end());
  mSortedCandidates.clear();
  for (const std::uint64_t key : mCandidateOrder)
    mSortedCandidates.push_back(mCandidates[mCandidateIndex[static_cast<std::uint32_t>(key)]]);
  mCandidates.swap(mSortedCandidates);
}

void PhysicsWorld::RetestAlone(std::uint32_t s) {
  const SlotInfo& a = mSlots[s];
  const std::uint32_t mask = mLayerMasks[static_cast<std::size_t>(a.Layer)];
  if (mask == 0) return;
  detail::LeafCollector::Collect(*mBroadphase, ToBt(a.BoundsMin), ToBt(a.BoundsMax), mLeaves, mask);
  for (btBroadphaseProxy* proxy : mLeaves) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != detail::SLOT_TAG) continue;
    const auto o = static_cast<std::uint32_t>(object->getUserIndex2());
    if (o != s && mSlots[o].Registered) TestPair(s, o);
  }
}

void PhysicsWorld::RetestGroup(std::size_t begin, std::size_t end) {
  const std::uint32_t body = mSlots[mDirtyOrder[begin]].Body;
  glm::vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  std::uint32_t mask = 0;
  for (std::size_t k = begin; k < end; ++k) {
    const SlotInfo& a = mSlots[mDirtyOrder[k]];
    min = glm::min(min, a.BoundsMin);
    max = glm::max(max, a.BoundsMax);
    mask |= mLayerMasks[static_cast<std::size_t>(a.Layer)];
  }
  if (mask == 0) return;
  // One walk for the whole body; its own parts never pair with each other.
  detail::LeafCollector::Collect(*mBroadphase, ToBt(min), ToBt(max), mLeaves, mask);
  mCandidates.clear();
  std::uint32_t candidateLayers = 0;
  for (btBroadphaseProxy* proxy : mLeaves) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != detail::SLOT_TAG) continue;
    const auto o = static_cast<std::uint32_t>(object->getUserIndex2());
    const SlotInfo& b = mSlots[o];
    if (!b.Registered || b.Body == body) continue;
    mCandidates.push_back(detail::TriggerCandidate{b.BoundsMin, b.BoundsMax, 1u << b.Layer, o});
    candidateLayers |= 1u << b.Layer;
  }
  if (mCandidates.empty()) return;
  // Sorted along the body's longest extent, each part only scans the candidates
  // that can reach it along that axis.
  const glm::vec3 extent = max - min;
  const int axis = extent.z >= extent.x && extent.z >= extent.y ? 2 : (extent.x >= extent.y ? 0 : 1);
  float reach = 0.0f;
  for (const detail::TriggerCandidate& c : mCandidates) reach = std::max(reach, c.Max[axis] - c.Min[axis]);
  SortCandidates(axis);
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t s = mDirtyOrder[k];
    const SlotInfo& a = mSlots[s];
    const std::uint32_t own = mLayerMasks[static_cast<std::size_t>(a.Layer)];
    if (!(own & candidateLayers)) continue;  // nothing around that this part may meet
    const float from = a.BoundsMin[axis] - reach;
    auto it = std::lower_bound(mCandidates.begin(), mCandidates.end(), from,
                               [axis](const detail::TriggerCandidate& c, float v) { return c.Min[axis] < v; });
    for (; it != mCandidates.end() && it->Min[axis] <= a.BoundsMax[axis]; ++it) {
      const detail::TriggerCandidate& c = *it;
      if (!(own & c.LayerBit)) continue;
      if (CandidateApart(c, a)) continue;
      TestPair(s, c.Slot);
    }
  }
}

void PhysicsWorld::RetestSingles() {
  // Neighbours in one square of the ground (a stamp's printed banknotes, a
  // gate's lines moving together) share one walk over their joint box.
  mBroadphase->Clusters().Expire(mStepIndex);
  if (mSingles.empty()) return;
  mSingleCells.clear();
  for (std::uint32_t s : mSingles) {
    const SlotInfo& a = mSlots[s];
    // Squares far out of any level (a volume gone to infinity, or not a number) share the edge ones.
    const auto square = [](float centre) {
      const float f = std::floor(centre / CLUSTER_CELL);
      const std::int32_t q = f >= -1e9f && f <= 1e9f ? static_cast<std::int32_t>(f) : f > 0.0f ? 1000000001 : -1000000001;
      return static_cast<std::uint32_t>(q);
    };
    const std::uint64_t key = static_cast<std::uint64_t>(square((a.BoundsMin.z + a.BoundsMax.z) * 0.5f)) << 32 |
                              square((a.BoundsMin.x + a.BoundsMax.x) * 0.5f);
    mSingleCells.emplace_back(key, s);
  }
  std::sort(mSingleCells.begin(), mSingleCells.end());
  for (std::size_t k = 0; k < mSingleCells.size(); ++k) mSingles[k] = mSingleCells[k].second;
  std::size_t done = 0;
  for (std::size_t i = 0; i < mSingles.size();) {
    const std::uint64_t here = mSingleCells[i].first;
    std::size_t j = i + 1;
    while (j < mSingles.size() && mSingleCells[j].first == here) ++j;
    if (j - i == 1)
      RetestAlone(mSingles[i]);
    else
      RetestCluster(i, j);
    for (; done < j; ++done) GiveBackSliceWhilePreparing(done);
    i = j;
  }
}

void PhysicsWorld::RetestCluster(std::size_t begin, std::size_t end) {
  glm::vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  glm::vec3 spans(0.0f);
  std::uint32_t mask = 0;
  for (std::size_t k = begin; k < end; ++k) {
    const SlotInfo& a = mSlots[mSingles[k]];
    min = glm::min(min, a.BoundsMin);
    max = glm::max(max, a.BoundsMax);
    spans += a.BoundsMax - a.BoundsMin;
    mask |= mLayerMasks[static_cast<std::size_t>(a.Layer)];
  }
  if (mask == 0) return;
  // One walk for all (kept from the last steps while the cluster stays inside
  // it); each member then takes, among the leaves found, those whose volume's
  // bounds reach its own: every pair its own walk would have led to the exact
  // test (a leaf's box holds its volume's bounds).
  mBroadphase->Clusters().Collect(*mBroadphase, mSingleCells[begin].first, ToBt(min), ToBt(max), mask, mStepIndex,
                                  mLeaves);
  // Sorted along the axis where the members lie most apart from each other,
  // each member scans only the candidates that can reach it along that axis.
  const glm::vec3 extent = max - min;
  int axis = 0;
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k < 3; ++k) {
    if (!(extent[k] > 0.0f)) continue;
    const float crowding = spans[k] / extent[k];
    if (crowding < best) {
      best = crowding;
      axis = k;
    }
  }
  mCandidates.clear();
  mWideCandidates.clear();
  std::uint32_t candidateLayers = 0;
  float reach = 0.0f;
  for (btBroadphaseProxy* proxy : mLeaves) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != detail::SLOT_TAG) continue;
    const auto o = static_cast<std::uint32_t>(object->getUserIndex2());
    const SlotInfo& b = mSlots[o];
    if (!b.Registered) continue;
    const detail::TriggerCandidate c{b.BoundsMin, b.BoundsMax, 1u << b.Layer, o};
    const float length = b.BoundsMax[axis] - b.BoundsMin[axis];
    if (length > CLUSTER_WIDE) {
      mWideCandidates.push_back(c);
    } else {
      mCandidates.push_back(c);
      reach = std::max(reach, length);
    }
    candidateLayers |= 1u << b.Layer;
  }
  if (candidateLayers == 0) return;
  SortCandidates(axis);
  const auto test = [this](std::uint32_t s, const SlotInfo& a, std::uint32_t own, const detail::TriggerCandidate& c) {
    if (c.Slot == s || !(own & c.LayerBit)) return;
    if (CandidateApart(c, a)) return;
    TestPair(s, c.Slot);
  };
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t s = mSingles[k];
    const SlotInfo& a = mSlots[s];
    const std::uint32_t own = mLayerMasks[static_cast<std::size_t>(a.Layer)];
    if (!(own & candidateLayers)) continue;
    for (const detail::TriggerCandidate& c : mWideCandidates) test(s, a, own, c);
    const float from = a.BoundsMin[axis] - reach;
    auto it = std::lower_bound(mCandidates.begin(), mCandidates.end(), from,
                               [axis](const detail::TriggerCandidate& c, float v) { return c.Min[axis] < v; });
    for (; it != mCandidates.end() && it->Min[axis] <= a.BoundsMax[axis]; ++it) test(s, a, own, *it);
  }
}

void PhysicsWorld::RunTriggerPass() {
  mStats.ShapeTests = 0;
  // Every moved or changed volume is tested against its neighbours again. The
  // volumes of one rigid body (a machine's parts) move together: they share one
  // tree walk over the body's whole extent instead of one walk each.
  // By body, then by slot: one 64-bit key each, sorted as numbers.
  mDirtyKeys.clear();
  for (std::uint32_t s : mDirty)
    if (mSlots[s].Registered) mDirtyKeys.push_back(static_cast<std::uint64_t>(mSlots[s].Body) << 32 | s);
  std::sort(mDirtyKeys.begin(), mDirtyKeys.end());
  mDirtyOrder.clear();
  for (const std::uint64_t key : mDirtyKeys) mDirtyOrder.push_back(static_cast<std::uint32_t>(key));
  mStats.RetestedVolumes = mDirtyOrder.size();
  // The pairs of the changed volumes are decided afresh; the others carry over
  // in their lists. Each changed volume's old partners tell which of this
  // step's pairs are new. A changed volume's own list is made anew; an
  // unchanged partner's list keeps the pairs that still hold (most do from one
  // step to the next: a punched gate's lines over the banknotes around them)
  // and forgets the others once the retests are done.
  mOldKeys.clear();
  for (std::uint32_t s : mDirtyOrder) {
    auto& mine = mPartners[s];
    const auto first = static_cast<std::uint32_t>(mOldKeys.size());
    mOldKeys.insert(mOldKeys.end(), mine.begin(), mine.end());
    mOldSpan[s] = {first, static_cast<std::uint32_t>(mine.size())};
    for (std::uint64_t other : mine) {
      const std::uint32_t o = KeySlot(other);
      if (!mSlots[o].Dirty || s < o) --mOverlapCount;  // a pair of two changed volumes counts once
    }
    mine.clear();
  }
  mOldFound.assign(mOldKeys.size(), 0);
  mMarkedFor = NONE;

  // Which pairs are found does not depend on the order the volumes are retested
  // in: the pairs that began are sorted, and partner lists are only searched.
  mAdded.clear();
  mSingles.clear();
  for (std::size_t i = 0; i < mDirtyOrder.size();) {
    const std::uint32_t body = mSlots[mDirtyOrder[i]].Body;
    std::size_t j = i + 1;
    if (body != NONE)
      while (j < mDirtyOrder.size() && mSlots[mDirtyOrder[j]].Body == body) ++j;
    if (j - i == 1)
      mSingles.push_back(mDirtyOrder[i]);
    else
      RetestGroup(i, j);
    GiveBackSliceWhilePreparing(i);
    i = j;
  }
  RetestSingles();
  // An added pair began now unless its changed side had it before (a pair found
  // ahead of the first step and not told yet does not count as had).
  mBegins.clear();
  for (const auto& [p, held] : mAdded) {
    bool had = held;
    if (had && !mUndelivered.empty()) had = !std::binary_search(mUndelivered.begin(), mUndelivered.end(), p);
    if (!had) mBegins.push_back(p);
    // An unchanged side still lists a pair it held.
    if (!held || mSlots[KeySlot(p.A)].Dirty) mPartners[KeySlot(p.A)].push_back(p.B);
    if (!held || mSlots[KeySlot(p.B)].Dirty) mPartners[KeySlot(p.B)].push_back(p.A);
  }
  mOverlapCount += mAdded.size();
  // Pairs that ended: their unchanged sides forget them.
  for (std::uint32_t s : mDirtyOrder) {
    const std::uint64_t self = MakeSlotKey(s, mSlots[s].Generation);
    const auto [first, count] = mOldSpan[s];
    for (std::uint32_t i = first; i < first + count; ++i) {
      if (mOldFound[i]) continue;
      const std::uint32_t o = KeySlot(mOldKeys[i]);
      if (mSlots[o].Dirty) continue;  // its own list was made anew
      auto& list = mPartners[o];
      auto it = std::find(list.begin(), list.end(), self);
      if (it != list.end()) {
        *it = list.back();
        list.pop_back();
      }
    }
  }
  // Told lower key first, the same order in every run.
  std::sort(mBegins.begin(), mBegins.end());
  if (!mUndelivered.empty() && !mPreparing) {
    // Pairs found ahead that still hold begin now, with the others, in key order.
    const std::size_t found = mBegins.size();
    for (const OverlapPair& p : mUndelivered) {
      if (!KeyAlive(p.A) || !KeyAlive(p.B)) continue;
      const auto& list = mPartners[KeySlot(p.A)];
      if (std::find(list.begin(), list.end(), p.B) == list.end()) continue;
      if (std::binary_search(mBegins.begin(), mBegins.begin() + static_cast<std::ptrdiff_t>(found), p)) continue;
      mBegins.push_back(p);
    }
    // Both runs are sorted already (mUndelivered is kept in key order): a merge
    // gives the sort's order.
    std::inplace_merge(mBegins.begin(), mBegins.begin() + static_cast<std::ptrdiff_t>(found), mBegins.end());
    mUndelivered.clear();
  }

  for (std::uint32_t s : mDirty) mSlots[s].Dirty = false;
  mDirty.clear();
}

void PhysicsWorld::DeliverEvents() {
  // Handlers may register new volumes (mBegins is not touched) or leave the
  // world; every side checks that both volumes are still the ones that met.
  for (std::size_t i = 0; i < mBegins.size(); ++i) {
    const OverlapPair p = mBegins[i];
    DeliverSide(p.A, p.B);
    DeliverSide(p.B, p.A);
  }
}

void PhysicsWorld::DeliverSide(std::uint64_t receiver, std::uint64_t other) {
  if (!KeyAlive(receiver) || !KeyAlive(other)) return;
  const SlotInfo& r = mSlots[KeySlot(receiver)];
  Collider& otherCollider = *mSlots[KeySlot(other)].Owner;
  Node* node = r.OwnerNode;
  // A node already handed to Scene::Destroy is on its way out: it neither hears
  // nor is heard of.
  if (node->IsDestroyed() || otherCollider.GetNode()->IsDestroyed()) return;
  Node* bodyNode = r.Body != NONE ? mBodies[r.Body]->OwnerNode : nullptr;
  const std::size_t count = node->Components().size();
  for (std::size_t i = 0; i < count && i < node->Components().size(); ++i)
    node->Components()[i]->OnTriggerEnter(otherCollider);
  if (!bodyNode || bodyNode == node || !KeyAlive(receiver) || !KeyAlive(other)) return;
  const std::size_t bodyCount = bodyNode->Components().size();
  for (std::size_t i = 0; i < bodyCount && i < bodyNode->Components().size(); ++i)
    bodyNode->Components()[i]->OnTriggerEnter(otherCollider);
}

// ---------------------------------------------------------------------------
// queries

void PhysicsWorld::BeginCastRegion(const glm::vec3& min, const glm::vec3& max, std::uint32_t layerMask) {
  mBroadphase->Region().Begin(ToBt(glm::min(min, max)), ToBt(glm::max(min, max)), CAST_REGION_MARGIN, layerMask);
}

void PhysicsWorld::EndCastRegion() { mBroadphase->Region().End(); }

void PhysicsWorld::Cast(detail::RayCaster& caster, const btVector3& from, const btVector3& to,
                        std::uint32_t layerMask) {
  detail::LeafBoxCache& region = mBroadphase->Region();
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  if (region.Covers(lo, hi, layerMask)) {
    ++mCastsInRegion;
    region.Ensure(*mBroadphase);
    // Changed leaves this cast could meet are put back in the region first.
    if (from.x() == to.x() && from.z() == to.z())
      region.Settle(*mBroadphase, from.x(), from.z());
    else
      region.SettleAll(*mBroadphase);
    region.Ensure(*mBroadphase);  // a leaf that found no room between two others starts the region over
    caster.CastLeaves(region, CAST_REGION_MARGIN);
  } else {
    caster.Cast(*mBroadphase, mNodeStack);
  }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, bool queryTriggers) {
  hit = RaycastHit{};
  glm::vec3 dir;
  float length;
  if (!PrepareCast("Raycast", origin, direction, maxDistance, dir, length)) return false;
  SyncForQuery();
  const detail::QueryFilter filter{&mSlots, layerMask, queryTriggers};
  detail::NearestRayCallback cb(filter);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  detail::RayCaster caster(mSlots, from, to, layerMask, filter, cb);
  Cast(caster, from, to, layerMask);
  if (!cb.hasHit()) return false;
  hit.HitCollider = mSlots[static_cast<std::size_t>(cb.m_collisionObject->getUserIndex2())].Owner;
  hit.Distance = cb.m_closestHitFraction * length;
  hit.Point = origin + dir * hit.Distance;
  hit.Normal = ToGlm(cb.Normal);
  return true;
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::uint32_t layerMask, std::vector<RaycastHit>& hits, bool queryTriggers) {
  hits.clear();
  glm::vec3 dir;
  float length;
  if (!PrepareCast("RaycastAll", origin, direction, maxDistance, dir, length)) return 0;
  SyncForQuery();
  const detail::QueryFilter filter{&mSlots, layerMask, queryTriggers};
  detail::AllHitsRayCallback cb(filter, origin, dir, length, hits);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  detail::RayCaster caster(mSlots, from, to, layerMask, filter, cb);
  Cast(caster, from, to, layerMask);
  SortByDistance(hits);
  return hits.size();
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                           const glm::vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                           bool queryTriggers) {
  hit = RaycastHit{};
  glm::vec3 dir;
  float length;
  if (!PrepareCast("BoxCast", center, direction, maxDistance, dir, length)) return false;
  if (!Finite(halfExtents)) {
    spdlog::warn("PhysicsWorld::BoxCast: half extents are not finite; nothing is hit");
    return false;
  }
  SyncForQuery();
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(MIN_EXTENT))));
  const btQuaternion q = ToBt(glm::normalize(rotation));
  const btTransform from(q, ToBt(center));
  const btTransform to(q, ToBt(center + dir * length));
  const detail::QueryFilter filter{&mSlots, layerMask, queryTriggers};
  detail::FirstSweepCallback cb(filter);
  mWorld->convexSweepTest(&box, from, to, cb);
  if (!cb.Object) return false;
  hit.HitCollider = mSlots[static_cast<std::size_t>(cb.Object->getUserIndex2())].Owner;
  hit.Distance = cb.m_closestHitFraction * length;
  hit.Point = ToGlm(cb.Point);
  hit.Normal = ToGlm(cb.Normal.length2() > 0 ? cb.Normal.normalized() : cb.Normal);
  return true;
}

std::size_t PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                     std::uint32_t layerMask, std::vector<Collider*>& out, bool queryTriggers) {
  out.clear();
  if (!Finite(center) || !Finite(halfExtents)) {
    spdlog::warn("PhysicsWorld::OverlapBox: centre or half extents are not finite; nothing overlaps");
    return 0;
  }
  SyncForQuery();
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(MIN_EXTENT))));
  const btTransform t(ToBt(glm::normalize(rotation)), ToBt(center));
  return CollectOverlaps(box, t, layerMask, out, queryTriggers);
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                        std::vector<Collider*>& out, bool queryTriggers) {
  out.clear();
  if (!Finite(center) || !std::isfinite(radius)) {
    spdlog::warn("PhysicsWorld::OverlapSphere: centre or radius is not finite; nothing overlaps");
    return 0;
  }
  SyncForQuery();
  btSphereShape sphere(std::max(std::abs(radius), MIN_EXTENT));
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(center));
  return CollectOverlaps(sphere, t, layerMask, out, queryTriggers);
}

std::size_t PhysicsWorld::CollectOverlaps(const btConvexShape& shape, const btTransform& t, std::uint32_t layerMask,
                                          std::vector<Collider*>& out, bool queryTriggers) {
  btVector3 min, max;
  shape.getAabb(t, min, max);
  detail::LeafCollector::Collect(*mBroadphase, min, max, mLeaves, layerMask);
  const detail::QueryFilter filter{&mSlots, layerMask, queryTriggers};
  mSlotScratch.clear();
  for (btBroadphaseProxy* proxy : mLeaves) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Accept(object)) continue;
    const auto s = static_cast<std::uint32_t>(object->getUserIndex2());
    SlotBullet& b = *mBullet[s];
    if (detail::PenetrationDepth(&shape, t, b.Shape(), b.Object.getWorldTransform()) > OVERLAP_TOLERANCE)
      mSlotScratch.push_back(s);
  }
  std::sort(mSlotScratch.begin(), mSlotScratch.end());
  for (std::uint32_t s : mSlotScratch) out.push_back(mSlots[s].Owner);
  return out.size();
}

bool PhysicsWorld::AreOverlapping(const Collider& a, const Collider& b) const {
  if (a.mSlot == Collider::NO_SLOT || b.mSlot == Collider::NO_SLOT || a.mWorld != this || b.mWorld != this)
    return false;
  const auto& list = mPartners[a.mSlot];
  return std::find(list.begin(), list.end(), MakeSlotKey(b.mSlot, mSlots[b.mSlot].Generation)) != list.end();
}

}  // namespace engine
