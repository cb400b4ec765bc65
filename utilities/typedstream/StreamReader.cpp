/*
 * Turns little-endian bytes from a standard stream or an archive into typed values. The public
 * methods are thin wrappers that pass their own name down as the operation for error messages.
 * Single values go through ReadValue, arrays through ReadValues and texts through ReadCounted, and
 * all three fetch their bytes with ReadBytes, where the two kinds of source are told apart. Each
 * read advances the shared position of the source, so values must be read in the order and with
 * the widths they were written.
 */
#include "utilities/typedstream/StreamReader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <type_traits>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CException.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/TypedStreamSupport.h"

namespace {

// Strings are read in pieces of this size, so a damaged count can never ask
// for more memory than the source really delivers plus one piece.
const std::uint64_t kStringChunk = 1 << 20;

// Builds the value by shifting, so the result does not depend on the host's byte order: the bytes
// 34 12 (hex) give 0x1234 for a 16-bit type.
template <class T>
T Decode(const unsigned char* bytes) {
  typedef std::conditional_t<sizeof(T) == 1, std::uint8_t,
          std::conditional_t<sizeof(T) == 2, std::uint16_t,
          std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>> Bits;
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << (8 * i));
  T value;
  // Copying the bits lets float and double take their exact pattern, where a cast would convert
  // the number.
  std::memcpy(&value, &bits, sizeof(T));
  return value;
}

// A byte other than 0 or 1 copied straight into a bool would not be a valid value, so any nonzero
// byte is mapped to true.
template <>
bool Decode<bool>(const unsigned char* bytes) {
  return bytes[0] != 0;
}

}  // namespace

// Exactly one of the two pointers is set, and m_isArchive tells which one may be used.
StreamReader::StreamReader(std::istream& stream) : m_stream(&stream), m_archive(nullptr), m_isArchive(false) {}

StreamReader::StreamReader(CArchive& archive) : m_stream(nullptr), m_archive(&archive), m_isArchive(true) {
  if (!archive.IsLoading()) throw StreamException(CString("Wrong CArchive mode"));
}

std::int64_t StreamReader::Tell() const {
  if (m_isArchive) return typedstream::ArchiveTell(*m_archive);
  const std::streamoff position = m_stream->tellg();
  // tellg reports failure as -1, for instance when an earlier read has already failed.
  if (position < 0) throw StreamException(CString("Tell failed."));
  return static_cast<std::int64_t>(position);
}

void StreamReader::Seek(std::int64_t position) {
  if (position < 0) throw StreamException(CString("Seek failed."));
  if (m_isArchive) {
    typedstream::ArchiveSeek(*m_archive, position);
    return;
  }
  m_stream->seekg(static_cast<std::streamoff>(position), std::ios::beg);
  // seekg does not clear a fail state left by an earlier read, so such a stream raises here too.
  if (m_stream->fail() || m_stream->bad()) throw StreamException(CString("Seek failed."));
}

// Delivers all count bytes or raises. The buffer may already be partly filled when it does.
void StreamReader::ReadBytes(void* buffer, std::uint64_t count, const char* operation) {
  char* out = static_cast<char*>(buffer);
  if (m_isArchive) {
    while (count > 0) {
      // The archive takes its length as a UINT, so a 64-bit count is split: 0x50000000 bytes go as
      // 0x40000000 and then 0x10000000.
      const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(count, 0x40000000u));
      if (m_archive->Read(out, piece) < piece) throw StreamException(CString(operation) + " failed");
      out += piece;
      count -= piece;
    }
    return;
  }
  m_stream->read(out, static_cast<std::streamsize>(count));
  // A stream that ends early sets its fail state in read, so a short read is caught here as well.
  if (m_stream->fail() || m_stream->bad()) throw StreamException(CString(operation) + " failed");
}

template <class T>
T StreamReader::ReadValue(const char* operation) {
  return typedstream::Guard(operation, [&] {
    unsigned char bytes[sizeof(T)];
    ReadBytes(bytes, sizeof(T), operation);
    return Decode<T>(bytes);
  });
}

template <class T>
void StreamReader::ReadValues(T* values, unsigned count, const char* operation) {
  typedstream::Guard(operation, [&] {
    unsigned char buffer[4096];
    // Whole items fit the buffer for the widths used here. With 8-byte doubles a piece holds 512,
    // so 1000 of them are read as 512 and 488.
    const unsigned perPiece = sizeof buffer / sizeof(T);
    unsigned done = 0;
    while (done < count) {
      const unsigned n = std::min(perPiece, count - done);
      ReadBytes(buffer, static_cast<std::uint64_t>(n) * sizeof(T), operation);
      // Items decoded from earlier pieces stay in the caller's array if a later piece fails.
      for (unsigned i = 0; i < n; ++i) values[done + i] = Decode<T>(buffer + i * sizeof(T));
      done += n;
    }
  });
}

std::string StreamReader::ReadCounted(const char* operation) {
  // The count is read as a value of its own, ahead of the guarded part, so a source ending here
  // fails as ReadUInt32.
  const std::uint32_t count = ReadUInt32();
  return typedstream::Guard(operation, [&] {
    std::string text;
    std::uint64_t left = count;
    while (left > 0) {
      const std::uint64_t piece = std::min(left, kStringChunk);
      const std::size_t at = text.size();
      // Grows by one piece at a time: a count of 0xFFFFFFFF on a source with 10 bytes left
      // allocates 1 MiB and then raises.
      text.resize(at + piece);
      // The address is taken anew for each piece because resize may have moved the text.
      ReadBytes(&text[at], piece, operation);
      left -= piece;
    }
    return text;
  });
}

bool StreamReader::ReadBool() { return ReadValue<bool>("ReadBool"); }
char StreamReader::ReadChar() { return ReadValue<char>("ReadChar"); }
char StreamReader::ReadInt8() { return ReadValue<char>("ReadInt8"); }
unsigned char StreamReader::ReadUInt8() { return ReadValue<unsigned char>("ReadUInt8"); }
short StreamReader::ReadInt16() { return ReadValue<short>("ReadInt16"); }
unsigned short StreamReader::ReadUInt16() { return ReadValue<unsigned short>("ReadUInt16"); }
int StreamReader::ReadInt32() { return ReadValue<std::int32_t>("ReadInt32"); }
std::uint32_t StreamReader::ReadUInt32() { return ReadValue<std::uint32_t>("ReadUInt32"); }
std::int64_t StreamReader::ReadInt64() { return ReadValue<std::int64_t>("ReadInt64"); }
std::uint64_t StreamReader::ReadUInt64() { return ReadValue<std::uint64_t>("ReadUInt64"); }
float StreamReader::ReadFloat() { return ReadValue<float>("ReadFloat"); }
double StreamReader::ReadDouble() { return ReadValue<double>("ReadDouble"); }
CString StreamReader::ReadString() { return CString(ReadCounted("ReadString")); }
std::string StreamReader::ReadStdString() { return ReadCounted("ReadStdString"); }

void StreamReader::ReadBoolVector(bool* v, unsigned n) { ReadValues(v, n, "ReadBoolVector"); }
void StreamReader::ReadCharVector(char* v, unsigned n) { ReadValues(v, n, "ReadCharVector"); }
void StreamReader::ReadInt8Vector(char* v, unsigned n) { ReadValues(v, n, "ReadInt8Vector"); }
void StreamReader::ReadUInt8Vector(unsigned char* v, unsigned n) { ReadValues(v, n, "ReadUInt8Vector"); }
void StreamReader::ReadInt16Vector(short* v, unsigned n) { ReadValues(v, n, "ReadInt16Vector"); }
void StreamReader::ReadUInt16Vector(unsigned short* v, unsigned n) { ReadValues(v, n, "ReadUInt16Vector"); }
void StreamReader::ReadInt32Vector(int* v, unsigned n) { ReadValues(v, n, "ReadInt32Vector"); }
void StreamReader::ReadUInt32Vector(std::uint32_t* v, unsigned n) { ReadValues(v, n, "ReadUInt32Vector"); }
void StreamReader::ReadInt64Vector(std::int64_t* v, unsigned n) { ReadValues(v, n, "ReadInt64Vector"); }
void StreamReader::ReadUInt64Vector(std::uint64_t* v, unsigned n) { ReadValues(v, n, "ReadUInt64Vector"); }
void StreamReader::ReadFloatVector(float* v, unsigned n) { ReadValues(v, n, "ReadFloatVector"); }
void StreamReader::ReadDoubleVector(double* v, unsigned n) { ReadValues(v, n, "ReadDoubleVector"); }

void StreamReader::ReadStringVector(CString* values, unsigned count) {
  typedstream::Guard("ReadStringVector", [&] {
    // Each text carries its own byte count, so items differ in length and cannot go through
    // ReadValues.
    for (unsigned i = 0; i < count; ++i) values[i] = ReadString();
  });
}

void StreamReader::ReadStdStringVector(std::string* values, unsigned count) {
  typedstream::Guard("ReadStdStringVector", [&] {
    for (unsigned i = 0; i < count; ++i) values[i] = ReadStdString();
  });
}
