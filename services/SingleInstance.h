#pragma once
// Lookup shared by the process-wide services: the stored instance, else the
// first one in the scene, else a new node named after the class.
#include <cstddef>

#include "platform/core/Scene.h"
#include "platform/core/SlicedJob.h"

template <typename T>
T* FindOrCreateInstance(T*& stored, engine::Scene* scene, const char* nodeName) {
  if (stored) return stored;
  if (!scene) return nullptr;
  // The game scene's start-up asks this on a scene of tens of thousands of
  // components while the loading screen runs: the walk gives its slice back
  // when the slice is used up, like the node building around it.
  std::size_t visited = 0;
  scene->ForEachComponent([&](engine::Component& c) {
    if (stored) return;
    if (auto* t = dynamic_cast<T*>(&c)) stored = t;
    if (++visited % 512 == 0) engine::SlicedJob::YieldIfDue();
  });
  if (!stored) stored = scene->CreateNode(nodeName)->AddComponent<T>();
  return stored;
}
