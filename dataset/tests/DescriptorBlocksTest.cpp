// Room for descriptors carved from blocks of the thread that makes them:
// pieces of any size (small ones carved, large ones apart) never overlap,
// keep what was written into them whichever thread releases them and in
// whatever order, and a block outlives the thread that carved it for as
// long as one of its pieces is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "dataset/descriptors/DescriptorBlocks.h"
#include "dataset/descriptors/ObservationInfo.h"

namespace {

struct Piece {
  unsigned char* room;
  std::size_t size;
  unsigned char mark;
};

bool HoldsMark(const Piece& piece) {
  return std::all_of(piece.room, piece.room + piece.size, [&](unsigned char c) { return c == piece.mark; });
}

TEST(DescriptorBlocks, PiecesMadeOnThreadsKeepTheirBytesWhereverTheyAreReleased) {
  constexpr int kThreads = 4;
  constexpr int kEach = 20000;
  std::vector<std::vector<Piece>> made(kThreads);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t)
    makers.emplace_back([t, &made] {
      std::mt19937 random(static_cast<unsigned>(t) + 1u);
      for (int i = 0; i < kEach; ++i) {
        // Mostly descriptor sizes, now and then one too large for a block.
        const std::size_t size = i % 997 == 0 ? 5000 + random() % 20000 : 1 + random() % 120;
        auto* room = static_cast<unsigned char*>(DescriptorBlocks::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room) % DescriptorBlocks::kAlignment, 0u);
        const auto mark = static_cast<unsigned char>(random());
        std::memset(room, mark, size);
        made[static_cast<std::size_t>(t)].push_back({room, size, mark});
      }
      // Half are released on the thread that made them, every other one.
      std::vector<Piece>& mine = made[static_cast<std::size_t>(t)];
      std::vector<Piece> kept;
      for (std::size_t i = 0; i < mine.size(); ++i) {
        if (i % 2 == 0) {
          ASSERT_TRUE(HoldsMark(mine[i]));
          DescriptorBlocks::Release(mine[i].room);
        } else {
          kept.push_back(mine[i]);
        }
      }
      mine.swap(kept);
    });
  for (std::thread& maker : makers) maker.join();
  // The makers are gone; the rest, from all of them, are released here in a
  // shuffled order, after checking that no piece was written over.
  std::vector<Piece> rest;
  for (const auto& list : made) rest.insert(rest.end(), list.begin(), list.end());
  ASSERT_EQ(rest.size(), static_cast<std::size_t>(kThreads * kEach / 2));
  std::shuffle(rest.begin(), rest.end(), std::mt19937(7u));
  for (const Piece& piece : rest) ASSERT_TRUE(HoldsMark(piece));
  for (const Piece& piece : rest) DescriptorBlocks::Release(piece.room);
  DescriptorBlocks::Release(nullptr);
}

// Observations made on one thread and copied, assigned and deleted on
// another, as a project's list read on a team is used afterwards.
TEST(DescriptorBlocks, ObservationsMadeOnAThreadLiveOnElsewhere) {
  std::vector<ObservationInfo*> made;
  std::thread maker([&made] {
    for (int i = 0; i < 5000; ++i) {
      auto* info = new ObservationInfo(std::vector<CString>{CString(("obs" + std::to_string(i)).c_str()),
                                                            CString(i % 2 ? "a secondary identifier longer than a short text" : "b")});
      info->SetDefaultClass(i % 7);
      made.push_back(info);
    }
  });
  maker.join();
  std::vector<ObservationInfo> copies;
  for (std::size_t i = 0; i < made.size(); i += 3) copies.push_back(*made[i]);
  ObservationInfo assigned;
  assigned = *made[4999];
  for (std::size_t i = 0; i < made.size(); ++i) {
    ASSERT_STREQ(made[i]->GetUserID(1), ("obs" + std::to_string(i)).c_str());
    ASSERT_EQ(made[i]->GetDefaultClass(), static_cast<int>(i % 7));
    delete made[i];
  }
  for (std::size_t k = 0; k < copies.size(); ++k) {
    ASSERT_STREQ(copies[k].GetUserID(1), ("obs" + std::to_string(3 * k)).c_str());
    ASSERT_STREQ(copies[k].GetUserID(2), (3 * k) % 2 ? "a secondary identifier longer than a short text" : "b");
  }
  EXPECT_STREQ(assigned.GetUserID(1), "obs4999");
}

}  // namespace
