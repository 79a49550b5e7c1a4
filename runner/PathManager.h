#pragma once
// Lays the straight path of a level: copies of one step template, one after
// another along the track, under a "Path" node of the active level. Each new
// path replaces the previous one.
#include <glm/glm.hpp>

#include "core/CustomBehaviour.h"
#include "platform/core/Template.h"

class LevelEnd;
class Level;

class PathManager : public CustomBehaviour {
 public:
  static constexpr float DEFAULT_STEP_LENGHT = 13.75f;

  // --- set in the scene ---
  bool HasCreatePath = false;       // off: levels bring their own track
  engine::Template PathStepObject;  // one step of the path
  float StepLenght = DEFAULT_STEP_LENGHT;
  glm::vec3 StartPointOffset{0.0f, 0.0f, -8.0f};
  bool HasLevelEnd = false;         // also lay a level-end track after the last step
  engine::Template LevelEndObject;  // the level-end track laid then

  void Initialize(GameManager* gameManager) override;

  // Removes the previous path, then (when HasCreatePath) lays stepCount steps
  // from the manager's position + StartPointOffset, StepLenght apart along +z,
  // under a new "Path" node of the active level; with HasLevelEnd, a level-end
  // track right after the last step, initialised and made the level's own.
  void CreateStraightPath(int stepCount);

  // The last path laid, or null.
  engine::Node* GetLastPath() const { return mLastPath; }
  // Where step i of a path starts (its copy's world position).
  glm::vec3 StepPosition(int i) const;
  // Where the level-end track of a path of stepCount steps goes.
  glm::vec3 LevelEndPosition(int stepCount) const;

 private:
  void RemoveLastPath();

  engine::Node* mLastPath = nullptr;
  // The level-end track laid with the last path, and the level it was given to.
  ::LevelEnd* mLastLevelEnd = nullptr;
  ::Level* mLastLevelEndOwner = nullptr;
};
