// The large blocks are plain malloc memory of the asked size, whatever the
// system does with the advice; where it takes it (Linux), the advised
// ranges are the block's whole large pages and the heap's new part.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/LargeBlocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kLarge = NCLargeBlocks::kLargePageBytes;

#if defined(__linux__)

// The VmFlags of the mapping that holds address, empty when none does.
std::string MappingFlags(const void* address) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      inside = at >= from && at < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8) + " ";
  }
  return {};
}

bool AdvisedForLargePages(const void* address) { return MappingFlags(address).find(" hg ") != std::string::npos; }

// Whether this system serves large pages where asked.
bool SystemHasLargePages() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return !text.empty() && text.find("[never]") == std::string::npos;
}

// A mapping of three large pages' room, its first large-page boundary.
struct AlignedMapping {
  AlignedMapping() {
    void* mapped = ::mmap(nullptr, 4 * kLarge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    base = static_cast<char*>(mapped);
    aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kLarge - 1) / kLarge * kLarge);
  }
  ~AlignedMapping() { Unmap(); }
  void Unmap() {
    if (base != nullptr) ::munmap(base, 4 * kLarge);
    base = nullptr;
  }
  char* base = nullptr;
  char* aligned = nullptr;
};

#endif

}  // namespace

TEST(LargeBlocksTest, BlocksOfEverySizeAreWholeAlignedAndFreed) {
  const std::size_t sizes[] = {1, 15, 4096, kLarge - 1, kLarge, kLarge + 1, 3 * kLarge + 5, 40u << 20};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    unsigned char* block = static_cast<unsigned char*>(NCLargeBlocks::Allocate(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    // Every byte is the caller's: a pattern written over all of it reads
    // back whole.
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < size; ++i) wrong += block[i] != static_cast<unsigned char>(i * 7 + 1);
    EXPECT_EQ(wrong, 0u);
#if defined(__linux__)
    // A block with a whole large page inside is advised there, whether it
    // came from the heap or was mapped on its own.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t firstPage = (address + kLarge - 1) / kLarge * kLarge;
    if (SystemHasLargePages() && firstPage + kLarge <= address + size) {
      EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<void*>(firstPage))) << MappingFlags(block);
    }
#endif
    std::free(block);
  }
}

TEST(LargeBlocksTest, AdviceCoversOnlyWholeLargePages) {
#if defined(__linux__)
  if (!SystemHasLargePages()) GTEST_SKIP() << "no large pages on this system";
  struct AdviceCase {
    const char* name;
    std::size_t offset, bytes;  // from the mapping's first large-page boundary
    int advisedPage;            // the one large page advised, -1 for none
  };
  const AdviceCase cases[] = {
      {"one whole page", 0, kLarge, 0},
      {"a page less a byte", 0, kLarge - 1, -1},
      {"a page from a byte in", 1, kLarge, -1},
      {"two pages from a byte in: the second whole", 1, 2 * kLarge, 1},
      {"nothing", 0, 0, -1},
  };
  for (const AdviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlignedMapping mapping;
    ASSERT_NE(mapping.base, nullptr);
    EXPECT_EQ(NCLargeBlocks::AdviseLargePages(mapping.aligned + c.offset, c.bytes), c.advisedPage >= 0);
    // The advice reaches no further than the whole pages inside the range.
    EXPECT_FALSE(AdvisedForLargePages(mapping.aligned - 4096));
    for (int page = 0; page < 3; ++page) {
      SCOPED_TRACE(page);
      EXPECT_EQ(AdvisedForLargePages(mapping.aligned + page * kLarge + 4096), page == c.advisedPage);
    }
  }
#else
  std::vector<char> memory(3 * kLarge);
  EXPECT_FALSE(NCLargeBlocks::AdviseLargePages(memory.data(), memory.size()));
#endif
}

TEST(LargeBlocksTest, AdviceTheSystemRefusesIsReportedNotFatal) {
  EXPECT_FALSE(NCLargeBlocks::AdviseLargePages(nullptr, 4 * kLarge));
  // A range that would wrap round the address space.
  EXPECT_FALSE(NCLargeBlocks::AdviseLargePages(reinterpret_cast<void*>(UINTPTR_MAX - kLarge), 4 * kLarge));
#if defined(__linux__)
  // Memory given back to the system: the advice fails, nothing else happens.
  AlignedMapping mapping;
  ASSERT_NE(mapping.base, nullptr);
  char* const gone = mapping.aligned;
  mapping.Unmap();
  EXPECT_FALSE(NCLargeBlocks::AdviseLargePages(gone, 2 * kLarge));
#endif
}

TEST(LargeBlocksTest, TheHeapsGrowthIsAdvisedOnce) {
#if defined(__linux__) && defined(__GLIBC__)
  if (!SystemHasLargePages()) GTEST_SKIP() << "no large pages on this system";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocator is AddressSanitizer's, which never grows glibc's heap";
#endif
  // The library's start-up began the advice; what the heap has grown by
  // since is advised now, so a second call has nothing new.
  NCLargeBlocks::StartAdvisingTheHeap();
  NCLargeBlocks::AdviseHeapGrowth();
  EXPECT_FALSE(NCLargeBlocks::AdviseHeapGrowth());
  // Small blocks until the heap has grown by some large pages: they come
  // from the heap's top, beyond where it ended.
  char* const before = static_cast<char*>(::sbrk(0));
  std::vector<void*> blocks;
  while (static_cast<char*>(::sbrk(0)) < before + 8 * kLarge) blocks.push_back(std::malloc(64 * 1024));
  char* const after = static_cast<char*>(::sbrk(0));
  EXPECT_FALSE(AdvisedForLargePages(after - kLarge));
  EXPECT_TRUE(NCLargeBlocks::AdviseHeapGrowth());
  EXPECT_TRUE(AdvisedForLargePages(before + kLarge)) << MappingFlags(before + kLarge);
  EXPECT_TRUE(AdvisedForLargePages(after - kLarge)) << MappingFlags(after - kLarge);
  EXPECT_FALSE(NCLargeBlocks::AdviseHeapGrowth());
  // A block allocated after the heap grew advises the growth itself.
  char* const grown = static_cast<char*>(::sbrk(0));
  while (static_cast<char*>(::sbrk(0)) < grown + 4 * kLarge) blocks.push_back(std::malloc(64 * 1024));
  void* small = NCLargeBlocks::Allocate(64);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(AdvisedForLargePages(static_cast<char*>(::sbrk(0)) - kLarge));
  EXPECT_FALSE(NCLargeBlocks::AdviseHeapGrowth());
  std::free(small);
  // A heap that gave its top back and grows again is advised on its new
  // part, also where it had been advised before.
  for (void* block : blocks) std::free(block);
  blocks.clear();
  ::malloc_trim(0);
  char* const trimmed = static_cast<char*>(::sbrk(0));
  ASSERT_LT(trimmed, after) << "the heap gave nothing back";
  EXPECT_FALSE(NCLargeBlocks::AdviseHeapGrowth());
  while (static_cast<char*>(::sbrk(0)) < trimmed + 8 * kLarge) blocks.push_back(std::malloc(64 * 1024));
  EXPECT_FALSE(AdvisedForLargePages(trimmed + kLarge));
  EXPECT_TRUE(NCLargeBlocks::AdviseHeapGrowth());
  EXPECT_TRUE(AdvisedForLargePages(trimmed + kLarge)) << MappingFlags(trimmed + kLarge);
  for (void* block : blocks) std::free(block);
#else
  EXPECT_FALSE(NCLargeBlocks::AdviseHeapGrowth());
#endif
}
