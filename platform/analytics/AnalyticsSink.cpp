#include "platform/analytics/AnalyticsSink.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

// Room made ahead in each record of the ring: event names and parameter lists
// of the game fit, so writing over a record allocates nothing.
constexpr std::size_t EVENT_NAME_ROOM = 47;
constexpr std::size_t PARAMS_ROOM = 8;

void ServiceKey(std::string& key, std::string_view service, std::string_view event) {
  key.clear();
  key.append(service).append(1, '\n').append(event);
}

// "2025-01-31T12:00:00.250Z"
void AppendIsoUtc(std::string& out, double unixTime) {
  const auto whole = static_cast<std::time_t>(std::floor(unixTime));
  int millis = static_cast<int>(std::lround((unixTime - static_cast<double>(whole)) * 1000.0));
  std::time_t secs = whole;
  if (millis >= 1000) {
    millis -= 1000;
    ++secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];  // roomy enough for any year the formatter could be handed
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                              tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  if (n > 0) out.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  const auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    const unsigned char c1 = b(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    const unsigned char c1 = b(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

// A JSON string: quotes, backslashes and control characters escaped; bytes that
// are not UTF-8 become U+FFFD, so an odd text never breaks the line.
void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8Length(s, i);
      if (n == 0) {
        out.append("\xEF\xBF\xBD");
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\t': out.append("\\t"); break;
      case '\n': out.append("\\n"); break;
      case '\f': out.append("\\f"); break;
      case '\r': out.append("\\r"); break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out.append(buf, 6);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

// The shortest text that reads back as the same double, laid out as the
// game's lines always had it: plain decimals from 1e-4 to below 1e15 ("0.0004",
// "2.0"), an exponent of at least two digits beyond ("1e+21", "1e-05").
void AppendJsonReal(std::string& out, double d) {
  char sci[64];
  const auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
  const std::string_view text(sci, static_cast<std::size_t>(r.ptr - sci));
  const std::size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  if (!mantissa.empty() && mantissa[0] == '-') {
    out.push_back('-');
    mantissa.remove_prefix(1);
  }
  char digits[32];
  std::size_t k = 0;
  for (const char c : mantissa)
    if (c != '.' && k < sizeof digits) digits[k++] = c;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  const int n = exponent + 1;  // digits before the point
  const auto count = static_cast<int>(k);
  if (count <= n && n <= 15) {
    out.append(digits, k).append(static_cast<std::size_t>(n - count), '0').append(".0");
  } else if (0 < n && n <= 15) {
    out.append(digits, static_cast<std::size_t>(n)).push_back('.');
    out.append(digits + n, k - static_cast<std::size_t>(n));
  } else if (-4 < n && n <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits, k);
  } else {
    out.push_back(digits[0]);
    if (k > 1) out.append(".").append(digits + 1, k - 1);
    const int shown = n - 1;
    char exp[8];
    const int len = std::snprintf(exp, sizeof exp, "e%c%02d", shown < 0 ? '-' : '+', shown < 0 ? -shown : shown);
    out.append(exp, static_cast<std::size_t>(len));
  }
}

void AppendJsonValue(std::string& out, const AnalyticsValue& v) {
  char buf[64];
  if (v.IsInt()) {
    const auto r = std::to_chars(buf, buf + sizeof buf, v.AsInt());
    out.append(buf, r.ptr);
  } else if (v.IsDouble()) {
    // JSON has no NaN or infinity; an odd value must not break the line.
    const double d = v.AsDouble();
    if (!std::isfinite(d)) {
      out.append("null");
      return;
    }
    AppendJsonReal(out, d);
  } else {
    AppendJsonString(out, v.AsText());
  }
}

}  // namespace

AnalyticsSink& AnalyticsSink::Instance() {
  static AnalyticsSink sink;
  return sink;
}

AnalyticsSink::~AnalyticsSink() { Close(); }

bool AnalyticsSink::Open(const std::string& path) {
  std::lock_guard lock(mMutex);
  if (mFile) {
    std::fclose(mFile);
    mFile = nullptr;
  }
  mPath = path;
  mWriteErrorLogged = false;
  mFailedWrites = 0;
  if (path.empty()) {
    spdlog::error("Analytics: no log file given; events are kept in memory only");
    return false;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // "a+" so the tail can be checked: a game killed in the middle of a line
  // leaves it unterminated, and the next event must still start a line of its own.
  mFile = std::fopen(path.c_str(), "a+b");
  if (!mFile) {
    spdlog::error("Analytics: cannot open '{}' ({}); events are kept in memory only", path, std::strerror(errno));
    return false;
  }
  if (std::fseek(mFile, 0, SEEK_END) == 0 && std::ftell(mFile) > 0 && std::fseek(mFile, -1, SEEK_END) == 0) {
    const int last = std::fgetc(mFile);
    std::fseek(mFile, 0, SEEK_END);
    if (last != '\n' && last != EOF) {
      spdlog::warn("Analytics: '{}' ended in an unfinished line; it is closed off", path);
      std::fputc('\n', mFile);
      std::fflush(mFile);
    }
  }
  return true;
}

void AnalyticsSink::Close() {
  std::lock_guard lock(mMutex);
  if (mFile && !mHeldLines.empty()) WriteOut(mHeldLines);
  mHeldLines.clear();
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
}

bool AnalyticsSink::IsOpen() const {
  std::lock_guard lock(mMutex);
  return mFile != nullptr;
}

std::string AnalyticsSink::Path() const {
  std::lock_guard lock(mMutex);
  return mPath;
}

void AnalyticsSink::PrepareRing() {
  mRing.resize(mCapacity);
  for (AnalyticsEvent& e : mRing) {
    e.Event.reserve(EVENT_NAME_ROOM);
    e.Params.reserve(PARAMS_ROOM);
  }
  if (mKeyScratch.capacity() < 64) mKeyScratch.reserve(64);
  if (mLine.capacity() < 512) mLine.reserve(512);
}

AnalyticsEvent& AnalyticsSink::NextSlot() {
  if (mRing.size() != mCapacity) PrepareRing();
  if (mKept < mCapacity) return mRing[(mFirst + mKept++) % mCapacity];
  AnalyticsEvent& oldest = mRing[mFirst];
  mFirst = (mFirst + 1) % mCapacity;
  return oldest;
}

void AnalyticsSink::Send(std::string_view service, std::string_view event, AnalyticsParamList params,
                         std::optional<int> level) {
  std::lock_guard lock(mMutex);
  AnalyticsEvent& e = NextSlot();
  e.Sequence = ++mSequence;
  e.UnixTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  e.Service.assign(service);
  e.Event.assign(event);
  e.Level = level;
  // Written over in place: the strings keep the room they already have.
  e.Params.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    e.Params[i].Key.assign(params[i].Key);
    e.Params[i].Value = params[i].Value;
  }

  if (mFile) WriteLine(e);
  if (level)
    spdlog::debug("Analytics [{}] {} level {} ({} params)", service, event, *level, params.size());
  else
    spdlog::debug("Analytics [{}] {} ({} params)", service, event, params.size());

  ++mTotal;
  mCounts.Add(event);
  ServiceKey(mKeyScratch, service, event);
  mServiceCounts.Add(mKeyScratch);
}

void AnalyticsSink::WriteLine(const AnalyticsEvent& e) {
  std::string& line = mLine;
  line.clear();
  line.append("{\"time\":\"");
  AppendIsoUtc(line, e.UnixTime);
  line.append("\",\"service\":");
  AppendJsonString(line, e.Service);
  line.append(",\"event\":");
  AppendJsonString(line, e.Event);
  if (e.Level) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, *e.Level);
    line.append(",\"level\":").append(buf, r.ptr);
  }
  line.append(",\"params\":{");
  bool first = true;
  const auto& params = e.Params;
  for (std::size_t i = 0; i < params.size(); ++i) {
    // A key given twice is written once, where it first came, with the last value.
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = params[j].Key == params[i].Key;
    if (seen) continue;
    const AnalyticsValue* value = &params[i].Value;
    for (std::size_t j = i + 1; j < params.size(); ++j)
      if (params[j].Key == params[i].Key) value = &params[j].Value;
    if (!first) line.push_back(',');
    first = false;
    AppendJsonString(line, params[i].Key);
    line.push_back(':');
    AppendJsonValue(line, *value);
  }
  line.append("}}\n");
  if (mHoldLines) {
    mHeldLines += line;
    return;
  }
  WriteOut(line);
}

void AnalyticsSink::SetHoldLines(bool hold) {
  if (!hold) FlushLines();
  std::lock_guard lock(mMutex);
  mHoldLines = hold;
}

void AnalyticsSink::FlushLines() {
  std::lock_guard lock(mMutex);
  if (mHeldLines.empty()) return;
  if (mFile) WriteOut(mHeldLines);
  mHeldLines.clear();
}

void AnalyticsSink::WriteOut(std::string_view text) {
  const bool ok = std::fwrite(text.data(), 1, text.size(), mFile) == text.size() && std::fflush(mFile) == 0;
  if (!ok) {
    ++mFailedWrites;
    std::clearerr(mFile);
    if (!mWriteErrorLogged) {
      spdlog::error("Analytics: cannot write to '{}' ({}); events are kept in memory", mPath, std::strerror(errno));
      mWriteErrorLogged = true;
    }
  }
}

std::size_t AnalyticsSink::Count(std::string_view event) const {
  return mCounts.Get(event);
}

std::size_t AnalyticsSink::Count(std::string_view service, std::string_view event) const {
  std::string key;
  ServiceKey(key, service, event);
  return mServiceCounts.Get(key);
}

const AnalyticsEvent* AnalyticsSink::Last(std::string_view event) const {
  const EventView events = Events();
  for (std::size_t i = events.size(); i-- > 0;)
    if (event.empty() || events[i].Event == event) return &events[i];
  return nullptr;
}

void AnalyticsSink::SetCapacity(std::size_t capacity) {
  std::lock_guard lock(mMutex);
  capacity = capacity == 0 ? 1 : capacity;
  if (capacity == mCapacity) return;
  // The latest events move to a ring of the new size.
  std::vector<AnalyticsEvent> ring;
  const std::size_t keep = std::min(mKept, capacity);
  ring.reserve(capacity);
  for (std::size_t i = mKept - keep; i < mKept; ++i) ring.push_back(std::move(mRing[(mFirst + i) % mRing.size()]));
  mRing = std::move(ring);
  mCapacity = capacity;
  mFirst = 0;
  mKept = keep;
  if (mKept > 0) {
    // Sends go on writing at the end of the kept ones.
    const std::size_t had = mRing.size();
    mRing.resize(mCapacity);
    for (std::size_t i = had; i < mCapacity; ++i) {
      mRing[i].Event.reserve(EVENT_NAME_ROOM);
      mRing[i].Params.reserve(PARAMS_ROOM);
    }
  }
}

void AnalyticsSink::Clear() {
  std::lock_guard lock(mMutex);
  // The records stay, with their room, for the next events.
  mFirst = 0;
  mKept = 0;
  mCounts.Clear();
  mServiceCounts.Clear();
  mTotal = 0;
  mSequence = 0;
}

}  // namespace engine
