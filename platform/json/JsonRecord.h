#pragma once
// Plain records to and from JSON objects. A record lists its members once, in
// declared order, at the end of its body:
//
//   struct Upgrade {
//     std::string Name;
//     int Level = 1;
//     std::vector<int> CostList;
//     CP_JSON_FIELDS(Name, Level, CostList);
//   };
//
// Writing keeps that order. Enumerations are written as their integers, floats
// in the shortest form that reads back to the same float (1.6f prints "1.6").
// Reading is forgiving, because the text may come from an older or damaged
// save: a missing member keeps its default, extra members are ignored, and a
// member of the wrong kind keeps its default and adds a problem line that
// names its path ("IncrementalData[1].Level: expected int, got string").
// Supported members: bool, integers, float, double, std::string, enumerations,
// records and std::vector of any of these.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/JsonParse.h"

namespace engine {

namespace json_detail {

constexpr std::size_t CountNames(std::string_view list) {
  std::size_t n = 1;
  for (char c : list)
    if (c == ',') ++n;
  return n;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  std::size_t i = 0;
  while (i < N) {
    const std::size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t' || name.front() == '\n'))
      name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\n')) name.remove_suffix(1);
    names[i++] = name;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace json_detail

// Declares the record's JSON members, in the order they are written.
#define CP_JSON_FIELDS(...)                                                                                        \
  auto JsonMembers() { return std::tie(__VA_ARGS__); }                                                             \
  auto JsonMembers() const { return std::tie(__VA_ARGS__); }                                                       \
  static constexpr std::array<std::string_view, ::engine::json_detail::CountNames(#__VA_ARGS__)> JsonMemberNames = \
      ::engine::json_detail::SplitNames<::engine::json_detail::CountNames(#__VA_ARGS__)>(#__VA_ARGS__)

template <typename T>
concept JsonRecord = requires(T& t, const T& c) {
  t.JsonMembers();
  c.JsonMembers();
  T::JsonMemberNames;
};

using JsonProblems = std::vector<std::string>;

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename>
inline constexpr bool ALWAYS_FALSE = false;

// The double whose shortest form equals the float's shortest form, so that the
// printed text is the float's own ("0.1", not "0.10000000149011612").
inline double FloatForPrinting(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  const auto printed = std::to_chars(buf, buf + sizeof buf, f);
  double d = static_cast<double>(f);
  std::from_chars(buf, printed.ptr, d);
  return d;
}

inline void AddProblem(JsonProblems* problems, const std::string& path, const std::string& message) {
  if (problems) problems->push_back(path.empty() ? message : path + ": " + message);
}

inline std::string MemberPath(const std::string& parent, std::string_view name) {
  std::string path = parent;
  if (!path.empty()) path += '.';
  path += name;
  return path;
}

template <typename T>
OrderedJson Write(const T& value) {
  if constexpr (JsonRecord<T>) {
    OrderedJson object = OrderedJson::object();
    const auto members = value.JsonMembers();
    constexpr std::size_t N = std::tuple_size_v<decltype(members)>;
    static_assert(N == T::JsonMemberNames.size(), "CP_JSON_FIELDS: names and members differ");
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((object[std::string(T::JsonMemberNames[I])] = Write(std::get<I>(members))), ...);
    }
    (std::make_index_sequence<N>{});
    return object;
  } else if constexpr (IsVector<T>::value) {
    OrderedJson array = OrderedJson::array();
    for (const auto& element : value) array.push_back(Write(element));
    return array;
  } else if constexpr (std::is_same_v<T, bool>) {
    return OrderedJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return OrderedJson(FloatForPrinting(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return OrderedJson(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return OrderedJson(value);
  } else {
    static_assert(ALWAYS_FALSE<T>, "no JSON form for this member type");
  }
}

// Reads a whole number into T; false (with a problem) when j holds none that fits.
template <typename T>
bool ReadInteger(const OrderedJson& j, T& out, const std::string& path, JsonProblems* problems) {
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const auto v = j.get<OrderedJson::number_unsigned_t>();
    if (v > static_cast<std::make_unsigned_t<T>>(Limits::max())) {
      AddProblem(problems, path, std::to_string(v) + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<OrderedJson::number_integer_t>();
    if (v < static_cast<long long>(Limits::min()) ||
        (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(Limits::max()))) {
      AddProblem(problems, path, std::to_string(v) + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_float()) {
    // Some tools write whole numbers as 5.0; those are fine.
    const double d = j.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(Limits::min()) &&
        d <= static_cast<double>(Limits::max())) {
      out = static_cast<T>(d);
      return true;
    }
    AddProblem(problems, path, "expected int, got float " + DumpJson(j));
    return false;
  }
  AddProblem(problems, path, "expected int, got " + std::string(JsonKindName(j)));
  return false;
}

template <typename E>
bool IsKnownEnumValue(E value) {
  // The game's enumerations name their members; an unnamed number is not one of them.
  if constexpr (requires { ToString(value); }) {
    return !std::string_view(ToString(value)).empty();
  } else {
    return true;
  }
}

template <typename T>
void Read(const OrderedJson& j, T& out, const std::string& path, JsonProblems* problems) {
  if constexpr (JsonRecord<T>) {
    if (!j.is_object()) {
      AddProblem(problems, path, "expected object, got " + std::string(JsonKindName(j)));
      return;
    }
    auto members = out.JsonMembers();
    constexpr std::size_t N = std::tuple_size_v<decltype(members)>;
    static_assert(N == T::JsonMemberNames.size(), "CP_JSON_FIELDS: names and members differ");
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (
          [&] {
            const std::string name(T::JsonMemberNames[I]);
            const auto it = j.find(name);
            if (it != j.end()) Read(*it, std::get<I>(members), MemberPath(path, name), problems);
          }(),
          ...);
    }
    (std::make_index_sequence<N>{});
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      AddProblem(problems, path, "expected array, got " + std::string(JsonKindName(j)));
      return;
    }
    // Element positions carry meaning (lists indexed by type), so a bad
    // element becomes a default element in its place instead of vanishing.
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type element{};
      Read(j[i], element, path + "[" + std::to_string(i) + "]", problems);
      result.push_back(std::move(element));
    }
    out = std::move(result);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      AddProblem(problems, path, "expected bool, got " + std::string(JsonKindName(j)));
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(j, raw, path, problems)) return;
    if (!IsKnownEnumValue(static_cast<T>(raw))) {
      AddProblem(problems, path, std::to_string(raw) + " is not a known value");
      return;
    }
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(j, out, path, problems);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) {
      AddProblem(problems, path, "expected float, got " + std::string(JsonKindName(j)));
      return;
    }
    const double d = j.get<double>();
    if (std::is_same_v<T, float> && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
      AddProblem(problems, path, DumpJson(j) + " is out of range");
      return;
    }
    out = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string())
      out = j.get<std::string>();
    else
      AddProblem(problems, path, "expected string, got " + std::string(JsonKindName(j)));
  } else {
    static_assert(ALWAYS_FALSE<T>, "no JSON form for this member type");
  }
}

}  // namespace json_detail

// The record as a JSON object, members in declared order.
template <JsonRecord T>
OrderedJson ToJson(const T& record) {
  return json_detail::Write(record);
}

// Reads json into record, member by member (see the top of this file). Returns
// true when everything present was read without a problem; each problem adds a
// line to problems when given. Never throws.
template <JsonRecord T>
bool FromJson(const OrderedJson& json, T& record, JsonProblems* problems = nullptr) {
  JsonProblems local;
  JsonProblems* sink = problems ? problems : &local;
  const std::size_t before = sink->size();
  try {
    json_detail::Read(json, record, std::string(), sink);
  } catch (const nlohmann::json::exception& e) {
    // Every access above is checked first; this only keeps a library surprise
    // from escaping into the game.
    sink->push_back(std::string("unexpected JSON error: ") + e.what());
  }
  return sink->size() == before;
}

// Text of the record in declared member order (compact).
template <JsonRecord T>
std::string ToJsonText(const T& record) {
  return DumpJson(ToJson(record));
}

}  // namespace engine
