#pragma once
// A vector whose elements start unset when it grows: for per-block sums
// that each task of a job clears for itself, so that clearing them (and
// the first touch of fresh pages) is spread over the team instead of done
// by the calling thread before the job.
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
struct NCUnsetAllocator : std::allocator<T> {
  NCUnsetAllocator() = default;
  template <typename U>
  NCUnsetAllocator(const NCUnsetAllocator<U>&) noexcept {}
  template <typename U>
  struct rebind {
    using other = NCUnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T>
using NCUnsetVector = std::vector<T, NCUnsetAllocator<T>>;
