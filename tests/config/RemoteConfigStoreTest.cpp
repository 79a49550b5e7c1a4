/*
 * Pins down how RemoteConfigStore turns configuration text into typed values and how values from
 * several sources combine. The parse tests run tables of text through the static parsers; for the
 * typed ones the same text also goes through Set and a getter, so both must agree on which text is
 * refused. The file tests write JSON into a temporary directory, load it in layers, and check the
 * resulting values together with the captured log. A later write to a key replaces the earlier
 * one, so the order of the load and Set calls matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/config/RemoteConfigStore.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::RemoteConfigStore;

namespace {

// Blanks may surround the number but not split it: "  -17 " gives -17, while "- 5" and "1 000" are
// refused. Both ends of the int range are accepted, and one step past either end yields no value
// instead of wrapping or clamping.
TEST(RemoteConfigStoreParse, IntsAreDecimal32BitWithBlanksAndOneLeadingSign) {
  const struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"42", 42},
      {"  -17 ", -17},
      {"+8", 8},
      {"\t5\r\n", 5},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},  // overflow
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {"1,000", std::nullopt},
      {"1 000", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"+-1", std::nullopt},
      {"5-", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  RemoteConfigStore store;
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteConfigStore::ParseInt(c.text), c.expected) << "'" << c.text << "'";
    // Every row overwrites the same key, so a refused text must lead to the default and not to the
    // number left by the row before.
    store.Set("Key", c.text);
    // -99 is no row's expected value, so a fallback cannot be mistaken for a parsed number.
    EXPECT_EQ(store.GetInt("Key", -99), c.expected.value_or(-99)) << "'" << c.text << "'";
  }
  EXPECT_EQ(store.GetInt("Absent", 31), 31);
}

// Digits and words such as "yes" are refused, so "1" leaves the caller's default in force instead
// of reading as true.
TEST(RemoteConfigStoreParse, BoolsAreTrueOrFalseInAnyCaseWithBlanks) {
  const struct {
    const char* text;
    std::optional<bool> expected;
  } cases[] = {
      {"true", true},          {"FALSE", false},        {"False", false},    {" tRuE\t", true},
      {"\nfalse ", false},     {"1", std::nullopt},     {"0", std::nullopt}, {"yes", std::nullopt},
      {"truee", std::nullopt}, {"t rue", std::nullopt}, {"", std::nullopt},
  };
  RemoteConfigStore store;
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteConfigStore::ParseBool(c.text), c.expected) << "'" << c.text << "'";
    store.Set("Key", c.text);
    // Both defaults, so an unparsable text cannot pass by matching the default by chance.
    EXPECT_EQ(store.GetBool("Key", true), c.expected.value_or(true)) << "'" << c.text << "'";
    EXPECT_EQ(store.GetBool("Key", false), c.expected.value_or(false)) << "'" << c.text << "'";
  }
}

// Commas are dropped without checking the size of the groups, though one before the first digit is
// refused. The sign may stand before or after the digits but not both, and parentheses must come
// in pairs. The two ends of the range differ: 1e-50 becomes zero, while 1e39 yields no value.
TEST(RemoteConfigStoreParse, FloatsUseTheInvariantCultureWithEveryNumberStyle) {
  const struct {
    const char* text;
    std::optional<float> expected;
  } cases[] = {
      {"4.5", 4.5f},
      {" -2.25 ", -2.25f},
      {"+3", 3.0f},
      {"0.1", 0.1f},
      {"1,234.5", 1234.5f},  // ',' groups thousands
      {"1,234,567", 1234567.0f},
      {"4,5", 45.0f},  // so a decimal comma is not a decimal point
      {"1e3", 1000.0f},
      {"2.5E-2", 0.025f},
      {"-1.5e+2", -150.0f},
      {"5.", 5.0f},
      {".5", 0.5f},
      {"5-", -5.0f},   // trailing sign
      {"(5)", -5.0f},  // accounting negative
      {"3.4028235e38", FLT_MAX},
      {"1e-50", 0.0f},  // below the float range reads as zero
      {"\t7\n", 7.0f},
      {"1.2.3", std::nullopt},
      {",5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"abc", std::nullopt},
      {"4.5abc", std::nullopt},
      {"- 5", std::nullopt},
      {"(5", std::nullopt},
      {"5)", std::nullopt},
      {"-5-", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      // Non-finite values would poison every sum they enter: refused.
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
      {"1e39", std::nullopt},
      {"1e999999999999", std::nullopt},
  };
  RemoteConfigStore store;
  for (const auto& c : cases) {
    // Compares without a tolerance: "0.1" must give the very float that the literal 0.1f gives.
    EXPECT_EQ(RemoteConfigStore::ParseFloat(c.text), c.expected) << "'" << c.text << "'";
    store.Set("Key", c.text);
    EXPECT_EQ(store.GetFloat("Key", -99.0f), c.expected.value_or(-99.0f)) << "'" << c.text << "'";
  }
}

// The default stands in for a missing key only. Blanks are kept here, unlike in the numeric and
// bool parsers, which skip them at both ends.
TEST(RemoteConfigStoreParse, StringsReturnTheStoredTextEvenWhenEmpty) {
  RemoteConfigStore store;
  EXPECT_EQ(store.GetString("Absent", "def"), "def");
  store.Set("Empty", "");
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetString("Empty", "def"), "");
  store.Set("List", " 2, 3 ");
  EXPECT_EQ(store.GetString("List", "def"), " 2, 3 ");
}

// An empty value is legal but an empty key is not: "Key=" passes and "=5" fails. Later equals
// signs belong to the value, so "Key=a=b" yields "a=b".
TEST(RemoteConfigStoreParse, AssignmentsSplitAtTheFirstEqualsSign) {
  const struct {
    const char* text;
    bool ok;
    const char* key;
    const char* value;
  } cases[] = {
      {"ForwardSpeed=5.5", true, "ForwardSpeed", "5.5"},
      {"ClaimMultiplierValues=1.5, 2, 2.5", true, "ClaimMultiplierValues", "1.5, 2, 2.5"},
      {"Key=", true, "Key", ""},
      {"Key=a=b", true, "Key", "a=b"},
      {"=5", false, "", ""},
      {"ForwardSpeed", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string key, value, error;
    EXPECT_EQ(RemoteConfigStore::ParseAssignment(c.text, key, value, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(value, c.value);
    } else {
      // The message must quote the whole rejected text; for the empty text that means two adjacent
      // quotes.
      EXPECT_NE(error.find("'" + std::string(c.text) + "'"), std::string::npos) << error;
    }
  }
}

// gtest builds a new fixture object for each test, so every test starts with its own directory and
// a new store.
class RemoteConfigStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs a name ending in six X characters and replaces them in place, so the string
    // must be writable; afterwards tmpl holds the real directory name.
    std::string tmpl = (fs::temp_directory_path() / "remotecfg-XXXXXX").string();
    // A fatal failure in SetUp makes gtest skip the test body, so no test writes its files
    // relative to an empty mDir.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    mDir = tmpl;
  }
  void TearDown() override {
    // With an error_code, a failed removal is not thrown as a filesystem_error and does not fail
    // the test.
    std::error_code ec;
    fs::remove_all(mDir, ec);
  }
  std::string Write(const char* name, const std::string& text) {
    const fs::path p = mDir / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out. Opening truncates, so a name can be reused with new
    // content.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path mDir;
  RemoteConfigStore mStore;
};

// Each key settles at a different layer: A keeps the first file's value, B the second file's, C
// the one from Set, and D is removed again.
TEST_F(RemoteConfigStoreFileTest, LaterLayersWinFileThenConfigThenSet) {
  const std::string data = Write("remote_config.json", R"({"A": "file", "B": "file", "C": "file", "D": "file"})");
  const std::string config = Write("override.json", R"({"B": "config", "C": "config", "D": null})");
  ASSERT_TRUE(mStore.LoadFile(data, false));
  ASSERT_TRUE(mStore.LoadFile(config, true));
  std::string key, value, error;
  ASSERT_TRUE(RemoteConfigStore::ParseAssignment("C=set", key, value, error));
  mStore.Set(key, value);
  EXPECT_EQ(mStore.GetString("A", "-"), "file");
  EXPECT_EQ(mStore.GetString("B", "-"), "config");
  EXPECT_EQ(mStore.GetString("C", "-"), "set");
  EXPECT_FALSE(mStore.HasKey("D")) << "null means absent";
  EXPECT_EQ(mStore.GetString("D", "default"), "default");
}

// Array items are joined by commas without blanks, whether quoted or not. An object, or an array
// holding another array, is skipped with a warning while the load as a whole still succeeds.
TEST_F(RemoteConfigStoreFileTest, NumbersBooleansAndArraysBecomeTheirText) {
  const std::string path = Write("remote_config.json", R"({
    "ForwardSpeed": 5.5, "SwipeSpeed": 0.02, "DefaultInterTimer": 45, "DoublePressPurchaseState": -1,
    "IsBannerOn": false, "ClaimMultiplierValues": [1.5, 2, "2.5"], "Nested": {"x": 1}, "Mixed": [1, [2]]
  })");
  LogCapture log;
  ASSERT_TRUE(mStore.LoadFile(path, false));
  EXPECT_EQ(mStore.GetString("ForwardSpeed", ""), "5.5");
  // The exact match shows that 0.02 loses nothing on its way from JSON to float.
  EXPECT_EQ(mStore.GetFloat("SwipeSpeed", 0.0f), 0.02f);
  EXPECT_EQ(mStore.GetInt("DefaultInterTimer", 0), 45);
  EXPECT_EQ(mStore.GetInt("DoublePressPurchaseState", 0), -1);
  EXPECT_EQ(mStore.GetString("IsBannerOn", ""), "false");
  // The default is true here, so false can only come from the file.
  EXPECT_FALSE(mStore.GetBool("IsBannerOn", true));
  EXPECT_EQ(mStore.GetString("ClaimMultiplierValues", ""), "1.5,2,2.5");
  EXPECT_FALSE(mStore.HasKey("Nested"));
  EXPECT_FALSE(mStore.HasKey("Mixed"));
  const auto warnings = log.Warnings();
  // Mixed is reported first although the file lists Nested first, so the indexes below follow the
  // loader's order and not the order in the text. The ASSERT keeps them from reaching past a
  // shorter list.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Mixed"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("Nested"), std::string::npos) << warnings[1];
}

// A load is all or nothing: text that is not valid JSON, or whose root is not an object, changes
// no stored value. The first text has a readable ForwardSpeed before its stray comma, so storing
// keys while still parsing would leave 9 and fail.
TEST_F(RemoteConfigStoreFileTest, ABrokenFileIsIgnoredWithOneWarningAndEarlierValuesStay) {
  const std::string good = Write("good.json", R"({"ForwardSpeed": "6"})");
  ASSERT_TRUE(mStore.LoadFile(good, false));
  for (const char* text : {R"({"ForwardSpeed": "9",})", "[1, 2, 3]", "\"just text\"", "", "ForwardSpeed=9"}) {
    const std::string bad = Write("remote_config.json", text);
    // A capture made anew on each pass keeps the count to the warnings of one file.
    LogCapture log;
    EXPECT_FALSE(mStore.LoadFile(bad, false)) << text;
    EXPECT_EQ(mStore.GetString("ForwardSpeed", "-"), "6") << text;
    EXPECT_EQ(mStore.Count(), 1u) << text;
    const auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u) << text;
    EXPECT_NE(warnings[0].find(bad), std::string::npos) << warnings[0];
  }
}

// The second argument tells whether the path was given explicitly. If not, a missing file counts
// as success and leaves the store empty; if so, it is a failure that names the path.
TEST_F(RemoteConfigStoreFileTest, AMissingFileIsFineUnlessGivenExplicitly) {
  const std::string missing = (mDir / "remote_config.json").string();
  LogCapture log;
  EXPECT_TRUE(mStore.LoadFile(missing, false));
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_FALSE(mStore.LoadFile(missing, true));
  // The capture spans both loads, so a single error also proves that the first load logged none.
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(missing), std::string::npos) << errors[0];
  EXPECT_EQ(mStore.Count(), 0u);
}

}  // namespace
