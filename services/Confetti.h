#pragma once
// Bursts of confetti when a level is completed: one copy of the chosen effect
// under each spawn point, all destroyed when the game returns to the main menu.
#include <map>
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/ConfettiColors.h"
#include "core/enums/ConfettiTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

class Confetti : public CustomBehaviour {
 public:
  // Scene data.
  bool UseConfetti = true;
  ConfettiTypes ConfettiType = ConfettiTypes::Explosion;
  ConfettiColors ConfettiColor = ConfettiColors::Rainbow;
  std::vector<engine::Node*> SpawnPointList;
  // One effect per colour, in ConfettiColors order.
  std::vector<engine::Template> Directional;
  std::vector<engine::Template> Explosion;
  std::vector<engine::Template> Fountain;

  // Type name -> effect list, filled by Initialize.
  std::map<std::string, const std::vector<engine::Template>*> ConfettiDict;

  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  // The copies made at the last level completion (for tests and tools).
  const std::vector<engine::Node*>& SpawnedConfetti() const { return mSpawnedConfettiList; }

 private:
  void ActivateConfetties();
  void DestroyConfetties();
  const engine::Template* GetSelectedConfetti();

  const engine::Template* mSelectedConfetti = nullptr;
  std::vector<engine::Node*> mSpawnedConfettiList;
  engine::SubscriptionList mSubscriptions;
};
