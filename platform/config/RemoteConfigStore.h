#pragma once
// The remote-configuration store: tuning texts by key, as the publisher's
// analytics SDK would serve them. Here they come from local layers, later ones
// winning: <data-dir>/remote_config.json, then --config FILE, then each
// --set KEY=VALUE. Values are kept as text and parsed by the typed getters,
// the same way whatever the device's language.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RemoteConfigStore {
 public:
  // The JSON type a value came in, so a reader can refuse a list where one
  // number belongs ([1,2] would otherwise read as the text "1,2", and as 12).
  enum class ValueType { Text, Number, Boolean, List };

  static RemoteConfigStore& Instance();

  // Reads a JSON object of key -> value from path. Texts are kept as they
  // are; numbers and booleans become their text; an array of scalars becomes
  // its elements' texts joined by ','; null removes the key (null means
  // "absent"). Members of any other shape are skipped with a warning.
  // A missing file is fine unless required (then an error is logged). A file
  // that is not valid JSON, or not an object, is ignored with a warning and
  // everything loaded before stays. Returns true when the file was applied, or
  // was absent and not required. keysLoaded, when given, receives the file's keys.
  bool LoadFile(const std::string& path, bool required, std::vector<std::string>* keysLoaded = nullptr);

  // A value set as text (--set KEY=VALUE); type says what JSON type it came in.
  void Set(std::string_view key, std::string_view value, ValueType type = ValueType::Text);
  void Remove(std::string_view key);
  void Clear();
  bool HasKey(std::string_view key) const;
  // The JSON type the key's value came in; nullopt when absent.
  std::optional<ValueType> TypeOf(std::string_view key) const;
  std::size_t Count() const { return mValues.size(); }

  // Splits "KEY=VALUE" at the first '='. A missing '=' or an empty key fails
  // with a message in error.
  static bool ParseAssignment(std::string_view text, std::string& key, std::string& value, std::string& error);

  // The typed getters: the default when the key is absent or its text does not parse.
  // An empty stored text is a value and is returned unchanged.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  // Decimal 32-bit integer; surrounding blanks and one leading sign allowed;
  // out of range does not parse.
  int GetInt(std::string_view key, int defaultValue) const;
  // "true" or "false" in any letter case, surrounding blanks allowed.
  bool GetBool(std::string_view key, bool defaultValue) const;
  // See ParseFloat.
  float GetFloat(std::string_view key, float defaultValue) const;

  // The parsers behind the getters, also used for list entries.
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<bool> ParseBool(std::string_view text);
  // Invariant culture with every number style: '.' decimal point, ',' thousands
  // separators in the whole part, a leading or trailing sign or parentheses for
  // a negative number, an exponent, surrounding blanks. NaN, infinities and
  // values beyond the float range do not parse: a speed or price of NaN would
  // poison every sum it enters.
  static std::optional<float> ParseFloat(std::string_view text);

 private:
  const std::string* Find(std::string_view key) const;

  struct Value {
    std::string Text;
    ValueType Type = ValueType::Text;
  };
  std::map<std::string, Value, std::less<>> mValues;
};

}  // namespace engine
