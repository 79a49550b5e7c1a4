/*
 * Builds the rating prompt as a node tree under its own canvas and waits for a button or the
 * clock. Star buttons, "Not now" and the time-out all lead to Close, which logs the choice,
 * finishes the shared operation and destroys the tree from its root.
 */
#include "platform/review/ReviewPrompt.h"

#include <spdlog/spdlog.h>

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr std::uint32_t STAR_GLYPH = 0xF005;

RectTransform* Place(Node* node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto* rect = node->AddComponent<RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return rect;
}

Text* Label(Scene& scene, Node* parent, const char* name, const char* text, float size, glm::vec2 pos, glm::vec2 box) {
  Node* n = scene.CreateNode(name, parent);
  Place(n, glm::vec2(0.5f), pos, box);
  auto* label = n->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->Color = glm::vec4(0.15f, 0.15f, 0.2f, 1.0f);
  // Text lets touches through, so a press on the "Not now" label is left to the button beneath it.
  label->RaycastTarget = false;
  return label;
}

// The buttons' click handlers stay subscribed for the prompt's whole life.
struct PromptButtons : Component {
  SubscriptionList Subscriptions;
};

}  // namespace

ReviewPrompt* ReviewPrompt::Create(Scene& scene, std::shared_ptr<ReviewOperation> operation, float timeoutSeconds) {
  Node* root = scene.CreateNode(NODE_NAME);
  root->AddComponent<Canvas>()->SortOrder = SORT_ORDER;
  auto* prompt = root->AddComponent<ReviewPrompt>();
  auto* buttons = root->AddComponent<PromptButtons>();
  prompt->mOperation = std::move(operation);
  // The deadline is on unscaled time, so slowing or pausing the game's clock does not hold the
  // prompt open: opened at 20 s with a timeout of 8, it closes on the first update at or after 28.
  prompt->mCloseAt = scene.GetTime().UnscaledTime + timeoutSeconds;

  // The dimmed backdrop catches the touches meant for the game below.
  Node* dim = scene.CreateNode("Dim", root);
  dim->AddComponent<RectTransform>()->Stretch();
  dim->AddComponent<Image>()->Color = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);

  Node* box = scene.CreateNode("Box", root);
  Place(box, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(820.0f, 520.0f));
  auto* boxImage = box->AddComponent<Image>();
  boxImage->Sprite = UISprite::Rounded(40.0f);
  Label(scene, box, "Title", "Enjoying the game?", 56.0f, {0.0f, 170.0f}, {760.0f, 90.0f});
  Label(scene, box, "Subtitle", "Tap a star to rate it.", 38.0f, {0.0f, 90.0f}, {760.0f, 60.0f});

  for (int i = 1; i <= 5; ++i) {
    Node* star = scene.CreateNode("Star" + std::to_string(i), box);
    // Centres the row on the third star: i = 1 sits at -260, i = 3 at 0 and i = 5 at 260. Steps of
    // 130 with stars 110 wide leave gaps of 20.
    Place(star, glm::vec2(0.5f), {(static_cast<float>(i) - 3.0f) * 130.0f, -20.0f}, {110.0f, 110.0f});
    auto* image = star->AddComponent<Image>();
    image->Sprite = UISprite::Icon(STAR_GLYPH);
    image->Color = glm::vec4(1.0f, 0.78f, 0.1f, 1.0f);
    auto* button = star->AddComponent<Button>();
    // The handler copies i, so each star keeps its own rating after the loop has moved on.
    buttons->Subscriptions += button->OnClick.Subscribe([prompt, i] { prompt->Close(i); });
  }

  Node* later = scene.CreateNode("NotNow", box);
  Place(later, glm::vec2(0.5f), {0.0f, -170.0f}, {360.0f, 90.0f});
  auto* laterImage = later->AddComponent<Image>();
  laterImage->Sprite = UISprite::Rounded(30.0f);
  laterImage->Color = glm::vec4(0.85f, 0.87f, 0.9f, 1.0f);
  Label(scene, later, "Label", "Not now", 40.0f, {0.0f, 0.0f}, {340.0f, 80.0f});
  buttons->Subscriptions += later->AddComponent<Button>()->OnClick.Subscribe([prompt] { prompt->Close(0); });
  return prompt;
}

void ReviewPrompt::Close(int stars) {
  // A second press, or a time-out after a press, must not finish the operation or destroy the node
  // again.
  if (mClosed) return;
  mClosed = true;
  if (stars > 0)
    spdlog::info("Review : rated {} of 5", stars);
  else
    spdlog::info("Review : prompt closed without a rating");
  // The operation may be null, and the prompt then just closes. The caller's shared handle keeps
  // the result readable after this node is gone.
  if (mOperation) mOperation->Finish(ReviewErrorCode::NoError);
  GetScene()->Destroy(GetNode());
}

void ReviewPrompt::Update() {
  if (!mClosed && GetTime().UnscaledTime >= mCloseAt) Close(0);
}

}  // namespace engine
