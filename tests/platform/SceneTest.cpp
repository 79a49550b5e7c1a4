/*
 * Drives small scene graphs through Scene::Tick and checks what each frame does to components,
 * nodes, transforms, routines and watchers, then compares a job run in slices with the same work
 * done in one go. The callback-order tests share one string: Recorder components append "id.event"
 * words as the scene calls them, and the test compares the whole string. That string outlives a
 * single test, so a test clears it at the point from which it wants to count. Most effects that
 * are deferred, such as destruction and routine resumes, become visible only after a Tick.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SlicedJob.h"

using namespace engine;

namespace {
std::string gLog;

struct Recorder : Component {
  std::string Id;
  explicit Recorder(std::string id) : Id(std::move(id)) {}
  void OnEnable() override { gLog += Id + ".enable "; }
  void OnDisable() override { gLog += Id + ".disable "; }
  void Start() override { gLog += Id + ".start "; }
  void Update() override { gLog += Id + ".update "; }
  void LateUpdate() override { gLog += Id + ".late "; }
  void OnDestroy() override { gLog += Id + ".destroy "; }
  // Never finishes by itself. The wait comes before the append, so running up to the first wait
  // logs nothing and each resume logs one word.
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      gLog += Id + ".routine ";
    }
  }
};

struct Marker : Component {};

// Compares per axis with a margin of 1e-4, because rotations such as 90 degrees leave small
// rounding errors that an exact comparison would reject.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
}  // namespace

TEST(Scene, FrameOrderIsUpdateThenRoutinesThenLateUpdateInCreationOrder) {
  Scene s;
  auto* a = s.CreateNode("a")->AddComponent<Recorder>("A");
  auto* b = s.CreateNode("b")->AddComponent<Recorder>("B");
  a->StartRoutine(a->Tick());
  s.Tick(0.016f);
  // The first frame also carries the one-time enable and start words. Dropping them leaves a plain
  // second frame to compare.
  gLog.clear();
  s.Tick(0.016f);
  EXPECT_EQ(gLog, "A.update B.update A.routine A.late B.late ");
  (void)b;
}

TEST(Scene, StartRunsOnceBeforeTheFirstUpdate) {
  Scene s;
  // Cleared before the component is added, because AddComponent itself raises the enable word that
  // the expected string begins with.
  gLog.clear();
  s.CreateNode("a")->AddComponent<Recorder>("A");
  s.Tick(0.016f);
  s.Tick(0.016f);
  EXPECT_EQ(gLog, "A.enable A.start A.update A.late A.update A.late ");
}

TEST(Scene, ActiveInHierarchyFollowsParentsAndInactiveComponentsDoNotUpdate) {
  Scene s;
  Node* root = s.CreateNode("root");
  Node* mid = s.CreateNode("mid", root);
  Node* leaf = s.CreateNode("leaf", mid);
  leaf->AddComponent<Recorder>("L");
  // Adding the component has already logged L.enable, so it is dropped here and only the changes
  // below count.
  gLog.clear();
  root->SetActive(false);
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());
  // The leaf is already inactive through root, so this must not log a second disable.
  mid->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(leaf->ActiveInHierarchy());  // mid is still off
  s.Tick(0.016f);
  mid->SetActive(true);
  // Only changes of the leaf's effective state are reported: off with root, on again with mid.
  // There is no L.start or L.update because the one frame above ran while the leaf was inactive.
  EXPECT_EQ(gLog, "L.disable L.enable ");
  // A child created under an inactive parent starts inactive.
  mid->SetActive(false);
  EXPECT_FALSE(s.CreateNode("late", mid)->ActiveInHierarchy());
}

TEST(Scene, ComponentLookupsOwnChildrenAndParents) {
  Scene s;
  Node* root = s.CreateNode("root");
  Node* a = s.CreateNode("a", root);
  Node* a1 = s.CreateNode("a1", a);
  Node* b = s.CreateNode("b", root);
  auto* m1 = a1->AddComponent<Marker>();
  auto* m2 = b->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  // m1 sits two levels down and m2 only one, so a breadth-first search would return m2 here.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m1);  // depth first
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m2);  // inactive skipped
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m1);
  EXPECT_EQ(a1->GetComponentInParent<Marker>(), m1);  // self first
  auto* top = root->AddComponent<Marker>();
  EXPECT_EQ(b->GetComponentInParent<Marker>(), m2);
  // a is switched off and has no Marker, yet the upward search still runs from it and climbs to
  // root.
  EXPECT_EQ(a->GetComponentInParent<Marker>(), top);
  // Node paths start below the node itself, while scene paths start with the name of a root. The
  // inactive a does not block the path.
  EXPECT_EQ(root->Find("a/a1"), a1);
  EXPECT_EQ(s.Find("root/b"), b);
  EXPECT_EQ(root->Find("a/missing"), nullptr);
}

TEST(Scene, DestroyIsDeferredToTheEndOfTheFrame) {
  Scene s;
  Node* parent = s.CreateNode("p");
  s.CreateNode("c", parent)->AddComponent<Recorder>("C");
  gLog.clear();
  // Only the parent is destroyed explicitly; the child and its component must go with it.
  s.Destroy(parent);
  EXPECT_EQ(s.Find("p"), parent);  // still there until the frame ends
  EXPECT_TRUE(parent->IsDestroyed());
  s.Tick(0.016f);
  EXPECT_EQ(s.Find("p"), nullptr);
  // A component marked for destruction still gets its whole frame, including its first Start,
  // before disable and destroy.
  EXPECT_EQ(gLog, "C.start C.update C.late C.disable C.destroy ");
  EXPECT_EQ(s.NodeCount(), 0u);
}

TEST(Scene, ManyNodesDestroyedInWavesLeaveTheSurvivorsFindableAndDestroyable) {
  // Enough nodes that the owner list closes its holes up more than once, with
  // survivors spread between the holes.
  Scene s;
  std::vector<Node*> roots;
  for (int i = 0; i < 1200; ++i) {
    Node* r = s.CreateNode("r" + std::to_string(i));
    s.CreateNode("c", r)->AddComponent<Marker>();
    roots.push_back(r);
  }
  ASSERT_EQ(s.NodeCount(), 2400u);
  // Each wave takes the 400 indices with i % 3 == wave, less the 100 of them with i % 4 == 3. That
  // is 300 roots and 600 nodes, so the count goes 2400, 1800, 1200, 600.
  for (int wave = 0; wave < 3; ++wave) {
    std::size_t destroyed = 0;
    for (int i = 0; i < 1200; ++i)
      if (roots[i] && i % 4 != 3 && i % 3 == wave) {
        s.Destroy(roots[i]);
        // The node is gone after the next Tick, so the pointer is forgotten now.
        roots[i] = nullptr;
        ++destroyed;
      }
    const std::size_t before = s.NodeCount();
    s.Tick(0.016f);
    EXPECT_EQ(s.NodeCount(), before - 2 * destroyed) << "wave " << wave;
  }
  ASSERT_EQ(s.NodeCount(), 600u);  // every fourth root and its child
  // The 300 survivors go one per frame. Each is looked up by path first, which shows that the
  // earlier removals did not lose or mix up the remaining nodes.
  for (int i = 3; i < 1200; i += 4) {
    ASSERT_EQ(s.Find("r" + std::to_string(i) + "/c"), roots[i]->Children()[0]) << i;
    s.Destroy(roots[i]);
    s.Tick(0.016f);
  }
  EXPECT_EQ(s.NodeCount(), 0u);
  EXPECT_NE(s.CreateNode("after"), nullptr);
  EXPECT_EQ(s.NodeCount(), 1u);
}

TEST(Scene, WorldTransformsComposeAndReparentingKeepsTheWorldPose) {
  Scene s;
  Node* parent = s.CreateNode("p");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale(2.0f);
  Node* child = s.CreateNode("c", parent);
  child->SetLocalPosition({0, 0, 1});
  // +z of a parent turned 90 degrees about y points along +x.
  EXPECT_TRUE(Near(child->Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(parent->Forward(), {1, 0, 0}));
  // Without a second argument the world pose is kept, so the inherited scale of 2 moves into the
  // child's own scale.
  child->SetParent(nullptr);
  EXPECT_TRUE(Near(child->Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));
  Node* other = s.CreateNode("o");
  other->SetPosition({0, 5, 0});
  // As a root the child had the local position (12, 0, 0). Kept under a parent at (0, 5, 0), it
  // gives (12, 5, 0).
  child->SetParent(other, false);  // local values kept
  EXPECT_TRUE(Near(child->Position(), {12, 5, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST(Scene, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 170, 5}};
  for (const auto& e : cases) {
    const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Orientations are compared instead of angles, since different Euler triples can describe the
    // same rotation.
    const glm::quat q1 = QuatFromEuler(e), q2 = QuatFromEuler(back);
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between them, so 1e-4 allows about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Scene, TimeScaleZeroFreezesScaledRoutinesButNotRealtimeOnes) {
  struct Waits : Component {
    int Scaled = 0, Real = 0;
    Routine S() {
      co_await WaitForSeconds(0.1f);
      ++Scaled;
    }
    Routine R() {
      co_await WaitForSecondsRealtime(0.1f);
      ++Real;
    }
  };
  Scene s;
  auto* w = s.CreateNode("w")->AddComponent<Waits>();
  w->StartRoutine(w->S());
  w->StartRoutine(w->R());
  s.GetTime().TimeScale = 0.0f;
  // Twenty frames make about 0.33 s of unscaled time, well past the 0.1 s wait, while scaled time
  // stays at zero.
  for (int i = 0; i < 20; ++i) s.Tick(1.0f / 60);
  EXPECT_EQ(w->Scaled, 0);
  EXPECT_EQ(w->Real, 1);
  s.GetTime().TimeScale = 1.0f;
  // The frozen routine was only held up, not lost: ten frames give about 0.17 s of scaled time and
  // it finishes.
  for (int i = 0; i < 10; ++i) s.Tick(1.0f / 60);
  EXPECT_EQ(w->Scaled, 1);
}

// Marking a moved subtree stops at nodes already marked; nothing that reads a
// node may miss a move because of that.
TEST(Scene, AMoveOfAParentReachesEveryChildThatWasReadAndItsWatchersOnce) {
  Scene scene;
  Node* root = scene.CreateNode("Root");
  Node* child = scene.CreateNode("Child", root);
  Node* leaf = scene.CreateNode("Leaf", child);
  struct Watch : NodeWatcher {
    int Heard = 0;
    void OnNodeChanged() override { ++Heard; }
  } watch;
  // The scene keeps using this address of a local object, so the watcher is taken off again before
  // the test ends.
  leaf->AddWatcher(&watch);
  const auto version = leaf->TransformVersion();  // reading re-arms it
  root->SetPosition({1, 0, 0});
  root->SetPosition({2, 0, 0});  // the leaf is still unread: no second call
  EXPECT_EQ(watch.Heard, 1);
  EXPECT_NE(leaf->TransformVersion(), version);
  EXPECT_TRUE(Near(leaf->Position(), {2, 0, 0}));
  // This read arms the watcher again; without it the next move could go unheard.
  const auto read = leaf->TransformVersion();
  child->SetLocalPosition({0, 1, 0});
  EXPECT_EQ(watch.Heard, 2);
  EXPECT_NE(leaf->TransformVersion(), read);
  EXPECT_TRUE(Near(leaf->Position(), {2, 1, 0}));
  // Watchers hear a change of layer as well as moves.
  leaf->SetLayer(5);
  EXPECT_EQ(watch.Heard, 3);
  leaf->RemoveWatcher(&watch);
  root->SetPosition({0, 0, 0});
  EXPECT_EQ(watch.Heard, 3);
  EXPECT_TRUE(Near(leaf->Position(), {0, 1, 0}));
}

// The loading screen builds the game scene in slices: the work runs in the
// same order as in one go, handing the frame back at node creations.
TEST(SlicedJob, BuildsInSlicesInTheOrderOfOneGo) {
  auto build = [](Scene& scene, std::vector<std::string>& order) {
    for (int i = 0; i < 50; ++i) {
      Node* n = scene.CreateNode("N" + std::to_string(i));
      for (int k = 0; k < 3; ++k) scene.CreateNode("C" + std::to_string(k), n);
      order.push_back(n->Name());
    }
  };
  Scene whole, sliced;
  std::vector<std::string> wholeOrder, slicedOrder, between;
  build(whole, wholeOrder);
  // The job works on sliced and slicedOrder by reference, so both must outlive it.
  SlicedJob job([&] { build(sliced, slicedOrder); });
  int slices = 0;
  // RunSlice returns true once the work is complete. The cap keeps a job that never completes from
  // hanging the test.
  while (!job.RunSlice(0.0) && slices < 10000) {
    ++slices;
    between.push_back(std::to_string(sliced.NodeCount()));  // the main loop runs between slices
  }
  EXPECT_TRUE(job.Done());
  EXPECT_EQ(slicedOrder, wholeOrder);
  EXPECT_EQ(sliced.NodeCount(), whole.NodeCount());
#if !defined(__SANITIZE_ADDRESS__)
  // The build creates 50 * 4 = 200 nodes, so 100 leaves room for creations that do not give the
  // frame back.
  EXPECT_GE(slices, 100);  // a zero budget gives the frame back at (nearly) every node
#endif
}
