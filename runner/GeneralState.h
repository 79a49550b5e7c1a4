#pragma once
// Runs beside the current state; the character has nothing that needs it yet.
#include "runner/IPlayerState.h"

class PlayerStateMachine;

class GeneralState : public IPlayerState {
 public:
  explicit GeneralState(PlayerStateMachine* machine) : mMachine(machine) {}

  void Enter() override {}
  void Execute() override {}
  void Exit() override {}
  void OnEvent() override {}

  PlayerStateMachine* GetMachine() const { return mMachine; }
  void SetMachine(PlayerStateMachine* machine) { mMachine = machine; }

 private:
  PlayerStateMachine* mMachine;
};
