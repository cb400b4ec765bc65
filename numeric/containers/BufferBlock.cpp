#include "numeric/containers/BufferBlock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "numeric/containers/LargeBlocks.h"

namespace {

constexpr std::size_t kPrefix = 16;  // in front of slot 1: the block's address

std::size_t RoundUp16(std::size_t bytes) { return (bytes + 15) / 16 * 16; }

}  // namespace

struct NCBufferBlock::Head {
  std::atomic<std::size_t> holders{1};
};

static_assert(sizeof(void*) <= kPrefix - sizeof(double), "the block address overlaps slot 0");

std::size_t NCBufferBlock::Room(int n, std::size_t elementSize) {
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (count > (SIZE_MAX / 2) / elementSize) throw std::bad_alloc();
  return kPrefix + RoundUp16(count * elementSize);
}

NCBufferBlock::NCBufferBlock(std::size_t room) {
  if (room == 0) return;  // no buffers to carve
  if (room > SIZE_MAX - kPrefix) throw std::bad_alloc();
  // Every buffer's slot 1 then lies on a 16-byte boundary: room is a
  // multiple of 16.
  // Through the large blocks' allocation, which also looks after the heap's
  // new part that the blocks of a tall table's rows are carved from;
  // malloc's blocks are 16-byte aligned wherever max_align_t is.
  void* block = alignof(std::max_align_t) >= 16 ? NCLargeBlocks::Allocate(kPrefix + room)
                                                : std::aligned_alloc(16, kPrefix + room);
  if (block == nullptr) throw std::bad_alloc();
  m_head = new (block) Head();
  m_next = static_cast<char*>(block) + kPrefix;
  m_end = m_next + room;
}

NCBufferBlock::~NCBufferBlock() {
  if (m_head != nullptr) Drop(m_head);
}

void NCBufferBlock::Drop(Head* head) {
  if (head->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    head->~Head();
    std::free(head);
  }
}

void* NCBufferBlock::CarveBytes(int n, std::size_t elementSize) {
  char* const prefix = m_next;
  m_next += Room(n, elementSize);
  if (m_next > m_end) std::abort();  // a maker that asked for too little room
  m_head->holders.fetch_add(1, std::memory_order_relaxed);
  std::memcpy(prefix, &m_head, sizeof(m_head));
  return prefix + kPrefix - elementSize;
}

void NCBufferBlock::Release(void* slot0, std::size_t elementSize) {
  Head* head = nullptr;
  std::memcpy(&head, static_cast<char*>(slot0) + elementSize - kPrefix, sizeof(head));
  Drop(head);
}
