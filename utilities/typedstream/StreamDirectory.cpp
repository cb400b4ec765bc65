/*
 * Keeps a table of positions in front of several sub-streams that share one underlying writer or
 * reader. The writing side reserves a zero-filled table, notes the position whenever an entry is
 * started, then goes back and overwrites the table in Finish. The reading side loads the table on
 * construction and turns stored offsets back into absolute positions on request. No entry has a
 * stream of its own, so fetching one on the reading side moves the position for everyone using
 * that reader.
 */
#include "utilities/typedstream/StreamDirectory.h"

#include <limits>

#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamWriter.h"

namespace {

const unsigned kMaxEntries = 254;

// The message for an offset the width cannot hold, or null when it fits.
const char* OffsetFailure(StreamHelperDirectory::OffsetSize size, std::uint64_t value) {
  // The bound applies to the stored value, which is one more than the distance from the data
  // start. With 8-bit offsets 255 still fits, so the data may span at most 254 bytes.
  switch (size) {
    case StreamHelperDirectory::Offset8Bit: return value > 0xFFu ? "Write8BitOffset failed." : nullptr;
    case StreamHelperDirectory::Offset16Bit: return value > 0xFFFFu ? "Write16BitOffset failed." : nullptr;
    case StreamHelperDirectory::Offset32Bit: return value > 0xFFFFFFFFu ? "Write32BitOffset failed." : nullptr;
    default:
      return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? "Write64BitOffset failed."
                                                                                           : nullptr;
  }
}

}  // namespace

// ---- Writer -------------------------------------------------------------------

StreamDirectoryWriter::StreamDirectoryWriter(StreamWriter& writer, unsigned count,
                                             StreamHelperDirectory::OffsetSize offsetSize)
    : m_writer(writer), m_header(0), m_offsetSize(offsetSize), m_endOffset(0), m_dataStart(0), m_finished(false) {
  if (static_cast<unsigned>(offsetSize) > 3) throw StreamException(CString("Invalid offset size."));
  if (count > kMaxEntries) throw StreamException(CString("Invalid stream count."));
  m_header = m_writer.Tell();
  m_offsets.assign(count, 0);
  // The offsets are still zero, but this pass takes up exactly the space of the final header: two
  // entries at 16 bits need 2 + 3 * 2 = 8 bytes.
  WriteHeader();
  m_dataStart = m_writer.Tell();
}

StreamDirectoryWriter::~StreamDirectoryWriter() {
  if (m_finished) return;
  try {
    Finish();
  } catch (...) {
    // Nothing can be reported from here; see the header comment.
  }
}

StreamWriter& StreamDirectoryWriter::GetStream(unsigned index) {
  // Zero doubles as the mark of an entry not yet started, so a second request for an index is
  // refused.
  if (m_finished || index >= m_offsets.size() || m_offsets[index] != 0)
    throw StreamException(CString("Invalid stream."));
  const std::int64_t position = m_writer.Tell();
  if (position < m_dataStart) throw StreamException(CString("Invalid stream."));
  // The added 1 tells an entry at the very start of the data from an absent one. If entry 0 begins
  // there and takes 10 bytes, it stores 1 and entry 1 stores 11.
  m_offsets[index] = static_cast<std::uint64_t>(position - m_dataStart) + 1;
  return m_writer;
}

void StreamDirectoryWriter::Finish() {
  if (m_finished) return;
  // Set before anything can throw, so after a failed Finish neither a second call nor the
  // destructor tries again.
  m_finished = true;
  const std::int64_t end = m_writer.Tell();
  if (end < m_dataStart) throw StreamException(CString("Invalid end offset."));
  m_endOffset = static_cast<std::uint64_t>(end - m_dataStart) + 1;
  m_writer.Seek(m_header);
  try {
    WriteHeader();
  } catch (const StreamException&) {
    // The caller continues after the data, whatever the header came to.
    try {
      m_writer.Seek(end);
    } catch (const StreamException&) {
    }
    // The inner handler has ended, so this rethrows the header's error, not one from the seek.
    throw;
  }
  m_writer.Seek(end);
}

void StreamDirectoryWriter::WriteOffset(std::uint64_t value) const {
  if (const char* failure = OffsetFailure(m_offsetSize, value)) throw StreamException(CString(failure));
  switch (m_offsetSize) {
    case StreamHelperDirectory::Offset8Bit: m_writer.WriteUInt8(static_cast<unsigned char>(value)); break;
    case StreamHelperDirectory::Offset16Bit: m_writer.WriteUInt16(static_cast<unsigned short>(value)); break;
    case StreamHelperDirectory::Offset32Bit: m_writer.WriteUInt32(static_cast<std::uint32_t>(value)); break;
    default: m_writer.WriteUInt64(value); break;
  }
}

void StreamDirectoryWriter::WriteHeader() const {
  // Every offset is checked before the first byte goes out, so a header
  // that cannot be written leaves the reserved one untouched.
  for (std::uint64_t offset : m_offsets)
    if (const char* failure = OffsetFailure(m_offsetSize, offset)) throw StreamException(CString(failure));
  if (const char* failure = OffsetFailure(m_offsetSize, m_endOffset)) throw StreamException(CString(failure));
  m_writer.WriteUInt8(static_cast<unsigned char>(m_offsetSize));
  m_writer.WriteUInt8(static_cast<unsigned char>(m_offsets.size()));
  for (std::uint64_t offset : m_offsets) WriteOffset(offset);
  WriteOffset(m_endOffset);
}

// ---- Reader -------------------------------------------------------------------

StreamDirectoryReader::StreamDirectoryReader(StreamReader& reader)
    : m_reader(reader), m_header(0), m_offsetSize(StreamHelperDirectory::Offset8Bit), m_endOffset(0),
      m_dataStart(0) {
  m_header = m_reader.Tell();
  const unsigned char code = m_reader.ReadUInt8();
  if (code > 3) throw StreamException(CString("Invalid offset size."));
  m_offsetSize = static_cast<StreamHelperDirectory::OffsetSize>(code);
  const unsigned count = m_reader.ReadUInt8();
  m_offsets.resize(count);
  for (unsigned i = 0; i < count; ++i) m_offsets[i] = ReadOffset();
  m_endOffset = ReadOffset();
  m_dataStart = m_reader.Tell();
  // Zero marks a header that was reserved but not completed. The upper bound keeps m_dataStart +
  // m_endOffset in the signed range, which the additions in the destructor and GetStream rely on.
  if (m_endOffset == 0 ||
      m_endOffset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - m_dataStart))
    throw StreamException(CString("Invalid end offset."));
}

StreamDirectoryReader::~StreamDirectoryReader() {
  try {
    // Takes the stored 1 off again: data at 5 with end offset 16 gives 20, just past 15 bytes.
    const std::int64_t target = m_dataStart + static_cast<std::int64_t>(m_endOffset) - 1;
    if (m_reader.Tell() != target) m_reader.Seek(target);
  } catch (...) {
    // A source that can no longer tell or seek fails its next read instead.
  }
}

std::uint64_t StreamDirectoryReader::ReadOffset() {
  switch (m_offsetSize) {
    case StreamHelperDirectory::Offset8Bit: return m_reader.ReadUInt8();
    case StreamHelperDirectory::Offset16Bit: return m_reader.ReadUInt16();
    case StreamHelperDirectory::Offset32Bit: return m_reader.ReadUInt32();
    default: return m_reader.ReadUInt64();
  }
}

// The nothrow tag covers only a missing entry; a failing Tell or Seek still raises.
StreamReader* StreamDirectoryReader::GetStream(unsigned index, const std::nothrow_t&) {
  if (index >= m_offsets.size() || m_offsets[index] == 0) return nullptr;
  // An entry beyond the directory's own end is damaged and treated as absent.
  if (m_offsets[index] > m_endOffset) return nullptr;
  const std::int64_t target = m_dataStart + static_cast<std::int64_t>(m_offsets[index]) - 1;
  if (m_reader.Tell() != target) m_reader.Seek(target);
  return &m_reader;
}

StreamReader& StreamDirectoryReader::GetStream(unsigned index) {
  StreamReader* reader = GetStream(index, std::nothrow);
  if (!reader) throw StreamException(CString("Invalid stream."));
  return *reader;
}
