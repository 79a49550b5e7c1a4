#include "platform/ui/UIGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UIGroup::Apply(State& state) const {
  const float a = std::isfinite(Alpha) ? std::clamp(Alpha, 0.0f, 1.0f) : 0.0f;
  state.Alpha *= a;
  state.Interactable = state.Interactable && Interactable;
  state.BlocksRaycasts = state.BlocksRaycasts && BlocksRaycasts;
}

void UIGroup::ApplyNode(const Node& node, State& state) {
  for (const auto& c : node.Components())
    if (const auto* g = dynamic_cast<const UIGroup*>(c.get()); g && g->Enabled()) g->Apply(state);
}

UIGroup::State UIGroup::Effective(const Node* node) {
  State s;
  for (const Node* n = node; n; n = n->Parent()) ApplyNode(*n, s);
  return s;
}

}  // namespace engine
