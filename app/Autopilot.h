#pragma once
// Plays the game the way a person would, through the UI only: it looks at what
// the screen shows and presses controls by their path. For now it starts every
// run from the main menu; steering, the money gun and the panels after a level
// come with the panels that ask for them.
#include <string>

class GameSession;

class Autopilot {
 public:
  // Called once per frame after the frame ran.
  void Step(GameSession& session);
  int Presses() const { return mPresses; }

 private:
  int mPresses = 0;
  int mCooldownFrames = 0;
};
