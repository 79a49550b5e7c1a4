#pragma once
// Multicast callback. Handlers run synchronously in subscription order; a raise
// with no subscriber does nothing. Subscribe returns a Subscription whose
// destruction unsubscribes, which is how a component drops its handlers when it
// goes away. Subscribing or unsubscribing from inside a handler is safe: a
// handler added during a raise first runs on the next raise, a removed one is
// skipped from then on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCore*> core, std::uint64_t id) : mCore(std::move(core)), mId(id) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& o) noexcept : mCore(std::move(o.mCore)), mId(o.mId) { o.mId = 0; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Unsubscribe();
      mCore = std::move(o.mCore);
      mId = o.mId;
      o.mId = 0;
    }
    return *this;
  }
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (mId == 0) return;
    if (auto core = mCore.lock()) (*core)->Remove(mId);
    mId = 0;
    mCore.reset();
  }
  bool Active() const { return mId != 0 && !mCore.expired(); }
  // Keeps the handler for the event's whole life (for owners that outlive it).
  void Release() {
    mId = 0;
    mCore.reset();
  }

 private:
  std::weak_ptr<detail::EventCore*> mCore;
  std::uint64_t mId = 0;
};

// A bag of subscriptions that a component fills in Initialize; clearing or
// destroying it removes every handler it holds.
class SubscriptionList {
 public:
  void Add(Subscription s) { mItems.push_back(std::move(s)); }
  SubscriptionList& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  void Clear() { mItems.clear(); }
  std::size_t Size() const { return mItems.size(); }

 private:
  std::vector<Subscription> mItems;
};

template <typename... Args>
class Event final : public detail::EventCore {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : mSelf(std::make_shared<detail::EventCore*>(static_cast<detail::EventCore*>(this))) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() override {
    *mSelf = nullptr;
    mSelf.reset();
  }

  [[nodiscard]] Subscription Subscribe(Handler h) {
    const std::uint64_t id = ++mNextId;
    mHandlers.push_back({id, std::make_unique<Handler>(std::move(h))});
    return Subscription(mSelf, id);
  }

  void Raise(Args... args) {
    if (mHandlers.empty()) return;
    ++mDepth;
    // Handlers appended during the raise wait for the next one.
    const std::size_t n = mHandlers.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (mHandlers[i].id == 0) continue;
      // The handler lives on the heap, so a subscribe from inside it that grows
      // the list cannot move it while it runs; removal is deferred to Compact.
      Handler* h = mHandlers[i].fn.get();
      (*h)(args...);
    }
    if (--mDepth == 0 && mDirty) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  std::size_t SubscriberCount() const {
    std::size_t c = 0;
    for (const auto& e : mHandlers)
      if (e.id != 0) ++c;
    return c;
  }
  bool Empty() const { return SubscriberCount() == 0; }
  void Clear() {
    for (auto& e : mHandlers) e.id = 0;
    mDirty = true;
    if (mDepth == 0) Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::unique_ptr<Handler> fn;
  };

  void Remove(std::uint64_t id) override {
    for (auto& e : mHandlers) {
      if (e.id == id) {
        e.id = 0;
        mDirty = true;
        break;
      }
    }
    if (mDepth == 0 && mDirty) Compact();
  }
  void Compact() {
    std::erase_if(mHandlers, [](const Entry& e) { return e.id == 0; });
    mDirty = false;
  }

  std::shared_ptr<detail::EventCore*> mSelf;
  std::vector<Entry> mHandlers;
  std::uint64_t mNextId = 0;
  int mDepth = 0;
  bool mDirty = false;
};

}  // namespace engine
