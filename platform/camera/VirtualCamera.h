#pragma once
// A virtual camera: works out where the scene's main camera should be and, while
// it is the live camera of its scene (see CameraBrain), puts the main camera
// there every frame in LateUpdate, after movement and tweens have run.
//  - Body: with a Follow target the camera sits at the target's world position
//    plus Offset (a world-space offset); without one it stays where its node is.
//  - Aim: with a LookAt target it looks at the target's world position plus
//    TrackedObjectOffset; without one it keeps its node's own rotation.
//  - Lens: FieldOfView (vertical, degrees) goes to the main camera's Camera.
//  - Noise: a handheld shake of AmplitudeGain times the profile (position in
//    the camera's own axes, rotation in degrees), made of sums of sines. It runs
//    on scaled time, so a paused game holds the picture still; the phases are
//    drawn once from the scene's random source, so a seeded run shakes the same.
// The pose without noise is written back to the camera's own node, as a rig
// would, so whoever reads the node sees where the camera is. Damping is not
// modelled: the camera is always exactly where these rules put it.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  // Base frequencies of the noise, in cycles per second at FrequencyGain 1.
  static constexpr float NOISE_FREQUENCY = 6.0f;

  int Priority = 10;
  Node* Follow = nullptr;
  Node* LookAt = nullptr;
  glm::vec3 Offset{0.0f, 10.0f, -10.0f};
  glm::vec3 TrackedObjectOffset{0.0f};
  float FieldOfView = 60.0f;

  float AmplitudeGain = 0.0f;
  float FrequencyGain = 1.0f;
  // Largest displacement at AmplitudeGain 1: world units along the camera's
  // right, up and forward, and degrees about its x, y and z axes.
  glm::vec3 PositionNoise{0.3f, 0.3f, 0.15f};
  glm::vec3 RotationNoise{1.2f, 1.2f, 0.6f};

  // The pose of the last LateUpdate, noise included (what the main camera got
  // when this camera was live).
  const glm::vec3& OutputPosition() const { return mOutputPosition; }
  const glm::quat& OutputRotation() const { return mOutputRotation; }
  // The noise offsets of the last LateUpdate (zero without a shake).
  const glm::vec3& NoisePosition() const { return mNoisePosition; }
  const glm::vec3& NoiseRotation() const { return mNoiseRotation; }
  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  static constexpr int CHANNELS = 6;  // position x, y, z, rotation x, y, z
  static constexpr int OCTAVES = 3;

  void DrawPhases();
  // Sum of the channel's sines at the current noise time, within [-1, 1].
  float NoiseChannel(int channel) const;

  std::array<float, CHANNELS * OCTAVES> mPhases{};
  bool mPhasesDrawn = false;
  double mNoiseTime = 0.0;
  glm::vec3 mOutputPosition{0.0f};
  glm::quat mOutputRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 mNoisePosition{0.0f};
  glm::vec3 mNoiseRotation{0.0f};
  // When the rig sits on the main camera's own node, the shaken pose lands on
  // that node; the clean pose is kept here so the shake does not pile up.
  glm::vec3 mBasePosition{0.0f};
  glm::quat mBaseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t mWrittenVersion = 0;
};

}  // namespace engine
