#pragma once
// A pipe beside the track that sucks banknotes in: a banknote whose volume
// meets the pipe's volume (tag "EnemyPipe") turns red, flies up the pipe along
// its waypoints and is gone, never credited. The pipe's mouth pulses as it
// swallows, and its label floats above it.
#include "level/Interactable.h"
#include "machine/IEnemyPipe.h"
#include "platform/tween/Tween.h"

class EnemyPipe : public Interactable, public IEnemyPipe {
 public:
  static constexpr float FLOAT_HEIGHT = 0.3f;
  static constexpr float FLOAT_TIME = 1.0f;  // each way
  static constexpr float MAX_DELAY = 0.3f;   // the random wait before a note turns red
  static constexpr float PULSE_SCALE = 1.2f;
  static constexpr float PULSE_TIME = 0.15f;  // each way

  // --- set in the scene: the waypoints of the suction path ---
  engine::Node* Zero = nullptr;
  engine::Node* First = nullptr;
  engine::Node* Second = nullptr;
  engine::Node* Third = nullptr;
  engine::Node* Fourth = nullptr;
  engine::Node* CanvasObject = nullptr;    // the floating label
  engine::Node* ScaleTransform = nullptr;  // the part that pulses

  // Starts the label's endless float.
  void Initialize(GameManager* gameManager) override;
  // Takes a banknote that has already switched its volume off and marked itself
  // collected: the flight ends with the note back in the pool.
  void OnInteract(MoneyObject* money) override;

  bool IsPulsing() const { return mScaleAnim; }

 private:
  void Pulse();

  bool mScaleAnim = false;
  engine::Tween mCanvasTween;
};
