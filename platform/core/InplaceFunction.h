/*
 * Erases a callable's type by building it in a byte array inside the object, next to two function
 * pointers made from captureless lambdas that remember its real type. One pointer runs the
 * callable; the other copies, relocates or destroys it. Both are set and cleared together, so a
 * null call pointer means that the storage holds no live object.
 */
#pragma once
// A callable with fixed inline storage. Tween callbacks, routine predicates and
// other per-frame hooks use it so that scheduling work never touches the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() noexcept = default;
  InplaceFunction(std::nullptr_t) noexcept {}

  // The constraint keeps this template from taking a non-const InplaceFunction lvalue, which it
  // would otherwise match better than the copy constructor and wrap inside itself.
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
  InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    using Fn = std::decay_t<F>;
    // With the default 48 bytes, a lambda capturing six 8-byte pointers just fits and a seventh
    // stops the build.
    static_assert(sizeof(Fn) <= Capacity, "callable too large for InplaceFunction; capture less");
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
    ::new (static_cast<void*>(mStorage)) Fn(std::forward<F>(f));
    mInvoke = [](void* s, Args&&... a) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(a)...); };
    // The arguments pick the operation: move set builds dst from src and ends src's life, a null
    // src destroys dst, and anything else copies src into dst.
    mManage = [](void* dst, void* src, bool move) {
      if (move) {
        ::new (dst) Fn(std::move(*static_cast<Fn*>(src)));
        static_cast<Fn*>(src)->~Fn();
      } else if (src == nullptr) {
        static_cast<Fn*>(dst)->~Fn();
      } else {
        ::new (dst) Fn(*static_cast<const Fn*>(src));
      }
    };
  }

  InplaceFunction(const InplaceFunction& o) { CopyFrom(o); }
  InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
  InplaceFunction& operator=(const InplaceFunction& o) {
    if (this != &o) {
      Reset();
      CopyFrom(o);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  InplaceFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const noexcept { return mInvoke != nullptr; }

  // Must not be called while empty, so test with operator bool first. The cast lets a const
  // wrapper run a callable that changes its own captures.
  R operator()(Args... a) const { return mInvoke(const_cast<unsigned char*>(mStorage), std::forward<Args>(a)...); }

  void Reset() noexcept {
    if (mManage) mManage(mStorage, nullptr, false);
    mInvoke = nullptr;
    mManage = nullptr;
  }

 private:
  // Expects an empty target, as a new callable is built straight over the storage; the assignments
  // call Reset first for that reason.
  void CopyFrom(const InplaceFunction& o) {
    if (!o.mInvoke) return;
    o.mManage(mStorage, const_cast<unsigned char*>(o.mStorage), false);
    mInvoke = o.mInvoke;
    mManage = o.mManage;
  }
  void MoveFrom(InplaceFunction& o) noexcept {
    if (!o.mInvoke) return;
    o.mManage(mStorage, o.mStorage, true);
    mInvoke = o.mInvoke;
    mManage = o.mManage;
    // The manager has already destroyed the source's callable, so the source must become empty or
    // its destructor would destroy it again.
    o.mInvoke = nullptr;
    o.mManage = nullptr;
  }

  alignas(std::max_align_t) unsigned char mStorage[Capacity];
  R (*mInvoke)(void*, Args&&...) = nullptr;
  void (*mManage)(void* dst, void* src, bool move) = nullptr;
};

}  // namespace engine
