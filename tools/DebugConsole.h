#pragma once
// The in-game debug console for testers: an options registry whose entries
// (properties and actions of registered objects) make up one options page.
// It only shows once the game started it; the desktop front end draws the page
// with Dear ImGui (F1) and passes every edit and press back through here.
//
// Every edit and press runs inside the console's boundary: a failure thrown by
// an option (the test exception among them) is caught, logged as an error and
// written to the event file as a "non_fatal_exception" of the analytics and
// crash SDK, the way a crash reporter records a handled exception, and the
// game goes on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "tools/DebugOption.h"

class DebugConsole {
 public:
  static constexpr const char* EXCEPTION_EVENT = "non_fatal_exception";

  static DebugConsole& Instance();

  // --- the options registry ---
  // Adds a container's entries to the page; returns the container's id.
  int AddOptionContainer(std::string name, std::vector<DebugOption> options);
  void RemoveOptionContainer(int id);
  // The page's entries: by sort priority, then in registration order.
  const std::vector<const DebugOption*>& Options() const { return mSorted; }
  const DebugOption* Find(std::string_view name) const;

  // --- the console ---
  void Start();
  // For a game shutting down, and for tests.
  void Stop();
  bool IsStarted() const { return mStarted; }
  // Opening is refused (false) while the console is not started.
  bool OpenPage();
  void ClosePage() { mPageOpen = false; }
  bool IsPageOpen() const { return mPageOpen; }
  // Raised each time the page opens, before it is first drawn.
  engine::Event<> OnPageOpened;

  // --- what the page does (each inside the boundary) ---
  // Reads; nothing when no such entry of that kind exists or the read failed.
  std::optional<float> GetFloat(std::string_view name);
  std::optional<int> GetInt(std::string_view name);
  // Writes, kept within the entry's range; false when there is no such entry
  // of that kind or the write failed.
  bool SetFloat(std::string_view name, float value);
  bool SetInt(std::string_view name, int value);
  // Presses an action; false when there is none of that name or it failed.
  bool Invoke(std::string_view name);

  // Failures caught at the boundary since start-up, and the last one's text.
  int FailureCount() const { return mFailures; }
  const std::string& LastFailure() const { return mLastFailure; }

 private:
  struct Container {
    int Id;
    std::string Name;
    std::vector<DebugOption> Options;
  };
  void Sort();
  const DebugOption* FindOf(std::string_view name, DebugOption::Kind kind) const;
  // Runs f, catching whatever it throws; false when it threw.
  template <typename F>
  bool Guarded(const DebugOption& option, F&& f);
  void RecordFailure(const DebugOption& option, const std::string& what);

  std::vector<Container> mContainers;
  std::vector<const DebugOption*> mSorted;
  int mNextId = 1;
  bool mStarted = false;
  bool mPageOpen = false;
  int mFailures = 0;
  std::string mLastFailure;
};
