#pragma once
// Where every analytics service of the game reports, in place of the outside
// SDKs: each event becomes one JSON line of <data-dir>/analytics.jsonl
//   {"time":"2025-01-31T12:00:00.250Z","service":"Quorin","event":"...","level":3,"params":{...}}
// ("level" only when the sender gave one), flushed line by line so a killed game
// keeps every finished event. The sink also keeps the events in memory for
// tests and the run report: counts per event name for the whole run, and the
// last Capacity() events themselves, so a long soak does not grow without bound.
// The kept events live in a ring of records made ahead (up to the default
// capacity) and written over in place, and lines are formatted into a reused
// buffer: a running game's events cost no heap allocation.
//
// It never throws and never stops the game: a log file that cannot be opened or
// written is reported once and the sink goes on in memory.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsParam.h"
#include "platform/core/CountTable.h"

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
  void Send(std::string_view service, std::string_view event, AnalyticsParamList params = {},
            std::optional<int> level = std::nullopt);

  // The kept events, oldest first: a view of the ring.
  class EventView {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = AnalyticsEvent;
      using difference_type = std::ptrdiff_t;
      using pointer = const AnalyticsEvent*;
      using reference = const AnalyticsEvent&;
      Iterator() = default;
      Iterator(const EventView* view, std::size_t i) : mView(view), mI(i) {}
      reference operator*() const { return (*mView)[mI]; }
      pointer operator->() const { return &(*mView)[mI]; }
      Iterator& operator++() {
        ++mI;
        return *this;
      }
      Iterator operator++(int) {
        Iterator old = *this;
        ++mI;
        return old;
      }
      bool operator==(const Iterator& o) const { return mI == o.mI; }

     private:
      const EventView* mView = nullptr;
      std::size_t mI = 0;
    };
    EventView(const std::vector<AnalyticsEvent>& ring, std::size_t first, std::size_t size)
        : mRing(&ring), mFirst(first), mSize(size) {}
    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    const AnalyticsEvent& operator[](std::size_t i) const { return (*mRing)[(mFirst + i) % mRing->size()]; }
    const AnalyticsEvent& front() const { return (*this)[0]; }
    const AnalyticsEvent& back() const { return (*this)[mSize - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, mSize}; }

   private:
    const std::vector<AnalyticsEvent>* mRing;
    std::size_t mFirst, mSize;
  };

  // --- what was sent (main thread) ---
  // The most recent events, oldest first; at most Capacity() of them. The view
  // holds while no event is sent.
  EventView Events() const { return {mRing, mFirst, mKept}; }
  // Events of this name sent since the last Clear, including those no longer kept.
  std::size_t Count(std::string_view event) const;
  std::size_t Count(std::string_view service, std::string_view event) const;
  // Every event since the last Clear.
  std::size_t Total() const { return mTotal; }
  // Counts per event name, for the run report.
  const CountTable& Counts() const { return mCounts; }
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
  // The slot the next event is written into; the oldest kept one once full.
  AnalyticsEvent& NextSlot();
  // Makes the ring's records ahead, so sends do not allocate them.
  void PrepareRing();

  mutable std::mutex mMutex;
  std::FILE* mFile = nullptr;
  std::string mPath;
  bool mWriteErrorLogged = false;
  bool mHoldLines = false;
  std::string mHeldLines;
  std::size_t mFailedWrites = 0;

  std::string mLine;        // the line being formatted, reused
  std::string mKeyScratch;  // "service\nevent" for a count lookup, reused

  std::vector<AnalyticsEvent> mRing;  // Capacity() records once the first event came
  std::size_t mFirst = 0;             // the oldest kept event in the ring
  std::size_t mKept = 0;              // kept events
  std::size_t mCapacity = DEFAULT_CAPACITY;
  CountTable mCounts;
  CountTable mServiceCounts;  // "service\nevent"
  std::size_t mTotal = 0;
  std::uint64_t mSequence = 0;
};

}  // namespace engine
