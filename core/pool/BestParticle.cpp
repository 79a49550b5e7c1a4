/*
 * Overrides the base spawn hook without calling it, so its Play is skipped.
 */
#include "core/pool/BestParticle.h"

void BestParticle::OnSpawn() { StartDespawnTimer(); }
