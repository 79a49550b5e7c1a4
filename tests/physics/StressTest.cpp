// Random play against an independent oracle: after every step the world's
// overlaps and the enters it delivered must match what plain box arithmetic says.
// The world keeps its overlaps incrementally (only moved volumes are retested,
// a rigid body's parts share one walk, generations end stale pairs); this is
// where a slip in that bookkeeping shows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;

namespace {

struct Volume {
  Node* NodePtr = nullptr;
  BoxCollider* Box = nullptr;
  bool Reborn = false;  // came back into the world during this frame
};

class StressTest : public PhysicsTest {
 protected:
  std::mt19937 mRng{12345};
  std::vector<Node*> mGroups;
  std::vector<Volume> mVolumes;
  std::size_t mLongFrom = SIZE_MAX;  // volumes from here on are long strips and keep their size

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mRng); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

  void AddVolume(Node* parent, const glm::vec3& at) {
    Node* n = mScene.CreateNode("V" + std::to_string(mVolumes.size()), parent);
    n->SetLocalPosition(at);
    n->SetLayer(Pick(3));
    n->AddComponent<Recorder>();
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize({Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f)});
    box->SetIsTrigger(Pick(2) == 0);
    mVolumes.push_back({n, box, false});
  }

  // World bounds of a box turned by quarter turns about y only.
  static void Bounds(const Volume& v, glm::vec3& min, glm::vec3& max) {
    const glm::vec3 c = v.NodePtr->TransformPoint(v.Box->Center());
    glm::vec3 half = v.Box->Size() * 0.5f * glm::abs(v.NodePtr->LossyScale());
    const glm::vec3 x = v.NodePtr->Rotation() * glm::vec3(1, 0, 0);
    if (std::abs(x.z) > 0.5f) std::swap(half.x, half.z);
    min = c - half;
    max = c + half;
  }

  bool OracleOverlap(const Volume& a, const Volume& b) const {
    if (!a.Box->IsInWorld() || !b.Box->IsInWorld()) return false;
    if (!a.Box->IsTrigger() && !b.Box->IsTrigger()) return false;
    RigidBody* ra = a.Box->AttachedRigidBody();
    if (ra && ra == b.Box->AttachedRigidBody()) return false;
    if (!mWorld.GetLayerCollision(a.NodePtr->Layer(), b.NodePtr->Layer())) return false;
    glm::vec3 amin, amax, bmin, bmax;
    Bounds(a, amin, amax);
    Bounds(b, bmin, bmax);
    for (int i = 0; i < 3; ++i)
      if (std::min(amax[i], bmax[i]) - std::max(amin[i], bmin[i]) <= PhysicsWorld::OVERLAP_TOLERANCE) return false;
    return true;
  }

  void RandomAction() {
    Volume& v = mVolumes[static_cast<std::size_t>(Pick(static_cast<int>(mVolumes.size())))];
    switch (Pick(9)) {
      case 0:  // a group drives on
        mGroups[static_cast<std::size_t>(Pick(static_cast<int>(mGroups.size())))]->Translate(
            {Uniform(-0.3f, 0.3f), 0, Uniform(-0.3f, 0.3f)});
        break;
      case 1:  // a group jumps
        mGroups[static_cast<std::size_t>(Pick(static_cast<int>(mGroups.size())))]->SetPosition(
            {Uniform(-5, 5), 0, Uniform(-5, 5)});
        break;
      case 2:
        v.NodePtr->Translate({Uniform(-0.5f, 0.5f), Uniform(-0.2f, 0.2f), Uniform(-0.5f, 0.5f)});
        break;
      case 3:
        v.NodePtr->SetLocalEulerAngles({0, 90.0f * static_cast<float>(Pick(4)), 0});
        break;
      case 4: {
        const bool was = v.Box->IsInWorld();
        v.Box->SetEnabled(!v.Box->Enabled());
        if (!was && v.Box->IsInWorld()) v.Reborn = true;
        break;
      }
      case 5: {
        const bool was = v.Box->IsInWorld();
        v.NodePtr->SetActive(!v.NodePtr->ActiveSelf());
        if (!was && v.Box->IsInWorld()) v.Reborn = true;
        break;
      }
      case 6:
        v.Box->SetIsTrigger(!v.Box->IsTrigger());
        break;
      case 7:
        v.NodePtr->SetLayer(Pick(3));
        break;
      default:
        if (static_cast<std::size_t>(&v - mVolumes.data()) < mLongFrom)
          v.Box->SetSize({Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f)});
        break;
    }
  }
};

TEST_F(StressTest, IncrementalOverlapsMatchAPlainRecount) {
  mWorld.SetLayerCollision(1, 2, false);
  for (int g = 0; g < 5; ++g) {
    Node* group = mScene.CreateNode("G" + std::to_string(g));
    group->SetPosition({Uniform(-5, 5), 0, Uniform(-5, 5)});
    if (g < 3) group->AddComponent<RigidBody>()->SetIsKinematic(true);
    mGroups.push_back(group);
    for (int i = 0; i < 6; ++i) AddVolume(group, {Uniform(-1.5f, 1.5f), Uniform(-0.3f, 0.3f), Uniform(-1.5f, 1.5f)});
  }
  for (int i = 0; i < 20; ++i) AddVolume(nullptr, {Uniform(-6, 6), Uniform(-0.3f, 0.3f), Uniform(-6, 6)});
  // Long strips across the field, as a gate's lines and floors lie across the track.
  mLongFrom = mVolumes.size();
  for (int i = 0; i < 4; ++i) {
    AddVolume(nullptr, {Uniform(-3, 3), Uniform(-0.3f, 0.3f), Uniform(-3, 3)});
    mVolumes.back().Box->SetSize(i % 2 ? glm::vec3(10.0f, 0.4f, 0.8f) : glm::vec3(0.8f, 0.4f, 10.0f));
  }

  const std::size_t n = mVolumes.size();
  std::vector<char> before(n * n, 0), now(n * n, 0);
  std::vector<int> seen(n, 0);
  int totalEnters = 0, checkedPairs = 0;
  for (int step = 0; step < 400; ++step) {
    for (auto& v : mVolumes) v.Reborn = false;
    const int actions = 1 + Pick(4);
    for (int a = 0; a < actions; ++a) RandomAction();
    for (std::size_t i = 0; i < n; ++i) seen[i] = Rec(mVolumes[i].NodePtr).Count();
    Tick();

    std::vector<int> expected(n, 0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        const bool overlap = OracleOverlap(mVolumes[i], mVolumes[j]);
        now[i * n + j] = overlap;
        // Both sides: each keeps its own list of the pair.
        ASSERT_EQ(mWorld.AreOverlapping(*mVolumes[i].Box, *mVolumes[j].Box), overlap)
            << "step " << step << ": " << mVolumes[i].NodePtr->Name() << " and " << mVolumes[j].NodePtr->Name();
        ASSERT_EQ(mWorld.AreOverlapping(*mVolumes[j].Box, *mVolumes[i].Box), overlap)
            << "step " << step << ": " << mVolumes[j].NodePtr->Name() << " and " << mVolumes[i].NodePtr->Name();
        checkedPairs += overlap;
        const bool began = overlap && (!before[i * n + j] || mVolumes[i].Reborn || mVolumes[j].Reborn);
        if (began) {
          ++expected[i];
          ++expected[j];
        }
      }
    for (std::size_t i = 0; i < n; ++i) {
      const int got = Rec(mVolumes[i].NodePtr).Count() - seen[i];
      ASSERT_EQ(got, expected[i]) << "step " << step << ": enters told to " << mVolumes[i].NodePtr->Name();
      totalEnters += got;
    }
    std::swap(before, now);
  }
  // The run went through plenty of overlaps and enters.
  EXPECT_GT(checkedPairs, 400);
  EXPECT_GT(totalEnters, 100);
}

}  // namespace
