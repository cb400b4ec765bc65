#include "numeric/containers/IntPool.h"

#include <atomic>
#include <memory>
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
      // The critical sections are a few instructions long; yield only when a
      // holder was preempted, so a single core does not spin out its slice.
      if (++spins > 64) std::this_thread::yield();
    }
  }
  ~SpinGuard() { m_word.store(0, std::memory_order_release); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;

private:
  std::atomic<int>& m_word;
};

}  // namespace

void IntPool::Prepare() { ThePool(); }

int* IntPool::GetInt() {
  Pool& pool = ThePool();
  SpinGuard guard(pool.lockWord);
  if (pool.freeCells.empty()) {
    std::shared_ptr<int[]> block(new int[BlockSize]());
    pool.blocks.push_back(block);
    pool.freeCells.reserve(pool.freeCells.capacity() + BlockSize);
    for (int i = 0; i < BlockSize; ++i) pool.freeCells.push_back(block.get() + i);
  }
  int* cell = pool.freeCells.back();
  pool.freeCells.pop_back();
  return cell;
}

void IntPool::ReleaseInt(int* cell) {
  if (cell == nullptr) return;
  Pool& pool = ThePool();
  SpinGuard guard(pool.lockWord);
  pool.freeCells.push_back(cell);
}
