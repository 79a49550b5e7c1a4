#pragma once
// What the local ad network puts on the screen: a UI canvas of its own above
// every game canvas, holding the banner strip at the bottom, the full-screen
// interstitial with its close button and the rewarded video with its
// countdown, progress bar and close button. The desktop renderer draws it like
// any UI tree, and tests and the autopilot press its buttons by path:
//   "AdInterstitial/Creative"     the advertisement itself (a tap is a click)
//   "AdInterstitial/ButtonClose"  offered once the close delay has passed
//   "AdRewarded/ButtonClose"      closes the video: early it is a skip
// The overlay only shows what it is told; LocalAdNetwork decides.
#include <string>

#include "platform/core/Scene.h"

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;

class AdOverlay {
 public:
  static constexpr int SORT_ORDER = 1000;  // above every game canvas
  static constexpr const char* CANVAS = "AdsCanvas";
  static constexpr const char* BANNER = "AdBanner";
  static constexpr const char* INTERSTITIAL = "AdInterstitial";
  static constexpr const char* REWARDED = "AdRewarded";
  // Height of the banner creative in density-independent points (the
  // standard phone banner).
  static constexpr float BANNER_POINTS = 50.0f;

  // Makes the canvas and its three layouts, all hidden. Safe to call again.
  void Build(Scene& scene);
  bool IsBuilt() const { return mCanvas != nullptr; }

  // --- banner ---
  void SetBannerVisible(bool visible);
  bool IsBannerVisible() const;
  // A new creative after each load, so a refresh can be seen.
  void SetBannerCreative(int number);
  // Keeps the strip at its physical height whatever the window size: pixels
  // are turned into canvas units with the canvas's current scale.
  void LayoutBanner(float heightPixels, float bottomPixels);

  // --- interstitial ---
  void SetInterstitialVisible(bool visible);
  // Seconds until the close button is offered; 0 shows the button.
  void SetInterstitialCloseCountdown(int seconds);

  // --- rewarded video ---
  void SetRewardedVisible(bool visible);
  // While playing: the share played and the whole seconds left.
  void SetRewardedProgress(float fraction, int secondsLeft);
  void SetRewardedEarned();
  // A video that cannot start shows this until it fails.
  void SetRewardedLoading();

  Button* InterstitialCreativeButton() const { return mInterstitialCreative; }
  Button* InterstitialCloseButton() const { return mInterstitialClose; }
  Button* RewardedCloseButton() const { return mRewardedClose; }
  Canvas* GetCanvas() const { return mCanvas; }

 private:
  Node* mCanvasNode = nullptr;
  Canvas* mCanvas = nullptr;
  Node* mBanner = nullptr;
  RectTransform* mBannerRect = nullptr;
  Text* mBannerLabel = nullptr;
  Node* mInterstitial = nullptr;
  Button* mInterstitialCreative = nullptr;
  Button* mInterstitialClose = nullptr;
  Text* mInterstitialCountdown = nullptr;
  Node* mRewarded = nullptr;
  Image* mRewardedFill = nullptr;
  Text* mRewardedCountdown = nullptr;
  Button* mRewardedClose = nullptr;
  int mShownCloseCountdown = -1;
  int mShownSecondsLeft = -1;
  bool mShownEarned = false;
};

}  // namespace engine
