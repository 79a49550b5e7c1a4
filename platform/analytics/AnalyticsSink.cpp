#include "platform/analytics/AnalyticsSink.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string ServiceKey(std::string_view service, std::string_view event) {
  std::string key;
  key.reserve(service.size() + event.size() + 1);
  key.append(service).append(1, '\n').append(event);
  return key;
}

// "2025-01-31T12:00:00.250Z"
std::string IsoUtc(double unixTime) {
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
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& v) {
  if (v.IsInt()) return v.AsInt();
  if (v.IsDouble()) {
    // JSON has no NaN or infinity; an odd value must not break the line.
    const double d = v.AsDouble();
    return std::isfinite(d) ? nlohmann::ordered_json(d) : nlohmann::ordered_json(nullptr);
  }
  return v.AsText();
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

void AnalyticsSink::Send(std::string_view service, std::string_view event, const AnalyticsParams& params,
                         std::optional<int> level) {
  std::lock_guard lock(mMutex);
  AnalyticsEvent e;
  e.Sequence = ++mSequence;
  e.UnixTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  e.Service = std::string(service);
  e.Event = std::string(event);
  e.Level = level;
  e.Params = params;

  if (mFile) WriteLine(e);
  if (level)
    spdlog::debug("Analytics [{}] {} level {} ({} params)", service, event, *level, params.size());
  else
    spdlog::debug("Analytics [{}] {} ({} params)", service, event, params.size());

  ++mTotal;
  if (auto it = mCounts.find(event); it != mCounts.end())
    ++it->second;
  else
    mCounts.emplace(std::string(event), 1);
  ++mServiceCounts[ServiceKey(service, event)];

  mEvents.push_back(std::move(e));
  while (mEvents.size() > mCapacity) mEvents.pop_front();
}

void AnalyticsSink::WriteLine(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["time"] = IsoUtc(e.UnixTime);
  j["service"] = e.Service;
  j["event"] = e.Event;
  if (e.Level) j["level"] = *e.Level;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : e.Params) params[p.Key] = ToJson(p.Value);
  j["params"] = std::move(params);
  // Replace, not throw, on text that is not UTF-8.
  std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line.push_back('\n');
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
  auto it = mCounts.find(event);
  return it == mCounts.end() ? 0 : it->second;
}

std::size_t AnalyticsSink::Count(std::string_view service, std::string_view event) const {
  auto it = mServiceCounts.find(ServiceKey(service, event));
  return it == mServiceCounts.end() ? 0 : it->second;
}

const AnalyticsEvent* AnalyticsSink::Last(std::string_view event) const {
  for (auto it = mEvents.rbegin(); it != mEvents.rend(); ++it)
    if (event.empty() || it->Event == event) return &*it;
  return nullptr;
}

void AnalyticsSink::SetCapacity(std::size_t capacity) {
  std::lock_guard lock(mMutex);
  mCapacity = capacity == 0 ? 1 : capacity;
  while (mEvents.size() > mCapacity) mEvents.pop_front();
}

void AnalyticsSink::Clear() {
  std::lock_guard lock(mMutex);
  mEvents.clear();
  mCounts.clear();
  mServiceCounts.clear();
  mTotal = 0;
  mSequence = 0;
}

}  // namespace engine
