/*
 * Shows the collected keys as lit icons and slides the group in and out beside the menu. The start
 * of a run slides it out, a reset slides it in, and a key picked up during a run slides it in,
 * pops the new icon and slides it out again on two delayed calls. mCurrentKeyCount, set by
 * LoadKeyData, tells AnimateKey which icon is new. Once the gun's start level is at its maximum,
 * the slides and the pop are skipped.
 */
#include "ui/KeyPanel.h"

#include <algorithm>
#include <string>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/CustomEventManager.h"
#include "ui/CustomButton.h"
#include "ui/UIManager.h"

void KeyPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  LoadChestLevel();
  LoadKeyData(false);
  if (ButtonKey)
    ButtonKey->Initialize(
        uiManager, [this] { OnKeyButtonClicked(); }, true, true);
  mSubscriptions.Clear();
  GameManager* gm = GetGameManager();
  if (!gm) return;
  mSubscriptions += gm->OnStartGame.Subscribe([this] { FadeOut(); });
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] { FadeIn(false); });
  // Dropped with the panel, so the key handler goes before the player manager does.
  if (gm->PlayerManager) mSubscriptions += gm->PlayerManager->OnKeyCollected.Subscribe([this] { OnKeyCollected(); });
}

bool KeyPanel::IsGunAtMax() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->PlayerManager && gm->PlayerManager->IsMoneyGunStartLevelMax();
}

void KeyPanel::LoadChestLevel() {
  const GameManager* gm = GetGameManager();
  if (ChestLevelText && gm && gm->JsonConverter)
    ChestLevelText->SetText(std::to_string(gm->JsonConverter->PlayerData.MoneyGunStartLevel + 1));
}

void KeyPanel::LoadKeyData(bool withPlus) {
  for (engine::Image* icon : KeyImageList)
    if (icon) icon->SetEnabled(false);
  const GameManager* gm = GetGameManager();
  const int saved = gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.CollectedKeyCount : 0;
  // More saved keys than the chest takes still light only the slots before the last.
  mCurrentKeyCount = std::clamp(saved, 0, Constants::CHEST_OPEN_KEY_COUNT - 1) + (withPlus ? 1 : 0);
  // The count may exceed the number of icons in the scene, so lighting stops at the end of the
  // list.
  const int lit = std::min(mCurrentKeyCount, static_cast<int>(KeyImageList.size()));
  for (int i = 0; i < lit; ++i)
    if (engine::Image* icon = KeyImageList[static_cast<std::size_t>(i)]) icon->SetEnabled(true);
}

void KeyPanel::FadeIn(bool withPlus) {
  if (IsGunAtMax()) return;
  LoadKeyData(withPlus);
  LoadChestLevel();
  // Both slides share this sequence, and each kills the other's before starting, or two tweens
  // would pull the group in opposite directions.
  mFadeSequence.Kill();
  if (!KeyGroup) return;
  engine::Node* group = KeyGroup->GetNode();
  glm::vec3 p = group->LocalPosition();
  // Each entry starts from the hidden position, even when a slide was cut short; only x changes.
  // FadeOut has no such reset and leaves from wherever the group stands.
  group->SetLocalPosition({HIDDEN_X, p.y, p.z});
  engine::TweenManager& tm = engine::TweenManager::Of(group);
  mFadeSequence = tm.CreateSequence();
  mFadeSequence.Append(tm.LocalMoveX(group, SHOWN_X, FADE_IN_SECONDS).SetEase(engine::Ease::Linear));
}

void KeyPanel::FadeOut() {
  if (IsGunAtMax()) return;
  mFadeSequence.Kill();
  if (!KeyGroup) return;
  engine::Node* group = KeyGroup->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(group);
  mFadeSequence = tm.CreateSequence();
  mFadeSequence.Append(tm.LocalMoveX(group, HIDDEN_X, FADE_OUT_SECONDS).SetEase(engine::Ease::Linear));
}

void KeyPanel::OnKeyCollected() {
  GameManager* gm = GetGameManager();
  // The saved count: the key just picked up is saved when the level completes.
  if (gm && gm->CustomEventManager && gm->JsonConverter)
    gm->CustomEventManager->SendKeyCollected(gm->JsonConverter->PlayerData.CollectedKeyCount);
  if (IsGunAtMax()) return;
  // Comes before the delayed calls because it sets the count that AnimateKey reads.
  FadeIn(true);
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  // A second key soon after the first restarts both waits; otherwise the first key's call would
  // slide the group out too early.
  mAnimateKeyCall.Kill();
  mFadeOutCall.Kill();
  mAnimateKeyCall = tm.DelayedCall(ANIMATE_KEY_DELAY, [this] { AnimateKey(); });
  mFadeOutCall = tm.DelayedCall(FADE_OUT_DELAY, [this] { FadeOut(); });
}

void KeyPanel::AnimateKey() {
  mKeyCollectSequence.Kill();
  // The newest key is the last one counted: a count of 2 pops icon 1. A count of 0 gives -1, which
  // the test below turns away along with missing icons.
  const int index = mCurrentKeyCount - 1;
  if (index < 0 || index >= static_cast<int>(KeyImageList.size()) || !KeyImageList[static_cast<std::size_t>(index)])
    return;
  engine::Image* icon = KeyImageList[static_cast<std::size_t>(index)];
  // LoadKeyData has already lit this icon, so it is hidden again to appear with the pop.
  icon->SetEnabled(false);
  engine::Node* node = icon->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  // Grown while still hidden, so the pop starts from double size whatever runs first.
  node->SetLocalScale(KEY_POP_SCALE);
  mKeyCollectSequence = tm.CreateSequence();
  mKeyCollectSequence.AppendCallback([icon] { icon->SetEnabled(true); })
      .Append(tm.LocalScale(node, 1.0f, KEY_POP_SECONDS).SetEase(engine::Ease::InExpo));
}

void KeyPanel::OnKeyButtonClicked() {
  if (UIManager) UIManager->ShowBroadcastMessageTo(NEED_MORE_KEY_MESSAGE, MessageAnimation::Shrink);
}
