#pragma once
// Base of every game component: the GameManager back-reference, the virtual
// Initialize that the component's owner calls, and cached access to the parts
// of the component's own node.
#include "platform/core/Component.h"
#include "platform/core/Node.h"

class GameManager;
class CustomButton;
namespace engine {
class Animation;
class Animator;
class AudioSource;
class CharacterController;
class MeshRenderer;
class SkinnedMeshRenderer;
class UIGroup;
class Image;
class RectTransform;
class Text;
class RichText;
class Collider;
class RigidBody;
class ParticleSystem;
}  // namespace engine

class CustomBehaviour : public engine::Component {
 public:
  GameManager* GetGameManager() const { return mGameManager; }
  void SetGameManager(GameManager* gm) { mGameManager = gm; }

  // Stores the back-reference. Overrides call the base first, then set up.
  virtual void Initialize(GameManager* gameManager);
  bool IsInitialized() const { return mInitialized; }

  // Parts of the own node, looked up on first access and kept.
  engine::Animation* GetAnimation() const;
  engine::Animator* GetAnimator() const;
  engine::AudioSource* GetAudioSource() const;
  engine::CharacterController* GetCharacterController() const;
  engine::MeshRenderer* GetMeshRenderer() const;
  engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer() const;
  engine::SkinnedMeshRenderer* GetSkinnedMeshRendererInChildren() const;
  engine::UIGroup* GetUIGroup() const;
  engine::Image* GetImage() const;
  engine::Image* GetImageInChildren() const;
  engine::RectTransform* GetRectTransform() const;
  engine::Text* GetText() const;
  engine::Text* GetTextInChildren() const;
  engine::RichText* GetRichText() const;
  engine::Collider* GetCollider() const;
  engine::Collider* GetColliderInChildren() const;
  engine::RigidBody* GetRigidBody() const;
  engine::ParticleSystem* GetParticleSystem() const;
  ::CustomButton* GetCustomButton() const;

  // The node itself (position, rotation, scale).
  engine::Node* GetTransform() const { return GetNode(); }
  // The scene's main camera.
  engine::Node* GetMainCamera() const;

 protected:
  // Cache slot helper: looks the part up once and keeps it.
  template <typename T>
  T* CachedOwn(T*& slot) const {
    if (!slot) slot = GetNode()->template GetComponent<T>();
    return slot;
  }
  template <typename T>
  T* CachedInChildren(T*& slot) const {
    if (!slot) slot = GetNode()->template GetComponentInChildren<T>(true);
    return slot;
  }

  GameManager* mGameManager = nullptr;

 private:
  mutable engine::Animation* mAnimation = nullptr;
  mutable engine::Animator* mAnimator = nullptr;
  mutable engine::AudioSource* mAudioSource = nullptr;
  mutable engine::CharacterController* mCharacterController = nullptr;
  mutable engine::MeshRenderer* mMeshRenderer = nullptr;
  mutable engine::SkinnedMeshRenderer* mSkinnedMeshRenderer = nullptr;
  mutable engine::SkinnedMeshRenderer* mSkinnedMeshRendererInChildren = nullptr;
  mutable engine::UIGroup* mUIGroup = nullptr;
  mutable engine::Image* mImage = nullptr;
  mutable engine::Image* mImageInChildren = nullptr;
  mutable engine::RectTransform* mRectTransform = nullptr;
  mutable engine::Text* mText = nullptr;
  mutable engine::Text* mTextInChildren = nullptr;
  mutable engine::RichText* mRichText = nullptr;
  mutable engine::Collider* mCollider = nullptr;
  mutable engine::Collider* mColliderInChildren = nullptr;
  mutable engine::RigidBody* mRigidBody = nullptr;
  mutable engine::ParticleSystem* mParticleSystem = nullptr;
  mutable ::CustomButton* mCustomButton = nullptr;
  bool mInitialized = false;
};
