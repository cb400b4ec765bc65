#pragma once
// Thousands of small records (the descriptors of a dataset's observations
// and variables, each with a directory of its own) written to a stream as
// `write(i, s)` for i = 0 .. count - 1 writes them one after the other,
// formed on the thread team. A record's directory stores positions in the
// stream, so a run of records is formed in memory standing in for the
// stream from position 0 (positions are of one width, so the size does not
// depend on where the run starts), and its directories' positions are moved
// to its place once the runs before it are measured; a run whose bytes may
// hold other positions is formed again at its place. The runs then go to
// the stream in order. On one thread, or where a run's size does move with
// its start, the records are formed in one piece in memory as before.
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "streams/persist/MemoryAtOffset.h"

template <typename Write>
void WriteRecordsOnTeam(std::ostream& s, int count, Write write) {
  constexpr int kLeastRun = 64;  // records of a run worth a task
  const std::streampos here = s.tellp();
  const int team = NCMultiThreading::ThreadingControl::TeamSize();
  const int runs = std::min(4 * team, count / kLeastRun);
  const auto inOnePiece = [&] {
    WriteThroughMemory(s, [&](std::ostream& out) {
      for (int i = 0; i < count && out.good(); ++i) write(i, out);
    });
  };
  if (here == std::streampos(-1) || team <= 1 || runs <= 1) {
    inOnePiece();
    return;
  }
  std::vector<std::unique_ptr<MemoryAtOffset>> memory;
  for (int r = 0; r < runs; ++r) memory.push_back(std::make_unique<MemoryAtOffset>(0));
  std::vector<std::streamoff> base(static_cast<std::size_t>(runs) + 1, 0);
  std::vector<char> good(static_cast<std::size_t>(runs), 0);
  const auto form = [&](int r, bool movable) {
    MemoryAtOffset& bytes = *memory[static_cast<std::size_t>(r)];
    const std::size_t measured = bytes.Size();
    const int first = static_cast<int>(static_cast<long long>(count) * r / runs);
    const int end = static_cast<int>(static_cast<long long>(count) * (r + 1) / runs);
    const bool formed = FormAtOffset(
        bytes, base[static_cast<std::size_t>(r)],
        [&](std::ostream& out) {
          for (int i = first; i < end && out.good(); ++i) write(i, out);
        },
        movable);
    return formed && (measured == 0 || measured == bytes.Size());
  };
  NCMultiThreading::RunTasks(runs, [&](int r) { good[static_cast<std::size_t>(r)] = form(r, true) ? 1 : 0; });
  base[0] = static_cast<std::streamoff>(here);
  for (int r = 0; r < runs; ++r)
    base[static_cast<std::size_t>(r) + 1] =
        base[static_cast<std::size_t>(r)] + static_cast<std::streamoff>(memory[static_cast<std::size_t>(r)]->Size());
  bool placed = std::all_of(good.begin(), good.end(), [](char g) { return g != 0; });
  if (placed) {
    NCMultiThreading::RunTasks(runs, [&](int r) {
      const bool moved = memory[static_cast<std::size_t>(r)]->Rebase(base[static_cast<std::size_t>(r)]);
      good[static_cast<std::size_t>(r)] = moved || form(r, false) ? 1 : 0;
    });
    placed = std::all_of(good.begin(), good.end(), [](char g) { return g != 0; });
  }
  if (!placed) {
    inOnePiece();
    return;
  }
  for (const auto& bytes : memory) s.write(bytes->Data(), static_cast<std::streamsize>(bytes->Size()));
}
