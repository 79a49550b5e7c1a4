/*
 * Runs the two review steps, each handing back a shared operation that the caller polls. A request
 * parks its operation on a temporary node whose component finishes it on a later frame; a launch
 * either finishes at once with an error or passes the operation to a prompt.
 */
#include "platform/review/ReviewManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Scene.h"
#include "platform/review/ReviewPrompt.h"

namespace engine {

ReviewErrorCode ReviewManager::ForcedRequestError = ReviewErrorCode::NoError;
ReviewErrorCode ReviewManager::ForcedLaunchError = ReviewErrorCode::NoError;
int ReviewManager::RequestCount = 0;

namespace {
// Answers a request on the frame after it was made, the way a store call returns
// through its callback rather than inside the call.
struct PendingRequest : Component {
  std::shared_ptr<ReviewOperation> Operation;
  ReviewErrorCode Outcome = ReviewErrorCode::NoError;
  int Id = 0;
  std::int64_t MadeOnFrame = 0;
  void Update() override {
    // A request made on frame 100 is still skipped on frame 100 and answered from 101 on.
    if (GetTime().FrameCount <= MadeOnFrame) return;
    Operation->Finish(Outcome, ReviewInfo{Id});
    GetScene()->Destroy(GetNode());
    SetEnabled(false);
  }
};
}  // namespace

ReviewManager::ReviewManager(Scene& scene) : mScene(&scene) {}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  // Counting up before use makes the first id 1, which leaves 0 to mark a ReviewInfo that no
  // request filled in.
  const int id = ++RequestCount;
  spdlog::info("Review : flow requested ({})", id);
  auto* pending = mScene->CreateNode("ReviewRequest")->AddComponent<PendingRequest>();
  pending->Operation = op;
  pending->Outcome = ForcedRequestError;
  pending->Id = id;
  pending->MadeOnFrame = mScene->GetTime().FrameCount;
  return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  // A zero id outranks a forced error and reports InvalidRequest; either way the operation comes
  // back already finished and no prompt is built.
  if (ForcedLaunchError != ReviewErrorCode::NoError || info.RequestId == 0) {
    op->Finish(info.RequestId == 0 ? ReviewErrorCode::InvalidRequest : ForcedLaunchError);
    return op;
  }
  spdlog::info("Review : prompt shown ({})", info.RequestId);
  ReviewPrompt::Create(*mScene, op, PROMPT_TIMEOUT_SECONDS);
  return op;
}

}  // namespace engine
