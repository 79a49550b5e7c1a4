#pragma once
// The smallest pooled object: no hooks of its own. A template that only needs to
// appear and vanish (an unlock effect, a marker) carries it.
#include "core/pool/PoolObject.h"

class ExamplePoolObject : public PoolObject {
 public:
  void OnSpawn() override {}
  void OnDeSpawn() override {}
};
