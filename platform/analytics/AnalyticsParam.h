#pragma once
// A named parameter of an analytics event. Events keep their parameters in the
// order the sender gave them, which is also the order written to the log.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsValue.h"

namespace engine {

struct AnalyticsParam {
  std::string Key;
  AnalyticsValue Value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

// The parameters handed to a send: a view of a braced list, an array or a
// vector, so sending an event builds no list on the heap. A view of a braced
// list lives only as long as the call it is written in: pass it straight on.
class AnalyticsParamList {
 public:
  AnalyticsParamList() = default;
  AnalyticsParamList(std::initializer_list<AnalyticsParam> list)  // NOLINT: implicit, for braced lists
      : mParams(list.begin(), list.size()) {}
  AnalyticsParamList(const AnalyticsParams& params) : mParams(params) {}         // NOLINT
  AnalyticsParamList(std::span<const AnalyticsParam> params) : mParams(params) {}  // NOLINT

  const AnalyticsParam* begin() const { return mParams.data(); }
  const AnalyticsParam* end() const { return mParams.data() + mParams.size(); }
  std::size_t size() const { return mParams.size(); }
  bool empty() const { return mParams.empty(); }
  const AnalyticsParam& operator[](std::size_t i) const { return mParams[i]; }

 private:
  std::span<const AnalyticsParam> mParams;
};

}  // namespace engine
