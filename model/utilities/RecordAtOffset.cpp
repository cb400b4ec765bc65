#include "model/utilities/RecordAtOffset.h"

#include <ostream>

#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/UStreamBase.h"

void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object) {
  WriteThroughMemory(s, [&object](std::ostream& out) { out << object; });
}
