/*
 * Holds the player in its pose between entry and exit without any work per tick or per event; the
 * machine and player pointers are borrowed, so both must outlive their use here.
 */
#pragma once
// Standing at the start of the track: the "Idle" pose.
#include "runner/IPlayerState.h"

class Player;
class PlayerStateMachine;

class IdleState : public IPlayerState {
 public:
  IdleState(PlayerStateMachine* machine, Player* player) : mMachine(machine), mPlayer(player) {}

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
