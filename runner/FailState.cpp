/*
 * Sets the FAIL trigger on the player on entry and resets it on exit.
 */
#include "runner/FailState.h"

#include "core/StateMachines.h"
#include "runner/PlayerStateMachine.h"

void FailState::Enter() { PlayerStateMachine::SetTrigger(mPlayer, StateMachines::FAIL); }
void FailState::Exit() { PlayerStateMachine::ResetTrigger(mPlayer, StateMachines::FAIL); }
