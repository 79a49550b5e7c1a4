#pragma once
// The block of the level finished panel that fills a picture of the next
// machine level by level. Each completed level adds 1/(levels left until the
// target level, this one included) of the missing part, so the bar is full on
// the target level of "NewMachineOfferLevels"; then the new machine offer opens.
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/tween/Sequence.h"
#include "ui/PanelSprite.h"

namespace engine {
class Image;
class RichText;
}  // namespace engine

class NewMachineProgressUI : public CustomBehaviour {
 public:
  static constexpr float FILL_SECONDS = 1.0f;
  static constexpr float HOLD_SECONDS = 1.0f;
  static constexpr float SHRINK_SECONDS = 0.5f;
  static constexpr float SHRINK_SCALE = 0.5f;

  // set in the scene
  engine::Image* ProgressImage = nullptr;            // filled by its fill amount: the next machine
  engine::Image* ProgressBackgroundImage = nullptr;  // the machine's background
  engine::RichText* RatioText = nullptr;             // the percentage
  std::vector<PanelSprite> DefaultMachineSprites;    // catalogue order
  std::vector<PanelSprite> MachineSprites;           // offer order, refilled at Initialize
  std::vector<PanelSprite> DefaultMachineBGSprites;
  std::vector<PanelSprite> MachineBGSprites;

  // Base; puts the pictures in the offer order of "NewMachineOfferOrderV23".
  void Initialize(GameManager* gameManager) override;

  bool CanShowMachineProgress() const;
  // The current level is past the last target level.
  bool IsAllMachineLevelShowed() const;
  // Every machine of the catalogue has been taken.
  bool IsMaxUpgradeDone() const;
  // The saved ratio plus its share of the missing part, 0..1.
  float CalculateRatio() const;
  void SetProgressImage();

  // Opens the block and fills the picture; at the end the offer opens (full) or
  // the reward follows.
  void Show();
  // Closes the block's group only.
  void Hide();

 private:
  void OnProgressShown(float ratio);

  engine::Sequence mProgressSequence;
};
