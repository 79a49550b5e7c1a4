#include "core/CustomBehaviour.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/motion/CharacterController.h"
#include "platform/render/MeshRenderer.h"

void CustomBehaviour::Initialize(GameManager* gameManager) {
  mGameManager = gameManager;
  mInitialized = true;
}

engine::Node* CustomBehaviour::GetMainCamera() const {
  engine::Scene* s = GetScene();
  return s ? s->MainCamera() : nullptr;
}

engine::Animation* CustomBehaviour::GetAnimation() const { return CachedOwn(mAnimation); }
engine::Animator* CustomBehaviour::GetAnimator() const { return CachedOwn(mAnimator); }
engine::AudioSource* CustomBehaviour::GetAudioSource() const { return CachedOwn(mAudioSource); }
engine::CharacterController* CustomBehaviour::GetCharacterController() const {
  return CachedOwn(mCharacterController);
}
engine::MeshRenderer* CustomBehaviour::GetMeshRenderer() const { return CachedOwn(mMeshRenderer); }
engine::SkinnedMeshRenderer* CustomBehaviour::GetSkinnedMeshRenderer() const { return CachedOwn(mSkinnedMeshRenderer); }
engine::SkinnedMeshRenderer* CustomBehaviour::GetSkinnedMeshRendererInChildren() const {
  return CachedInChildren(mSkinnedMeshRendererInChildren);
}
