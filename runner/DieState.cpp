/*
 * Sets the DIE trigger on the player on entry and resets it on exit.
 */
#include "runner/DieState.h"

#include "core/StateMachines.h"
#include "runner/PlayerStateMachine.h"

void DieState::Enter() { PlayerStateMachine::SetTrigger(mPlayer, StateMachines::DIE); }
void DieState::Exit() { PlayerStateMachine::ResetTrigger(mPlayer, StateMachines::DIE); }
