/*
 * Keeps settings as texts under their keys, filled from flat JSON files or single Set calls, where
 * a later value replaces an earlier one. Numbers, booleans and arrays become text on the way in.
 * The typed getters parse that text on each read and return the caller's default when the key is
 * absent or the text does not parse. The stored type is only a label for TypeOf; the getters do
 * not consult it.
 */
#include "platform/config/RemoteConfigStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

// The blanks the SDK's number parsing skips: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, which must outlive it; a text of blanks alone gives
// an empty view.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, so the locale has no say and other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The power of ten of the leading significant digit of a cleaned number
// ("123.4e5" gives 7), saturated; only its sign matters to the caller.
long long DecimalOrder(std::string_view number) {
  const std::size_t e = number.find('e');
  const std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    // The last step starts below 1,000,000,000, so exponent stays under 10,000,000,000 and cannot
    // overflow, however many digits follow.
    for (; i < number.size() && exponent < 1'000'000'000; ++i) exponent = exponent * 10 + (number[i] - '0');
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return -1;  // zero
  // "123.4" has its point at 3 and first digit at 0, which gives 2; "0.0012" has them at 1 and 4,
  // which gives -3.
  const long long order =
      first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
  return order + exponent;
}

// Keeps only the first syntax error of a JSON text, to name it in the warning.
struct SyntaxErrorCatcher : nlohmann::json_sax<nlohmann::json> {
  std::string Message;
  // The callbacks return true so that the parser carries on until it meets the error; the values
  // themselves are dropped.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    Message = ex.what();
    // False stops the parser, so no later error can replace Message.
    return false;
  }
};

// The text a scalar JSON value stands for; false for null, arrays and objects.
bool ScalarText(const nlohmann::json& v, std::string& out, RemoteConfigStore::ValueType* type = nullptr) {
  using T = RemoteConfigStore::ValueType;
  if (v.is_string()) {
    // Taken raw, because dump would add quotes and escapes.
    out = v.get_ref<const std::string&>();
    if (type) *type = T::Text;
    return true;
  }
  if (v.is_boolean()) {
    out = v.get<bool>() ? "true" : "false";
    if (type) *type = T::Boolean;
    return true;
  }
  if (v.is_number()) {
    out = v.dump();  // shortest text that reads back to the same number
    if (type) *type = T::Number;
    return true;
  }
  // Here out and type keep whatever they held before.
  return false;
}

}  // namespace

RemoteConfigStore& RemoteConfigStore::Instance() {
  static RemoteConfigStore store;
  return store;
}

// A missing file counts as success unless it is required. The whole text is parsed before the
// first Set, so a file with bad syntax changes nothing, while an unusable entry in a good file is
// skipped alone and the load still returns true.
bool RemoteConfigStore::LoadFile(const std::string& path, bool required, std::vector<std::string>* keysLoaded) {
  namespace fs = std::filesystem;
  // With ec the file checks report errors instead of throwing; an exists check that fails reads as
  // a missing file.
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (required) spdlog::error("RemoteConfigStore : config file '{}' does not exist", path);
    return !required;
  }
  const auto level = required ? spdlog::level::err : spdlog::level::warn;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // Inserting rdbuf fails when it copies no characters, so an empty file ends here as well. The
  // directory test is needed because some platforms let a stream open one.
  if (!in || !(text << in.rdbuf()) || fs::is_directory(path, ec)) {
    spdlog::log(level, "RemoteConfigStore : config file '{}' cannot be read; ignored", path);
    return false;
  }
  const std::string content = text.str();
  const nlohmann::json root = nlohmann::json::parse(content, nullptr, false);
  if (root.is_discarded()) {
    SyntaxErrorCatcher catcher;
    // The discarded value carries no reason, so the text is parsed a second time just for the
    // message; only a broken file pays for it.
    nlohmann::json::sax_parse(content, &catcher, nlohmann::json::input_format_t::json, false);
    spdlog::log(level, "RemoteConfigStore : config file '{}' is not valid JSON ({}); ignored", path, catcher.Message);
    return false;
  }
  if (!root.is_object()) {
    spdlog::log(level, "RemoteConfigStore : config file '{}' is not a JSON object of key -> value; ignored", path);
    return false;
  }
  for (const auto& [key, value] : root.items()) {
    // Noted before the value is looked at, so the list also names keys that are removed or skipped
    // below.
    if (keysLoaded) keysLoaded->push_back(key);
    std::string valueText;
    ValueType type = ValueType::Text;
    if (value.is_null()) {
      // A null lets a later file undo an earlier setting, and readers get their own defaults
      // again.
      Remove(key);
    } else if (ScalarText(value, valueText, &type)) {
      Set(key, valueText, type);
    } else if (value.is_array()) {
      // Lists are comma-separated texts; an array of scalars is the same list.
      std::string joined, item;
      // [1, true, 2.5] becomes "1,true,2.5". One null, array or object among the elements drops
      // the whole list, and the key keeps its earlier value.
      bool ok = true, first = true;
      for (const auto& element : value) {
        if (!ScalarText(element, item)) {
          ok = false;
          break;
        }
        // joined can still be empty after an empty first element, so a separate flag decides about
        // the comma.
        if (!first) joined += ',';
        joined += item;
        first = false;
      }
      if (ok) {
        Set(key, joined, ValueType::List);
      } else {
        spdlog::warn("RemoteConfigStore : '{}' in '{}' is an array with a non-scalar element; skipped", key, path);
      }
    } else {
      spdlog::warn("RemoteConfigStore : '{}' in '{}' is an object, not a value; skipped", key, path);
    }
  }
  spdlog::info("RemoteConfigStore : loaded '{}'", path);
  return true;
}

void RemoteConfigStore::Set(std::string_view key, std::string_view value, ValueType type) {
  auto it = mValues.find(key);
  if (it == mValues.end()) {
    mValues.emplace(std::string(key), Value{std::string(value), type});
  } else {
    it->second.Text.assign(value);
    it->second.Type = type;
  }
}

void RemoteConfigStore::Remove(std::string_view key) {
  auto it = mValues.find(key);
  if (it != mValues.end()) mValues.erase(it);
}

void RemoteConfigStore::Clear() { mValues.clear(); }

bool RemoteConfigStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// The pointer leads to the stored text itself: a later Set of the key changes what it shows, and
// Remove or Clear leaves it dangling.
const std::string* RemoteConfigStore::Find(std::string_view key) const {
  auto it = mValues.find(key);
  return it == mValues.end() ? nullptr : &it->second.Text;
}

std::optional<RemoteConfigStore::ValueType> RemoteConfigStore::TypeOf(std::string_view key) const {
  auto it = mValues.find(key);
  if (it == mValues.end()) return std::nullopt;
  return it->second.Type;
}

// Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". The value may be
// empty, and blanks are kept on both sides. On failure only error is written.
bool RemoteConfigStore::ParseAssignment(std::string_view text, std::string& key, std::string& value,
                                        std::string& error) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = "'" + std::string(text) + "' is not KEY=VALUE: there is no '='";
    return false;
  }
  if (eq == 0) {
    error = "'" + std::string(text) + "' is not KEY=VALUE: the key is empty";
    return false;
  }
  key.assign(text.substr(0, eq));
  value.assign(text.substr(eq + 1));
  return true;
}

std::string RemoteConfigStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find(key);
  return v ? *v : std::string(defaultValue);
}

// A text that is no whole int, such as "1.5", gives the default just as a missing key does.
int RemoteConfigStore::GetInt(std::string_view key, int defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseInt(*v).value_or(defaultValue);
}

bool RemoteConfigStore::GetBool(std::string_view key, bool defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseBool(*v).value_or(defaultValue);
}

float RemoteConfigStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseFloat(*v).value_or(defaultValue);
}

std::optional<int> RemoteConfigStore::ParseInt(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  // One sign at most, touching the digits; from_chars takes '-' but not '+'.
  const bool signed_ = !s.empty() && (s.front() == '+' || s.front() == '-');
  // Without the digit test "+-5" would pass as -5 once the '+' is removed. The size test also
  // ensures that front() below has a character to read.
  if (s.size() <= (signed_ ? 1u : 0u) || !IsDigit(s[signed_ ? 1 : 0])) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  // Stopping early means leftover characters, as in "12abc"; a number beyond int, such as
  // 2147483648, sets ec. Both are refused, not cut short.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Only these two words count: "1" and "yes" give no value.
std::optional<bool> RemoteConfigStore::ParseBool(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (EqualsIgnoringCase(s, "true")) return true;
  if (EqualsIgnoringCase(s, "false")) return false;
  return std::nullopt;
}

// Reads the text in order: leading sign or parenthesis, number, exponent, trailing marks.
// "(1,234.5)" gives -1234.5 and "12-" gives -12; anything left over makes the whole text fail.
std::optional<float> RemoteConfigStore::ParseFloat(std::string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  bool signSeen = false, negative = false, parentheses = false;

  // Leading part: blanks (only before the sign), then one '+', '-' or '('.
  while (i < n) {
    const char c = s[i];
    if (IsBlank(c) && !signSeen) {
      ++i;
    } else if (!signSeen && (c == '+' || c == '-' || c == '(')) {
      // An opening parenthesis uses up the sign, so "(-5)" finds no digit next and is refused.
      // Blanks are no longer skipped either, which refuses "- 5".
      signSeen = true;
      negative = c != '+';
      parentheses = c == '(';
      ++i;
    } else {
      break;
    }
  }

  // The number, cleaned for from_chars: digits, one '.', group separators
  // dropped (they may stand anywhere in the whole part after its first digit).
  std::string number;
  number.reserve(n);
  bool digits = false, decimal = false;
  while (i < n) {
    const char c = s[i];
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !decimal) {
      number += c;
      // From here a ',' or another '.' ends the number, so "1.234,5" fails in the trailing part,
      // while "1,5" reads as 15.
      decimal = true;
    } else if (c == ',' && digits && !decimal) {
      // thousands separator
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return std::nullopt;  // also "NaN" and "Infinity"

  // Exponent: 'e' or 'E', an optional sign, at least one digit; otherwise the
  // 'e' is not part of the number (and the text fails below).
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    // Written in lower case whatever the text used, since DecimalOrder looks for 'e' alone.
    std::string exponent = "e";
    if (j < n && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) exponent += s[j++];
      number += exponent;
      i = j;
    }
  }

  // Trailing part: blanks, a sign if none came before, the closing parenthesis.
  while (i < n) {
    const char c = s[i];
    if (IsBlank(c)) {
      ++i;
    } else if (!signSeen && (c == '+' || c == '-')) {
      signSeen = true;
      negative = c == '-';
      ++i;
    } else if (parentheses && c == ')') {
      // Cleared so that a second ')' is refused and the check after the loop catches only a
      // parenthesis left open.
      parentheses = false;
      ++i;
    } else {
      return std::nullopt;
    }
  }
  if (parentheses) return std::nullopt;

  float value = 0.0f;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports too large and too small with the same error and leaves value alone, so the
  // decimal order tells them apart: "1e50" has order 50 and is refused, "1e-60" has order -60 and
  // becomes zero.
  if (ec == std::errc::result_out_of_range) {
    // Too small for a float reads as zero, as the SDK does; too large is infinite and refused.
    if (DecimalOrder(number) >= 0) return std::nullopt;
    value = 0.0f;
  } else if (ec != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  // number never holds the sign of the value, only that of the exponent, so the minus is applied
  // here.
  if (negative) value = -value;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace engine
