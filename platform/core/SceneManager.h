#pragma once
// Owns the active scene and loads others by name in the background with
// activation withheld, the way the loading screen needs it. A scene is built
// from a registered definition: Build makes the node tree (the "background"
// part), Activate runs once the scene becomes the active one.
//
// A background load builds the scene a slice per Pump (SlicedJob), within
// BUILD_SLICE_MS, and runs Activate in slices too, before the scene replaces the
// active one, so no frame carries the whole build. The first Pump only starts the
// work; once activation is allowed, whatever is left is finished in that Pump and
// the scene becomes active there, so a slow machine shows the game scene on the
// same frame as a fast one.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SlicedJob.h"

namespace engine {

struct SceneDefinition {
  std::function<void(Scene&)> Build;
  std::function<void(Scene&)> Activate;
};

class AsyncOperation {
 public:
  bool AllowSceneActivation = true;
  float Progress() const { return mProgress; }  // 0.9 once built, 1 when active
  bool IsDone() const { return mDone; }

 private:
  friend class SceneManager;
  std::string mName;
  std::unique_ptr<Scene> mScene;
  std::unique_ptr<SlicedJob> mJob;
  float mProgress = 0.0f;
  bool mDone = false;
};

class SceneManager {
 public:
  // Time a background load may take out of one frame. A slice runs over by up
  // to the work between two yield points (under a millisecond), and the rest of
  // the frame is small: 2.5 ms keeps a loading frame near 3.5 ms, leaving room
  // under an 8 ms frame for a busy machine's preemptions, and still builds the
  // game scene in about 70 of the loading screen's 101 frames.
  static constexpr double BUILD_SLICE_MS = 2.5;

  void Register(const std::string& name, SceneDefinition def);
  bool Has(const std::string& name) const { return mDefinitions.count(name) != 0; }

  // Builds and activates at once, replacing the active scene.
  Scene* LoadScene(const std::string& name);
  // Starts a background load; the scene is built on the next Pump and becomes
  // active on the first Pump after AllowSceneActivation is set.
  AsyncOperation* LoadSceneAsync(const std::string& name);

  // Called by the main loop between frames.
  void Pump();

  Scene* Active() const { return mActive.get(); }
  // Raised right after a scene became the active one.
  std::function<void(Scene&)> OnSceneActivated;

 private:
  void MakeActive(std::unique_ptr<Scene> scene, const std::string& name, bool activated = false);

  std::map<std::string, SceneDefinition> mDefinitions;
  std::unique_ptr<Scene> mActive;
  std::unique_ptr<AsyncOperation> mPending;
  std::unique_ptr<AsyncOperation> mFinished;  // kept one frame so callers can read IsDone
};

}  // namespace engine
