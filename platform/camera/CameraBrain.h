#pragma once
// Decides which virtual camera of a scene drives the main camera: the enabled
// one with the highest Priority; between equal priorities the one enabled most
// recently, so switching a camera on takes over the view at once. Virtual
// cameras register themselves while they are enabled. A change of live camera
// is a cut: the new camera's pose is taken in the same frame.
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public SceneSystem {
 public:
  explicit CameraBrain(Scene& scene);

  // Called by VirtualCamera on enable and disable. Registering again counts
  // as a fresh activation.
  void Register(VirtualCamera* camera);
  void Unregister(VirtualCamera* camera);

  // The camera that drives the main camera, or null when none is enabled.
  VirtualCamera* LiveCamera() const;
  std::size_t CameraCount() const { return mCameras.size(); }

 private:
  struct Entry {
    VirtualCamera* Camera;
    std::uint64_t Activation;
  };
  std::vector<Entry> mCameras;
  std::uint64_t mNextActivation = 1;
};

}  // namespace engine
