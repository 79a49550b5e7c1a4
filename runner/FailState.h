/*
 * Works only at its two ends, setting a trigger on entry and resetting it on exit; ticks and
 * events do nothing, and the stored pointers are not owned.
 */
#pragma once
// The level is lost: the "Fail" pose.
#include "runner/IPlayerState.h"

class Player;
class PlayerStateMachine;

class FailState : public IPlayerState {
 public:
  FailState(PlayerStateMachine* machine, Player* player) : mMachine(machine), mPlayer(player) {}

  void Enter() override;
  void Execute() override {}
  void Exit() override;
  void OnEvent() override {}

  PlayerStateMachine* GetMachine() const { return mMachine; }
  void SetMachine(PlayerStateMachine* machine) { mMachine = machine; }
  Player* GetPlayer() const { return mPlayer; }

 private:
  PlayerStateMachine* mMachine;
  Player* mPlayer;
};
