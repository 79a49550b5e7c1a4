#pragma once
// The effect of a machine part breaking off. Nothing of its own: being a class of
// its own gives it a pool of its own, apart from the other particle effects.
#include "core/pool/PoolParticleObject.h"

class BreakParticle : public PoolParticleObject {};
