#pragma once
// A name → count table, sorted by name, whose rows are made ahead: counting a
// name for the first time in the middle of play (the first milestone's event,
// a clip heard for the first time) takes a spare row whose key already has room,
// so it does not touch the heap until the spare rows or a key's room run out.
// Iterates like a map: `for (const auto& [name, n] : table)`.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CountTable {
 public:
  struct Row {
    std::string first;  // the name
    std::size_t second = 0;
  };
  using const_iterator = std::vector<Row>::const_iterator;

  // Room for `rows` names of up to `keyRoom` characters before anything allocates.
  explicit CountTable(std::size_t rows = 128, std::size_t keyRoom = 48) : mKeyRoom(keyRoom) { Reserve(rows); }

  CountTable(const CountTable& other) : mRows(other.begin(), other.end()), mUsed(other.mUsed), mKeyRoom(other.mKeyRoom) {}
  CountTable& operator=(const CountTable& other) {
    if (this != &other) {
      Clear();
      for (const Row& r : other) Add(r.first, r.second);
    }
    return *this;
  }

  // Adds n to the name's count, making its row when it has none.
  void Add(std::string_view name, std::size_t n = 1) {
    const auto end = mRows.begin() + static_cast<std::ptrdiff_t>(mUsed);
    auto it = std::lower_bound(mRows.begin(), end, name, Less{});
    if (it != end && it->first == name) {
      it->second += n;
      return;
    }
    const std::ptrdiff_t at = it - mRows.begin();
    if (mUsed == mRows.size()) Reserve(mRows.size() * 2 + 16);  // grows, past the room made ahead
    Row& spare = mRows[mUsed];
    spare.first.assign(name);
    spare.second = n;
    // Moving rows swaps their strings' storage: nothing is copied or allocated.
    std::rotate(mRows.begin() + at, mRows.begin() + static_cast<std::ptrdiff_t>(mUsed),
                mRows.begin() + static_cast<std::ptrdiff_t>(mUsed) + 1);
    ++mUsed;
  }

  // The name's count; 0 when it was never added.
  std::size_t Get(std::string_view name) const {
    const auto it = find(name);
    return it == end() ? 0 : it->second;
  }

  const_iterator find(std::string_view name) const {
    const auto it = std::lower_bound(begin(), end(), name, Less{});
    return it != end() && it->first == name ? it : end();
  }
  const_iterator begin() const { return mRows.begin(); }
  const_iterator end() const { return mRows.begin() + static_cast<std::ptrdiff_t>(mUsed); }
  std::size_t size() const { return mUsed; }
  bool empty() const { return mUsed == 0; }

  // Forgets every count; the rows and their room stay for the next names.
  void Clear() {
    for (std::size_t i = 0; i < mUsed; ++i) mRows[i].second = 0;
    mUsed = 0;
  }

 private:
  struct Less {
    bool operator()(const Row& r, std::string_view name) const { return r.first < name; }
    bool operator()(std::string_view name, const Row& r) const { return name < r.first; }
  };

  void Reserve(std::size_t rows) {
    if (rows <= mRows.size()) return;
    mRows.resize(rows);
    for (std::size_t i = mUsed; i < rows; ++i)
      if (mRows[i].first.capacity() < mKeyRoom) mRows[i].first.reserve(mKeyRoom);
  }

  std::vector<Row> mRows;  // [0, mUsed) sorted by name, then spare rows with room
  std::size_t mUsed = 0;
  std::size_t mKeyRoom;
};

}  // namespace engine
