/*
 * Tests the analytics sink both as a file of JSON lines and as a bounded in-memory record with
 * counts. Most file tests open a path in a folder of their own, send events and read the lines
 * back while the sink is still open; the memory tests never open a file. The last test covers the
 * value type that carries event parameters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSink.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh sink and its own path. The folder is only named here, not created, so a
// test that needs it beforehand makes it itself.
class AnalyticsSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running side by side out of each other's
    // files.
    mDir = fs::temp_directory_path() / ("cashpress-analytics-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(mDir);
    mPath = (mDir / "analytics.jsonl").string();
  }
  void TearDown() override {
    // Closes the file before its folder is deleted.
    mSink.Close();
    fs::remove_all(mDir);
  }

  // Opens the file anew at each call, so it sees only what the sink has already handed to the
  // system. A last line without a line break is counted too.
  std::vector<std::string> Lines() const {
    std::ifstream in(mPath);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  fs::path mDir;
  std::string mPath;
  engine::AnalyticsSink mSink;
};

}  // namespace

TEST_F(AnalyticsSinkTest, EachEventIsOneParseableLineInSendOrderAndReopeningAppends) {
  ASSERT_TRUE(mSink.Open(mPath));  // the data folder does not exist yet
  mSink.Send("Quorin", "incremental_income_purchased", {{"upgrade_level", 4}, {"is_rwd", true}}, 7);
  mSink.Send("Firebase", "watch_rewarded");
  mSink.Close();
  // The total of four lines below holds only if this second Open keeps the two lines already
  // written.
  ASSERT_TRUE(mSink.Open(mPath));
  mSink.Send("Quorin", "level_end_claim_multiplier_tapped", {{"base_earned_value", 120}, {"multiplier", 2.5f}}, 3);
  mSink.Send("Facebook", "watched_interstitial", {{"level", 3}, {"type", "inc_income"}});

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // ordered_json keeps members as they stand in the text; the plain json type sorts its keys and
  // would hide a wrong order.
  std::vector<nlohmann::ordered_json> j;
  for (const auto& l : lines) {
    // With exceptions turned off, a bad line comes back as a discarded value, so the assertion can
    // print the line.
    auto parsed = nlohmann::ordered_json::parse(l, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << l;
    j.push_back(parsed);
  }
  // Member order is part of the format: time, service, event, level (when given), params.
  std::vector<std::string> keys;
  for (auto it = j[0].begin(); it != j[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "service", "event", "level", "params"}));
  EXPECT_TRUE(
      std::regex_match(j[0]["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(j[0]["service"], "Quorin");
  EXPECT_EQ(j[0]["event"], "incremental_income_purchased");
  EXPECT_EQ(j[0]["level"], 7);
  EXPECT_EQ(j[0]["params"]["upgrade_level"], 4);
  EXPECT_EQ(j[0]["params"]["is_rwd"], 1);  // flags go as 1 or 0

  // The second event was sent with neither level nor parameters: the level member is left out
  // altogether, while params is still written as an empty object.
  EXPECT_FALSE(j[1].contains("level"));
  EXPECT_TRUE(j[1]["params"].is_object());
  EXPECT_TRUE(j[1]["params"].empty());

  EXPECT_TRUE(j[2]["params"]["multiplier"].is_number_float());
  // 2.5 is exact in both float and double, so widening the float parameter adds no digits.
  EXPECT_DOUBLE_EQ(j[2]["params"]["multiplier"].get<double>(), 2.5);
  EXPECT_EQ(j[3]["params"]["type"], "inc_income");
  EXPECT_EQ(j[3]["event"], "watched_interstitial");
}

TEST_F(AnalyticsSinkTest, EveryFinishedLineIsOnDiskBeforeTheNextSend) {
  ASSERT_TRUE(mSink.Open(mPath));
  for (int i = 1; i <= 3; ++i) {
    mSink.Send("Quorin", "key_collected", {{"count", i}}, 1);
    // Read while the sink still holds the file: nothing waits in a buffer.
    ASSERT_EQ(Lines().size(), static_cast<std::size_t>(i));
  }
}

TEST_F(AnalyticsSinkTest, AnUnfinishedLineLeftByAKilledGameDoesNotSwallowTheNextEvent) {
  fs::create_directories(mDir);
  {
    std::ofstream out(mPath, std::ios::binary);
    // One whole line, then a second cut off in the middle of a key with no line break after it.
    out << R"({"time":"2025-01-01T00:00:00.000Z","service":"Quorin","event":"a","params":{}})" << '\n'
        << R"({"time":"2025-01-01T00:00:01.000Z","serv)";
  }
  ASSERT_TRUE(mSink.Open(mPath));
  mSink.Send("Quorin", "after_restart", {}, 2);
  const auto lines = Lines();
  // Three lines: the whole one, the fragment and the new event. Had the sink appended straight
  // after the fragment, there would be two, and the new event would be unreadable.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"event\":\"a\""), std::string::npos);  // old lines untouched
  auto last = nlohmann::json::parse(lines[2], nullptr, false);
  ASSERT_FALSE(last.is_discarded()) << lines[2];
  EXPECT_EQ(last["event"], "after_restart");
}

TEST_F(AnalyticsSinkTest, OddValuesStillMakeValidLines) {
  ASSERT_TRUE(mSink.Open(mPath));
  // The bytes e9 and ff here are not valid UTF-8, JSON has no NaN, and the quote and line break
  // must be escaped or they would end the string or the line.
  mSink.Send("Quorin", "odd", {{"bad_text", std::string("caf\xe9\xff")}, {"nan", std::nan("")}, {"quote", "a\"b\n"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  auto j = nlohmann::json::parse(lines[0], nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << lines[0];
  // NaN is written as null in the file, while the event in memory still holds NaN.
  EXPECT_TRUE(j["params"]["nan"].is_null());
  EXPECT_EQ(j["params"]["quote"], "a\"b\n");
  // The in-memory copy keeps exactly what was sent.
  EXPECT_TRUE(std::isnan(mSink.Last()->Param("nan")->AsDouble()));
}

TEST_F(AnalyticsSinkTest, AFileThatCannotBeOpenedLeavesTheSinkWorkingInMemory) {
  fs::create_directories(mDir);
  EXPECT_FALSE(mSink.Open(mDir.string()));  // a folder, not a file
  EXPECT_FALSE(mSink.IsOpen());
  // Sent while no file is open, so this event lives in memory only. That is why the file has one
  // line at the end, not two.
  mSink.Send("Quorin", "haptick_disabled", {}, 1);
  EXPECT_EQ(mSink.Count("haptick_disabled"), 1u);
  ASSERT_NE(mSink.Last(), nullptr);
  EXPECT_EQ(mSink.Last()->Level, 1);
  // A later good path works again.
  EXPECT_TRUE(mSink.Open(mPath));
  mSink.Send("Quorin", "haptick_enabled", {}, 1);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsSinkTest, TheMemoryCapKeepsTheLatestEventsAndEveryCount) {
  mSink.SetCapacity(10);
  // The sends number 300 + 5 + 1 = 306. The ten kept are 297 to 306: four from this loop, the five
  // Firebase ones and the last. Number 297 was sent with i = 296, as sequence numbers start at 1
  // and i at 0.
  for (int i = 0; i < 300; ++i) mSink.Send("Quorin", "gate_unlock_success", {{"count", i}}, i + 1);
  for (int i = 0; i < 5; ++i) mSink.Send("Firebase", "gate_unlock_success");
  mSink.Send("Quorin", "rw_ad_impression");

  const auto& events = mSink.Events();
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events.back().Event, "rw_ad_impression");
  EXPECT_EQ(events.front().Sequence, 297u);  // 306 sent, the last ten kept
  EXPECT_EQ(events.front().Param("count")->AsInt(), 296);
  EXPECT_EQ(mSink.Total(), 306u);
  // Counts cover events already dropped from memory: 305 for the name over both services, 300 and
  // 5 when split by service.
  EXPECT_EQ(mSink.Count("gate_unlock_success"), 305u);
  EXPECT_EQ(mSink.Count("Quorin", "gate_unlock_success"), 300u);
  EXPECT_EQ(mSink.Count("Firebase", "gate_unlock_success"), 5u);
  EXPECT_EQ(mSink.Count("never_sent"), 0u);
  EXPECT_EQ(mSink.Counts().Get("rw_ad_impression"), 1u);

  // Clear resets the counts as well as the events, and Last gives null once nothing is held.
  mSink.Clear();
  EXPECT_TRUE(mSink.Events().empty());
  EXPECT_EQ(mSink.Count("gate_unlock_success"), 0u);
  EXPECT_EQ(mSink.Last(), nullptr);
}

TEST_F(AnalyticsSinkTest, LinesAreWrittenExactlyAsTheFormatWants) {
  // The text after the time member, for values that are easy to get wrong by hand.
  struct Case {
    const char* What;
    engine::AnalyticsParams Params;
    std::optional<int> Level;
    // Tail is the expected text from the service member to the closing brace, compared byte for
    // byte, so number formatting and member order count.
    const char* Tail;
  };
  // In the UTF-8 row the valid pair c3 a9 is kept, the lone e9 becomes one replacement character,
  // and the surrogate ed a0 80 becomes three, one for each byte.
  const Case cases[] = {
      {"no params, no level", {}, std::nullopt, R"("service":"S","event":"e","params":{}})"},
      {"negative level and ints", {{"a", -3}, {"b", 0}}, -1, R"("service":"S","event":"e","level":-1,"params":{"a":-3,"b":0}})"},
      {"whole reals stay reals", {{"x", 2.0}, {"y", 0.25f}, {"z", -1e21}}, std::nullopt,
       R"("service":"S","event":"e","params":{"x":2.0,"y":0.25,"z":-1e+21}})"},
      {"reals, plain from 1e-4 to below 1e15, with an exponent beyond",
       {{"a", 0.0004}, {"b", 1e-5}, {"c", 123.456}, {"d", 1e14}, {"h", 1e15}, {"e", 1.5e16}, {"f", 0.0}, {"g", -0.125}}, std::nullopt,
       R"("service":"S","event":"e","params":{"a":0.0004,"b":1e-05,"c":123.456,"d":100000000000000.0,"h":1e+15,"e":1.5e+16,"f":0.0,"g":-0.125}})"},
      {"infinity is null", {{"inf", std::numeric_limits<double>::infinity()}}, std::nullopt,
       R"("service":"S","event":"e","params":{"inf":null}})"},
      {"escapes", {{"t", "a\\b\t\x01\"c"}}, std::nullopt, R"("service":"S","event":"e","params":{"t":"a\\b\t\u0001\"c"}})"},
      {"UTF-8 kept, bad bytes replaced", {{"t", std::string("\xc3\xa9\xe9x\xed\xa0\x80")}}, std::nullopt,
       "\"service\":\"S\",\"event\":\"e\",\"params\":{\"t\":\"\xc3\xa9\xef\xbf\xbdx\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"}}"},
      {"a key given twice: first place, last value", {{"k", 1}, {"m", 2}, {"k", 3}}, std::nullopt,
       R"("service":"S","event":"e","params":{"k":3,"m":2}})"},
  };
  ASSERT_TRUE(mSink.Open(mPath));
  for (const Case& c : cases) mSink.Send("S", "e", c.Params, c.Level);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].What);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(lines[i].rfind(R"({"time":")", 0), 0u) << lines[i];
    // The first quote followed by a comma closes the time value. Skipping those two characters
    // leaves the text from the service member on, so the changing time never enters the
    // comparison.
    const std::size_t tail = lines[i].find(R"(",)");
    ASSERT_NE(tail, std::string::npos);
    EXPECT_EQ(lines[i].substr(tail + 2), cases[i].Tail);
    EXPECT_FALSE(nlohmann::json::parse(lines[i], nullptr, false).is_discarded()) << lines[i];
  }
}

TEST_F(AnalyticsSinkTest, TheRingWrapsAndResizesKeepingTheLatestEventsInOrder) {
  mSink.SetCapacity(4);
  // Ten events into four places: 7 to 10 remain, and the newest odd one is 9.
  for (int i = 1; i <= 10; ++i) mSink.Send("Quorin", i % 2 ? "odd" : "even", {{"i", i}});
  auto kept = [&] {
    std::vector<std::int64_t> out;
    for (const auto& e : mSink.Events()) out.push_back(e.Param("i")->AsInt());
    return out;
  };
  EXPECT_EQ(kept(), (std::vector<std::int64_t>{7, 8, 9, 10}));
  EXPECT_EQ(mSink.Last("odd")->Param("i")->AsInt(), 9);
  // A record written over keeps no parameter of the event it held before.
  mSink.Send("Quorin", "bare");
  EXPECT_TRUE(mSink.Last()->Params.empty());
  // Before this the sink holds 8, 9, 10 and bare; the two newest are 10 and bare.
  mSink.SetCapacity(2);  // shrinking keeps the newest
  EXPECT_EQ(mSink.Events().size(), 2u);
  EXPECT_EQ(mSink.Events().front().Param("i")->AsInt(), 10);
  mSink.SetCapacity(5);  // growing keeps them and makes room for more
  // These three fill the five places: 10, bare, 11, 12, 13. Sending 14 afterwards pushes out 10,
  // which leaves bare at the front.
  for (int i = 11; i <= 13; ++i) mSink.Send("Quorin", "odd", {{"i", i}});
  EXPECT_EQ(mSink.Events().size(), 5u);
  EXPECT_EQ(mSink.Events().front().Param("i")->AsInt(), 10);
  EXPECT_EQ(mSink.Events().back().Param("i")->AsInt(), 13);
  mSink.Send("Quorin", "odd", {{"i", 14}});
  EXPECT_EQ(mSink.Events().front().Event, "bare");
  // Five odd numbers from the first loop, three from the second and the last one make 9, whatever
  // the resizing dropped.
  EXPECT_EQ(mSink.Count("Quorin", "odd"), 9u);
}

TEST(AnalyticsValue, KeepsTheKindItWasGiven) {
  EXPECT_TRUE(engine::AnalyticsValue(3).IsInt());
  // A bool is held as an integer, which is why flags reach the file as 1 or 0.
  EXPECT_TRUE(engine::AnalyticsValue(false).IsInt());
  EXPECT_EQ(engine::AnalyticsValue(true).AsInt(), 1);
  EXPECT_TRUE(engine::AnalyticsValue(1.5f).IsDouble());
  EXPECT_TRUE(engine::AnalyticsValue("new_pipe").IsText());
  EXPECT_EQ(engine::AnalyticsValue("new_pipe").AsText(), "new_pipe");
  // Reading a real as an integer cuts off the fraction and does not round: 2.9 gives 2.
  EXPECT_EQ(engine::AnalyticsValue(2.9).AsInt(), 2);
}
