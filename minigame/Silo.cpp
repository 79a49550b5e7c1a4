/*
 * Shows silo parts cumulatively: level 3 shows parts 0 to 2.
 */
#include "minigame/Silo.h"

void Silo::SetLevel(int level) {
  for (std::size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i]) Levels[i]->SetActive(static_cast<int>(i) < level);
}
