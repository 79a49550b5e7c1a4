/*
 * Acts only when entered and left, through the player pointer given at construction; the tick and
 * event hooks are empty, and neither pointer is deleted here.
 */
#pragma once
// Knocked out: the "Die" pose.
#include "runner/IPlayerState.h"

class Player;
class PlayerStateMachine;

class DieState : public IPlayerState {
 public:
  DieState(PlayerStateMachine* machine, Player* player) : mMachine(machine), mPlayer(player) {}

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
