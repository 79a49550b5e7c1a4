#pragma once
// Turns the single touch (or the mouse) into steering. While a touch is held,
// the horizontal movement of the finger since the last frame, in screen pixels,
// goes to the Player each frame (and, during the mini game, to OnMiniGameDrag).
// It also recognises a swipe between pointer-down and pointer-up (swipe to
// play) and offers touch start, move and end callbacks.
//
// Touches arrive through the full-screen pointer areas of the main menu and the
// HUD, which forward their pointer-down (Touched) and pointer-up (TouchEnd).
// The frame update then reads the held pointer's position from the scene's UI
// event system. "The first touch" is the pointer this manager is following: the
// one whose pointer-down started the held touch. A second finger going down
// while one is held is not in its began phase as far as the steering goes
// (it only moves the swipe start), and lifting it does not end the touch. When
// the followed pointer is gone without a pointer-up reaching us (its panel was
// hidden under the finger), nothing happens that frame, and the next
// pointer-down takes over.
//
// Positions are screen pixels, origin bottom-left, y up, z = 0; viewport points
// are screen positions divided by the screen size the UI system knows.
#include <glm/glm.hpp>

#include "core/CustomBehaviour.h"
#include "core/enums/GameMechanics.h"
#include "platform/core/Event.h"

namespace engine {
struct PointerEventData;
}

class InputManager : public CustomBehaviour {
 public:
  // A distance at most this much shorter than the swipe threshold still counts:
  // a travel of exactly the threshold must not fail on float rounding.
  static constexpr float SWIPE_TOLERANCE = 1e-5f;

  engine::Event<glm::vec3> OnTouchStart;  // a touch began (screen position)
  engine::Event<glm::vec3> OnTouchMove;   // each frame while a touch is held
  engine::Event<glm::vec3> OnTouchEnd;    // the touch ended
  engine::Event<> OnSwiped;               // a swipe was recognised
  // Each frame of a held touch while the player's mini game is on, with the
  // frame's drag; the money gun steers from it.
  engine::Event<glm::vec3> OnMiniGameDrag;

  bool Interactable = false;                         // gameplay touches are accepted (scene)
  float MinimumSwipeDistanceInViewportPoint = 0.1f;  // shortest swipe, viewport units (scene)

  // Base, then the game-wide events that switch Interactable.
  void Initialize(GameManager* gameManager) override;

  // Pointer-down of a full-screen pointer area.
  void Touched(const engine::PointerEventData& eventData);
  // Pointer-up of a full-screen pointer area.
  void TouchEnd(const engine::PointerEventData& eventData);

  void Update() override { UpdateInput(); }
  // The drag of a held touch: move callback, delta, steering.
  void UpdateInput();

  bool HasAnyTouch() const { return mHasAnyTouch; }
  const glm::vec3& DeltaPos() const { return mDeltaPos; }
  const glm::vec3& CurrentPos() const { return mCurrentPos; }
  const glm::vec2& PointerDownLocation() const { return mPointerDownLocation; }
  const glm::vec2& PointerUpLocation() const { return mPointerUpLocation; }

 private:
  glm::vec2 ToViewport(glm::vec2 screen) const;
  bool IsMechanic(GameMechanics mechanic) const;
  // The followed pointer while it is still down, or null.
  const engine::PointerEventData* FollowedPointer() const;

  glm::vec2 mPointerDownLocation{0.0f};
  glm::vec2 mPointerUpLocation{0.0f};
  bool mHasAnyTouch = false;
  glm::vec3 mLastPos{0.0f};
  glm::vec3 mCurrentPos{0.0f};
  glm::vec3 mDeltaPos{0.0f};
  int mTouchId = 0;  // the pointer being followed
  engine::SubscriptionList mSubscriptions;
};
