/*
 * Sets the IDLE trigger on the player on entry and resets it on exit.
 */
#include "runner/IdleState.h"

#include "core/StateMachines.h"
#include "runner/PlayerStateMachine.h"

void IdleState::Enter() { PlayerStateMachine::SetTrigger(mPlayer, StateMachines::IDLE); }
void IdleState::Exit() { PlayerStateMachine::ResetTrigger(mPlayer, StateMachines::IDLE); }
