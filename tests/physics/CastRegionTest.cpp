// Rays cast inside a cast region must give exactly what a walk of the whole
// tree gives: the same volumes, in the same order (ties of equal distance
// included, since the machine's look-downs keep the last hit of a layer), while
// volumes are added, moved, switched off and destroyed between the rays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/RayCaster.h"

using namespace engine;

namespace {

constexpr float REGION_RAY_LENGTH = std::numeric_limits<float>::infinity();
constexpr float REGION_FRAME = 1.0f / 60.0f;

// One of two identical worlds driven by the same operations; only one of them casts in a region.
struct World {
  Scene S{"region"};
  PhysicsWorld& W = S.GetSystem<PhysicsWorld>();
  std::vector<Node*> Nodes;

  Node* Add(const glm::vec3& at, const glm::vec3& size, int layer) {
    Node* n = S.CreateNode("n" + std::to_string(Nodes.size()));
    n->SetPosition(at);
    n->SetLayer(layer);
    n->AddComponent<BoxCollider>()->SetSize(size);
    Nodes.push_back(n);
    return n;
  }
  // The hits as names and distances, nearest first.
  std::vector<std::pair<std::string, float>> Cast(const glm::vec3& origin, std::uint32_t mask, bool slanted = false) {
    std::vector<RaycastHit> hits;
    if (slanted)  // short enough to stay in the region
      W.RaycastAll(origin, {0.1f, -1.0f, 0.05f}, 11.5f, mask, hits);
    else
      W.RaycastAll(origin, {0.0f, -1.0f, 0.0f}, REGION_RAY_LENGTH, mask, hits);
    std::vector<std::pair<std::string, float>> out;
    for (const RaycastHit& h : hits) out.emplace_back(h.HitNode()->Name(), h.Distance);
    return out;
  }
};

// A region on all layers, and one on layers 2 and 3 only (as the machine's is on
// its look-downs' layers): there, rays on other layers walk, and volumes that
// come onto its layers while it is kept (printed, or switched on again: a new
// volume enters the tree on layer 1 and gets its own layer after) join it.
void RaysInARegionSeeWhatAWalkSees(std::uint32_t regionLayers) {
  World batched, walked;
  std::mt19937 rng(7);
  auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  // A track of volumes, many stacked in the same cells at the same heights, so
  // that rays meet ties; the track's floor lies under everything.
  auto addBoth = [&](const glm::vec3& at, const glm::vec3& size, int layer) {
    batched.Add(at, size, layer);
    walked.Add(at, size, layer);
  };
  addBoth({0.0f, -0.25f, 50.0f}, {20.0f, 0.5f, 200.0f}, 3);
  for (int i = 0; i < 600; ++i) {
    const glm::vec3 cell(std::floor(uniform(-4.0f, 4.0f)) + 0.5f, 0.1f * std::floor(uniform(0.0f, 3.0f)),
                         std::floor(uniform(0.0f, 40.0f)) * 0.5f);
    addBoth(cell, {1.0f, 0.1f, 0.45f}, 1 + i % 3);
  }
  batched.S.Tick(REGION_FRAME);
  walked.S.Tick(REGION_FRAME);

  int inside = 0;
  for (int round = 0; round < 12; ++round) {
    const float z0 = uniform(0.0f, 14.0f);
    batched.W.BeginCastRegion({-4.2f, 11.0f - PhysicsWorld::MAX_CAST_DISTANCE - 1.0f, z0 - 0.1f},
                              {5.5f, 12.0f, z0 + 7.0f}, regionLayers);
    for (int ray = 0; ray < 96; ++ray) {
      // A grid of look-downs over the region, plus now and then one outside it.
      const bool outside = ray % 17 == 16;
      const glm::vec3 origin(-4.025f + 1.15f * static_cast<float>(ray % 8), 11.0f,
                             outside ? z0 + 30.0f : z0 + 0.5f * static_cast<float>(ray / 8));
      const std::uint32_t mask = ray % 5 == 0   ? (1u << 1 | 1u << 3)
                                 : ray % 5 == 1 ? (1u << 3)
                                 : ray % 5 == 2 ? (1u << 2 | 1u << 3)
                                                : PhysicsWorld::ALL_LAYERS;
      const bool slanted = ray % 7 == 3;
      ASSERT_EQ(batched.Cast(origin, mask, slanted), walked.Cast(origin, mask, slanted))
          << "round " << round << " ray " << ray;
      if (!outside && (mask & ~regionLayers) == 0) ++inside;
      // Between rays the world changes as a stamp changes it.
      const int op = static_cast<int>(rng() % 8);
      const std::size_t pick = rng() % batched.Nodes.size();
      const glm::vec3 spot(origin.x + uniform(-0.6f, 0.6f), 0.1f * std::floor(uniform(0.0f, 3.0f)),
                           origin.z + uniform(-1.0f, 3.0f));
      for (World* w : {&batched, &walked}) {
        Node* n = w->Nodes[pick];
        switch (op) {
          case 0:  // a banknote printed under a slot
            w->Add(spot, {1.0f, 0.1f, 0.45f}, 1 + static_cast<int>(pick % 3));
            break;
          case 1:  // one moved there (a jump, or a small step)
            n->SetPosition(spot);
            break;
          case 2:
            n->SetPosition(n->Position() + glm::vec3(0.0f, 0.0f, 0.01f));
            break;
          case 3:  // switched off and on again, as a banknote taken from its pool
            if (auto* c = n->GetComponent<BoxCollider>()) {
              c->SetEnabled(false);
              c->SetEnabled(true);
            }
            break;
          case 4:
            if (auto* c = n->GetComponent<BoxCollider>()) c->SetEnabled(!c->Enabled());
            break;
          case 5:
            n->SetLayer(1 + static_cast<int>(pick % 3));
            break;
          default:
            break;
        }
      }
    }
    batched.W.EndCastRegion();
    // A frame between stamps: volumes rest, the tree may be rebuilt.
    batched.S.Tick(REGION_FRAME);
    walked.S.Tick(REGION_FRAME);
  }
  // Every ray inside a region on its layers was answered from it, the others by a walk.
  EXPECT_EQ(batched.W.CastsInRegion(), static_cast<std::size_t>(inside));
  EXPECT_GT(inside, 400);
  EXPECT_EQ(walked.W.CastsInRegion(), 0u);
}

TEST(CastRegionTest, RaysInARegionSeeWhatAWalkOfTheTreeSees) {
  for (const std::uint32_t layers : {PhysicsWorld::ALL_LAYERS, 1u << 2 | 1u << 3}) {
    SCOPED_TRACE(testing::Message() << "region layers " << layers);
    RaysInARegionSeeWhatAWalkSees(layers);
  }
}

}  // namespace

// A volume switched off before the region was walked is not among its leaves;
// switched on again in the same place it takes back its slot, and its tree leaf
// does not move: it joins the region when it gets its layer back.
TEST(CastRegionTest, AVolumeSwitchedBackOnWhereItWasIsSeenByTheRegion) {
  World w;
  w.Add({0.0f, -0.25f, 0.0f}, {20.0f, 0.5f, 20.0f}, 3);
  Node* note = w.Add({0.5f, 0.1f, 0.0f}, {1.0f, 0.1f, 0.45f}, 2);
  w.S.Tick(REGION_FRAME);
  note->GetComponent<BoxCollider>()->SetEnabled(false);
  w.S.Tick(REGION_FRAME);
  w.W.BeginCastRegion({-4.0f, -PhysicsWorld::MAX_CAST_DISTANCE, -4.0f}, {4.0f, 12.0f, 4.0f}, 1u << 2 | 1u << 3);
  const std::uint32_t mask = 1u << 2 | 1u << 3;
  ASSERT_EQ(w.Cast({0.5f, 11.0f, 0.0f}, mask).size(), 1u);  // the floor; the region is walked here
  note->GetComponent<BoxCollider>()->SetEnabled(true);
  const auto hits = w.Cast({0.5f, 11.0f, 0.0f}, mask);
  w.W.EndCastRegion();
  EXPECT_EQ(w.W.CastsInRegion(), 2u);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].first, note->Name());
}

// A look-down's test of a volume's bounds takes a shortcut of Bullet's general
// ray and box test; it must answer as that test does, to the last bit: on
// faces and edges, from inside, along a face, for flat and inverted boxes.
TEST(CastRegionTest, ALookDownTestsABoxAsBulletsRayTestDoes) {
  struct Case {
    btVector3 From, To, Min, Max;
    btScalar Param;
  };
  std::vector<Case> cases = {
      {{0, 5, 0}, {0, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},      // straight through
      {{1, 5, 0}, {1, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},      // down a face
      {{1, 5, 1}, {1, -5, 1}, {-1, -1, -1}, {1, 1, 1}, 1},      // down an edge
      {{1.0001f, 5, 0}, {1.0001f, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},
      {{0, 0.5f, 0}, {0, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},   // from inside
      {{0, 1, 0}, {0, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},      // from the top face
      {{0, 5, 0}, {0, 1, 0}, {-1, -1, -1}, {1, 1, 1}, 1},       // ends on the top face
      {{0, 5, 0}, {0, 2, 0}, {-1, -1, -1}, {1, 1, 1}, 1},       // ends above
      {{0, 5, 0}, {0, -5, 0}, {-1, 0, -1}, {1, 0, 1}, 1},       // flat
      {{0, 5, 0}, {0, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 0.3f},   // a nearer hit known
      {{0, 5, 0}, {0, -5, 0}, {-1, -1, -1}, {1, 1, 1}, 0.4f},   // exactly at the entry
      {{0, 5, 0}, {0, -5, 0}, {1, 1, 1}, {-1, -1, -1}, 1},      // inverted box
      {{0, -5, 0}, {0, 5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},      // upwards
      {{0, 5, 0}, {0, 5, 0}, {-1, -1, -1}, {1, 1, 1}, 1},       // no length
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
  std::uniform_int_distribution<int> grid(-6, 6);  // on half units: rays along faces and edges
  for (int i = 0; i < 4000; ++i) {
    const bool snapped = i % 2 == 0;
    const auto pick = [&] { return snapped ? grid(rng) * 0.5f : coord(rng); };
    btVector3 a(pick(), pick(), pick()), b(pick(), pick(), pick());
    if (i % 10 != 0) {  // one in ten stays inside out
      const btVector3 low = a;
      a.setMin(b);
      b.setMax(low);
    }
    const btScalar x = pick(), z = pick();
    cases.push_back({{x, pick() + 4.0f, z}, {x, pick() - 4.0f, z}, a, b, i % 3 == 0 ? btScalar(0.5f) : btScalar(1)});
  }
  int hits = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    btScalar param = c.Param;
    btVector3 normal;
    const bool bullet = btRayAabb(c.From, c.To, c.Min, c.Max, param, normal);
    EXPECT_EQ(detail::VerticalRayHitsAabb(c.From, c.To, c.Min, c.Max, c.Param), bullet) << "case " << i;
    hits += bullet;
  }
  EXPECT_GT(hits, 300);  // the random cases hit as well as miss
}

// A look-down's exact test of an unturned box takes the same kind of shortcut in
// the box's frame: the same answer, the same fraction and the same normal, to
// the last bit, or equal hits would sort differently.
TEST(CastRegionTest, ALookDownMeetsAnUnturnedBoxAsBulletsRayTestDoes) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
  std::uniform_real_distribution<float> size(0.0f, 2.0f);
  std::uniform_int_distribution<int> grid(-6, 6);  // on half units: rays along faces and edges
  int hits = 0, inside = 0;
  for (int i = 0; i < 6000; ++i) {
    const bool snapped = i % 2 == 0;
    const auto pick = [&] { return snapped ? grid(rng) * 0.5f : coord(rng); };
    const btVector3 half = snapped ? btVector3(std::abs(grid(rng)) * 0.5f, std::abs(grid(rng)) * 0.5f,
                                               std::abs(grid(rng)) * 0.5f)
                                   : btVector3(size(rng), i % 7 == 0 ? 1e-4f : size(rng), size(rng));
    const btScalar x = pick(), z = pick();
    // Down through the box, from inside it, ending inside it or short of it, and upwards.
    const btScalar top = i % 5 == 0 ? pick() : pick() + 4.0f, bottom = i % 4 == 0 ? pick() : pick() - 4.0f;
    const btVector3 from(x, i % 9 == 0 ? bottom : top, z), to(x, i % 9 == 0 ? top : bottom, z);
    const btScalar start = i % 3 == 0 ? btScalar(0.5f) : btScalar(1);
    btScalar bulletParam = start, ourParam = start;
    btVector3 bulletNormal(7, 7, 7), ourNormal(7, 7, 7);
    const bool bullet = btRayAabb(from, to, -half, half, bulletParam, bulletNormal);
    const bool ours = detail::VerticalRayHitsBox(from, to, half, ourParam, ourNormal);
    ASSERT_EQ(ours, bullet) << "case " << i;
    ASSERT_EQ(std::memcmp(&ourParam, &bulletParam, sizeof ourParam), 0) << "case " << i;
    if (bullet) {
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(std::memcmp(&ourNormal[k], &bulletNormal[k], sizeof(btScalar)), 0) << "case " << i << " axis " << k;
    }
    hits += bullet;
    inside += bullet && bulletNormal.isZero();
  }
  EXPECT_GT(hits, 500);   // the cases hit as well as miss
  EXPECT_GT(inside, 20);  // and some start inside (a zero normal)
}

// Every tree walk tests node boxes with a four-lane copy of Bullet's box test;
// it must answer as Bullet's own does: on touching faces, for inverted and flat
// boxes, and for a bound that is not a number (which intersects nothing).
TEST(CastRegionTest, TheWalksBoxTestAnswersAsBulletsDoes) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> grid(-4, 4);  // on half units: boxes that touch
  std::uniform_real_distribution<float> coord(-2.0f, 2.0f);
  int overlapping = 0;
  for (int i = 0; i < 6000; ++i) {
    const bool snapped = i % 2 == 0;
    const auto pick = [&] { return snapped ? grid(rng) * 0.5f : coord(rng); };
    btVector3 corners[4];
    for (btVector3& c : corners) c = btVector3(pick(), pick(), pick());
    if (i % 10 != 0) {  // one in ten stays inside out
      for (int k = 0; k < 4; k += 2) {
        const btVector3 low = corners[k];
        corners[k].setMin(corners[k + 1]);
        corners[k + 1].setMax(low);
      }
    }
    if (i % 97 == 0) corners[i % 4][i % 3] = std::numeric_limits<float>::quiet_NaN();
    const btDbvtVolume a = btDbvtVolume::FromMM(corners[0], corners[1]);
    const btDbvtVolume b = btDbvtVolume::FromMM(corners[2], corners[3]);
    const bool bullet = Intersect(a, b);
    ASSERT_EQ(detail::LeafCollector::Overlaps(a, b), bullet) << "case " << i;
    overlapping += bullet;
  }
  EXPECT_GT(overlapping, 600);  // the cases overlap as well as miss
}
