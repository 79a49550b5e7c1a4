#pragma once
// One parameter value of an analytics event: a whole number, a real number or a
// text, the three kinds every analytics SDK of the game accepts. Flags go as
// whole numbers (1 or 0), the way the wire format wants them.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class AnalyticsValue {
 public:
  AnalyticsValue() : mValue(std::int64_t{0}) {}
  AnalyticsValue(int v) : mValue(std::int64_t{v}) {}           // NOLINT: implicit so parameter lists read naturally
  AnalyticsValue(long v) : mValue(std::int64_t{v}) {}          // NOLINT
  AnalyticsValue(long long v) : mValue(std::int64_t{v}) {}     // NOLINT
  AnalyticsValue(bool v) : mValue(std::int64_t{v ? 1 : 0}) {}  // NOLINT
  AnalyticsValue(float v) : mValue(double{v}) {}               // NOLINT
  AnalyticsValue(double v) : mValue(v) {}                      // NOLINT
  AnalyticsValue(const char* v) : mValue(std::string(v ? v : "")) {}  // NOLINT
  AnalyticsValue(std::string v) : mValue(std::move(v)) {}             // NOLINT
  AnalyticsValue(std::string_view v) : mValue(std::string(v)) {}      // NOLINT

  bool IsInt() const { return std::holds_alternative<std::int64_t>(mValue); }
  bool IsDouble() const { return std::holds_alternative<double>(mValue); }
  bool IsText() const { return std::holds_alternative<std::string>(mValue); }

  // Conversions never fail: a text reads as 0, a number as empty text.
  std::int64_t AsInt() const {
    if (IsInt()) return std::get<std::int64_t>(mValue);
    if (IsDouble()) return static_cast<std::int64_t>(std::get<double>(mValue));
    return 0;
  }
  double AsDouble() const {
    if (IsDouble()) return std::get<double>(mValue);
    if (IsInt()) return static_cast<double>(std::get<std::int64_t>(mValue));
    return 0.0;
  }
  const std::string& AsText() const {
    static const std::string kEmpty;
    return IsText() ? std::get<std::string>(mValue) : kEmpty;
  }

  bool operator==(const AnalyticsValue& o) const { return mValue == o.mValue; }

 private:
  std::variant<std::int64_t, double, std::string> mValue;
};

}  // namespace engine
