#pragma once
// Parsing and printing JSON text without exceptions escaping: every failure
// comes back as a readable message ("parse error at line 1, column 12: ...").
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// Parses text. On failure returns false, leaves out discarded and puts the
// reason in error.
bool ParseJson(std::string_view text, OrderedJson& out, std::string& error);

// Like ParseJson, but on failure out keeps what was complete before the fault:
// the outermost container with every member or element whose value was fully
// read. A container left open is dropped from its parent, and so is a number
// that runs straight into the fault (it may have been cut short: "12345"
// truncated to "12"). out is discarded when nothing could be kept.
bool ParseJsonKeepingComplete(std::string_view text, OrderedJson& out, std::string& error);

// Compact text. Never throws: text that is not valid UTF-8 is written with
// replacement characters instead of failing.
std::string DumpJson(const OrderedJson& value, int indent = -1);
// The text with line breaks, tabs and other control characters written as
// escapes ("\\n", "\\x01"), so that a message quoting outside text stays on one
// line of the log.
std::string OneLine(std::string_view text);

// "null", "bool", "int", "float", "string", "array", "object" for messages.
std::string_view JsonKindName(const OrderedJson& value);

}  // namespace engine
