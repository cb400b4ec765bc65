/*
 * Forms an object's record in memory that counts positions as the stream does, then writes it out
 * whole.
 */
#include "model/utilities/RecordAtOffset.h"

#include <ostream>

#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/UStreamBase.h"

void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object) {
  WriteThroughMemory(s, [&object](std::ostream& out) { out << object; });
}

void KeptRecordAtOffset::Forget() {
  std::string().swap(bytes);
  at = -1;
}

void KeptRecordAtOffset::Write(std::ostream& s, const UStreamBase& object) {
  const std::streampos here = s.tellp();
  if (here == std::streampos(-1)) {
    s << object;
    return;
  }
  const std::streamoff position = static_cast<std::streamoff>(here);
  // Positions inside the record depend on where it starts: bytes formed at 100 serve again at 100,
  // but at 200 they are formed anew.
  if (at != position) {
    MemoryAtOffset memory(position);
    if (!FormAtOffset(memory, position, [&object](std::ostream& out) { out << object; })) {
      // Dropping the earlier bytes too makes the next call form the record afresh.
      Forget();
      s.setstate(std::ios::badbit);
      return;
    }
    bytes.assign(memory.Data(), memory.Size());
    at = position;
  }
  s.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
