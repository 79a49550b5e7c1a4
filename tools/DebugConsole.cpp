/*
 * Keeps the registered option containers, offers their entries as one sorted list and runs reads,
 * writes and actions on them by name. A request finds its entry through FindOf, then calls the
 * entry's function inside Guarded, which turns an exception into a false result and a recorded
 * failure. Opening the page needs Start first; the registry and the calls by name do not.
 */
#include "tools/DebugConsole.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/NumberFormat.h"
#include "services/AnalyticsServices.h"

// Built on the first call, so static initialisers in other files can register options before main
// runs.
DebugConsole& DebugConsole::Instance() {
  static DebugConsole console;
  return console;
}

int DebugConsole::AddOptionContainer(std::string name, std::vector<DebugOption> options) {
  const int id = mNextId++;
  mContainers.push_back({id, std::move(name), std::move(options)});
  Sort();
  return id;
}

void DebugConsole::RemoveOptionContainer(int id) {
  std::erase_if(mContainers, [id](const Container& c) { return c.Id == id; });
  Sort();
}

void DebugConsole::Sort() {
  // The list holds raw pointers into mContainers, so it is rebuilt after each addition or removal.
  // Pointers obtained from Find or Options must not be kept across such a change.
  mSorted.clear();
  for (const Container& c : mContainers)
    for (const DebugOption& o : c.Options) mSorted.push_back(&o);
  // A stable sort is what keeps ties in registration order: priorities 30, 10, 30 become 10, first
  // 30, second 30.
  std::stable_sort(mSorted.begin(), mSorted.end(),
                   [](const DebugOption* a, const DebugOption* b) { return a->SortPriority < b->SortPriority; });
}

const DebugOption* DebugConsole::Find(std::string_view name) const {
  // When names repeat, the first in page order wins. FindOf then checks only that entry's kind and
  // does not search on for a better match.
  for (const DebugOption* o : mSorted)
    if (o->Name == name) return o;
  return nullptr;
}

const DebugOption* DebugConsole::FindOf(std::string_view name, DebugOption::Kind kind) const {
  const DebugOption* o = Find(name);
  return o && o->Type == kind ? o : nullptr;
}

void DebugConsole::Start() {
  if (mStarted) return;
  mStarted = true;
  spdlog::info("DebugConsole : started; F1 opens the options page");
}

void DebugConsole::Stop() {
  mStarted = false;
  // Stopping also closes the page but leaves the registry alone, so a later Start offers the same
  // entries.
  mPageOpen = false;
}

bool DebugConsole::OpenPage() {
  if (!mStarted) return false;
  // An open page is a success without a second event, so subscribers run once per opening.
  if (mPageOpen) return true;
  mPageOpen = true;
  OnPageOpened.Raise();
  return true;
}

template <typename F>
bool DebugConsole::Guarded(const DebugOption& option, F&& f) {
  // The console's boundary: nothing an option throws reaches the game loop.
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    RecordFailure(option, e.what());
  } catch (...) {
    RecordFailure(option, "an exception of unknown type");
  }
  return false;
}

void DebugConsole::RecordFailure(const DebugOption& option, const std::string& what) {
  ++mFailures;
  mLastFailure = what;
  spdlog::error("DebugConsole : {} threw: {}", option.Name, what);
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::FIREBASE, EXCEPTION_EVENT,
                                         {{"option", option.Name}, {"message", what}});
}

std::optional<float> DebugConsole::GetFloat(std::string_view name) {
  const DebugOption* o = FindOf(name, DebugOption::Kind::Float);
  if (!o || !o->GetFloat) return std::nullopt;
  float v = 0.0f;
  // A getter that throws yields no value, which keeps a failed read distinct from a real 0.
  if (!Guarded(*o, [&] { v = o->GetFloat(); })) return std::nullopt;
  return v;
}

std::optional<int> DebugConsole::GetInt(std::string_view name) {
  const DebugOption* o = FindOf(name, DebugOption::Kind::Int);
  if (!o || !o->GetInt) return std::nullopt;
  int v = 0;
  if (!Guarded(*o, [&] { v = o->GetInt(); })) return std::nullopt;
  return v;
}

bool DebugConsole::SetFloat(std::string_view name, float value) {
  const DebugOption* o = FindOf(name, DebugOption::Kind::Float);
  // NaN would pass through clamp unchanged, so non-finite input is refused even for entries
  // without a range.
  if (!o || !o->SetFloat || !std::isfinite(value)) return false;
  if (o->HasRange) value = std::clamp(value, o->Min, o->Max);
  return Guarded(*o, [&] { o->SetFloat(value); });
}

bool DebugConsole::SetInt(std::string_view name, int value) {
  const DebugOption* o = FindOf(name, DebugOption::Kind::Int);
  if (!o || !o->SetInt) return false;
  // The limits are stored as floats. The lower one is rounded up so that the result cannot fall
  // below it: a Min of 1.5 makes 2 the lowest value.
  if (o->HasRange) value = std::clamp(value, NumberFormat::Truncate(std::ceil(o->Min)), NumberFormat::Floor(o->Max));
  return Guarded(*o, [&] { o->SetInt(value); });
}

bool DebugConsole::Invoke(std::string_view name) {
  const DebugOption* o = FindOf(name, DebugOption::Kind::Action);
  if (!o || !o->Invoke) return false;
  return Guarded(*o, [&] { o->Invoke(); });
}
