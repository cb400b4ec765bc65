#include "dataset/descriptors/DescriptorBlocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{16} << 10;
// Room larger than this goes to the heap on its own (a block would then
// hold only a few).
constexpr std::size_t kLargestCarved = kBlockBytes / 8;
constexpr std::size_t kAlign = DescriptorBlocks::kAlignment;

// Before every piece of room: the block it was carved from, or null for
// room taken from the heap on its own.
struct alignas(kAlign) RoomHead {
  struct Block* block;
};

struct alignas(kAlign) Block {
  // Counts down to zero: starts at a number no block can reach by carving,
  // loses one per release and, when its thread lets go, what was not carved.
  std::atomic<std::size_t> holds{kBlockBytes};
};

constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

void Drop(Block* block, std::size_t count) noexcept {
  if (block->holds.fetch_sub(count, std::memory_order_acq_rel) == count) {
    block->~Block();
    std::free(block);
  }
}

// The block the thread carves from now. Trivially destroyed members only:
// a descriptor made after the thread's own objects are gone (at the end of
// the program) takes a block that is simply never let go.
struct Carving {
  Block* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::size_t carved = 0;

  void LetGo() noexcept {
    if (block != nullptr) Drop(block, kBlockBytes - carved);
    block = nullptr;
    next = end = nullptr;
    carved = 0;
  }
  ~Carving() { LetGo(); }
};

thread_local Carving t_carving;

}  // namespace

namespace DescriptorBlocks {

void* Allocate(std::size_t size) {
  const std::size_t room = sizeof(RoomHead) + RoundUp(size == 0 ? 1 : size);
  if (room > kLargestCarved) {
    void* whole = std::malloc(room);
    if (whole == nullptr) throw std::bad_alloc();
    auto* head = static_cast<RoomHead*>(whole);
    head->block = nullptr;
    return head + 1;
  }
  Carving& carving = t_carving;
  if (carving.block == nullptr || static_cast<std::size_t>(carving.end - carving.next) < room) {
    void* memory = std::malloc(kBlockBytes);
    if (memory == nullptr) throw std::bad_alloc();
    carving.LetGo();
    carving.block = new (memory) Block;
    carving.next = static_cast<char*>(memory) + sizeof(Block);
    carving.end = static_cast<char*>(memory) + kBlockBytes;
  }
  auto* head = reinterpret_cast<RoomHead*>(carving.next);
  head->block = carving.block;
  carving.next += room;
  ++carving.carved;
  return head + 1;
}

void Release(void* room) noexcept {
  if (room == nullptr) return;
  RoomHead* head = static_cast<RoomHead*>(room) - 1;
  if (head->block == nullptr)
    std::free(head);
  else
    Drop(head->block, 1);
}

}  // namespace DescriptorBlocks
