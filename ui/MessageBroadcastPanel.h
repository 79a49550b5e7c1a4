#pragma once
// Short messages over everything else ("Ads not ready..."): the label pops in
// or shrinks away over one second, then the panel hides. A new message kills
// the running animation and starts over with its own text.
#include <string>
#include <string_view>

#include "core/enums/MessageAnimation.h"
#include "platform/tween/Sequence.h"
#include "ui/UIPanel.h"

namespace engine {
class RichText;
}

class MessageBroadcastPanel : public UIPanel {
 public:
  static constexpr float ANIMATION_SECONDS = 1.0f;

  engine::RichText* TextMessage = nullptr;  // set in the scene

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void OutputMessage(std::string_view message, MessageAnimation animation);
  void Pop(std::string_view message);
  void Shrink(std::string_view message);

 private:
  void Play(std::string_view message, float fromScale, float toScale);

  engine::Sequence mSequence;
};
