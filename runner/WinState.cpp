/*
 * Sets WIN on entry and resets it on exit, so no unconsumed trigger lingers.
 */
#include "runner/WinState.h"

#include "core/StateMachines.h"
#include "runner/PlayerStateMachine.h"

void WinState::Enter() { PlayerStateMachine::SetTrigger(mPlayer, StateMachines::WIN); }
void WinState::Exit() { PlayerStateMachine::ResetTrigger(mPlayer, StateMachines::WIN); }
