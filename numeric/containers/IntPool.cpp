#include "numeric/containers/IntPool.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

struct Pool {
  std::vector<int*> freeCells;
  std::vector<std::shared_ptr<int[]>> blocks;
  std::atomic<int> lockWord{0};
};

// Created on first use, so a vector constructed by another library's static
// initialiser finds the pool ready, and destroyed only after every such
// vector (objects are destroyed in the reverse order of their completion).
Pool& ThePool() {
  static Pool pool;
  return pool;
}

class SpinGuard {
public:
  explicit SpinGuard(std::atomic<int>& word) : m_word(word) {
    int spins = 0;
    while (m_word.exchange(1, std::memory_order_acquire) != 0) {
      // The critical sections are short; yield only when a holder was
      // preempted, so a single core does not spin out its slice.
      if (++spins > 64) std::this_thread::yield();
    }
  }
  ~SpinGuard() { m_word.store(0, std::memory_order_release); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;

private:
  std::atomic<int>& m_word;
};

// Every thread keeps a few cells of its own and meets the others at the
// shared list only once per batch: threads that make and drop vectors
// row by row at the same time (the rounds of a cross-validation) otherwise
// queue at the lock for most of their time.
constexpr int kLocalCapacity = 256;
constexpr int kLocalBatch = 128;

struct LocalCells {
  int* cells[kLocalCapacity];
  int count = 0;
};

// Plain pointers without destructors, so they stay readable after the
// thread's cache has been handed back: a vector destroyed late in the
// thread's (or the process's) end then goes to the shared list directly.
thread_local LocalCells* tlsCells = nullptr;
thread_local bool tlsCellsRetired = false;

// Under the pool's lock.
void AddPoolBlock(Pool& pool) {
  std::shared_ptr<int[]> block(new int[IntPool::BlockSize]());
  pool.blocks.push_back(block);
  for (int i = 0; i < IntPool::BlockSize; ++i) pool.freeCells.push_back(block.get() + i);
}

void TakeBatch(LocalCells& local) {
  Pool& pool = ThePool();
  SpinGuard guard(pool.lockWord);
  if (pool.freeCells.size() < static_cast<std::size_t>(kLocalBatch)) AddPoolBlock(pool);
  for (int i = 0; i < kLocalBatch; ++i) {
    local.cells[local.count++] = pool.freeCells.back();
    pool.freeCells.pop_back();
  }
}

void GiveBack(LocalCells& local, int keep) {
  Pool& pool = ThePool();
  SpinGuard guard(pool.lockWord);
  while (local.count > keep) pool.freeCells.push_back(local.cells[--local.count]);
}

// Hands the thread's cells back when the thread ends.
struct LocalCellsOwner {
  bool armed = false;
  ~LocalCellsOwner() {
    if (tlsCells != nullptr) {
      GiveBack(*tlsCells, 0);
      delete tlsCells;
      tlsCells = nullptr;
    }
    tlsCellsRetired = true;
  }
};
thread_local LocalCellsOwner tlsCellsOwner;

// The thread's cache, or null once the thread is ending.
LocalCells* Local() {
  if (tlsCells != nullptr) return tlsCells;
  if (tlsCellsRetired) return nullptr;
  // Without memory for a stock (ReleaseInt runs in destructors) the
  // thread keeps using the shared list.
  LocalCells* made = new (std::nothrow) LocalCells;
  if (made == nullptr) return nullptr;
  tlsCellsOwner.armed = true;  // constructs the owner, whose end returns the cells
  tlsCells = made;
  return tlsCells;
}

}  // namespace

void IntPool::Prepare() { ThePool(); }

int* IntPool::GetInt() {
  LocalCells* local = Local();
  if (local == nullptr) {
    Pool& pool = ThePool();
    SpinGuard guard(pool.lockWord);
    if (pool.freeCells.empty()) AddPoolBlock(pool);
    int* cell = pool.freeCells.back();
    pool.freeCells.pop_back();
    return cell;
  }
  if (local->count == 0) TakeBatch(*local);
  return local->cells[--local->count];
}

void IntPool::ReleaseInt(int* cell) {
  if (cell == nullptr) return;
  LocalCells* local = Local();
  if (local == nullptr) {
    Pool& pool = ThePool();
    SpinGuard guard(pool.lockWord);
    pool.freeCells.push_back(cell);
    return;
  }
  if (local->count == kLocalCapacity) GiveBack(*local, kLocalCapacity - kLocalBatch);
  local->cells[local->count++] = cell;
}
