#pragma once
// Films the run with the one virtual camera. Holds one CameraOption per camera
// situation (CameraTypes order) and blends the camera from one setting to the
// next with tweens: field of view, follow offset, and the aim offset or, for a
// setting that does not look at the target, the camera node's rotation. Also
// shakes the camera through its noise.
//
// Blends overlap: a new blend starts without stopping one still running, and
// since the later tween updates later in the frame it wins while both run. When
// the newest blend of a value finishes, the older tweens of that value are
// killed, so a slow old blend can never drag the camera off the setting that was
// asked for last.
#include <array>
#include <cstdint>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/CameraTypes.h"
#include "platform/tween/Tween.h"
#include "runner/CameraOption.h"

namespace engine {
class VirtualCamera;
}

class CameraManager : public CustomBehaviour {
 public:
  static constexpr int CAMERA_TYPE_COUNT = 3;

  // The situation in force; its scene value is the start situation.
  CameraTypes CurrentCameraType = CameraTypes::Platform;
  // One setting per situation, in CameraTypes order (set in the scene).
  std::vector<CameraOption> CameraOptions;
  // The follow camera of the run (set in the scene).
  engine::VirtualCamera* VirtualCamera = nullptr;

  // Settings for a portrait runner view: behind and above the runner looking
  // down the track; higher and further back for the mini game; wider on the
  // level-end track.
  static std::vector<CameraOption> DefaultOptions();

  // The node followed and aimed at (set in the scene).
  void SetTarget(engine::Node* target) { mTarget = target; }
  engine::Node* GetTarget() const { return mTarget; }

  // Base; completes a short settings list; blends to CurrentCameraType; then
  // points the camera at the target as the current setting says.
  void Initialize(GameManager* gameManager) override;

  void SwitchCamera(CameraTypes toType) { TranslateCamera(toType); }
  // A copy of the stored setting of a situation (the Platform one when the
  // type is not a situation).
  CameraOption GetCameraOption(CameraTypes cameraType) const;
  // Blends to the stored setting of a situation.
  void TranslateCamera(CameraTypes cameraType);
  // Blends to a setting edited live and stores it as the Platform setting.
  void TranslateCamera(const CameraOption& option);
  // Noise amplitude set to intensity, then linearly down to 0 in `time`
  // seconds. A new shake replaces a running one, so (0, t) stops it at once.
  void ShakeCamera(float intensity, float time);
  // Kept for callers that switched targets in an older rig; does nothing.
  void SwitchTarget() {}

  void OnDestroy() override;

 private:
  enum Channel { FOV_CHANNEL, OFFSET_CHANNEL, AIM_CHANNEL, ROTATION_CHANNEL, CHANNEL_COUNT };

  static bool IsSituation(CameraTypes type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < CAMERA_TYPE_COUNT;
  }
  void Blend(const CameraOption& option);
  // Tags a fresh blend tween of a channel so that, when it is the newest one of
  // its channel and finishes, the older ones of the channel go.
  void Track(Channel channel, engine::Tween& tween);
  void KillOlderThanNewest(Channel channel, std::uint32_t serial);

  engine::Node* mTarget = nullptr;
  // Addresses used as tween targets: one per blended value, one for the shake.
  std::array<std::uint32_t, CHANNEL_COUNT> mChannelSerial{};
  std::uint8_t mShakeKey = 0;
};
