#pragma once
// Column sums of a wide table formed on the thread team with the bits of
// one sweep through the rows: every column is summed in row order. Shared
// by the descriptive statistics and by the deflations that form their
// residuals' sums of squares while they update the rows.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"

namespace nc_row_order {

// Per-column sums over rows 1..rows of rowArray, every column summed in
// row order, continuing from what sums[1..columns] holds: add(x, first,
// last, complete, sums) adds row x's cells first..last (complete: the row
// has no missing cell). Strips of adjacent columns go to the team's
// threads, each strip through all rows in order, so every column's sum is
// that of one sweep, bit for bit, on any number of threads, and a run of
// rows summed after another continues its sums as the sweep would; the
// strips start on cache-line bounds, so no line is read by two threads. On
// one thread, or with too few columns for a strip per thread, it is one
// sweep.
template <typename T, typename Add>
void SumColumnsInRowOrder(const NCDataVector<T>* rowArray, int rows, int columns, double* sums, Add add) {
  constexpr int kLineCells = 64 / sizeof(T);
  constexpr int kLeastStrip = 4 * kLineCells;
  constexpr int kAhead = 8;
  const int team = NCMultiThreading::ThreadingControl::TeamSize();
  const int strips = std::min(team, columns / kLeastStrip);
  const long long cells = static_cast<long long>(rows) * columns;
  if (strips <= 1 || cells < (1LL << 18)) {
    for (int i = 1; i <= rows; ++i) add(rowArray[i], 1, columns, rowArray[i].GetNumMisVal() == 0, sums);
    return;
  }
  const int width = ((columns + strips - 1) / strips + kLineCells - 1) / kLineCells * kLineCells;
  const int used = (columns + width - 1) / width;
  NCMultiThreading::RunTasks(used, [&](int strip) {
    const int first = 1 + strip * width, last = std::min(columns, first + width - 1);
    // The strip's sums on the task's own lines, not beside another's.
    std::vector<double> own(sums + first, sums + last + 1);
    double* to = own.data() - first;
    for (int i = 1; i <= rows; ++i) {
      // A strip is a few lines of each row, each row on pages of its own:
      // without a request ahead, every row waits for memory in turn.
      if (i + kAhead <= rows) {
        const char* ahead = reinterpret_cast<const char*>(rowArray[i + kAhead].GetVector() + first);
        for (int line = 0; line < width * static_cast<int>(sizeof(T)); line += 64) __builtin_prefetch(ahead + line);
      }
      add(rowArray[i], first, last, rowArray[i].GetNumMisVal() == 0, to);
    }
    std::copy(own.begin(), own.end(), sums + first);
  });
}

// What a row block's task calls now and then between its rows (see
// RunRowBlocksSummingColumns): the strips its thread's earlier blocks
// still owe are added where the blocks before have passed them. A
// default one does nothing.
class StripPoll {
 public:
  StripPoll() = default;
  StripPoll(void (*advance)(void*), void* state) : advance(advance), state(state) {}
  void operator()() const {
    if (advance != nullptr) advance(state);
  }

 private:
  void (*advance)(void*) = nullptr;
  void* state = nullptr;
};

// Runs task(b, poll) for the row blocks b in [0, blocks) on the team, and
// after each block's task addRows(b, first, last, sums), which adds the
// block's rows' share of columns first..last to sums[first..last], its
// rows in order. The columns' sums go from block to block by strips of
// adjacent columns, each strip handed on once the block before has added
// to it, so that every column is summed in row order, as one sweep sums it,
// on any number of threads, while each block's owner adds its own rows,
// still near in its caches, instead of a pass of its own fetching every row
// again from memory or from the other processors' caches.
//
// A block's owner does not wait for the strips the block before has not
// passed yet: it goes on to its next block, and adds what it left as the
// strips come free, whenever its later blocks' task calls poll() (between a
// few rows) and after each of them; it waits only once no block is left.
// A thread that ends its update late (a processor others share) then holds
// back only the strips of its own block for a moment, not the whole team
// till the next round of blocks. sums[1..columns]; tasks must not throw.
template <typename Task, typename AddRows>
void RunRowBlocksSummingColumns(int blocks, int columns, double* sums, Task task, AddRows addRows) {
  const int team = NCMultiThreading::ThreadingControl::TeamSize();
  if (team <= 1 || blocks <= 1) {
    const StripPoll none;
    NCMultiThreading::RunTasks(blocks, [&](int b) {
      task(b, none);
      addRows(b, 1, columns, sums);
    });
    return;
  }
  // Strips of whole cache lines of the sums (and of the float rows), at
  // least four lines of rows wide; no line of the sums is written by two
  // threads. At most 64, one bit each of a block's strips added.
  constexpr int kLine = 16;
  const int strips = std::max(1, std::min({2 * team, columns / (4 * kLine), 64}));
  const int width = ((columns + strips - 1) / strips + kLine - 1) / kLine * kLine;
  const int used = (columns + width - 1) / width;
  const std::uint64_t all = used == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
  // The block that may add to each strip next, each on a line of its own.
  struct alignas(64) Turn {
    std::atomic<int> block{0};
  };
  std::vector<Turn> turns(static_cast<std::size_t>(used));
  // The next block to update: blocks are taken in order, so the block
  // before any block is being updated or done, by a thread that goes on
  // to add its strips.
  std::atomic<int> next{0};
  // A thread's blocks updated whose strips are not all added, in block
  // order (a block passes a strip only after the thread's earlier ones).
  struct Owed {
    int block;
    std::uint64_t added;
  };
  struct Worker {
    std::vector<Owed> owed;
    std::vector<Turn>* turns;
    int used, width, columns;
    std::uint64_t all;
    AddRows* addRows;
    double* sums;
    // Adds every owed strip that has come free; whether any had.
    bool Advance() {
      bool progressed = false;
      for (Owed& o : owed) {
        for (int k = 0; k < used; ++k) {
          const int s = (o.block + k) % used;
          const std::uint64_t bit = std::uint64_t{1} << s;
          if ((o.added & bit) != 0 || (*turns)[static_cast<std::size_t>(s)].block.load(std::memory_order_acquire) != o.block)
            continue;
          const int first = 1 + s * width, last = std::min(columns, first + width - 1);
          (*addRows)(o.block, first, last, sums);
          (*turns)[static_cast<std::size_t>(s)].block.store(o.block + 1, std::memory_order_release);
          o.added |= bit;
          progressed = true;
        }
      }
      // Blocks end in order: a later one waits on every strip an earlier one owes.
      std::size_t done = 0;
      while (done < owed.size() && owed[done].added == all) ++done;
      owed.erase(owed.begin(), owed.begin() + static_cast<std::ptrdiff_t>(done));
      return progressed;
    }
    static void Poll(void* state) {
      Worker& worker = *static_cast<Worker*>(state);
      if (!worker.owed.empty()) worker.Advance();
    }
  };
  NCMultiThreading::RunTasks(std::min(team, blocks), [&](int) {
    Worker worker{{}, &turns, used, width, columns, all, &addRows, sums};
    const StripPoll poll(&Worker::Poll, &worker);
    for (int b = next.fetch_add(1); b < blocks; b = next.fetch_add(1)) {
      task(b, poll);
      worker.owed.push_back(Owed{b, 0});
      worker.Advance();
    }
    // The blocks before are behind: give the processor away after a
    // while, as their threads may be waiting for one.
    for (int spins = 0; !worker.owed.empty();) {
      if (worker.Advance())
        spins = 0;
      else if (++spins > 64)
        std::this_thread::yield();
    }
  });
}

// sums[j] += the square of row i's cell j for the complete float rows
// i = r0..r1 in order, for j = first..last (1-based, as the rows' cells).
inline void AddRowSquaresInOrder(const NCDataVector<float>* rowArray, int r0, int r1, int first, int last,
                                 double* sums) {
  constexpr int kRowsAtOnce = 64;
  const float* x[kRowsAtOnce];
  for (int i = r0; i <= r1; i += kRowsAtOnce) {
    const int count = std::min(kRowsAtOnce, r1 - i + 1);
    for (int r = 0; r < count; ++r) x[r] = rowArray[i + r].GetVector() + first;
    NCAddColumnSquaresFloat(sums + first, x, count, last - first + 1);
  }
}

}  // namespace nc_row_order
