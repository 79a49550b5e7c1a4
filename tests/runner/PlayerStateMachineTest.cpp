/*
 * Checks how PlayerStateMachine moves between the CharacterStates values and which animator
 * triggers those moves set and clear. The tests give a machine a Player, call ChangeStateTo and
 * compare the current and previous states with what the Animator recorded. TriggerHistory shows
 * what was fired and in which order, while IsTriggerSet shows what is still set, so entering a
 * state and leaving it can be checked apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StateMachines.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "runner/GeneralState.h"
#include "runner/IdleState.h"
#include "runner/Player.h"
#include "runner/PlayerStateMachine.h"

namespace {

struct Runner {
  engine::Scene Scene;
  Player* Owner = nullptr;
  engine::Animator* Anim = nullptr;
  Runner() {
    engine::Node* n = Scene.CreateNode("Player");
    Anim = n->AddComponent<engine::Animator>();
    Owner = n->AddComponent<Player>();
  }
  const std::vector<std::string>& Fired() const { return Anim->TriggerHistory(); }
};

}  // namespace

TEST(PlayerStateMachine, StartsInIdleWithoutEnteringItAndWithTheGeneralStateBeside) {
  Runner r;
  PlayerStateMachine machine(r.Owner);
  EXPECT_EQ(machine.CurrentState(), machine.GetState(CharacterStates::Idle));
  EXPECT_NE(dynamic_cast<IdleState*>(machine.CurrentState()), nullptr);
  EXPECT_NE(dynamic_cast<GeneralState*>(machine.GeneralState()), nullptr);
  EXPECT_EQ(machine.PrevState(), nullptr);

  // Asking for the state that is already current succeeds without leaving or entering it unless
  // the second argument is true, so no trigger fires and no previous state is remembered.
  EXPECT_TRUE(machine.ChangeStateTo(CharacterStates::Idle, false));
  EXPECT_TRUE(r.Fired().empty());
  EXPECT_EQ(machine.PrevState(), nullptr);
}

TEST(PlayerStateMachine, ForcedIdleClearsAndSetsIdle) {
  Runner r;
  PlayerStateMachine machine(r.Owner);
  ASSERT_TRUE(machine.ChangeStateTo(CharacterStates::Idle, true));
  EXPECT_EQ(r.Fired(), std::vector<std::string>{StateMachines::IDLE});
  EXPECT_TRUE(r.Anim->IsTriggerSet(StateMachines::IDLE));
  // A forced change to the current state counts as a real change, so the state left and the state
  // entered are the same Idle object.
  EXPECT_EQ(machine.PrevState(), machine.GetState(CharacterStates::Idle));
}

TEST(PlayerStateMachine, RunFromIdleClearsIdleSetsRunAndRemembersIdle) {
  Runner r;
  // The machine starts in Idle without firing its trigger. Unless it is set by hand, the check
  // that leaving Idle clears it would pass with nothing to clear.
  r.Anim->SetTrigger(StateMachines::IDLE);  // as if Idle had been entered
  PlayerStateMachine machine(r.Owner);
  ASSERT_TRUE(machine.ChangeStateTo(CharacterStates::Run, false));
  EXPECT_FALSE(r.Anim->IsTriggerSet(StateMachines::IDLE));
  EXPECT_TRUE(r.Anim->IsTriggerSet(StateMachines::RUN));
  EXPECT_EQ(machine.CurrentState(), machine.GetState(CharacterStates::Run));
  EXPECT_EQ(machine.PrevState(), machine.GetState(CharacterStates::Idle));
}

TEST(PlayerStateMachine, EveryStateFiresItsOwnTriggerAndGeneralFiresNone) {
  struct Case {
    CharacterStates State;
    const char* Trigger;  // null: the state fires nothing
  };
  const Case cases[] = {{CharacterStates::Run, StateMachines::RUN},
                        {CharacterStates::Die, StateMachines::DIE},
                        {CharacterStates::Win, StateMachines::WIN},
                        {CharacterStates::Fail, StateMachines::FAIL},
                        {CharacterStates::General, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.State)));
    // A new scene and machine per case keep the history down to one entry, so it can be compared
    // whole.
    Runner r;
    PlayerStateMachine machine(r.Owner);
    ASSERT_TRUE(machine.ChangeStateTo(c.State, false));
    if (c.Trigger) {
      EXPECT_EQ(r.Fired(), std::vector<std::string>{c.Trigger});
    } else {
      EXPECT_TRUE(r.Fired().empty());
    }
    // Leaving it again clears what it set.
    ASSERT_TRUE(machine.ChangeStateTo(CharacterStates::Idle, false));
    if (c.Trigger) {
      EXPECT_FALSE(r.Anim->IsTriggerSet(c.Trigger));
    }
    EXPECT_TRUE(r.Anim->IsTriggerSet(StateMachines::IDLE));
  }
}

TEST(PlayerStateMachine, RefusesAStateOutsideTheEnumeration) {
  Runner r;
  PlayerStateMachine machine(r.Owner);
  ASSERT_TRUE(machine.ChangeStateTo(CharacterStates::Win, false));
  // The values lie below and above the enumeration. Passing true does not get round the range
  // check, and a refusal must leave both the current and the previous state as they were.
  for (int bad : {-1, 6, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(machine.ChangeStateTo(static_cast<CharacterStates>(bad), true));
    EXPECT_EQ(machine.CurrentState(), machine.GetState(CharacterStates::Win));
    EXPECT_EQ(machine.PrevState(), machine.GetState(CharacterStates::Idle));
    EXPECT_EQ(machine.GetState(static_cast<CharacterStates>(bad)), nullptr);
  }
  // One entry in the history, still set, means the refused calls neither left Win nor entered it
  // again.
  EXPECT_EQ(r.Fired(), std::vector<std::string>{StateMachines::WIN});
  EXPECT_TRUE(r.Anim->IsTriggerSet(StateMachines::WIN));
}

TEST(PlayerStateMachine, WorksOnAPlayerWithoutAnAnimator) {
  engine::Scene scene;
  // The node gets only a Player, so there is no Animator to take the trigger, yet the change must
  // still go through.
  Player* bare = scene.CreateNode("Player")->AddComponent<Player>();
  PlayerStateMachine machine(bare);
  EXPECT_TRUE(machine.ChangeStateTo(CharacterStates::Run, false));
  EXPECT_EQ(machine.CurrentState(), machine.GetState(CharacterStates::Run));
}
