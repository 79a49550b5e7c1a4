#pragma once
// The keys collected towards the chest and the money gun's chest level, at the
// top left of the main menu. The key group slides away when a run starts,
// slides in for a moment when a key is picked up during the run, and slides in
// again on the way back to the main menu. Once the money gun is at its highest
// start level the group stays where it is.
#include <vector>

#include "platform/core/Event.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
class RectTransform;
class RichText;
}  // namespace engine

class KeyPanel : public UIPanel {
 public:
  static constexpr float HIDDEN_X = -220.0f;
  static constexpr float SHOWN_X = 0.0f;
  static constexpr float FADE_IN_SECONDS = 0.75f;
  static constexpr float FADE_OUT_SECONDS = 0.3f;
  static constexpr float ANIMATE_KEY_DELAY = 0.6f;
  static constexpr float FADE_OUT_DELAY = 3.5f;
  static constexpr float KEY_POP_SCALE = 2.0f;
  static constexpr float KEY_POP_SECONDS = 0.5f;
  static constexpr const char* NEED_MORE_KEY_MESSAGE = "YOU NEED MORE KEY!";

  // set in the scene
  CustomButton* ButtonKey = nullptr;  // the key area; no press animation
  engine::RectTransform* KeyGroup = nullptr;
  engine::RichText* ChestLevelText = nullptr;
  std::vector<engine::Image*> KeyImageList;  // one icon per key slot, at least three

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void FadeIn(bool withPlus);
  void FadeOut();
  void AnimateKey();
  void LoadKeyData(bool withPlus);

  int CurrentKeyCount() const { return mCurrentKeyCount; }

 private:
  void LoadChestLevel();
  void OnKeyCollected();
  void OnKeyButtonClicked();
  bool IsGunAtMax() const;

  engine::Sequence mFadeSequence;
  engine::Sequence mKeyCollectSequence;
  engine::Tween mAnimateKeyCall;
  engine::Tween mFadeOutCall;
  int mCurrentKeyCount = 0;
  engine::SubscriptionList mSubscriptions;
};
