#include "platform/json/JsonParse.h"

#include <exception>
#include <utility>
#include <vector>

namespace engine {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the id
// means nothing to whoever reads the log.
std::string WithoutExceptionId(std::string_view what) {
  if (!what.empty() && what.front() == '[') {
    const std::size_t close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

// Builds the document from SAX events. A child value joins its parent only once
// it is complete, so when the parser stops at a fault the stack's bottom holds
// exactly the complete part of the outermost container.
class DomBuilder {
 public:
  using number_integer_t = OrderedJson::number_integer_t;
  using number_unsigned_t = OrderedJson::number_unsigned_t;
  using number_float_t = OrderedJson::number_float_t;
  using string_t = OrderedJson::string_t;
  using binary_t = OrderedJson::binary_t;

  bool null() { return Put(OrderedJson(nullptr), false); }
  bool boolean(bool v) { return Put(OrderedJson(v), false); }
  bool number_integer(number_integer_t v) { return Put(OrderedJson(v), true); }
  bool number_unsigned(number_unsigned_t v) { return Put(OrderedJson(v), true); }
  bool number_float(number_float_t v, const string_t& /*text*/) { return Put(OrderedJson(v), true); }
  bool string(string_t& v) { return Put(OrderedJson(std::move(v)), false); }
  bool binary(binary_t& v) { return Put(OrderedJson::binary(std::move(v)), false); }

  bool start_object(std::size_t /*size*/) {
    mLastWasNumber = false;
    mStack.push_back({OrderedJson::object(), {}});
    return true;
  }
  bool key(string_t& k) {
    mLastWasNumber = false;
    mStack.back().Key = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*size*/) {
    mLastWasNumber = false;
    mStack.push_back({OrderedJson::array(), {}});
    return true;
  }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/, const nlohmann::detail::exception& ex) {
    mError = WithoutExceptionId(ex.what());
    mFailed = true;
    return false;
  }

  bool Failed() const { return mFailed; }
  const std::string& Error() const { return mError; }

  // The whole document after a successful parse.
  OrderedJson TakeRoot() { return std::move(mRoot); }

  // What survives a failed parse. textEndsInNumber: the text's last character
  // could belong to a number, so a number read last may have been cut short.
  OrderedJson TakeComplete(bool textEndsInNumber) {
    const bool dropLastNumber = mLastWasNumber && textEndsInNumber;
    if (mStack.empty()) {
      // The fault came after a complete value (trailing garbage), or the text
      // was a lone scalar that may itself be cut.
      if (!mHasRoot || (dropLastNumber && !mRoot.is_structured())) return OrderedJson(OrderedJson::value_t::discarded);
      return std::move(mRoot);
    }
    Frame& top = mStack.back();
    if (dropLastNumber) {
      if (top.Value.is_object())
        top.Value.erase(top.Key);
      else if (!top.Value.empty())
        top.Value.erase(top.Value.size() - 1);
    }
    return std::move(mStack.front().Value);
  }

 private:
  struct Frame {
    OrderedJson Value;
    std::string Key;  // the member being read, for objects
  };

  bool Put(OrderedJson v, bool isNumber) {
    mLastWasNumber = isNumber;
    if (mStack.empty()) {
      mRoot = std::move(v);
      mHasRoot = true;
      return true;
    }
    Frame& top = mStack.back();
    if (top.Value.is_object())
      top.Value[top.Key] = std::move(v);
    else
      top.Value.push_back(std::move(v));
    return true;
  }

  bool Close() {
    Frame done = std::move(mStack.back());
    mStack.pop_back();
    return Put(std::move(done.Value), false);
  }

  std::vector<Frame> mStack;
  OrderedJson mRoot;
  bool mHasRoot = false;
  bool mLastWasNumber = false;
  bool mFailed = false;
  std::string mError;
};

// True when the text ends in a number token (blanks aside): a run of number
// characters holding a digit, right after a value separator.
bool EndsInNumber(std::string_view text) {
  auto isNumberChar = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
  };
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  std::size_t begin = end;
  bool digit = false;
  while (begin > 0 && isNumberChar(text[begin - 1])) {
    --begin;
    digit = digit || (text[begin] >= '0' && text[begin] <= '9');
  }
  if (!digit) return false;
  while (begin > 0 && isBlank(text[begin - 1])) --begin;
  return begin == 0 || text[begin - 1] == ':' || text[begin - 1] == ',' || text[begin - 1] == '[';
}

}  // namespace

std::string OneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      static constexpr char HEX[] = "0123456789abcdef";
      out += "\\x";
      out += HEX[u >> 4];
      out += HEX[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

bool Parse(std::string_view text, OrderedJson& out, std::string& error, bool keepComplete) {
  DomBuilder builder;
  try {
    OrderedJson::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    // The SAX path reports through parse_error; this is only a safety net so
    // that no library fault ever leaves this function.
    out = OrderedJson(OrderedJson::value_t::discarded);
    error = WithoutExceptionId(e.what());
    return false;
  }
  if (!builder.Failed()) {
    out = builder.TakeRoot();
    error.clear();
    return true;
  }
  error = builder.Error();
  out = keepComplete ? builder.TakeComplete(EndsInNumber(text)) : OrderedJson(OrderedJson::value_t::discarded);
  return false;
}

}  // namespace

bool ParseJson(std::string_view text, OrderedJson& out, std::string& error) { return Parse(text, out, error, false); }

bool ParseJsonKeepingComplete(std::string_view text, OrderedJson& out, std::string& error) {
  return Parse(text, out, error, true);
}

std::string DumpJson(const OrderedJson& value, int indent) {
  return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string_view JsonKindName(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::null:
      return "null";
    case OrderedJson::value_t::boolean:
      return "bool";
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned:
      return "int";
    case OrderedJson::value_t::number_float:
      return "float";
    case OrderedJson::value_t::string:
      return "string";
    case OrderedJson::value_t::array:
      return "array";
    case OrderedJson::value_t::object:
      return "object";
    case OrderedJson::value_t::binary:
      return "binary";
    case OrderedJson::value_t::discarded:
      return "nothing";
  }
  return "nothing";
}

}  // namespace engine
