#pragma once
// Maps the player's character states to animator triggers on the Player's own
// node: each state sets its trigger when entered and clears it when left. A
// general state runs beside the current one. The machine starts in Idle without
// entering it, so asking it for Idle at start-up fires nothing.
#include <memory>
#include <vector>

#include "core/enums/CharacterStates.h"
#include "runner/IPlayerState.h"

class Player;

class PlayerStateMachine {
 public:
  explicit PlayerStateMachine(Player* player);
  PlayerStateMachine(const PlayerStateMachine&) = delete;
  PlayerStateMachine& operator=(const PlayerStateMachine&) = delete;

  // Leaves the current state and enters `state`; nothing when it is already
  // current and not forced. A value outside CharacterStates is refused (logged)
  // and returns false.
  bool ChangeStateTo(CharacterStates state, bool force);

  // The current state first, then the general state.
  void Enter();
  void Execute();
  void Exit();

  Player* GetPlayer() const { return mPlayer; }
  IPlayerState* CurrentState() const { return mCurrentState; }
  IPlayerState* GeneralState() const { return mGeneralState; }
  // The state left by the last change; null before the first change.
  IPlayerState* PrevState() const { return mPrevState; }
  // The state of a CharacterStates value, or null outside the enumeration.
  IPlayerState* GetState(CharacterStates state) const;

  // The states fire through these: the trigger on the player's animator, when
  // the player's node has one (a player without an animator shows no poses).
  static void SetTrigger(Player* player, const char* trigger);
  static void ResetTrigger(Player* player, const char* trigger);

 private:
  Player* mPlayer;
  IPlayerState* mCurrentState = nullptr;
  IPlayerState* mGeneralState = nullptr;
  IPlayerState* mPrevState = nullptr;
  std::vector<std::unique_ptr<IPlayerState>> mStates;
};
