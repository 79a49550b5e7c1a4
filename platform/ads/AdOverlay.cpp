/*
 * Builds one canvas with three panels, a banner, an interstitial and a rewarded video, and
 * switches them on and off instead of making them anew. Build has to run first; until then the
 * setters do nothing. The overlay keeps no time and decides no outcome: its caller passes in the
 * seconds, the fraction and the moment the reward is earned. The last values shown are remembered
 * so that unchanged text is not set again, and showing a full-screen panel resets them.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr std::uint32_t ICON_CLOSE = 0xF00D;  // Font Awesome "xmark"

// Where both anchors agree on an axis, size is the length itself. Where they differ, size is added
// to the span between them, so the banner's width of 0 means the full width of its parent.
RectTransform* Rect(Node* n, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                    glm::vec2 size) {
  auto* rt = n->AddComponent<RectTransform>();
  rt->AnchorMin = anchorMin;
  rt->AnchorMax = anchorMax;
  rt->Pivot = pivot;
  rt->AnchoredPosition = position;
  rt->SizeDelta = size;
  return rt;
}

RectTransform* Centred(Node* n, glm::vec2 position, glm::vec2 size) {
  return Rect(n, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
}

// Anchors in opposite corners and no extra size make the node exactly as large as its parent.
RectTransform* Stretched(Node* n) { return Rect(n, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), {}, {}); }

Image* Fill(Node* n, glm::vec4 color, UISprite sprite = UISprite::Box()) {
  auto* img = n->AddComponent<Image>();
  img->Color = color;
  img->Sprite = sprite;
  return img;
}

// The text gets a child node that fills the parent, so callers place and size the parent and the
// label follows.
Text* Label(Scene& scene, Node* parent, const char* name, const std::string& text, float size, glm::vec4 color) {
  Node* n = scene.CreateNode(name, parent);
  Stretched(n);
  auto* t = n->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->Color = color;
  t->RaycastTarget = false;  // the text never steals a tap from its button
  return t;
}

// A round close button in the top-right corner.
Button* CloseButton(Scene& scene, Node* parent) {
  Node* n = scene.CreateNode("ButtonClose", parent);
  // Anchor and pivot are both the top-right corner, so -40 leaves a gap of 40 units to each edge.
  // A radius of 60 on a 120-unit square makes the circle.
  Rect(n, glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), {-40.0f, -40.0f}, {120.0f, 120.0f});
  Fill(n, {0.32f, 0.33f, 0.38f, 0.85f}, UISprite::Rounded(60.0f));
  auto* button = n->AddComponent<Button>();
  Node* icon = scene.CreateNode("Icon", n);
  Centred(icon, {}, {64.0f, 64.0f});
  // The icon lies over the button and must let touches through to it.
  Fill(icon, glm::vec4(1.0f), UISprite::Icon(ICON_CLOSE))->RaycastTarget = false;
  return button;
}

}  // namespace

void AdOverlay::Build(Scene& scene) {
  // The canvas marks the overlay as built; a second call keeps the existing nodes and the pointers
  // to them.
  if (mCanvas) return;
  mCanvasNode = scene.CreateNode(CANVAS);
  mCanvas = mCanvasNode->AddComponent<Canvas>();
  mCanvas->SortOrder = SORT_ORDER;

  // Banner: a strip across the bottom; it takes touches like a real one, so
  // the game never gets a drag that starts on it.
  mBanner = scene.CreateNode(BANNER, mCanvasNode);
  // The height of 100 holds until LayoutBanner sets the real one.
  mBannerRect = Rect(mBanner, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 100.0f});
  Fill(mBanner, {0.13f, 0.14f, 0.18f, 1.0f});
  Node* badge = scene.CreateNode("Badge", mBanner);
  Rect(badge, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {72.0f, 44.0f});
  Fill(badge, {0.98f, 0.78f, 0.18f, 1.0f}, UISprite::Rounded(8.0f))->RaycastTarget = false;
  Label(scene, badge, "Text", "AD", 28.0f, {0.1f, 0.1f, 0.1f, 1.0f});
  mBannerLabel = Label(scene, mBanner, "Label", "", 36.0f, glm::vec4(1.0f));
  mBanner->SetActive(false);

  // Interstitial: covers the whole screen, so nothing of the game can be touched.
  mInterstitial = scene.CreateNode(INTERSTITIAL, mCanvasNode);
  Stretched(mInterstitial);
  Fill(mInterstitial, {0.05f, 0.07f, 0.12f, 1.0f});
  {
    Node* title = scene.CreateNode("Title", mInterstitial);
    Rect(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 100.0f});
    Label(scene, title, "Text", "ADVERTISEMENT", 44.0f, {0.7f, 0.72f, 0.8f, 1.0f});

    Node* creative = scene.CreateNode("Creative", mInterstitial);
    Centred(creative, {0.0f, -20.0f}, {880.0f, 1240.0f});
    Fill(creative, {0.98f, 0.76f, 0.2f, 1.0f}, UISprite::Rounded(48.0f));
    // The button sits on the card itself, so a tap anywhere on the card counts, its text included.
    mInterstitialCreative = creative->AddComponent<Button>();
    Label(scene, creative, "Text", "PRINT MORE MONEY\n\nThe machine tycoon everybody plays\n\nTap to learn more", 64.0f,
          {0.12f, 0.1f, 0.05f, 1.0f});

    Node* countdown = scene.CreateNode("Countdown", mInterstitial);
    // The countdown shares its corner with the close button; SetInterstitialCloseCountdown shows
    // one or the other.
    Rect(countdown, glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), {-40.0f, -40.0f}, {260.0f, 120.0f});
    mInterstitialCountdown = countdown->AddComponent<Text>();
    mInterstitialCountdown->SetFontSize(40.0f);
    mInterstitialCountdown->Color = glm::vec4(1.0f);
    mInterstitialCountdown->RaycastTarget = false;

    mInterstitialClose = CloseButton(scene, mInterstitial);
  }
  mInterstitial->SetActive(false);

  // Rewarded video: a "video" card with a progress bar and the time left.
  mRewarded = scene.CreateNode(REWARDED, mCanvasNode);
  Stretched(mRewarded);
  // Opaque and stretched over the canvas, so it hides the game and takes its touches.
  Fill(mRewarded, {0.0f, 0.0f, 0.0f, 1.0f});
  {
    Node* title = scene.CreateNode("Title", mRewarded);
    Rect(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 100.0f});
    Label(scene, title, "Text", "REWARDED VIDEO", 44.0f, {0.7f, 0.72f, 0.8f, 1.0f});

    Node* video = scene.CreateNode("Video", mRewarded);
    Centred(video, {0.0f, 120.0f}, {1000.0f, 620.0f});
    Fill(video, {0.16f, 0.42f, 0.85f, 1.0f}, UISprite::Rounded(24.0f));
    Label(scene, video, "Text", "Watch to the end\nto earn your reward", 60.0f, glm::vec4(1.0f));

    Node* bar = scene.CreateNode("Progress", mRewarded);
    Centred(bar, {0.0f, -230.0f}, {1000.0f, 28.0f});
    Fill(bar, {0.25f, 0.25f, 0.28f, 1.0f}, UISprite::Rounded(14.0f));
    Node* fill = scene.CreateNode("Fill", bar);
    Stretched(fill);
    mRewardedFill = Fill(fill, {0.35f, 0.85f, 0.3f, 1.0f}, UISprite::Rounded(14.0f));
    // A filled image is drawn in part, from the left edge up to the fill amount, so progress needs
    // no change of layout.
    mRewardedFill->Type = ImageType::Filled;
    mRewardedFill->FillMethod = ImageFillMethod::Horizontal;
    mRewardedFill->FillOrigin = Image::ORIGIN_LEFT;
    mRewardedFill->RaycastTarget = false;

    Node* countdown = scene.CreateNode("Countdown", mRewarded);
    Centred(countdown, {0.0f, -340.0f}, {1000.0f, 120.0f});
    mRewardedCountdown = countdown->AddComponent<Text>();
    mRewardedCountdown->SetFontSize(52.0f);
    mRewardedCountdown->Color = glm::vec4(1.0f);
    mRewardedCountdown->RaycastTarget = false;

    // Nothing here hides this button, so the viewer can close the video before the end and the
    // caller has to tell the two cases apart.
    mRewardedClose = CloseButton(scene, mRewarded);
  }
  mRewarded->SetActive(false);
}

void AdOverlay::SetBannerVisible(bool visible) {
  if (mBanner) mBanner->SetActive(visible);
}

// Reports the banner's own switch, and false before Build.
bool AdOverlay::IsBannerVisible() const { return mBanner && mBanner->ActiveSelf(); }

void AdOverlay::SetBannerCreative(int number) {
  // Formatted on the stack: a banner refresh comes in the middle of a run.
  char text[64];
  // The fixed text has 29 characters and an int at most 11, so 64 is enough and n is the true
  // length of the text.
  const int n = std::snprintf(text, sizeof text, "Local Ad Network  -  banner #%d", number);
  if (mBannerLabel && n > 0) mBannerLabel->SetText(std::string_view(text, static_cast<std::size_t>(n)));
}

void AdOverlay::LayoutBanner(float heightPixels, float bottomPixels) {
  if (!mBannerRect) return;
  // Turns screen pixels into canvas units: 150 pixels at a scale of 1.5 become 100 units, with a
  // font size of 40. The minimum of one pixel keeps the height and font above zero.
  const float scale = mCanvas->ScaleFactor();
  const float height = std::max(heightPixels, 1.0f) / scale;
  // Exact comparison works because the same inputs give the same floats; repeated calls then leave
  // the layout untouched.
  if (mBannerRect->SizeDelta.y == height && mBannerRect->AnchoredPosition.y == bottomPixels / scale) return;
  mBannerRect->SizeDelta.y = height;
  mBannerRect->AnchoredPosition.y = bottomPixels / scale;
  mBannerLabel->SetFontSize(height * 0.4f);
}

void AdOverlay::SetInterstitialVisible(bool visible) {
  if (!mInterstitial) return;
  mInterstitial->SetActive(visible);
  if (visible) {
    // No countdown from 0 up equals -1, so the first one after opening is applied even if it
    // repeats the last number of the previous advertisement.
    mShownCloseCountdown = -1;
    mInterstitialCreative->GetNode()->SetActive(true);
  }
}

void AdOverlay::SetInterstitialCloseCountdown(int seconds) {
  if (!mInterstitial || seconds == mShownCloseCountdown) return;
  mShownCloseCountdown = seconds;
  // At 2 the text "Close in 2" shows and the button is hidden; at 0 or below they swap.
  mInterstitialClose->GetNode()->SetActive(seconds <= 0);
  mInterstitialCountdown->GetNode()->SetActive(seconds > 0);
  if (seconds > 0) mInterstitialCountdown->SetText("Close in " + std::to_string(seconds));
}

void AdOverlay::SetRewardedVisible(bool visible) {
  if (!mRewarded) return;
  mRewarded->SetActive(visible);
  if (visible) {
    // Clears what an earlier video left behind, so the first progress call writes its text.
    mShownSecondsLeft = -1;
    mShownEarned = false;
    mRewardedFill->SetFillAmount(0.0f);
  }
}

void AdOverlay::SetRewardedProgress(float fraction, int secondsLeft) {
  if (!mRewarded) return;
  mRewardedFill->SetFillAmount(fraction);
  // The bar moves on each call, but the text changes just once per whole second. After the earned
  // message the text is written even for the same second, since that message has replaced it.
  if (secondsLeft == mShownSecondsLeft && !mShownEarned) return;
  mShownSecondsLeft = secondsLeft;
  mShownEarned = false;
  mRewardedCountdown->SetText("Reward in " + std::to_string(secondsLeft) + " s");
}

void AdOverlay::SetRewardedEarned() {
  // Repeated calls after the end return here without setting the text again.
  if (!mRewarded || mShownEarned) return;
  mShownEarned = true;
  mRewardedFill->SetFillAmount(1.0f);
  mRewardedCountdown->SetText("Reward earned! Close to collect it");
}

void AdOverlay::SetRewardedLoading() {
  if (!mRewarded) return;
  // The loading text replaces the countdown, so the remembered second is dropped; otherwise a
  // video starting at that same number would keep showing "Loading video...".
  mShownSecondsLeft = -1;
  mShownEarned = false;
  mRewardedFill->SetFillAmount(0.0f);
  mRewardedCountdown->SetText("Loading video...");
}

}  // namespace engine
