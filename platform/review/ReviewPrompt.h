#pragma once
// The small rating prompt of the in-app review: a canvas of its own above the
// game's. It finishes its operation and removes itself when closed.
#include <memory>

#include "platform/core/Component.h"
#include "platform/review/ReviewOperation.h"

namespace engine {

class ReviewPrompt : public Component {
 public:
  static constexpr const char* NODE_NAME = "ReviewPrompt";
  static constexpr int SORT_ORDER = 1000;

  // Builds the prompt in the scene; it closes after timeoutSeconds of real time.
  static ReviewPrompt* Create(Scene& scene, std::shared_ptr<ReviewOperation> operation, float timeoutSeconds);

  // stars 1..5, or 0 for "Not now" and the time-out.
  void Close(int stars);
  void Update() override;

 private:
  std::shared_ptr<ReviewOperation> mOperation;
  double mCloseAt = 0.0;
  bool mClosed = false;
};

}  // namespace engine
