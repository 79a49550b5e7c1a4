/*
 * Moves one virtual camera between stored settings, one per camera situation, by blending its
 * lens, offset and aim or rotation. Initialize completes the list, makes the current type a valid
 * index and starts the first blend. Blends of the same value may overlap; each channel has a
 * serial number that tells which is newest, and its address is also the key under which the
 * channel's tweens are killed. Shakes run apart from this under their own key.
 */
#include "runner/CameraManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/camera/VirtualCamera.h"
#include "platform/tween/TweenManager.h"

std::vector<CameraOption> CameraManager::DefaultOptions() {
  std::vector<CameraOption> options(CAMERA_TYPE_COUNT);
  // Running: far enough behind to see the whole track width and the collector
  // behind the machine, aimed a little ahead of the runner.
  CameraOption& platform = options[static_cast<int>(CameraTypes::Platform)];
  // Angle and Rotation are both filled in each default because Blend uses just one of them,
  // depending on isLookAt.
  platform.CameraType = CameraTypes::Platform;
  platform.Offset = {0.0f, 15.0f, -16.0f};
  platform.Angle = {0.0f, 0.0f, 3.0f};
  platform.Rotation = {38.0f, 0.0f, 0.0f};
  platform.FOV = 60.0f;
  platform.Time = 1.0f;
  platform.Ease = engine::Ease::InOutSine;
  // Money gun: higher and further back, so the stacking area ahead shows.
  CameraOption& miniGame = options[static_cast<int>(CameraTypes::MiniGame)];
  miniGame.CameraType = CameraTypes::MiniGame;
  miniGame.Offset = {0.0f, 22.0f, -22.0f};
  miniGame.Angle = {0.0f, 0.0f, 8.0f};
  miniGame.Rotation = {36.0f, 0.0f, 0.0f};
  miniGame.FOV = 60.0f;
  miniGame.Time = 1.0f;
  miniGame.Ease = engine::Ease::InOutSine;
  // Level end: the steps are wider than the track, so widen the view.
  CameraOption& levelEnd = options[static_cast<int>(CameraTypes::LevelEnd)];
  levelEnd.CameraType = CameraTypes::LevelEnd;
  levelEnd.Offset = {0.0f, 15.0f, -16.0f};
  levelEnd.Angle = {0.0f, 0.0f, 5.0f};
  levelEnd.Rotation = {36.0f, 0.0f, 0.0f};
  levelEnd.FOV = 72.0f;
  levelEnd.Time = 1.0f;
  levelEnd.Ease = engine::Ease::InOutSine;
  return options;
}

void CameraManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (!VirtualCamera) spdlog::error("CameraManager : no virtual camera is set in the scene; the view will not move");
  if (CameraOptions.size() < CAMERA_TYPE_COUNT) {
    spdlog::warn("CameraManager : {} camera settings set in the scene, {} expected; the missing ones use the defaults",
                 CameraOptions.size(), CAMERA_TYPE_COUNT);
    const std::vector<CameraOption> defaults = DefaultOptions();
    // Each default is appended at its own index: with two settings in the scene, the third default
    // lands at index 2. Settings from the scene are kept.
    for (std::size_t i = CameraOptions.size(); i < CAMERA_TYPE_COUNT; ++i) CameraOptions.push_back(defaults[i]);
  }
  for (int i = 0; i < CAMERA_TYPE_COUNT; ++i) {
    const CameraTypes type = static_cast<CameraTypes>(i);
    // A wrong mark is only reported, because lookup by type goes by position in the list.
    if (CameraOptions[i].CameraType != type)
      spdlog::warn("CameraManager : camera setting {} is marked {}, but it is the {} setting", i,
                   static_cast<int>(CameraOptions[i].CameraType), ToString(type));
  }
  // The current type is used as an index below, so it has to be valid before the first blend.
  if (!IsSituation(CurrentCameraType)) {
    spdlog::warn("CameraManager : start camera {} is not a camera situation; starting on Platform",
                 static_cast<int>(CurrentCameraType));
    CurrentCameraType = CameraTypes::Platform;
  }

  TranslateCamera(CurrentCameraType);

  if (mTarget && VirtualCamera) {
    const CameraOption& current = CameraOptions[static_cast<int>(CurrentCameraType)];
    // A flag that is off leaves the camera's existing link as it is; it does not clear it.
    if (current.isFollow) VirtualCamera->Follow = mTarget;
    if (current.isLookAt) VirtualCamera->LookAt = mTarget;
  }
}

CameraOption CameraManager::GetCameraOption(CameraTypes cameraType) const {
  const int i = static_cast<int>(cameraType);
  // Returns a copy, so changing the result does not edit the stored setting. An unknown type falls
  // back to the first entry, or to a default-built one when the list is empty.
  if (IsSituation(cameraType) && i < static_cast<int>(CameraOptions.size())) return CameraOptions[i];
  spdlog::warn("CameraManager : no camera setting for camera type {}", i);
  if (!CameraOptions.empty()) return CameraOptions.front();
  return CameraOption{};
}

void CameraManager::TranslateCamera(CameraTypes cameraType) {
  const int i = static_cast<int>(cameraType);
  if (!IsSituation(cameraType) || i >= static_cast<int>(CameraOptions.size())) {
    spdlog::warn("CameraManager : no camera setting for camera type {}; the camera stays", i);
    return;
  }
  Blend(CameraOptions[i]);
  CurrentCameraType = cameraType;
}

void CameraManager::TranslateCamera(const CameraOption& option) {
  Blend(option);
  // Finds its slot by mark, not by position, and replaces the whole entry, mark included.
  // CurrentCameraType stays unchanged.
  for (CameraOption& stored : CameraOptions) {
    if (stored.CameraType == CameraTypes::Platform) {
      stored = option;
      return;
    }
  }
  spdlog::warn("CameraManager : no Platform camera setting to keep the edited setting in");
}

void CameraManager::Blend(const CameraOption& option) {
  // The tweens capture this local pointer, so a running blend keeps writing to the camera it
  // started with, which must outlive it.
  engine::VirtualCamera* cam = VirtualCamera;
  if (!cam) return;
  engine::TweenManager& tweens = engine::TweenManager::Of(GetNode());
  // A negative or undefined duration is a jump.
  const float time = std::max(0.0f, option.Time);

  // The lens uses the library's default ease, whatever the setting says.
  engine::Tween fov =
      tweens.To([cam] { return cam->FieldOfView; }, [cam](float v) { cam->FieldOfView = v; }, option.FOV, time);
  Track(FOV_CHANNEL, fov);

  engine::Tween offset =
      tweens.To([cam] { return cam->Offset; }, [cam](const glm::vec3& v) { cam->Offset = v; }, option.Offset, time);
  offset.SetEase(option.Ease);
  Track(OFFSET_CHANNEL, offset);

  // With look-at on, the camera is steered through the offset of its aim point; otherwise its node
  // is turned. Only the channel in use gets a new tween.
  if (option.isLookAt) {
    engine::Tween aim = tweens.To([cam] { return cam->TrackedObjectOffset; },
                                  [cam](const glm::vec3& v) { cam->TrackedObjectOffset = v; }, option.Angle, time);
    aim.SetEase(option.Ease);
    Track(AIM_CHANNEL, aim);
  } else {
    engine::Tween turn = tweens.Rotate(cam->GetNode(), option.Rotation, time, engine::RotateMode::Fast);
    turn.SetEase(option.Ease);
    Track(ROTATION_CHANNEL, turn);
  }
}

void CameraManager::Track(Channel channel, engine::Tween& tween) {
  // Older blends are not stopped here. If a 3 second blend is followed by a 1 second one, the
  // newer finishes first and then kills the older, which would otherwise go on pulling the value
  // to its old goal.
  const std::uint32_t serial = ++mChannelSerial[channel];
  tween.SetTarget(&mChannelSerial[channel]).OnComplete([this, channel, serial] {
    KillOlderThanNewest(channel, serial);
  });
}

void CameraManager::KillOlderThanNewest(Channel channel, std::uint32_t serial) {
  // Only the newest blend of a value clears the way; an older one finishing
  // early changes nothing.
  if (mChannelSerial[channel] != serial) return;
  engine::TweenManager::Of(GetNode()).Kill(&mChannelSerial[channel]);
}

void CameraManager::ShakeCamera(float intensity, float time) {
  engine::VirtualCamera* cam = VirtualCamera;
  if (!cam) return;
  engine::TweenManager& tweens = engine::TweenManager::Of(GetNode());
  // An earlier shake is stopped first, or its fade would keep writing over the new intensity.
  tweens.Kill(&mShakeKey);
  cam->AmplitudeGain = intensity;
  // Intensity 2 over 0.5 seconds is down to 1 after 0.25 seconds. Zero stands first in the max
  // because std::max returns its first argument when the comparison fails, so a NaN time becomes
  // 0.
  tweens
      .To([cam] { return cam->AmplitudeGain; }, [cam](float v) { cam->AmplitudeGain = v; }, 0.0f, std::max(0.0f, time),
          &mShakeKey)
      .SetEase(engine::Ease::Linear);
}

void CameraManager::OnDestroy() {
  // The tweens write into the camera through this manager's keys; none may
  // outlive it.
  if (!GetNode()) return;
  engine::TweenManager* tweens = GetScene()->FindSystem<engine::TweenManager>();
  if (!tweens) return;
  // The completion callbacks capture this manager as well, so every channel is cleared, not just
  // the one last used.
  for (auto& key : mChannelSerial) tweens->Kill(&key);
  tweens->Kill(&mShakeKey);
}
