/*
 * Shows a loading screen that counts up while another scene loads, then lets that scene take over.
 * Build creates the canvas, the texts and the loader and wires them together; Start then runs
 * LoadAsync as a routine, which holds the new scene back until the count has ended.
 */
#include "core/SceneLoader.h"

#include <string>

#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

void SceneLoader::Start() { StartRoutine(LoadAsync()); }

engine::Routine SceneLoader::LoadAsync() {
  engine::AsyncOperation* op = Manager ? Manager->LoadSceneAsync(SceneToLoad) : nullptr;
  // Set before the first wait, so the scene cannot activate in the middle of the count.
  if (op) op->AllowSceneActivation = false;
  // A fixed 101-step count, not the load's real progress.
  while (mProgressVal <= 100) {
    if (ProgressText) ProgressText->SetText(std::to_string(mProgressVal) + "%");
    ++mProgressVal;
    // The waits alone add up to 101 x 0.005 = 0.505 seconds, however fast the load is.
    co_await engine::WaitForSeconds(0.005f);
  }
  // Without a manager or an operation the count still runs to its end, but no scene change
  // follows.
  if (!op) co_return;
  while (!op->IsDone()) {
    op->AllowSceneActivation = true;
    co_await engine::NextFrame();
  }
}

SceneLoader* SceneLoader::Build(engine::Scene& scene, engine::SceneManager& manager, const std::string& sceneToLoad) {
  engine::Node* canvasNode = scene.CreateNode("LoadingCanvas");
  canvasNode->AddComponent<engine::Canvas>();
  canvasNode->AddComponent<engine::RectTransform>()->Stretch();

  engine::Node* bg = scene.CreateNode("Background", canvasNode);
  bg->AddComponent<engine::RectTransform>()->Stretch();
  bg->AddComponent<engine::Image>()->Color = {0.13f, 0.55f, 0.33f, 1.0f};

  engine::Node* title = scene.CreateNode("Title", canvasNode);
  auto* titleRect = title->AddComponent<engine::RectTransform>();
  titleRect->SetSize({900.0f, 200.0f});
  titleRect->AnchoredPosition = {0.0f, 220.0f};
  auto* titleText = title->AddComponent<engine::RichText>();
  titleText->SetFontSize(120.0f);
  titleText->SetText("<b>CASH <color=#FFD23F>PRESS</color></b>");

  engine::Node* progress = scene.CreateNode("ProgressText", canvasNode);
  auto* progressRect = progress->AddComponent<engine::RectTransform>();
  progressRect->SetSize({600.0f, 120.0f});
  progressRect->AnchoredPosition = {0.0f, -260.0f};
  auto* progressText = progress->AddComponent<engine::RichText>();
  progressText->SetFontSize(72.0f);

  // LoadAsync reads these fields, so they must be set before Start runs.
  auto* loader = scene.CreateNode("SceneLoader")->AddComponent<SceneLoader>();
  loader->ProgressText = progressText;
  loader->Manager = &manager;
  loader->SceneToLoad = sceneToLoad;
  return loader;
}
