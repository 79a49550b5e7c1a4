#pragma once
// The runner that carries the machine down the track. For now it only knows
// whether a run is going on; movement, stamping and the rest come with the
// runner itself.
#include "core/CustomBehaviour.h"

class Player : public CustomBehaviour {
 public:
  bool CanMoveForward = false;     // forward movement runs each frame
  bool CanMoveHorizontal = false;  // sideways movement is accepted
  float SwipeSpeed = 0.02f;        // world units of sideways movement per pixel of drag
  float Boundary = 4.6f;           // half-width of the track for the player's x
  bool MiniGameActive = false;     // the money gun is aiming; drags go to it too

  void Initialize(GameManager* gameManager) override;
  // Starts a run.
  void StartGame();
  // Back to the start of the track, standing.
  void Idle();
  // Sideways move by a horizontal drag of `delta` pixels, kept on the track;
  // ignored unless sideways movement is allowed.
  void MoveHorizontal(float delta);
};
