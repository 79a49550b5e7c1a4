#pragma once
// Where every analytics service of the game reports, in place of the outside
// SDKs: each event becomes one JSON line of <data-dir>/analytics.jsonl
//   {"time":"2025-01-31T12:00:00.250Z","service":"Quorin","event":"...","level":3,"params":{...}}
// ("level" only when the sender gave one), flushed line by line so a killed game
// keeps every finished event. The sink also keeps the events in memory for
// tests and the run report: counts per event name for the whole run, and the
// last Capacity() events themselves, so a long soak does not grow without bound.
//
// It never throws and never stops the game: a log file that cannot be opened or
// written is reported once and the sink goes on in memory.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsParam.h"

namespace engine {

// Service name of the publisher's analytics SDK.
inline constexpr std::string_view PUBLISHER_ANALYTICS_SERVICE = "Quorin";

class AnalyticsSink {
 public:
  static constexpr std::size_t DEFAULT_CAPACITY = 2048;

  static AnalyticsSink& Instance();

  AnalyticsSink() = default;
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Appends to the file at path (created with its folder when missing). Returns
  // false, after logging why, when it cannot be opened; events then stay in
  // memory only. Opening another file closes the previous one.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  std::string Path() const;

  // Records one event. level is the game level the event belongs to, for the
  // services that take one.
  void Send(std::string_view service, std::string_view event, const AnalyticsParams& params = {},
            std::optional<int> level = std::nullopt);

  // --- what was sent (main thread) ---
  // The most recent events, oldest first; at most Capacity() of them.
  const std::deque<AnalyticsEvent>& Events() const { return mEvents; }
  // Events of this name sent since the last Clear, including those no longer kept.
  std::size_t Count(std::string_view event) const;
  std::size_t Count(std::string_view service, std::string_view event) const;
  // Every event since the last Clear.
  std::size_t Total() const { return mTotal; }
  // Counts per event name, for the run report.
  const std::map<std::string, std::size_t, std::less<>>& Counts() const { return mCounts; }
  // The latest kept event of this name (any name when empty), or null.
  const AnalyticsEvent* Last(std::string_view event = {}) const;

  std::size_t Capacity() const { return mCapacity; }
  // At least 1; trims the kept events at once.
  void SetCapacity(std::size_t capacity);
  // Forgets the kept events and the counts (the file is left as it is).
  void Clear();
  // While held, lines wait in memory until FlushLines: the running game holds
  // them until the frame's saves are committed, so no line in the file tells of
  // a save that a killed process could still lose. Releasing writes them.
  void SetHoldLines(bool hold);
  void FlushLines();
  // Lines that could not be written to the file since it was opened.
  std::size_t FailedWrites() const { return mFailedWrites; }

 private:
  void WriteLine(const AnalyticsEvent& e);
  void WriteOut(std::string_view text);

  mutable std::mutex mMutex;
  std::FILE* mFile = nullptr;
  std::string mPath;
  bool mWriteErrorLogged = false;
  bool mHoldLines = false;
  std::string mHeldLines;
  std::size_t mFailedWrites = 0;

  std::deque<AnalyticsEvent> mEvents;
  std::size_t mCapacity = DEFAULT_CAPACITY;
  std::map<std::string, std::size_t, std::less<>> mCounts;
  std::map<std::string, std::size_t, std::less<>> mServiceCounts;  // "service\nevent"
  std::size_t mTotal = 0;
  std::uint64_t mSequence = 0;
};

}  // namespace engine
