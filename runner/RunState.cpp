/*
 * Pairs setting RUN on entry with resetting it on exit, leaving no stale trigger.
 */
#include "runner/RunState.h"

#include "core/StateMachines.h"
#include "runner/PlayerStateMachine.h"

void RunState::Enter() { PlayerStateMachine::SetTrigger(mPlayer, StateMachines::RUN); }
void RunState::Exit() { PlayerStateMachine::ResetTrigger(mPlayer, StateMachines::RUN); }
