#pragma once
// The in-app review client. RequestReviewFlow() answers on the next frame with a
// review info; LaunchReviewFlow() shows a small prompt over the game (five stars
// and "Not now") and finishes when the prompt closes: a star or "Not now" is
// pressed, or it times out. Like the store's flow, it never tells the game what
// the player chose; the choice goes to the log only. Headless, the prompt is
// built all the same (nobody draws it) and times out.
//
// The outcome of the steps can be forced (tests, --set) to play the error paths.
#include <memory>

#include "platform/review/ReviewOperation.h"

namespace engine {

class Scene;

class ReviewManager {
 public:
  static constexpr float PROMPT_TIMEOUT_SECONDS = 8.0f;  // unscaled

  // Forced results of the next steps (NoError: they succeed).
  static ReviewErrorCode ForcedRequestError;
  static ReviewErrorCode ForcedLaunchError;
  // Requests made in this process (tests, reports).
  static int RequestCount;

  explicit ReviewManager(Scene& scene);

  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

 private:
  Scene* mScene;
};

}  // namespace engine
