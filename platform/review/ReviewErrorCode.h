/*
 * Names the ways a review step can end and gives each its text for logs or reports.
 */
#pragma once
// How an in-app review step ended.
#include <string_view>

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };

constexpr std::string_view ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  // Reached only by a value outside the enumerators, which yields an empty view.
  return {};
}

}  // namespace engine
