#pragma once
// A state of a state machine: entered, run each tick, left, and told of events.

class IState {
 public:
  virtual ~IState() = default;
  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;
  virtual void OnEvent() = 0;
};
