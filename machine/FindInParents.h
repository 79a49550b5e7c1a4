#pragma once
// The first component of class T on a node or one of its parents. The level
// objects that the machine touches implement the machine's small interfaces
// next to their own bases, so the lookup casts across rather than down.
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Node.h"

// A final class is matched by its exact type: a type comparison instead of a
// cast through the component's class tree (the look-downs and the banknotes'
// triggers ask this hundreds of times in a stamp frame).
template <typename T>
T* AsComponent(engine::Component* c) {
  if constexpr (std::is_final_v<T>) {
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <typename T>
T* FindInParents(const engine::Node* node) {
  for (const engine::Node* n = node; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (T* t = AsComponent<T>(c.get())) return t;
  return nullptr;
}
