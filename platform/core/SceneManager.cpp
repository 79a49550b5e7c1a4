/*
 * Swaps whole scenes in and out, either in one call or spread over several Pumps. Both ways end in
 * MakeActive, which drops the old scene, installs the new one and then raises the callback.
 * LoadScene runs Activate there, with the old scene gone; a background load has already run it
 * inside its job, while the old scene was still active.
 */
#include "platform/core/SceneManager.h"

#include <spdlog/spdlog.h>

namespace engine {

void SceneManager::Register(const std::string& name, SceneDefinition def) { mDefinitions[name] = std::move(def); }

void SceneManager::MakeActive(std::unique_ptr<Scene> scene, const std::string& name, bool activated) {
  // The old scene (and every routine in it) goes before the new one starts.
  mActive.reset();
  mActive = std::move(scene);
  const auto it = mDefinitions.find(name);
  if (!activated && it != mDefinitions.end() && it->second.Activate) it->second.Activate(*mActive);
  if (OnSceneActivated) OnSceneActivated(*mActive);
}

Scene* SceneManager::LoadScene(const std::string& name) {
  const auto it = mDefinitions.find(name);
  if (it == mDefinitions.end()) {
    spdlog::error("SceneManager : no scene named '{}'", name);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name);
  if (it->second.Build) it->second.Build(*scene);
  MakeActive(std::move(scene), name);
  return mActive.get();
}

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    spdlog::error("SceneManager : no scene named '{}'", name);
    return nullptr;
  }
  // Whatever name was asked for, the caller gets the operation already under way.
  if (mPending) return mPending.get();  // one load at a time
  mPending = std::make_unique<AsyncOperation>();
  mPending->mName = name;
  return mPending.get();
}

void SceneManager::Pump() {
  // Frees the operation completed by the previous Pump, so a pointer from LoadSceneAsync must not
  // be used past this point.
  mFinished.reset();
  if (!mPending) return;
  AsyncOperation& op = *mPending;
  if (!op.mScene) {
    op.mScene = std::make_unique<Scene>(op.mName);
    Scene* scene = op.mScene.get();
    // The job keeps this pointer across slices; std::map entries stay put when other scenes are
    // registered.
    const SceneDefinition* def = &mDefinitions[op.mName];
    op.mJob = std::make_unique<SlicedJob>([scene, def] {
      if (def->Build) def->Build(*scene);
      if (def->Activate) def->Activate(*scene);
      scene->PrepareFirstFrame();
    });
    if (op.mJob->RunSlice(BUILD_SLICE_MS)) op.mProgress = 0.9f;
    return;  // the first Pump never activates
  }
  if (!op.mJob->Done()) {
    if (!op.AllowSceneActivation) {
      if (op.mJob->RunSlice(BUILD_SLICE_MS)) op.mProgress = 0.9f;
      return;
    }
    // Not built yet when its activation comes: the rest goes in this frame.
    spdlog::info("SceneManager : '{}' was not built when its activation came ({} slices); the rest is built now",
                 op.mName, op.mJob->Slices());
    op.mJob->RunToEnd();
  }
  if (!op.AllowSceneActivation) return;
  spdlog::debug("SceneManager : '{}' built in {} slices", op.mName, op.mJob->Slices());
  op.mProgress = 1.0f;
  op.mDone = true;
  op.mJob.reset();
  // Emptying mPending before the callback runs lets OnSceneActivated request another background
  // load and get a new operation.
  mFinished = std::move(mPending);
  MakeActive(std::move(mFinished->mScene), mFinished->mName, true);
}

}  // namespace engine
