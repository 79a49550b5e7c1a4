/*
 * Drives the confetti service through the game manager's events and looks at the scene afterwards.
 * The fixture gives the service its effect lists and two spawn points; completing a level then
 * puts a copy under each point, and going back to the main menu takes the copies away. The
 * fixture's tests vary one input of that path at a time, such as the switch, the chosen effect or
 * a gap in the lists. The last test builds the effects without the service and compares their
 * looks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "feedback/FeedbackFixture.h"
#include "platform/particles/ParticleSystem.h"
#include "services/Confetti.h"
#include "services/ConfettiTemplates.h"

namespace {

class ConfettiTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    for (const char* name : {"SpawnLeft", "SpawnRight"}) {
      engine::Node* p = Scene.CreateNode(name);
      // Index 5 is the first letter after "Spawn": the L of SpawnLeft gives x = -3, the R of
      // SpawnRight gives x = 3.
      p->SetPosition({name[5] == 'L' ? -3.0f : 3.0f, 1.0f, 10.0f});
      Points.push_back(p);
    }
    // Made uninitialised, so that the effects and spawn points are in place before Initialize ties
    // the service to the game manager.
    Fx = Make<Confetti>("Confetti", false);
    ConfettiTemplates::Fill(*Fx);
    Fx->SpawnPointList = Points;
    Fx->Initialize(Gm);
  }
  std::vector<engine::Node*> Points;
  Confetti* Fx = nullptr;
};

}  // namespace

TEST_F(ConfettiTest, LevelCompletionPutsOneCopyUnderEachSpawnPointAndTheMainMenuDestroysThem) {
  // Set after Initialize, so the choice has to be read when the level completes.
  Fx->ConfettiType = ConfettiTypes::Fountain;
  Fx->ConfettiColor = ConfettiColors::Romantic;
  Gm->LevelCompleted();
  ASSERT_EQ(Fx->SpawnedConfetti().size(), 2u);
  for (std::size_t i = 0; i < Points.size(); ++i) {
    ASSERT_EQ(Points[i]->ChildCount(), 1u);
    engine::Node* copy = Points[i]->GetChild(0);
    EXPECT_EQ(copy, Fx->SpawnedConfetti()[i]);
    EXPECT_EQ(copy->Name(), "ConfettiFountainRomantic");
    EXPECT_EQ(copy->Position(), Points[i]->Position());
  }
  Run(0.5f);
  auto* ps = Points[0]->GetChild(0)->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_GT(ps->ParticleCount(), 0);

  Gm->ResetToMainMenu();
  EXPECT_TRUE(Fx->SpawnedConfetti().empty());
  // Destroyed nodes have to be flushed out of the scene before the children are counted.
  Scene.FlushDestroyed();
  for (engine::Node* p : Points) EXPECT_EQ(p->ChildCount(), 0u);
  Gm->ResetToMainMenu();  // nothing left to destroy
  EXPECT_EQ(Points[0]->ChildCount(), 0u);
}

TEST_F(ConfettiTest, WithConfettiOffLevelCompletionCreatesNothingAndTheMainMenuDestroysNothing) {
  // A child that is not confetti shows that the reset leaves other nodes below a spawn point
  // alone. It is made before the count, so both later comparisons include it.
  engine::Node* marker = Scene.CreateNode("Marker", Points[0]);
  Fx->UseConfetti = false;
  const std::size_t nodes = Scene.NodeCount();
  Gm->LevelCompleted();
  EXPECT_EQ(Scene.NodeCount(), nodes);
  EXPECT_TRUE(Fx->SpawnedConfetti().empty());
  Gm->ResetToMainMenu();
  Scene.FlushDestroyed();
  EXPECT_EQ(Scene.NodeCount(), nodes);
  EXPECT_FALSE(marker->IsDestroyed());
}

TEST_F(ConfettiTest, TheCopyIsTheEffectOfTheChosenTypeAndColour) {
  const std::tuple<ConfettiTypes, ConfettiColors, const char*> cases[] = {
      {ConfettiTypes::Directional, ConfettiColors::Green, "ConfettiDirectionalGreen"},
      {ConfettiTypes::Explosion, ConfettiColors::Halloween, "ConfettiExplosionHalloween"},
      {ConfettiTypes::Explosion, ConfettiColors::Rainbow, "ConfettiExplosionRainbow"},
      {ConfettiTypes::Fountain, ConfettiColors::Magic, "ConfettiFountainMagic"},
  };
  for (const auto& [type, colour, name] : cases) {
    Fx->ConfettiType = type;
    Fx->ConfettiColor = colour;
    Gm->LevelCompleted();
    ASSERT_EQ(Fx->SpawnedConfetti().size(), 2u) << name;
    EXPECT_EQ(Fx->SpawnedConfetti()[0]->Name(), name);
    // Clearing between cases makes the count of two speak for the current case alone.
    Gm->ResetToMainMenu();
    Scene.FlushDestroyed();
  }
}

TEST_F(ConfettiTest, AMissingEffectOrSpawnPointIsSkipped) {
  Fx->Explosion.resize(2);  // a designer left out the later colours
  Fx->ConfettiType = ConfettiTypes::Explosion;
  Fx->ConfettiColor = ConfettiColors::Rainbow;
  Gm->LevelCompleted();
  EXPECT_TRUE(Fx->SpawnedConfetti().empty());

  Fx->ConfettiColor = ConfettiColors::Green;
  // Two of the three entries are usable now, so two copies are expected and the null one must not
  // stop the others.
  Fx->SpawnPointList.push_back(nullptr);
  Gm->LevelCompleted();
  EXPECT_EQ(Fx->SpawnedConfetti().size(), 2u);
}

TEST_F(ConfettiTest, ADestroyedConfettiNoLongerListens) {
  Scene.Destroy(Fx->GetNode());
  Scene.FlushDestroyed();
  // Counted after the flush, so a copy spawned by a listener left behind would show as a higher
  // number.
  const std::size_t nodes = Scene.NodeCount();
  Gm->LevelCompleted();
  Gm->ResetToMainMenu();
  EXPECT_EQ(Scene.NodeCount(), nodes);
}

TEST(ConfettiTemplates, EveryTypeAndPaletteIsItsOwnBurst) {
  engine::Scene scene;
  std::set<std::vector<float>> looks;
  for (int t = 0; t < 3; ++t) {
    const auto list = ConfettiTemplates::MakeList(static_cast<ConfettiTypes>(t));
    ASSERT_EQ(list.size(), 6u);
    for (int c = 0; c < 6; ++c) {
      // The same c picks the list entry and the palette below, so the lists must keep the order of
      // the colour enum.
      engine::Node* root = scene.Instantiate(list[static_cast<std::size_t>(c)]);
      ASSERT_NE(root, nullptr);
      std::vector<engine::ParticleSystem*> systems;
      root->GetComponentsInChildren(systems);
      ASSERT_GE(systems.size(), 4u) << root->Name();  // several paper colours per burst
      EXPECT_EQ(systems.size(), ConfettiTemplates::Palette(static_cast<ConfettiColors>(c)).size());
      // The look is four numbers of the first system plus four colour channels of each system: a
      // burst of four systems gives 4 + 4 * 4 = 20 values. One differing value is enough to make
      // two looks distinct.
      std::vector<float> look = {static_cast<float>(systems[0]->Shape.Type), systems[0]->Shape.Angle,
                                 systems[0]->StartSpeed.Max, systems[0]->RateOverTime};
      for (auto* ps : systems) {
        EXPECT_FALSE(ps->Looping) << root->Name();
        for (int k = 0; k < 4; ++k) look.push_back(ps->StartColor[k]);
      }
      EXPECT_TRUE(looks.insert(look).second) << root->Name() << " looks like another effect";
    }
  }
  // Every burst throws paper soon after it appears.
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60.0f);
  for (engine::Node* root : scene.Roots()) {
    std::vector<engine::ParticleSystem*> systems;
    root->GetComponentsInChildren(systems);
    int particles = 0;
    // Summed over the systems of one burst; a single colour may stay below the limit.
    for (auto* ps : systems) particles += ps->ParticleCount();
    EXPECT_GT(particles, 50) << root->Name();
  }
}
