#pragma once
// A group over a UI subtree, like a canvas group: its alpha multiplies the
// alpha of everything below it (nested groups multiply too); Interactable false
// stops every control below from reacting, though they still take touches;
// BlocksRaycasts false makes the subtree transparent to touches, which go to
// whatever lies underneath. A disabled group component has no effect.
#include "platform/core/Component.h"

namespace engine {

class UIGroup final : public Component {
 public:
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  // The combined effect of every group on a node and its ancestors.
  struct State {
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
  };
  // Folds this group into a state (alpha clamped to 0..1).
  void Apply(State& state) const;
  // Folds every enabled group of one node into a state.
  static void ApplyNode(const Node& node, State& state);
  // The state that holds for `node`: its own groups and all its ancestors'.
  static State Effective(const Node* node);
};

}  // namespace engine
