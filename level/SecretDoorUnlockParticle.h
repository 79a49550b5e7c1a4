#pragma once
// The burst over a secret gate that unlocks. Nothing of its own: a class of its
// own gives it a pool of its own, so a spawn never hands out another effect
// (the pool keys its stacks by class).
#include "core/pool/PoolParticleObject.h"

class SecretDoorUnlockParticle : public PoolParticleObject {};
