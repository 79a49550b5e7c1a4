#include "platform/ui/UIGroup.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {

void UIGroup::Apply(State& state) const {
  const float a = std::isfinite(Alpha) ? std::clamp(Alpha, 0.0f, 1.0f) : 0.0f;
  state.Alpha *= a;
  state.Interactable = state.Interactable && Interactable;
  state.BlocksRaycasts = state.BlocksRaycasts && BlocksRaycasts;
}

void UIGroup::ApplyNode(const Node& node, State& state) {
  // Every selectable asks this of all its ancestors every frame: a type check
  // (the class is final) costs far less than a cast that fails on each component.
  for (const auto& c : node.Components()) {
    const Component* p = c.get();
    if (!p || typeid(*p) != typeid(UIGroup)) continue;
    if (const auto* g = static_cast<const UIGroup*>(p); g->Enabled()) g->Apply(state);
  }
}

UIGroup::State UIGroup::Effective(const Node* node) {
  State s;
  for (const Node* n = node; n; n = n->Parent()) ApplyNode(*n, s);
  return s;
}

}  // namespace engine
