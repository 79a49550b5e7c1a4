// The pool itself: start-up copies, the spawn contract, reuse order, despawn
// rules, pools shared by class and the set-up errors.
#include <gtest/gtest.h>

#include "PoolFixture.h"
#include "core/pool/CoinObject.h"
#include "core/pool/ExamplePoolObject.h"

using namespace pooltest;

// Init is not called: the list is complete as soon as the component exists. The fixture's Set
// relies on this, because it uses the object type as an index into the list.
TEST(PoolManager, TheTemplateListStartsWithOneEntryPerObjectTypeInOrder) {
  PoolScene s;
  ASSERT_EQ(s.Pm->PoolPrefabs.size(), static_cast<std::size_t>(ObjectTypes::MAX));
  for (std::size_t i = 0; i < s.Pm->PoolPrefabs.size(); ++i) {
    EXPECT_EQ(s.Pm->PoolPrefabs[i].ObjectType, static_cast<ObjectTypes>(i));
    EXPECT_FALSE(s.Pm->PoolPrefabs[i].Prefab);
  }
}

TEST(PoolManager, StartupCopiesRestInThePoolInitialisedAndDespawnedOnce) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 3);
  s.Set(ObjectTypes::CollectableMoney, BanknoteTemplate("Spare"), 0);
  s.Init();
  // Destruction is deferred, so without this flush a copy already marked for removal could still
  // be counted below.
  s.Scene.FlushDestroyed();
  EXPECT_TRUE(s.Pm->IsInitialized());
  // Size 0 makes no copy, even though the template was looked at.
  EXPECT_EQ(s.CountComponents<Banknote>(), 3);
  EXPECT_EQ(s.Resting(typeid(Banknote)), 3u);
  EXPECT_GE(s.Pm->FindPoolController(typeid(Banknote))->Capacity(), 3u);
  // Visits every component in the scene; the cast picks out the banknotes and passes over the
  // managers and mesh renderers.
  s.Scene.ForEachComponent([&](engine::Component& c) {
    auto* b = dynamic_cast<Banknote*>(&c);
    if (!b) return;
    EXPECT_FALSE(b->IsActive);
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    EXPECT_EQ(b->GetNode()->Parent(), nullptr);
    EXPECT_EQ(b->GetGameManager(), s.Gm);
    EXPECT_EQ(b->Inits, 1);
    // OnDeSpawn runs for a start-up copy that was never spawned, so an override must not assume
    // that OnSpawn came before it.
    EXPECT_EQ(b->DeSpawns, 1);
    EXPECT_EQ(b->Spawns, 0);
  });
}

TEST(PoolManager, SpawnHandsOutAnActivePlacedInitialisedObject) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 1);
  s.Init();
  auto* b = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {1.0f, 2.0f, 3.0f});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsActive);
  EXPECT_TRUE(b->GetNode()->ActiveInHierarchy());
  EXPECT_EQ(b->GetNode()->Parent(), nullptr);
  EXPECT_EQ(b->GetNode()->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(b->GetGameManager(), s.Gm);
  EXPECT_EQ(b->Spawns, 1);
  // Reuse never initialises again.
  s.Pm->DeSpawnItem(b);
  // The pool holds a single copy, so this spawn must return the object that was just put back.
  ASSERT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}), b);
  EXPECT_EQ(b->Inits, 1);
  EXPECT_EQ(b->Spawns, 2);
  // The base class works as the requested class too.
  s.Pm->DeSpawnItem(b);
  // The pool is found through the template's class, and the result only has to be convertible to
  // the requested one.
  EXPECT_EQ(s.Pm->SpawnItem<PoolObject>(ObjectTypes::Money, {}), b);
}

TEST(PoolManager, WithoutAutoInitialiseAFreshCopyStaysUninitialised) {
  PoolScene s;
  // With size 0 nothing is resting, so the spawn below has to build a fresh copy. A start-up copy
  // would already be initialised.
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 0);
  s.Init();
  auto* b = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}, nullptr, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetGameManager(), nullptr);
  EXPECT_EQ(b->Inits, 0);
  // OnSpawn runs even though Initialize did not, so in this mode the hook sees a null game
  // manager.
  EXPECT_EQ(b->Spawns, 1);
}

TEST(PoolManager, ReusesLastInFirstOutThenMakesANewCopyWhenEmpty) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 0);
  s.Init();
  s.Scene.FlushDestroyed();
  // Taken after the flush, so that the later differences come from spawning alone.
  const std::size_t nodes = s.Scene.NodeCount();
  auto* a = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {});
  s.Pm->DeSpawnItem(a);
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}), a);
  // a is still handed out and nothing rests, which forces a second copy.
  auto* b = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {});
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(s.Scene.NodeCount(), nodes + 4);  // two copies of a root and its mesh
  // Last in, first out.
  s.Pm->DeSpawnItem(a);
  s.Pm->DeSpawnItem(b);
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}), b);
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}), a);
  EXPECT_EQ(s.Scene.NodeCount(), nodes + 4);
}

TEST(PoolManager, DespawningTwiceKeepsOneCopyAndRunsNoSecondOnDeSpawn) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 0);
  s.Init();
  auto* a = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {});
  EXPECT_TRUE(s.Pm->DeSpawnItem(a));
  // Despawning an object that already rests counts as success, not as an error, but has no further
  // effect.
  EXPECT_TRUE(s.Pm->DeSpawnItem(a));
  EXPECT_EQ(a->DeSpawns, 1);
  // A second entry for the same object would let two callers hold it at once.
  EXPECT_EQ(s.Resting(typeid(Banknote)), 1u);
  // Handed out once, then the pool is empty: never the same object twice.
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {}), a);
  auto* b = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {});
  EXPECT_NE(b, a);
  EXPECT_TRUE(a->IsActive);
  EXPECT_TRUE(a->GetNode()->ActiveSelf());

  // Null is the one input in this test that is answered with false.
  EXPECT_FALSE(s.Pm->DeSpawnItem(nullptr));

  // An object placed in the scene, never spawned, ignores a despawn.
  engine::Node* placed = s.Scene.CreateNode("Placed");
  auto* p = placed->AddComponent<Banknote>();
  // Returns true although nothing happens: the object stays active, its hook does not run and it
  // does not enter the pool.
  EXPECT_TRUE(s.Pm->DeSpawnItem(p));
  EXPECT_TRUE(placed->ActiveSelf());
  EXPECT_EQ(p->DeSpawns, 0);
  // a and b are both handed out at this point, so any resting object could only be the placed one.
  EXPECT_EQ(s.Resting(typeid(Banknote)), 0u);
}

TEST(PoolManager, SpawnedWithAParentThenDespawnedTheObjectStaysAtTheRootWhereItWas) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 1);
  s.Init();
  engine::Node* milestone = s.Scene.CreateNode("Milestone");
  // The parent is moved and turned so that local and world positions differ. The world point (12,
  // 3, 4) is (-4, 3, 2) in its space, so mistaking one for the other would show.
  milestone->SetPosition({10.0f, 0.0f, 0.0f});
  milestone->SetEulerAngles({0.0f, 90.0f, 0.0f});
  auto* b = s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {12.0f, 3.0f, 4.0f}, milestone);
  ASSERT_NE(b, nullptr);
  engine::Node* n = b->GetNode();
  EXPECT_EQ(n->Parent(), milestone);
  EXPECT_NEAR(glm::distance(n->Position(), glm::vec3(12.0f, 3.0f, 4.0f)), 0.0f, 1e-4f);
  // Translate moves along the world axes: z goes from 4 to 9. Along the parent's own turned axes x
  // would have grown instead.
  milestone->Translate({0.0f, 0.0f, 5.0f});
  const glm::vec3 last = n->Position();
  EXPECT_NEAR(glm::distance(last, glm::vec3(12.0f, 3.0f, 9.0f)), 0.0f, 1e-4f);
  // Despawning detaches the object but keeps its world position, so it rests where it was last
  // seen.
  s.Pm->DeSpawnItem(b);
  EXPECT_EQ(n->Parent(), nullptr);
  // A null parent alone is not enough: the node must also be back in the scene's list of roots.
  EXPECT_TRUE(std::find(s.Scene.Roots().begin(), s.Scene.Roots().end(), n) != s.Scene.Roots().end());
  EXPECT_EQ(milestone->ChildCount(), 0u);
  EXPECT_NEAR(glm::distance(n->Position(), last), 0.0f, 1e-4f);
  // The parent moving on does not drag the resting object along.
  milestone->Translate({0.0f, 0.0f, 5.0f});
  EXPECT_NEAR(glm::distance(n->Position(), last), 0.0f, 1e-4f);
}

// Pools are keyed by class, not by object type. A spawn of one type can therefore return a copy
// built from another type's template, so templates sharing a class must be interchangeable.
TEST(PoolManager, TwoTypesWhoseTemplatesCarryOneClassShareOnePool) {
  PoolScene s;
  s.Set(ObjectTypes::BestParticle, BanknoteTemplate("FromBest"), 1);
  s.Set(ObjectTypes::SecretDoorUnlock, BanknoteTemplate("FromDoor"), 1);
  s.Init();
  EXPECT_EQ(s.Pm->PoolCount(), 1u);
  EXPECT_EQ(s.Resting(typeid(Banknote)), 2u);
  // The door's copy went in last, so a spawn of the other type gets it first.
  auto* first = s.Pm->SpawnItem<Banknote>(ObjectTypes::BestParticle, {});
  auto* second = s.Pm->SpawnItem<Banknote>(ObjectTypes::BestParticle, {});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetNode()->Name(), "FromDoor");
  EXPECT_EQ(second->GetNode()->Name(), "FromBest");
  s.Pm->DeSpawnItem(second);
  // The copy was spawned as one type and comes back as the other, since both draw from the same
  // pool.
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::SecretDoorUnlock, {}), second);
}

TEST(PoolManager, SetUpFaultsLogTheTurkishMessageAndSpawnNothing) {
  // Each row requests a CoinObject and must fail for a different reason. The text is compared in
  // full, so a change of wording in the pool manager has to be repeated here.
  struct Case {
    const char* Name;
    ObjectTypes Type;
    bool WrongClass;
    std::string Message;
  };
  const Case cases[] = {
      {"type beyond the list", ObjectTypes::CoinObject, false,
       "CoinObject düzgün ayarlanmamış. Lütfen PoolManager' daki PoolPrefab[] listesindeki sıralama ile ve "
       "constanttaki CoinObject 'ın aynı sıralamada olduğundan emin olun."},
      {"empty entry", ObjectTypes::Slot, false,
       "Slot tipinde kayıtlı prefab yok. Lütfen PoolManager'a bu tipte prefab tanımlı olduğundan emin olun."},
      {"template without the class", ObjectTypes::Money, true,
       "Banknote prefabine CoinObject veya ondan türemiş bir classın ekli olduğundan emin olun."},
  };
  for (const Case& c : cases) {
    PoolScene s;
    s.Set(ObjectTypes::Money, BanknoteTemplate(), 1);
    // Slot still lies inside the shortened list and reaches the empty-entry check, while
    // CoinObject is now the first index past its end.
    s.Pm->PoolPrefabs.resize(static_cast<std::size_t>(ObjectTypes::CoinObject));  // the list ends before CoinObject
    s.Init();
    s.Scene.FlushDestroyed();
    const std::size_t nodes = s.Scene.NodeCount();
    // Created after Init, so that only messages from the spawn below are captured. Its destructor
    // restores the previous logger for the next case.
    LogCapture log;
    EXPECT_EQ(s.Pm->SpawnItem<CoinObject>(c.Type, {}), nullptr) << c.Name;
    // A copy built and then rejected is only marked for destruction, so it has to be flushed
    // before nodes are counted.
    s.Scene.FlushDestroyed();
    // Comparing the whole list also checks that the fault is logged exactly once and at error
    // level.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"error|" + c.Message}) << c.Name;
    EXPECT_EQ(s.Scene.NodeCount(), nodes) << c.Name;
    if (c.WrongClass) {
      EXPECT_EQ(s.Resting(typeid(Banknote)), 1u) << "a wrong request leaves the pool as it was";
    }
  }
}

TEST(PoolManager, TemplatesWithoutAPooledClassAreReportedAndLeaveNoNodes) {
  const engine::Template plain{"Plain",
                               [](engine::Scene& s, engine::Node* parent) { return s.CreateNode("Plain", parent); }};
  PoolScene s;
  s.Set(ObjectTypes::Slot, plain, 2);
  // Capture has to start before Init, because the first expected message comes from start-up.
  LogCapture log;
  s.Init();
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(plain, {}), nullptr);
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(ObjectTypes::Slot, {}), nullptr);
  s.Scene.FlushDestroyed();
  // One line from Init, then one for each spawn. Start-up names PoolObject because no particular
  // class was requested, while the spawns name Banknote. The size of 2 does not repeat the
  // start-up message.
  const std::vector<std::string> expected = {
      "error|Plain prefabine PoolObject veya ondan türemiş bir classın ekli olduğundan emin olun.",
      "error|Plain prefabine Banknote veya ondan türemiş bir classın ekli olduğundan emin olun.",
      "error|Plain prefabine Banknote veya ondan türemiş bir classın ekli olduğundan emin olun.",
  };
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(s.Scene.Find("Plain"), nullptr);
  // A template that fails the class check must not leave an empty pool behind.
  EXPECT_EQ(s.Pm->PoolCount(), 0u);
}

TEST(PoolManager, ATemplateFirstMetAtRunTimeGetsAPoolOfItsOwn) {
  PoolScene s;
  // Nothing was set, so Init creates no copies and the class below is unknown until the first
  // spawn.
  s.Init();
  const engine::Template marker{"Marker", [](engine::Scene& sc, engine::Node* parent) {
                                  engine::Node* n = sc.CreateNode("Marker", parent);
                                  n->AddComponent<ExamplePoolObject>();
                                  return n;
                                }};
  auto* m = s.Pm->SpawnItem<ExamplePoolObject>(marker, {0.0f, 1.0f, 0.0f});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetNode()->Position(), glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(s.CountComponents<ExamplePoolObject>(), 1);  // the copy that showed the class is the one handed out
  s.Pm->DeSpawnItem(m);
  // No entry gives a size for this template, so its pool gets the default capacity.
  EXPECT_EQ(s.Pm->FindPoolController(typeid(ExamplePoolObject))->Capacity(),
            static_cast<std::size_t>(PoolManager::DEFAULT_POOL_SIZE));
  EXPECT_EQ(s.Pm->SpawnItem<ExamplePoolObject>(marker, {}), m);
  EXPECT_EQ(s.CountComponents<ExamplePoolObject>(), 1);
}

TEST(PoolManager, ATemplateNotInTheListReusesARestingObjectOfItsClass) {
  PoolScene s;
  s.Set(ObjectTypes::GateLine, BanknoteTemplate("Listed"), 2);
  s.Init();
  s.Scene.FlushDestroyed();
  const int copies = s.CountComponents<Banknote>();
  // A gate's own stripe template, never in the list, of a class that has copies resting.
  auto* line = s.Pm->SpawnItem<Banknote>(BanknoteTemplate("GatesOwn"), {0.0f, 0.0f, 3.0f});
  ASSERT_NE(line, nullptr);
  s.Scene.FlushDestroyed();
  // Spawning from a template does not guarantee a node built by it, only an object of its class.
  EXPECT_EQ(line->GetNode()->Name(), "Listed");
  EXPECT_EQ(s.CountComponents<Banknote>(), copies);
  // Two copies rested after start-up and one of them is now handed out: 2 - 1 = 1.
  EXPECT_EQ(s.Resting(typeid(Banknote)), 1u);
  EXPECT_EQ(line->GetNode()->Position(), glm::vec3(0.0f, 0.0f, 3.0f));
}

TEST(PoolManager, SteadyStateSpawningMakesNoNodes) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 20);
  s.Init();
  // Created before the baseline, so that the row itself does not count as growth.
  engine::Node* row = s.Scene.CreateNode("Row");
  s.Scene.FlushDestroyed();
  const std::size_t nodes = s.Scene.NodeCount();
  std::vector<Banknote*> out;
  // Every cycle takes all 20 copies, so a single one not returned would force a new node in the
  // next cycle. Odd indices go under the row and even ones to the root, which covers both ways of
  // attaching.
  for (int cycle = 0; cycle < 200; ++cycle) {
    for (int i = 0; i < 20; ++i)
      out.push_back(
          s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {0.5f * i, 0.0f, 1.15f * cycle}, i % 2 ? row : nullptr));
    for (Banknote* b : out) s.Pm->DeSpawnItem(b);
    out.clear();
  }
  EXPECT_EQ(s.Scene.NodeCount(), nodes);
  EXPECT_EQ(s.Resting(typeid(Banknote)), 20u);
}

TEST(PoolManager, TemplatesThatShareANameButBuildDifferentClassesKeepTheirOwnPools) {
  PoolScene s;
  s.Init();
  // Both templates are called "Effect" but carry different classes, so the name alone cannot
  // identify a pool.
  const engine::Template note = BanknoteTemplate("Effect");
  const engine::Template marker{"Effect", [](engine::Scene& sc, engine::Node* parent) {
                                  engine::Node* n = sc.CreateNode("Marker", parent);
                                  n->AddComponent<ExamplePoolObject>();
                                  return n;
                                }};
  auto* b = s.Pm->SpawnItem<Banknote>(note, {});
  // Here a Banknote pool already exists for a template of the same name; this request must not be
  // sent to it.
  auto* m = s.Pm->SpawnItem<ExamplePoolObject>(marker, {});
  ASSERT_NE(b, nullptr);
  ASSERT_NE(m, nullptr);
  s.Pm->DeSpawnItem(b);
  s.Pm->DeSpawnItem(m);
  // Each request gets back its own object, which shows that despawning sorted the two into
  // separate pools.
  EXPECT_EQ(s.Pm->SpawnItem<Banknote>(note, {}), b);
  EXPECT_EQ(s.Pm->SpawnItem<ExamplePoolObject>(marker, {}), m);
}
