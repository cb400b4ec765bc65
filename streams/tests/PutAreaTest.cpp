// Bytes formed in a stream's own buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "streams/persist/PutArea.h"

namespace {

// Bytes formed in the room and taken are the stream's next bytes, and the
// stream goes on after them; a stream that does more on a write than store
// the bytes (tied, flushed after every write, raising) and one without a
// buffer give no room.
TEST(PutArea, FormedBytesAreTheStreamsNextOnesWhereItHasRoom) {
  std::ostringstream out;
  out << std::string(300, 'a');
  const putarea::Room room = putarea::Free(out);
  ASSERT_NE(room.at, nullptr);
  ASSERT_GE(room.size, 5u);
  EXPECT_GE(room.capacity, room.size + 300);
  std::memcpy(room.at, "12345", 5);
  putarea::Take(out, 5);
  out << "end";
  EXPECT_EQ(out.str(), std::string(300, 'a') + "12345end");
  EXPECT_EQ(static_cast<long long>(out.tellp()), 308);

  const struct {
    const char* name;
    void (*spoil)(std::ostringstream&);
  } refusals[] = {
      {"tied", [](std::ostringstream& s) { s.tie(&std::cout); }},
      {"flushed after every write", [](std::ostringstream& s) { s.setf(std::ios::unitbuf); }},
      {"raising", [](std::ostringstream& s) { s.exceptions(std::ios::badbit); }},
      {"failed", [](std::ostringstream& s) { s.setstate(std::ios::failbit); }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    std::ostringstream s;
    s << std::string(300, 'a');
    r.spoil(s);
    const putarea::Room none = putarea::Free(s);
    EXPECT_EQ(none.at, nullptr);
    EXPECT_EQ(none.size, 0u);
    EXPECT_EQ(none.capacity, 0u);
  }
  std::ostream unbuffered(nullptr);
  EXPECT_EQ(putarea::Free(unbuffered).at, nullptr);
}

}  // namespace
