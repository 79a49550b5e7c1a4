#pragma once
// One asynchronous step of the in-app review (the request, or the launch). The
// caller keeps the shared handle and polls IsDone() from a routine.
#include <memory>

#include "platform/review/ReviewErrorCode.h"

namespace engine {

// What a successful request hands to the launch.
struct ReviewInfo {
  int RequestId = 0;
};

class ReviewOperation {
 public:
  bool IsDone() const { return mDone; }
  ReviewErrorCode Error() const { return mError; }
  // Set when a request succeeded.
  const ReviewInfo& GetResult() const { return mInfo; }

  void Finish(ReviewErrorCode error, ReviewInfo info = {}) {
    mDone = true;
    mError = error;
    mInfo = info;
  }

 private:
  bool mDone = false;
  ReviewErrorCode mError = ReviewErrorCode::NoError;
  ReviewInfo mInfo;
};

}  // namespace engine
