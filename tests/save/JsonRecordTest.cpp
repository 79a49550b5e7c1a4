/*
 * Checks the JSON layer below the save code: writing structs that list their members with
 * CP_JSON_FIELDS, reading them back, and parsing broken text. FromJson fills an object that
 * already holds its defaults, so a member that is missing or of the wrong kind keeps its default,
 * and wrong kinds are also reported with their path. ParseJson accepts only a whole valid
 * document, while ParseJsonKeepingComplete also saves the members read before the damage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enums/IncrementalTypes.h"
#include "platform/json/JsonParse.h"
#include "platform/json/JsonRecord.h"

namespace {

// The defaults differ from an empty string and from zero, so a test can tell an element that fell
// back to its own defaults from one that was merely zeroed.
struct Part {
  std::string Label = "part";
  int Count = 2;
  CP_JSON_FIELDS(Label, Count);
};

// Has members of the kinds the reader and writer handle, nested and in lists. Zeta stands before
// Alpha so that output sorted by name would fail the order test.
struct Sample {
  int Zeta = 1;
  std::string Alpha = "a";
  IncrementalTypes Kind = IncrementalTypes::Income;
  float Ratio = 0.1f;
  bool Flag = false;
  Part Single;
  std::vector<Part> Parts;
  // Not empty by default, so the tests can tell a missing member, which keeps the 7, from a saved
  // empty array, which must remove it.
  std::vector<int> Numbers{7};
  std::vector<float> Floats;
  std::vector<std::string> Words;
  CP_JSON_FIELDS(Zeta, Alpha, Kind, Ratio, Flag, Single, Parts, Numbers, Floats, Words);
};

engine::OrderedJson Parse(const std::string& text) {
  engine::OrderedJson j;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, j, error)) << error;
  return j;
}

}  // namespace

TEST(JsonRecord, WritesMembersInDeclaredOrderWithEnumsAsIntegersAndShortFloats) {
  Sample s;
  s.Kind = IncrementalTypes::StartingMoney;
  s.Ratio = 1.6f;
  s.Parts = {{"x", 3}, {"y", 4}};
  s.Floats = {0.1f, 2.5f};
  s.Words = {"one"};
  EXPECT_EQ(engine::ToJsonText(s),
            R"({"Zeta":1,"Alpha":"a","Kind":2,"Ratio":1.6,"Flag":false,"Single":{"Label":"part","Count":2},)"
            R"("Parts":[{"Label":"x","Count":3},{"Label":"y","Count":4}],"Numbers":[7],"Floats":[0.1,2.5],)"
            R"("Words":["one"]})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
  Sample s;
  s.Zeta = -40;
  // A letter outside ASCII and embedded quotes make sure that escaping and UTF-8 survive both
  // directions.
  s.Alpha = "Zoë \"quoted\"";
  s.Kind = IncrementalTypes::PressCount;
  s.Ratio = 0.3f;
  s.Flag = true;
  s.Single = {"single", 9};
  s.Parts = {{"x", 3}};
  s.Numbers = {};
  // The values lie near the ends of what a float can hold: a very small one, and one just below
  // the largest, about 3.4028e38.
  s.Floats = {1e-7f, 3.4e38f};
  s.Words = {"", "two"};
  Sample back;
  std::vector<std::string> problems;
  ASSERT_TRUE(engine::FromJson(Parse(engine::ToJsonText(s)), back, &problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.Zeta, -40);
  EXPECT_EQ(back.Alpha, s.Alpha);
  EXPECT_EQ(back.Kind, IncrementalTypes::PressCount);
  EXPECT_EQ(back.Ratio, 0.3f);  // the very same float
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Single.Label, "single");
  ASSERT_EQ(back.Parts.size(), 1u);
  EXPECT_EQ(back.Parts[0].Count, 3);
  EXPECT_TRUE(back.Numbers.empty());
  EXPECT_EQ(back.Floats, s.Floats);
  EXPECT_EQ(back.Words, s.Words);
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndExtraMembersAreIgnored) {
  Sample s;
  std::vector<std::string> problems;
  // Single is present but has only an unknown member, so its Label and Count must stay at their
  // defaults instead of being cleared.
  EXPECT_TRUE(engine::FromJson(Parse(R"({"Alpha":"b","Unknown":[1,2],"Single":{"Extra":true}})"), s, &problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.Alpha, "b");
  EXPECT_EQ(s.Zeta, 1);
  EXPECT_EQ(s.Single.Label, "part");
  EXPECT_EQ(s.Numbers, std::vector<int>{7});
}

TEST(JsonRecord, WrongKindsKeepDefaultsAndNameTheMemberPath) {
  struct Case {
    const char* Text;
    const char* Problem;
  };
  // The range cases sit just outside the limits. 4294967296 is 2 to the power 32 and would wrap to
  // 0 in 32 bits, -2147483649 is one below the smallest int, and 1e300 fits a double but not a
  // float.
  const Case cases[] = {
      {R"({"Zeta":"5"})", "Zeta: expected int, got string"},
      {R"({"Zeta":2.5})", "Zeta: expected int, got float 2.5"},
      {R"({"Zeta":4294967296})", "Zeta: 4294967296 is out of range"},
      {R"({"Zeta":-2147483649})", "Zeta: -2147483649 is out of range"},
      {R"({"Alpha":null})", "Alpha: expected string, got null"},
      {R"({"Kind":7})", "Kind: 7 is not a known value"},
      {R"({"Kind":"Income"})", "Kind: expected int, got string"},
      {R"({"Ratio":true})", "Ratio: expected float, got bool"},
      {R"({"Ratio":1e300})", "Ratio: 1e+300 is out of range"},
      {R"({"Flag":1})", "Flag: expected bool, got int"},
      {R"({"Single":[]})", "Single: expected object, got array"},
      {R"({"Single":{"Count":{}}})", "Single.Count: expected int, got object"},
      {R"({"Numbers":"7"})", "Numbers: expected array, got string"},
      {R"({"Parts":[{"Count":1},{"Count":"x"}]})", "Parts[1].Count: expected int, got string"},
      {R"({"Words":["a",3]})", "Words[1]: expected string, got int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Sample s;
    std::vector<std::string> problems;
    EXPECT_FALSE(engine::FromJson(Parse(c.Text), s, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], c.Problem);
    const Sample fresh;
    // Only the faulty member (or element) falls back; nothing else changed.
    EXPECT_EQ(s.Zeta, fresh.Zeta);
    EXPECT_EQ(s.Alpha, fresh.Alpha);
    EXPECT_EQ(s.Kind, fresh.Kind);
    EXPECT_EQ(s.Ratio, fresh.Ratio);
    EXPECT_EQ(s.Flag, fresh.Flag);
    // Parts and Words are not compared with the defaults, because in their cases the good elements
    // beside the bad one are kept.
    EXPECT_EQ(s.Single.Label, fresh.Single.Label);
  }
}

TEST(JsonRecord, BadElementsBecomeDefaultElementsInPlace) {
  Sample s;
  std::vector<std::string> problems;
  engine::FromJson(Parse(R"({"Numbers":[1,"two",3],"Parts":[{"Count":5},7,{"Count":6}]})"), s, &problems);
  // A bad element is replaced, not removed, so those behind it keep their index. The replacement
  // is a plain int, 0, and not the 7 from the default of the list.
  EXPECT_EQ(s.Numbers, (std::vector<int>{1, 0, 3}));
  ASSERT_EQ(s.Parts.size(), 3u);
  EXPECT_EQ(s.Parts[0].Count, 5);
  EXPECT_EQ(s.Parts[1].Count, 2);  // the element default
  EXPECT_EQ(s.Parts[2].Count, 6);
  // In declared member order.
  EXPECT_EQ(problems,
            (std::vector<std::string>{"Parts[1]: expected object, got int", "Numbers[1]: expected int, got string"}));
}

TEST(JsonRecord, WholeNumbersWrittenAsFloatsReadAsInts) {
  Sample s;
  // 12.0 has no fraction and is accepted as an int, while 2.5 is refused in the cases above. The
  // problem list may be left out.
  EXPECT_TRUE(engine::FromJson(Parse(R"({"Zeta":12.0,"Ratio":3})"), s));
  EXPECT_EQ(s.Zeta, 12);
  EXPECT_EQ(s.Ratio, 3.0f);
}

TEST(JsonParse, ReportsWhereTheTextIsBrokenWithoutThrowing) {
  // Covers blank text, open containers, a missing value, an unknown word, text after a complete
  // document and a byte that is not valid UTF-8. The text behind the document is an error here,
  // although ParseJsonKeepingComplete would still keep the document.
  const char* broken[] = {"", "   ", "{", "{\"a\":}", "[1,2", "nope", "{\"a\":1} x", "\"\xff\""};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    engine::OrderedJson j;
    std::string error;
    EXPECT_FALSE(engine::ParseJson(text, j, error));
    // After a failure the value is marked as discarded, so a caller cannot mistake it for an empty
    // object or a half-read one.
    EXPECT_TRUE(j.is_discarded());
    EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
    // The name the JSON library puts at the front of its exception texts must not get into
    // messages for the log.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
}

TEST(JsonParse, KeepingCompleteKeepsOnlyMembersThatWereFullyRead) {
  struct Case {
    const char* Text;
    const char* Kept;  // dump of what survives; "" for nothing
  };
  const Case cases[] = {
      // A number at the very end may have been cut ("12345" -> "12").
      {R"({"a":"x","b":12)", R"({"a":"x"})"},
      // Followed by a comma it was complete.
      {R"({"a":"x","b":12,)", R"({"a":"x","b":12})"},
      // A container left open is dropped whole.
      {R"({"a":1,"list":[1,2)", R"({"a":1})"},
      {R"({"a":1,"o":{"k":true},"p":{"k":)", R"({"a":1,"o":{"k":true}})"},
      {R"({"a":tr)", R"({})"},
      // A cut key or text is no number, however it ends.
      {R"({"a":1,"b":"Mone)", R"({"a":1})"},
      {R"({"a":1,"Mone)", R"({"a":1})"},
      {R"({"a":1,"b":-)", R"({"a":1})"},
      {R"({"a":1,"b":-5)", R"({"a":1})"},
      {R"({"a":1,"b":1.5e)", R"({"a":1})"},
      {R"({"name":"Bo)", R"({})"},
      {R"([1,2,3)", R"([1,2])"},
      // Garbage after a complete document leaves the document.
      {R"({"a":1} trailing)", R"({"a":1})"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    engine::OrderedJson j;
    std::string error;
    // The result tells whether the whole text was valid, not whether something was saved. It is
    // false even when members were kept, so callers have to look at j as well.
    EXPECT_FALSE(engine::ParseJsonKeepingComplete(c.Text, j, error));
    EXPECT_FALSE(error.empty());
    // Nothing at all is different from an empty object. Empty text gives a discarded value, while
    // {"a":tr had already opened an object and gives {}.
    if (*c.Kept == '\0')
      EXPECT_TRUE(j.is_discarded()) << engine::DumpJson(j);
    else
      EXPECT_EQ(engine::DumpJson(j), c.Kept);
  }
}

TEST(JsonParse, DumpNeverThrowsOnBrokenText) {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["Name"] = std::string("bad \xff byte");
  // The byte FF cannot occur in UTF-8, and by default the library throws when it dumps such text.
  // DumpJson writes the replacement character U+FFFD instead, the three bytes EF BF BD, so one bad
  // name cannot stop a save.
  EXPECT_EQ(engine::DumpJson(j), "{\"Name\":\"bad \xEF\xBF\xBD byte\"}");
}
