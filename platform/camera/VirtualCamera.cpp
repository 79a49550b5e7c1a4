/*
 * Each LateUpdate works out a clean pose from the node and its targets, lays the shake over it and
 * hands the result to the main camera if CameraBrain names this camera live. Enabling draws the
 * noise phases once and registers with the brain; disabling or destroying unregisters. A camera
 * that is not live still updates its output pose.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/camera/CameraBrain.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
// Each channel mixes three sines of unrelated frequencies, so the shake never
// visibly repeats; the weights add up to 1.
constexpr float OCTAVE_FREQUENCY[] = {1.0f, 2.17f, 4.31f};
constexpr float OCTAVE_WEIGHT[] = {0.6f, 0.3f, 0.1f};
// Per-channel spread so that the axes do not move in step.
constexpr float CHANNEL_FREQUENCY[] = {1.0f, 0.87f, 1.13f, 0.93f, 1.07f, 0.79f};

// True when no look rotation can be built: the target is within about 1e-5 units, or straight
// above or below, where the cross product with up vanishes. The distance test comes first so that
// normalize never gets a zero vector.
bool Degenerate(const glm::vec3& dir, const glm::vec3& up) {
  return glm::dot(dir, dir) < 1e-10f || glm::length(glm::cross(glm::normalize(dir), up)) < 1e-5f;
}
}  // namespace

bool VirtualCamera::IsLive() const {
  const Scene* s = GetScene();
  const CameraBrain* brain = s ? s->FindSystem<CameraBrain>() : nullptr;
  return brain && brain->LiveCamera() == this;
}

void VirtualCamera::OnEnable() {
  if (!mPhasesDrawn) DrawPhases();
  GetScene()->GetSystem<CameraBrain>().Register(this);
}

void VirtualCamera::OnDisable() {
  if (auto* brain = GetScene()->FindSystem<CameraBrain>()) brain->Unregister(this);
}

// Unregister ignores a camera that is not listed, so this does no harm after an earlier OnDisable.
void VirtualCamera::OnDestroy() { OnDisable(); }

void VirtualCamera::DrawPhases() {
  Random& rng = GetScene()->Rng();
  for (float& p : mPhases) p = rng.Range(0.0f, glm::two_pi<float>());
  mPhasesDrawn = true;
}

float VirtualCamera::NoiseChannel(int channel) const {
  float sum = 0.0f;
  // At FrequencyGain 1, channel 0 mixes 6, 13.02 and 25.86 cycles per second.
  const double base = mNoiseTime * NOISE_FREQUENCY * CHANNEL_FREQUENCY[channel] * glm::two_pi<double>();
  for (int k = 0; k < OCTAVES; ++k) {
    const double angle = base * OCTAVE_FREQUENCY[k] + mPhases[channel * OCTAVES + k];
    sum += OCTAVE_WEIGHT[k] * static_cast<float>(std::sin(angle));
  }
  return sum;
}

void VirtualCamera::LateUpdate() {
  Scene* scene = GetScene();
  Node* self = GetNode();
  Node* main = scene->MainCamera();
  const bool onMain = main == self;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);

  // Where the node is, without last frame's shake when the shake was put on it.
  const bool untouched = onMain && self->TransformVersion() == mWrittenVersion;
  glm::vec3 position = untouched ? mBasePosition : self->Position();
  glm::quat rotation = untouched ? mBaseRotation : self->Rotation();

  if (Follow) position = Follow->Position() + Offset;
  if (LookAt) {
    const glm::vec3 dir = LookAt->Position() + TrackedObjectOffset - position;
    // With no usable direction the rotation stays as it was.
    if (!Degenerate(dir, up)) rotation = glm::quatLookAtLH(glm::normalize(dir), up);
  }
  if (Follow) self->SetPosition(position);
  if (LookAt) self->SetRotation(rotation);

  // Summing scaled steps, instead of scaling the total time, lets FrequencyGain change without a
  // jump in the shake.
  mNoiseTime += static_cast<double>(GetTime().DeltaTime) * FrequencyGain;
  mNoisePosition = glm::vec3(0.0f);
  mNoiseRotation = glm::vec3(0.0f);
  if (AmplitudeGain != 0.0f) {
    for (int a = 0; a < 3; ++a) {
      mNoisePosition[a] = AmplitudeGain * PositionNoise[a] * NoiseChannel(a);
      mNoiseRotation[a] = AmplitudeGain * RotationNoise[a] * NoiseChannel(3 + a);
    }
  }
  // The rotation turns the offset into the camera's own axes; multiplying the shake on the right
  // makes it act about those axes too.
  mOutputPosition = position + rotation * mNoisePosition;
  mOutputRotation = rotation * QuatFromEuler(mNoiseRotation);

  if (!main || !IsLive()) return;
  main->SetPosition(mOutputPosition);
  main->SetRotation(mOutputRotation);
  if (auto* cam = main->GetComponent<Camera>()) cam->FieldOfView = FieldOfView;
  if (onMain) {
    mBasePosition = position;
    mBaseRotation = rotation;
    // Must be read after both writes to the node, or the next frame would take this camera's own
    // write for an outside move.
    mWrittenVersion = self->TransformVersion();
  }
}

}  // namespace engine
