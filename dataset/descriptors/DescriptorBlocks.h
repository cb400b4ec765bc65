#pragma once
// Room for small descriptors that come by the million (a project holds one
// per observation): carved one after the other out of blocks that the
// thread making them owns, instead of one heap object each. Many threads
// reading a project's records at once then seldom meet at the heap's lock,
// and each descriptor costs a pointer of overhead instead of the heap's
// chunk header and rounding.
//
// A block goes back to the heap when every descriptor carved from it has
// been released and its thread has moved on to another block (or ended).
// Any thread may release; a descriptor keeps its block alive on its own.
#include <cstddef>

namespace DescriptorBlocks {

// Descriptors hold pointers, integers and texts: room is aligned for those,
// which keeps the overhead per descriptor at one pointer.
constexpr std::size_t kAlignment = alignof(void*);

// Room for size bytes aligned to kAlignment; throws std::bad_alloc.
void* Allocate(std::size_t size);
// Gives back what Allocate gave; nothing for null.
void Release(void* room) noexcept;

}  // namespace DescriptorBlocks
