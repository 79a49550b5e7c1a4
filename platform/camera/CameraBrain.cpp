/*
 * Stamps each registered camera with a growing activation number and picks the live one by a fresh
 * scan on every query, so a changed Priority counts at once without registering again.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/VirtualCamera.h"

namespace engine {

CameraBrain::CameraBrain(Scene& /*scene*/) { mCameras.reserve(8); }

void CameraBrain::Register(VirtualCamera* camera) {
  if (!camera) return;
  for (Entry& e : mCameras) {
    if (e.Camera == camera) {
      e.Activation = mNextActivation++;
      return;
    }
  }
  mCameras.push_back({camera, mNextActivation++});
}

void CameraBrain::Unregister(VirtualCamera* camera) {
  // The list does not own its cameras, and LiveCamera dereferences every entry, so a camera must
  // be removed before it dies.
  std::erase_if(mCameras, [camera](const Entry& e) { return e.Camera == camera; });
}

VirtualCamera* CameraBrain::LiveCamera() const {
  const Entry* best = nullptr;
  for (const Entry& e : mCameras) {
    if (!e.Camera->IsActiveAndEnabled()) continue;
    if (!best || e.Camera->Priority > best->Camera->Priority ||
        (e.Camera->Priority == best->Camera->Priority && e.Activation > best->Activation))
      best = &e;
  }
  return best ? best->Camera : nullptr;
}

}  // namespace engine
