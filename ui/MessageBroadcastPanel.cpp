/*
 * Plays one message at a time by scaling its label inside a panel that hides itself when the tween
 * ends. OutputMessage picks the direction, and both directions meet in Play, which owns the single
 * sequence. An unknown animation value shows nothing.
 */
#include "ui/MessageBroadcastPanel.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/RichText.h"

void MessageBroadcastPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  mSequence = engine::TweenManager::Of(GetNode()).CreateSequence();
}

void MessageBroadcastPanel::OutputMessage(std::string_view message, MessageAnimation animation) {
  switch (animation) {
    case MessageAnimation::Shrink:
      Shrink(message);
      break;
    case MessageAnimation::Pop:
      Pop(message);
      break;
    default:
      break;
  }
}

void MessageBroadcastPanel::Pop(std::string_view message) { Play(message, 0.0f, 1.0f); }

void MessageBroadcastPanel::Shrink(std::string_view message) { Play(message, 1.0f, 0.0f); }

void MessageBroadcastPanel::Play(std::string_view message, float fromScale, float toScale) {
  mSequence.Kill();
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  mSequence = tm.CreateSequence();
  ShowPanel();
  if (!TextMessage) return;
  engine::Node* label = TextMessage->GetNode();
  // The start scale is set before the tween is made, so a label left at 0 by a shrink starts the
  // next one at full size.
  label->SetLocalScale(fromScale);
  TextMessage->SetText(message);
  mSequence.Append(tm.LocalScale(label, toScale, ANIMATION_SECONDS)).OnComplete([this] { HidePanel(); });
}
