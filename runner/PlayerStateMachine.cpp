/*
 * Owns one object per character state and switches between them by pointer, so a change allocates
 * nothing and the states live as long as the machine. A change runs Exit on the old state before
 * Enter on the new one, while the general state stays outside changes and only gets the forwarded
 * Enter, Execute and Exit calls.
 */
#include "runner/PlayerStateMachine.h"

#include <spdlog/spdlog.h>

#include "platform/anim/Animator.h"
#include "runner/DieState.h"
#include "runner/FailState.h"
#include "runner/GeneralState.h"
#include "runner/IdleState.h"
#include "runner/Player.h"
#include "runner/RunState.h"
#include "runner/WinState.h"

PlayerStateMachine::PlayerStateMachine(Player* player) : mPlayer(player) {
  // In CharacterStates order: the list is indexed by the enumeration.
  mStates.reserve(6);
  mStates.push_back(std::make_unique<IdleState>(this, player));
  mStates.push_back(std::make_unique<RunState>(this, player));
  mStates.push_back(std::make_unique<DieState>(this, player));
  mStates.push_back(std::make_unique<WinState>(this, player));
  mStates.push_back(std::make_unique<FailState>(this, player));
  mStates.push_back(std::make_unique<::GeneralState>(this));
  // Both pointers borrow from mStates, so the list must not lose or replace its entries
  // afterwards.
  mCurrentState = mStates.front().get();
  mGeneralState = mStates.back().get();
}

IPlayerState* PlayerStateMachine::GetState(CharacterStates state) const {
  const int i = static_cast<int>(state);
  if (i < 0 || i >= static_cast<int>(mStates.size())) return nullptr;
  return mStates[i].get();
}

bool PlayerStateMachine::ChangeStateTo(CharacterStates state, bool force) {
  IPlayerState* next = GetState(state);
  if (!next) {
    spdlog::error("PlayerStateMachine : no character state {}", static_cast<int>(state));
    return false;
  }
  // With force, the current state is left and entered again, which clears its trigger and sets it
  // anew; PrevState then equals CurrentState.
  if (next == mCurrentState && !force) return true;
  mPrevState = mCurrentState;
  mCurrentState->Exit();
  mCurrentState = next;
  mCurrentState->Enter();
  return true;
}

void PlayerStateMachine::Enter() {
  mCurrentState->Enter();
  mGeneralState->Enter();
}

void PlayerStateMachine::Execute() {
  mCurrentState->Execute();
  mGeneralState->Execute();
}

void PlayerStateMachine::Exit() {
  mCurrentState->Exit();
  mGeneralState->Exit();
}

void PlayerStateMachine::SetTrigger(Player* player, const char* trigger) {
  // A null player is tolerated as well as a missing animator.
  if (engine::Animator* animator = player ? player->GetAnimator() : nullptr) animator->SetTrigger(trigger);
}

void PlayerStateMachine::ResetTrigger(Player* player, const char* trigger) {
  if (engine::Animator* animator = player ? player->GetAnimator() : nullptr) animator->ResetTrigger(trigger);
}
