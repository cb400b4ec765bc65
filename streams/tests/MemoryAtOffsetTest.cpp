#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

// What write forms in memory standing in for a stream at base.
std::string FormedAt(std::streamoff base, const std::function<void(std::ostream&)>& write) {
  MemoryAtOffset memory(base);
  if (!FormAtOffset(memory, base, write)) return "<not formed>";
  return std::string(memory.Data(), memory.Size());
}

// What write forms at 0 with its positions moved to base; empty where the
// memory refuses to move them.
std::string MovedTo(std::streamoff base, const std::function<void(std::ostream&)>& write, bool movable = true) {
  MemoryAtOffset memory(0);
  if (!FormAtOffset(memory, 0, write, movable)) return "<not formed>";
  if (!memory.Rebase(base)) return std::string();
  return std::string(memory.Data(), memory.Size());
}

void Records(std::ostream& out) {
  // Two records of directories with slots to spare, one with a directory
  // inside an entry and an entry left empty.
  for (int record = 0; record < 2; ++record) {
    OutputStreamDirectory dir(out, 5);
    WriteBinaryString(record == 0 ? "first" : "second record", dir.GetOutput(3));
    {
      std::ostream& inner = dir.GetOutput(1);
      OutputStreamDirectory nested(inner, 2);
      const std::uint32_t value = 7u + static_cast<std::uint32_t>(record);
      WriteFourBytes(&value, 1, nested.GetOutput(0));
      nested.GetOutput(1);
      nested.Close();
    }
    dir.GetOutput(4);
    dir.Close();
  }
}

}  // namespace

TEST(MemoryAtOffset, DirectoriesFormedAtZeroAndMovedAreThoseFormedInPlace) {
  for (std::streamoff base : {std::streamoff{0}, std::streamoff{37}, std::streamoff{70000},
                              std::streamoff{0xFFFFFF00}}) {
    const std::string inPlace = FormedAt(base, Records);
    EXPECT_EQ(MovedTo(base, Records), inPlace) << base;
  }
}

TEST(MemoryAtOffset, BytesThatMayHoldOtherPositionsAreNotMoved) {
  struct Case {
    const char* name;
    std::function<void(std::ostream&)> write;
    std::streamoff base;
  };
  const Case cases[] = {
      {"a position the writer told and stored itself",
       [](std::ostream& out) {
         Records(out);
         const std::uint32_t here = static_cast<std::uint32_t>(static_cast<std::streamoff>(out.tellp()));
         WriteFourBytes(&here, 1, out);
       },
       100},
      {"a directory's end beyond 32 bits", Records, std::streamoff{0xFFFFFFF0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MovedTo(c.base, c.write), std::string()) << c.name;
  // Memory not formed to be moved noted no directory.
  EXPECT_EQ(MovedTo(100, Records, false), std::string());
  // Plain bytes, with no position at all, move anywhere.
  const auto plain = [](std::ostream& out) { WriteBinaryString("plain", out); };
  EXPECT_EQ(MovedTo(0x1FFFFFFFFll, plain), FormedAt(0x1FFFFFFFFll, plain));
}
