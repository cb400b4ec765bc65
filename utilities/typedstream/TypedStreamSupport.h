#pragma once
// What the typed stream reader and writer share: turning failures of the
// layers below into the operation's own StreamException, and positioning an
// archive's file.
#include <cstdint>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CException.h"
#include "utilities/Exception.h"
#include "utilities/typedstream/StreamException.h"

namespace typedstream {

// Any other exception of the system's family becomes the operation's own.
template <class F>
auto Guard(const char* operation, F body) -> decltype(body()) {
  try {
    return body();
  } catch (const StreamException&) {
    throw;
  } catch (const Exception&) {
    throw StreamException(CString(operation) + " failed");
  }
}

inline std::int64_t ArchiveTell(CArchive& archive) {
  try {
    archive.Flush();
    return static_cast<std::int64_t>(archive.GetFile()->GetPosition());
  } catch (const CException&) {
    throw StreamException(CString("Tell failed."));
  }
}

inline void ArchiveSeek(CArchive& archive, std::int64_t position) {
  try {
    archive.Flush();
    archive.GetFile()->Seek(position, CFile::begin);
  } catch (const CException&) {
    throw StreamException(CString("Seek failed."));
  }
}

}  // namespace typedstream
