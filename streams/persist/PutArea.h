#pragma once
// The free part of a stream's own put buffer, for bytes formed in place:
// bytes formed at Free(s).at and then counted with Take(s, n) are what
// writing them would have written, less a copy (sputc stores a byte the
// same way). A stream with no put buffer has no room, nor one tied to
// another stream, flushed after every write or raising on failure.
#include <cstddef>
#include <ostream>

namespace putarea {

struct Room {
  char* at = nullptr;
  std::size_t size = 0;      // free bytes from at on
  std::size_t capacity = 0;  // the whole buffer, used and free
};

Room Free(std::ostream& s);

// Counts n bytes formed at Free(s).at as written; n is at most its size.
void Take(std::ostream& s, std::size_t n);

}  // namespace putarea
