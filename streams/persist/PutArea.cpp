#include "streams/persist/PutArea.h"

#include <algorithm>
#include <limits>
#include <streambuf>

#include "utilities/bytestream/ByteStream.h"

namespace {

// The put pointers are protected members of every stream buffer; a member
// pointer named through a derived class reaches them in any buffer.
struct Access : std::streambuf {
  static char* Begin(std::streambuf& b) { return (b.*&Access::pbase)(); }
  static char* Next(std::streambuf& b) { return (b.*&Access::pptr)(); }
  static char* End(std::streambuf& b) { return (b.*&Access::epptr)(); }
  static void Bump(std::streambuf& b, int n) { (b.*&Access::pbump)(n); }
};

}  // namespace

namespace putarea {

Room Free(std::ostream& s) {
  Room room;
  // A stream tied to another, flushed after every write or raising on
  // failure does something on every write besides storing the bytes.
  std::streambuf* buffer = PlainBuffer(s);
  if (buffer == nullptr || !s.good()) return room;
  char* next = Access::Next(*buffer);
  char* end = Access::End(*buffer);
  if (next == nullptr || end < next) return room;
  room.at = next;
  room.size = static_cast<std::size_t>(end - next);
  room.capacity = static_cast<std::size_t>(end - Access::Begin(*buffer));
  return room;
}

void Take(std::ostream& s, std::size_t n) {
  std::streambuf* buffer = s.rdbuf();
  while (buffer != nullptr && n > 0) {
    const std::size_t step = std::min<std::size_t>(n, std::numeric_limits<int>::max());
    Access::Bump(*buffer, static_cast<int>(step));
    n -= step;
  }
}

}  // namespace putarea
