#pragma once
// A state of the player's character.
#include "runner/IState.h"

class IPlayerState : public IState {};
