#include "model/utilities/RecordAtOffset.h"

#include <ostream>

#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/UStreamBase.h"

void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object) {
  const std::streampos here = s.tellp();
  if (here == std::streampos(-1)) {
    s << object;
    return;
  }
  MemoryAtOffset record(static_cast<std::streamoff>(here));
  std::ostream out(&record);
  out << object;
  if (!out.good()) {
    s.setstate(std::ios::badbit);
    return;
  }
  s.write(record.Data(), static_cast<std::streamsize>(record.Size()));
}
