#pragma once
// The physics of one scene, on Bullet. Get it with scene.GetSystem<PhysicsWorld>();
// colliders and rigid bodies register themselves when enabled.
//
// Each frame, in the scene's physics phase, Step(scaled delta) does:
//   1. Sync: a volume hears from its node when the node (or a parent) moved or
//      changed layer, and goes on a pending list; only those are re-read, and
//      those whose transform really changed update their shape, transform and
//      broadphase box. A resting volume costs nothing. A volume that keeps
//      moving gets a loose box, so the tree is not touched every step.
//   2. Simulate dynamic bodies (skipped while there are none) and write their
//      transforms back to their nodes.
//   3. Trigger pass. Each volume keeps its overlaps (with at least one trigger)
//      as a list of the other volumes' (slot, generation) keys. Only moved or
//      changed volumes are tested again against their broadphase neighbours
//      (the parts of one rigid body share a single walk over the body's extent)
//      with Bullet's exact detectors; their previous pairs, set against the
//      pairs found now, give the overlaps that began, sorted by key so the order
//      is the same in every run. Pairs of volumes that did not change carry over
//      untouched. A volume that leaves the world takes its pairs with it, and
//      when it comes back (re-enabled, or a pooled object reused) it has a new
//      generation, so a trigger it still overlaps fires again.
//   4. Deliver OnTriggerEnter for the begun pairs, lower key first, both sides.
//      A side is skipped when either volume has left the world meanwhile (an
//      earlier handler disabled it) or its node was handed to Scene::Destroy.
//      Handlers may enable, disable, move, spawn or deactivate anything: nothing
//      they change is iterated during delivery, and new volumes count from the
//      next step.
// With a time scale of 0 the scaled delta is 0: no step, no events.
//
// Volumes that merely touch do not overlap: the shapes must interpenetrate by
// more than OVERLAP_TOLERANCE, so banknotes lying edge to edge on the print grid
// leave each other alone.
//
// The layer collision matrix (SetLayerCollision) applies to trigger overlaps and
// to contacts; pairs of disabled layers are never tested. Casts filter by their
// own layer mask (1u << layer per layer).
//
// Queries see current transforms: volumes that moved recently are re-read before
// every query, and every volume is re-read before the first query after a step.
// A volume that rested for a while and is then moved between two queries of the
// same frame shows its new place from the next step on (SyncTransforms forces it).
//
// Allocation: nothing is allocated per frame once the slot pool and the buffers
// have grown to the level's size. A volume's Bullet object is made once and kept
// by its slot, which the next collider reuses; the broadphase tree is rebalanced
// in place.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsStats.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/OverlapPair.h"
#include "platform/physics/detail/SlotInfo.h"
#include "platform/physics/detail/TriggerCandidate.h"

class btCollisionObject;
class btConvexShape;
class btTransform;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btBroadphaseProxy;
class btVector3;
struct btDbvtNode;

namespace engine {

class Collider;
class RigidBody;

namespace detail {
struct BodyRecord;
struct SlotBullet;
class BodyPairBroadphase;
class DynamicsPairRule;
class FilteringDispatcher;
class PairFilter;
class RayCaster;
}  // namespace detail

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;
  // Casts longer than this (an "unlimited" cast passes infinity) are cut here.
  static constexpr float MAX_CAST_DISTANCE = 10000.0f;
  static constexpr float OVERLAP_TOLERANCE = 1e-3f;
  // Longest simulation sub-step; a longer frame is split into equal sub-steps.
  static constexpr float MAX_SUBSTEP = 1.0f / 60.0f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhase(FramePhase phase) override;
  // Before the first step of a scene set up during a loading screen: syncs every
  // volume and finds the overlaps the first step would find, so that step only
  // retests what changed since. Its trigger events are still delivered by the
  // first step, in the same order.
  void PrepareFirstFrame() override;
  // Advances the world by dt seconds and delivers the trigger events (what the
  // physics phase does with the scaled delta). dt <= 0 does nothing.
  void Step(float dt);

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // Whether volumes on the two layers (0..31) interact; all pairs do by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  std::uint32_t LayerCollisionMask(int layer) const;

  // Nearest volume on the ray within maxDistance whose layer is in layerMask.
  // direction need not be normalized. Rays that start inside a volume do not hit it.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& hit, bool queryTriggers = true);
  // Every volume on the ray, nearest first. The caller's vector is cleared and
  // reused, so a warmed-up vector allocates nothing. Returns the hit count.
  std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::uint32_t layerMask, std::vector<RaycastHit>& hits, bool queryTriggers = true);
  // A batch of rays that all lie in one box (the machine's look-downs of one
  // stamp): the world walks its tree over the box once, when the first of them
  // is cast, and each ray inside the box then tests that box's volumes only,
  // with the same hits in the same order as a walk of its own. Volumes added,
  // moved or removed meanwhile are kept track of; a ray outside the box walks
  // as usual, and so does a ray on layers outside layerMask. Ends with
  // EndCastRegion or the next BeginCastRegion.
  void BeginCastRegion(const glm::vec3& min, const glm::vec3& max, std::uint32_t layerMask = ALL_LAYERS);
  void EndCastRegion();
  // Rays answered from a cast region so far (for tests and benchmarks).
  std::size_t CastsInRegion() const { return mCastsInRegion; }
  // First volume met by a box (half extents, rotation) swept from center along
  // direction. Volumes the box overlaps at the start are ignored.
  bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               const glm::vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
               bool queryTriggers = true);
  // Volumes overlapping a box or a sphere, in a stable order. out is cleared and reused.
  std::size_t OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                         std::uint32_t layerMask, std::vector<Collider*>& out, bool queryTriggers = true);
  std::size_t OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                            bool queryTriggers = true);

  // Re-reads every volume's node now.
  void SyncTransforms();
  // True when the two volumes overlapped (with a trigger among them) at the last step.
  bool AreOverlapping(const Collider& a, const Collider& b) const;
  const PhysicsStats& LastStepStats() const { return mStats; }

  // Makes ahead the memory of `volumes` colliders and `bodies` rigid bodies
  // that are not in the world yet (a pool's resting copies), on top of those in
  // it now: their slots' Bullet objects, overlap lists and the world's lists,
  // so the first time they come into the world nothing is allocated. Which
  // slot a volume gets is unchanged.
  void ReserveVolumes(std::size_t volumes, std::size_t bodies);

 private:
  friend class Collider;
  friend class RigidBody;

  // --- called by the components ---
  void RegisterCollider(Collider& c);
  void UnregisterCollider(Collider& c);
  void OnColliderShapeChanged(Collider& c);
  void OnColliderTriggerChanged(Collider& c);
  void OnColliderCenterChanged(Collider& c);
  RigidBody* AttachedBody(const Collider& c) const;
  bool ColliderBounds(const Collider& c, glm::vec3& min, glm::vec3& max) const;
  void RegisterBody(RigidBody& rb);
  void UnregisterBody(RigidBody& rb);
  void OnBodySettingsChanged(RigidBody& rb);
  glm::vec3 BodyVelocity(const RigidBody& rb) const;
  glm::vec3 BodyAngularVelocity(const RigidBody& rb) const;
  void SetBodyVelocity(RigidBody& rb, const glm::vec3& v, const glm::vec3& w);
  void AddBodyForce(RigidBody& rb, const glm::vec3& force, const glm::vec3& torque);
  void AddBodyImpulse(RigidBody& rb, const glm::vec3& impulse);
  bool BodySimulated(const RigidBody& rb) const;
  bool BodySleeping(const RigidBody& rb) const;
  void WakeBody(RigidBody& rb);

  // Walks the tree along the ray, or the cast region's volumes when it holds the ray.
  void Cast(detail::RayCaster& caster, const btVector3& from, const btVector3& to, std::uint32_t layerMask);
  // Volumes that a ray in the region touches only within rounding are still among the region's.
  static constexpr float CAST_REGION_MARGIN = 0.05f;

  // --- slots ---
  // Overlaps a volume's list has room for from the start, and colliders a body's
  // (the largest machine, 12 rows of every width, has about a hundred on its body).
  static constexpr std::size_t PARTNER_ROOM = 16;
  static constexpr std::size_t BODY_SLOT_ROOM = 128;
  // A volume longer than this along the ground (a gate's line or pay area, several
  // units across) lies under a whole machine and the banknotes around it: its list
  // gets WIDE_PARTNER_ROOM when its shape is sized, so it does not grow mid-run.
  static constexpr float WIDE_VOLUME = 2.0f;
  static constexpr std::size_t WIDE_PARTNER_ROOM = 128;
  std::uint32_t AcquireSlot();
  void Park(std::uint32_t s);
  void PollSlots(bool stepPoll);
  void PollEntryAt(std::size_t pollIndex);
  void SyncForQuery();
  // The colliders whose shapes the query shape, placed at t, overlaps; in slot order.
  std::size_t CollectOverlaps(const btConvexShape& shape, const btTransform& t, std::uint32_t layerMask,
                              std::vector<Collider*>& out, bool queryTriggers);
  void SyncSlot(std::uint32_t s);
  void ApplyShape(std::uint32_t s);
  void UpdateSlotBounds(std::uint32_t s, bool moving);
  void FitRestingBounds(std::uint32_t s);
  void SetProxyLayer(std::uint32_t s, int layer);
  void ApplyFlags(std::uint32_t s);
  void SetRole(std::uint32_t s, detail::SlotRole role);
  void MarkDirty(std::uint32_t s);
  void NoteChanged(std::uint32_t s);
  void SyncPending();
  void DropPairs(std::uint32_t s);
  void RemoveFromAwake(std::uint32_t s);
  void RefreshPairs(btCollisionObject& object);
  void WakeBodiesNear(const glm::vec3& min, const glm::vec3& max);
  bool KeyAlive(std::uint64_t key) const;
  bool TriggerPairEligible(std::uint32_t a, std::uint32_t b) const;

  // --- bodies ---
  std::uint32_t FindBodyFor(const Node* node) const;
  void ReattachSlot(std::uint32_t s, std::uint32_t skipRebuild);
  void RebuildBody(std::uint32_t r);
  void ApplyBodySettings(detail::BodyRecord& rec);
  void UpdateChildTransform(std::uint32_t r, std::uint32_t s);
  void PollBodies(float dt);
  void UpdateKinematicVelocities(float dt);
  void Simulate(float dt);
  void WriteBack();

  // --- triggers ---
  void RunTriggerPass();
  // Every so many volumes of a pass ahead of the first frame, the slice goes back when used up.
  void GiveBackSliceWhilePreparing(std::size_t i);
  void RetestAlone(std::uint32_t s);
  void RetestGroup(std::size_t begin, std::size_t end);
  void RetestSingles();
  void RetestCluster(std::size_t begin, std::size_t end);
  // Changed volumes not on a rigid body whose centres lie in one square of this
  // size along the ground share one tree walk.
  static constexpr float CLUSTER_CELL = 8.0f;
  // Candidates longer than this along the cluster's sorting axis (floors, long
  // triggers) are scanned by every member instead of stretching everyone's reach.
  static constexpr float CLUSTER_WIDE = 4.0f;
  void TestPair(std::uint32_t s, std::uint32_t o);
  // Records an overlap of the retested volume s with o, and whether s had it.
  void AddPair(std::uint32_t s, std::uint32_t o);
  // Sorts mCandidates along the axis by their low bounds, ties by slot.
  void SortCandidates(int axis);
  void DeliverEvents();
  void DeliverSide(std::uint64_t receiver, std::uint64_t other);

  Scene& mScene;
  std::array<std::uint32_t, 32> mLayerMasks{};

  std::vector<detail::SlotInfo> mSlots;
  std::vector<std::unique_ptr<detail::SlotBullet>> mBullet;
  std::vector<std::uint32_t> mFreeSlots;
  std::vector<detail::PollEntry> mPoll;
  std::vector<std::uint32_t> mPending;  // slots whose node changed since last read
  std::vector<std::uint64_t> mPendingKeys;  // (place in mPoll, slot) of the pending, to sort them
  std::vector<detail::AwakeEntry> mAwake;  // recently moved: re-read before every query
  std::vector<std::uint32_t> mAwakeIndex;  // per slot, its place in mAwake (NONE: resting)
  std::vector<std::uint32_t> mDirty;
  std::vector<std::uint32_t> mMovingKinematic;

  // Made ahead by ReserveVolumes, taken by new slots and records.
  std::vector<std::unique_ptr<detail::SlotBullet>> mSpareBullet;
  std::vector<std::vector<std::uint64_t>> mSparePartners;
  std::vector<std::unique_ptr<detail::BodyRecord>> mSpareBodies;

  std::vector<std::unique_ptr<detail::BodyRecord>> mBodies;
  std::vector<std::uint32_t> mFreeBodies;
  std::vector<std::uint32_t> mBodyList;

  // Per slot, the keys of the volumes it overlaps as of the last step.
  std::vector<std::vector<std::uint64_t>> mPartners;
  std::size_t mOverlapCount = 0;
  // This step's changed volumes' partners before the step: one run per volume
  // in mOldKeys, found through mOldSpan (first, count) by slot; mOldFound says
  // which of them this step found again.
  std::vector<std::uint64_t> mOldKeys;
  std::vector<std::uint8_t> mOldFound;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> mOldSpan;
  // Per slot, its place in mOldKeys among the old partners of mMarkedFor (see AddPair).
  std::vector<std::uint32_t> mOldMark;
  std::uint32_t mMarkedFor = detail::NONE;
  // This step's overlaps of the changed volumes, and whether the retested side had each before.
  struct AddedPair {
    detail::OverlapPair Pair;
    bool Held = false;
  };
  std::vector<AddedPair> mAdded;
  std::vector<detail::OverlapPair> mUndelivered;  // found ahead of the first step, not yet told
  std::vector<detail::OverlapPair> mBegins;
  std::vector<std::uint32_t> mDirtyOrder;
  std::vector<std::uint64_t> mDirtyKeys;  // (body, slot) of the changed volumes, to sort mDirtyOrder
  std::vector<detail::TriggerCandidate> mCandidates;
  std::vector<detail::TriggerCandidate> mWideCandidates;
  std::vector<detail::TriggerCandidate> mSortedCandidates;
  std::vector<std::uint64_t> mCandidateOrder;  // sort keys (low bound, slot)
  std::vector<std::uint32_t> mCandidateIndex;  // per slot, its place in mCandidates while they are sorted
  std::vector<std::uint32_t> mSingles;  // this step's changed volumes that are retested on their own
  std::vector<std::pair<std::uint64_t, std::uint32_t>> mSingleCells;  // (square of ground, slot)
  std::vector<btBroadphaseProxy*> mLeaves;
  std::vector<const btDbvtNode*> mNodeStack;
  std::vector<std::uint32_t> mSlotScratch;
  std::vector<std::uint32_t> mSyncScratch;  // awake indices to re-read before a query
  std::vector<Collider*> mColliderScratch;

  std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
  std::unique_ptr<detail::DynamicsPairRule> mRule;
  std::unique_ptr<detail::FilteringDispatcher> mDispatcher;
  std::unique_ptr<detail::BodyPairBroadphase> mBroadphase;
  std::unique_ptr<detail::PairFilter> mPairFilter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
  std::unique_ptr<btDiscreteDynamicsWorld> mWorld;

  PhysicsStats mStats;
  std::size_t mCastsInRegion = 0;
  std::uint32_t mStepIndex = 0;
  int mBodiesInWorld = 0;
  bool mQueryNeedsFullPoll = true;
  bool mStepping = false;
  bool mPreparing = false;     // moves count for the coming first step
  bool mMaintained = false;    // the coming step's tree upkeep already ran
};

}  // namespace engine
