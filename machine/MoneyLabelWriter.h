#pragma once
// Writes the value labels of the banknotes whose value changed, once per frame
// at its end. Only changed banknotes are visited: a field of thousands of
// resting banknotes costs nothing here, where a late tick on each would.
#include <vector>

#include "platform/core/Scene.h"

class MoneyObject;

class MoneyLabelWriter : public engine::SceneSystem {
 public:
  explicit MoneyLabelWriter(engine::Scene& scene);
  void OnPhase(engine::FramePhase phase) override;
  void Queue(MoneyObject* note);
  void Forget(MoneyObject* note);

 private:
  std::vector<MoneyObject*> mQueued;
};
