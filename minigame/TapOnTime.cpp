/*
 * Puts up a tap target in one of two forms, an on-screen bar or a 3D object, and passes taps on to
 * it. Set-up removes the previous copy, instantiates the template for the chosen type, finds its
 * component and subscribes to touches last. A failed step returns before that, so no taps are
 * delivered to a half-built target. Deactivate drops the subscriptions and the copy again.
 */
#include "minigame/TapOnTime.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "minigame/TapOnTimeController.h"
#include "minigame/Target.h"
#include "platform/core/Scene.h"
#include "runner/InputManager.h"

void TapOnTime::Initialize(GameOptions* gameOptions) {
  GameMechanic::Initialize(gameOptions);
  InitializeCustomOptions();
}

engine::Template TapOnTime::GetTapOnTime() const {
  // The alignment's numeric value is the list index, so the list order has to match the enum.
  const auto index = static_cast<std::size_t>(Alignment);
  return index < TapOnTimeControllerList.size() ? TapOnTimeControllerList[index] : engine::Template{};
}

void TapOnTime::InitializeCustomOptions() {
  GameMechanic::InitializeCustomOptions();
  // Set-up may run again, so the old copy has to go before mCopy is overwritten.
  Deactivate();
  engine::Scene* scene = GetScene();
  GameManager* gm = GetGameManager();
  if (!scene || !gm) return;

  if (Type == TapOnTimeTypes::Type2D) {
    const engine::Template bar = GetTapOnTime();
    if (!bar || !BarParent) {
      spdlog::error("TapOnTime : no bar template for alignment {} or no HUD panel", ToString(Alignment));
      return;
    }
    engine::Node* copy = scene->Instantiate(bar, BarParent);
    mCopy = copy;
    mCurrentTapOnTimeController = copy ? copy->GetComponentInChildren<::TapOnTimeController>(true) : nullptr;
    if (!mCurrentTapOnTimeController) {
      spdlog::error("TapOnTime : the bar template '{}' has no TapOnTimeController", bar.Name);
      // A copy without the component could never react to taps, so it is removed instead of
      // staying on the panel.
      if (copy) scene->Destroy(copy);
      mCopy = nullptr;
      return;
    }
    mCurrentTapOnTimeController->Initialize(gm);
  } else {
    if (!Target3D) {
      spdlog::error("TapOnTime : no 3D target template");
      return;
    }
    engine::Node* copy = scene->Instantiate(Target3D, nullptr);
    mCopy = copy;
    if (copy) {
      copy->SetPosition(TargetPosition);
      copy->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    mCurrentTarget = copy ? copy->GetComponentInChildren<::Target>(true) : nullptr;
    if (!mCurrentTarget) {
      spdlog::error("TapOnTime : the target template '{}' has no Target", Target3D.Name);
      if (copy) scene->Destroy(copy);
      mCopy = nullptr;
      return;
    }
    mCurrentTarget->Initialize(gm);
  }
  ListenToTaps();
}

void TapOnTime::ListenToTaps() {
  mTapLinks.Clear();
  mTouchHeld = false;
  InputManager* input = GetGameManager() ? GetGameManager()->InputManager : nullptr;
  if (!input) {
    spdlog::error("TapOnTime : no InputManager; taps cannot reach the mechanic");
    return;
  }
  // One press gives one tap: at its first move or, if it never moved, at its end. In a press with
  // three moves the first one fires, the other two are ignored, and the end just releases
  // mTouchHeld.
  mTapLinks += input->OnTouchMove.Subscribe([this](const glm::vec3&) {
    if (mTouchHeld) return;
    mTouchHeld = true;
    OnTouched();
  });
  mTapLinks += input->OnTouchEnd.Subscribe([this](const glm::vec3&) {
    if (!mTouchHeld) OnTouched();
    mTouchHeld = false;
  });
}

void TapOnTime::OnTouched() {
  if (Type == TapOnTimeTypes::Type2D) {
    if (mCurrentTapOnTimeController) mCurrentTapOnTimeController->Clicked();
  } else if (mCurrentTarget) {
    mCurrentTarget->Clicked();
  }
}

void TapOnTime::Deactivate() {
  GameMechanic::Deactivate();
  // The handlers go first so that none can reach a component whose node is being destroyed. Both
  // component pointers refer into the copy, so they are cleared along with it.
  mTapLinks.Clear();
  mTouchHeld = false;
  engine::Scene* scene = GetScene();
  if (mCopy && scene) scene->Destroy(mCopy);
  mCopy = nullptr;
  mCurrentTapOnTimeController = nullptr;
  mCurrentTarget = nullptr;
}

void TapOnTime::OnDestroy() { mTapLinks.Clear(); }
