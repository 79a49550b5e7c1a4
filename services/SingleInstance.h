#pragma once
// Lookup shared by the process-wide services: the stored instance, else the
// first one in the scene, else a new node named after the class.
#include "platform/core/Scene.h"

template <typename T>
T* FindOrCreateInstance(T*& stored, engine::Scene* scene, const char* nodeName) {
  if (stored) return stored;
  if (!scene) return nullptr;
  scene->ForEachComponent([&](engine::Component& c) {
    if (!stored)
      if (auto* t = dynamic_cast<T*>(&c)) stored = t;
  });
  if (!stored) stored = scene->CreateNode(nodeName)->AddComponent<T>();
  return stored;
}
