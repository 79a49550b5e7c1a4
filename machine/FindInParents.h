#pragma once
// The first component of class T on a node or one of its parents. The level
// objects that the machine touches implement the machine's small interfaces
// next to their own bases, so the lookup casts across rather than down.
#include "platform/core/Component.h"
#include "platform/core/Node.h"

template <typename T>
T* FindInParents(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
