/*
 * Implements the getters through which components reach parts of their node, each passing its own
 * cache slot to a lookup helper of the base. The slots are mutable, so const getters can fill them
 * on first use. The includes bring in the full types that the header only declares.
 */
#include "core/CustomBehaviour.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/motion/CharacterController.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "ui/CustomButton.h"

// The flag is set before an override does its own setup, so IsInitialized tells that this base
// step ran, not that the whole component is ready. SetGameManager leaves the flag alone.
void CustomBehaviour::Initialize(GameManager* gameManager) {
  mGameManager = gameManager;
  mInitialized = true;
}

// Asked afresh on each call rather than cached, and null without a scene, so callers check the
// result.
engine::Node* CustomBehaviour::GetMainCamera() const {
  engine::Scene* s = GetScene();
  return s ? s->MainCamera() : nullptr;
}

// A null result is not remembered: the lookup repeats on each call until the part exists. Once
// found, the pointer is never refreshed.
engine::Animation* CustomBehaviour::GetAnimation() const { return CachedOwn(mAnimation); }
engine::Animator* CustomBehaviour::GetAnimator() const { return CachedOwn(mAnimator); }
engine::AudioSource* CustomBehaviour::GetAudioSource() const { return CachedOwn(mAudioSource); }
engine::CharacterController* CustomBehaviour::GetCharacterController() const { return CachedOwn(mCharacterController); }
engine::MeshRenderer* CustomBehaviour::GetMeshRenderer() const { return CachedOwn(mMeshRenderer); }
engine::SkinnedMeshRenderer* CustomBehaviour::GetSkinnedMeshRenderer() const { return CachedOwn(mSkinnedMeshRenderer); }
// Uses a slot separate from the own-node getter, so the two may hold different renderers.
engine::SkinnedMeshRenderer* CustomBehaviour::GetSkinnedMeshRendererInChildren() const {
  return CachedInChildren(mSkinnedMeshRendererInChildren);
}
engine::UIGroup* CustomBehaviour::GetUIGroup() const { return CachedOwn(mUIGroup); }
engine::Image* CustomBehaviour::GetImage() const { return CachedOwn(mImage); }
engine::Image* CustomBehaviour::GetImageInChildren() const { return CachedInChildren(mImageInChildren); }
engine::RectTransform* CustomBehaviour::GetRectTransform() const { return CachedOwn(mRectTransform); }
engine::Text* CustomBehaviour::GetText() const { return CachedOwn(mText); }
engine::Text* CustomBehaviour::GetTextInChildren() const { return CachedInChildren(mTextInChildren); }
engine::RichText* CustomBehaviour::GetRichText() const { return CachedOwn(mRichText); }
engine::Collider* CustomBehaviour::GetCollider() const { return CachedOwn(mCollider); }
engine::Collider* CustomBehaviour::GetColliderInChildren() const { return CachedInChildren(mColliderInChildren); }
engine::RigidBody* CustomBehaviour::GetRigidBody() const { return CachedOwn(mRigidBody); }
engine::ParticleSystem* CustomBehaviour::GetParticleSystem() const { return CachedOwn(mParticleSystem); }
::CustomButton* CustomBehaviour::GetCustomButton() const { return CachedOwn(mCustomButton); }
