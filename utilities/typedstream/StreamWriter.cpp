/*
 * Turns typed values into little-endian bytes and sends them to a standard stream or an archive.
 * The public methods name the operation and hand over to WriteValue, WriteValues or WriteCounted,
 * which encode into a local buffer or pass text through unchanged. WriteBytes is the one place
 * that puts data into either kind of target. No type or array length is stored with the data, so
 * the reading side must ask for the same types in the same order.
 */
#include "utilities/typedstream/StreamWriter.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CException.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/TypedStreamSupport.h"

namespace {

// The unsigned copy of the bits makes the shifts well defined for negative and floating values
// too. The short -2 has the bits 0xFFFE and goes out as FE FF.
template <class T>
void Encode(T value, unsigned char* bytes) {
  typedef std::conditional_t<sizeof(T) == 1, std::uint8_t,
          std::conditional_t<sizeof(T) == 2, std::uint16_t,
          std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>> Bits;
  Bits bits;
  std::memcpy(&bits, &value, sizeof(T));
  // Lowest byte first whatever the host's own order, which is what Decode in the reader expects.
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Stores exactly 0 or 1, so the output does not depend on how the compiler represents a bool.
template <>
void Encode<bool>(bool value, unsigned char* bytes) {
  bytes[0] = value ? 1 : 0;
}

}  // namespace

// The target is only referenced and must outlive the writer. One pointer is set and m_isArchive
// selects it.
StreamWriter::StreamWriter(std::ostream& stream) : m_stream(&stream), m_archive(nullptr), m_isArchive(false) {}

StreamWriter::StreamWriter(CArchive& archive) : m_stream(nullptr), m_archive(&archive), m_isArchive(true) {
  // An archive opened for loading is refused at once, before any write can reach it.
  if (!archive.IsStoring()) throw StreamException(CString("Wrong CArchive mode"));
}

std::int64_t StreamWriter::Tell() const {
  if (m_isArchive) return typedstream::ArchiveTell(*m_archive);
  const std::streamoff position = m_stream->tellp();
  // tellp gives -1 once the stream has failed, so a broken target is noticed here and not taken
  // for a position.
  if (position < 0) throw StreamException(CString("Tell failed."));
  return static_cast<std::int64_t>(position);
}

void StreamWriter::Seek(std::int64_t position) {
  // Checked before the branch, so both kinds of target refuse a negative position alike.
  if (position < 0) throw StreamException(CString("Seek failed."));
  if (m_isArchive) {
    typedstream::ArchiveSeek(*m_archive, position);
    return;
  }
  m_stream->seekp(static_cast<std::streamoff>(position), std::ios::beg);
  // An earlier write failure also shows up here, because seekp leaves the fail state in place.
  if (m_stream->fail() || m_stream->bad()) throw StreamException(CString("Seek failed."));
}

void StreamWriter::WriteBytes(const void* buffer, std::uint64_t count, const char* operation) {
  const char* in = static_cast<const char*>(buffer);
  if (m_isArchive) {
    while (count > 0) {
      // The minimum is taken in 64 bits before narrowing, so the cast to UINT cannot cut off high
      // bits of a large count.
      const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(count, 0x40000000u));
      // This branch makes no check of its own; the callers run it inside Guard with the
      // operation's name.
      m_archive->Write(in, piece);
      in += piece;
      count -= piece;
    }
    return;
  }
  m_stream->write(in, static_cast<std::streamsize>(count));
  if (m_stream->fail() || m_stream->bad()) throw StreamException(CString(operation) + " failed");
}

template <class T>
void StreamWriter::WriteValue(T value, const char* operation) {
  typedstream::Guard(operation, [&] {
    unsigned char bytes[sizeof(T)];
    Encode<T>(value, bytes);
    WriteBytes(bytes, sizeof(T), operation);
  });
}

template <class T>
void StreamWriter::WriteValues(const T* values, unsigned count, const char* operation) {
  typedstream::Guard(operation, [&] {
    unsigned char buffer[4096];
    // For 4-byte items a piece holds 1024, so 2500 of them leave as 1024, 1024 and 452. A count of
    // zero writes nothing and does not touch values.
    const unsigned perPiece = sizeof buffer / sizeof(T);
    unsigned done = 0;
    while (done < count) {
      const unsigned n = std::min(perPiece, count - done);
      for (unsigned i = 0; i < n; ++i) Encode<T>(values[done + i], buffer + i * sizeof(T));
      // Pieces already written stay in the target if a later one fails.
      WriteBytes(buffer, static_cast<std::uint64_t>(n) * sizeof(T), operation);
      done += n;
    }
  });
}

void StreamWriter::WriteCounted(const char* data, std::size_t size, const char* operation) {
  // The stored count has 32 bits; a longer text cannot be stored whole.
  if (size > 0xFFFFFFFFu) throw StreamException(CString(operation) + " failed");
  // The size check comes first, so a text that is too long leaves no stray count behind. The text
  // abc is stored as 03 00 00 00 and its three bytes; an empty one is just four zero bytes.
  WriteUInt32(static_cast<std::uint32_t>(size));
  typedstream::Guard(operation, [&] { WriteBytes(data, size, operation); });
}

void StreamWriter::WriteBool(bool v) { WriteValue<bool>(v, "WriteBool"); }
void StreamWriter::WriteChar(char v) { WriteValue<char>(v, "WriteChar"); }
void StreamWriter::WriteInt8(char v) { WriteValue<char>(v, "WriteInt8"); }
void StreamWriter::WriteUInt8(unsigned char v) { WriteValue<unsigned char>(v, "WriteUInt8"); }
void StreamWriter::WriteInt16(short v) { WriteValue<short>(v, "WriteInt16"); }
void StreamWriter::WriteUInt16(unsigned short v) { WriteValue<unsigned short>(v, "WriteUInt16"); }
void StreamWriter::WriteInt32(int v) { WriteValue<std::int32_t>(v, "WriteInt32"); }
void StreamWriter::WriteUInt32(std::uint32_t v) { WriteValue<std::uint32_t>(v, "WriteUInt32"); }
void StreamWriter::WriteInt64(std::int64_t v) { WriteValue<std::int64_t>(v, "WriteInt64"); }
void StreamWriter::WriteUInt64(std::uint64_t v) { WriteValue<std::uint64_t>(v, "WriteUInt64"); }
void StreamWriter::WriteFloat(float v) { WriteValue<float>(v, "WriteFloat"); }
void StreamWriter::WriteDouble(double v) { WriteValue<double>(v, "WriteDouble"); }
void StreamWriter::WriteString(const CString& v) {
  // The length is passed explicitly, so WriteCounted does not look for a terminator and none is
  // stored.
  WriteCounted(v.GetString(), static_cast<std::size_t>(v.GetLength()), "WriteString");
}
void StreamWriter::WriteStdString(const std::string& v) { WriteCounted(v.data(), v.size(), "WriteStdString"); }

void StreamWriter::WriteBoolVector(const bool* v, unsigned n) { WriteValues(v, n, "WriteBoolVector"); }
void StreamWriter::WriteCharVector(const char* v, unsigned n) { WriteValues(v, n, "WriteCharVector"); }
void StreamWriter::WriteInt8Vector(const char* v, unsigned n) { WriteValues(v, n, "WriteInt8Vector"); }
void StreamWriter::WriteUInt8Vector(const unsigned char* v, unsigned n) { WriteValues(v, n, "WriteUInt8Vector"); }
void StreamWriter::WriteInt16Vector(const short* v, unsigned n) { WriteValues(v, n, "WriteInt16Vector"); }
void StreamWriter::WriteUInt16Vector(const unsigned short* v, unsigned n) { WriteValues(v, n, "WriteUInt16Vector"); }
void StreamWriter::WriteInt32Vector(const int* v, unsigned n) { WriteValues(v, n, "WriteInt32Vector"); }
void StreamWriter::WriteUInt32Vector(const std::uint32_t* v, unsigned n) { WriteValues(v, n, "WriteUInt32Vector"); }
void StreamWriter::WriteInt64Vector(const std::int64_t* v, unsigned n) { WriteValues(v, n, "WriteInt64Vector"); }
void StreamWriter::WriteUInt64Vector(const std::uint64_t* v, unsigned n) { WriteValues(v, n, "WriteUInt64Vector"); }
void StreamWriter::WriteFloatVector(const float* v, unsigned n) { WriteValues(v, n, "WriteFloatVector"); }
void StreamWriter::WriteDoubleVector(const double* v, unsigned n) { WriteValues(v, n, "WriteDoubleVector"); }

void StreamWriter::WriteStringVector(const CString* values, unsigned count) {
  typedstream::Guard("WriteStringVector", [&] {
    // Every item is stored with its own byte count, but the number of items is not, so the reader
    // has to know it.
    for (unsigned i = 0; i < count; ++i) WriteString(values[i]);
  });
}

void StreamWriter::WriteStdStringVector(const std::string* values, unsigned count) {
  typedstream::Guard("WriteStdStringVector", [&] {
    for (unsigned i = 0; i < count; ++i) WriteStdString(values[i]);
  });
}
