#include "utilities/bytestream/ByteStream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "platform/classlib/CString.h"

namespace {

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;
constexpr std::size_t kMaxBinaryStringLength = 0xFFFF;

// A negative count or size is a caller's fault; the stream is marked failed
// so that the whole record is seen as broken rather than silently short.
bool RefuseBadSize(std::ios& stream) {
  stream.setstate(std::ios::failbit);
  return false;
}

// PlainBuffer(os), here where each number of a record is written: called
// through the library's exported name it cost as much as the write.
std::streambuf* PlainOutput(std::ostream& os) {
  if (os.tie() != nullptr || (os.flags() & std::ios::unitbuf) != 0 || os.exceptions() != std::ios::goodbit)
    return nullptr;
  return os.rdbuf();
}

// What os.write(bytes, n) does.
void PutBytes(const char* bytes, std::streamsize n, std::ostream& os) {
  std::streambuf* buffer = PlainOutput(os);
  if (buffer == nullptr) {
    os.write(bytes, n);
    return;
  }
  try {
    if (buffer->sputn(bytes, n) != n) os.setstate(std::ios::badbit);
  } catch (...) {
    os.setstate(std::ios::badbit);
  }
}

// swap: byte-reverse each item on a big-endian host (numbers, not records).
bool WriteItems(const void* data, int itemSize, int count, bool swap, std::ostream& os) {
  if (itemSize < 0 || count < 0) return RefuseBadSize(os);
  if (!os.good()) return false;
  if (itemSize == 0 || count == 0) return true;
  const std::streamsize total =
      static_cast<std::streamsize>(itemSize) * static_cast<std::streamsize>(count);
  if (kHostIsLittleEndian || !swap || itemSize == 1) {
    PutBytes(static_cast<const char*>(data), total, os);
    return os.good();
  }
  // Big-endian host: every item is byte-reversed to keep the stored layout.
  std::vector<char> item(static_cast<std::size_t>(itemSize));
  const char* source = static_cast<const char*>(data);
  for (int i = 0; i < count && os.good(); ++i) {
    std::reverse_copy(source, source + itemSize, item.begin());
    PutBytes(item.data(), itemSize, os);
    source += itemSize;
  }
  return os.good();
}

// What is.read(bytes, n) does, answering how many bytes it took (is.gcount()
// after the read).
std::streamsize GetBytes(char* bytes, std::streamsize n, std::istream& is) {
  std::streambuf* buffer = PlainBuffer(is);
  if (buffer == nullptr) {
    is.read(bytes, n);
    return is.gcount();
  }
  std::streamsize got = 0;
  try {
    // A number of a few bytes that the buffer holds is taken byte by byte
    // from it, without the buffer's own (virtual) read.
    if (n <= 8 && buffer->in_avail() >= n) {
      using Traits = std::streambuf::traits_type;
      for (; got < n; ++got) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) break;
        bytes[got] = Traits::to_char_type(c);
      }
      if (got != n) is.setstate(std::ios::eofbit | std::ios::failbit);
      return got;
    }
    got = buffer->sgetn(bytes, n);
    if (got != n) is.setstate(std::ios::eofbit | std::ios::failbit);
  } catch (...) {
    is.setstate(std::ios::badbit);
  }
  return got;
}

bool ReadItems(void* data, int itemSize, int count, bool swap, std::istream& is, std::streamsize* got = nullptr) {
  if (got != nullptr) *got = 0;
  if (itemSize < 0 || count < 0) return RefuseBadSize(is);
  if (!is.good()) return false;
  if (itemSize == 0 || count == 0) return true;
  const std::streamsize total =
      static_cast<std::streamsize>(itemSize) * static_cast<std::streamsize>(count);
  const std::streamsize taken = GetBytes(static_cast<char*>(data), total, is);
  if (got != nullptr) *got = taken;
  if (!kHostIsLittleEndian && swap && itemSize > 1) {
    char* item = static_cast<char*>(data);
    for (int i = 0; i < count; ++i, item += itemSize) std::reverse(item, item + itemSize);
  }
  return is.good();
}

// The 2-byte length of a binary string; false leaves length untouched.
bool ReadLength(std::uint16_t& length, std::istream& is) {
  std::uint16_t value = 0;
  if (!ReadTwoBytes(&value, 1, is)) return false;
  length = value;
  return true;
}

}  // namespace

bool WriteBytes(const void* data, int count, std::ostream& os) {
  return WriteItems(data, 1, count, true, os);
}
bool WriteTwoBytes(const void* data, int count, std::ostream& os) {
  return WriteItems(data, 2, count, true, os);
}
bool WriteFourBytes(const void* data, int count, std::ostream& os) {
  return WriteItems(data, 4, count, true, os);
}
bool WriteEightBytes(const void* data, int count, std::ostream& os) {
  return WriteItems(data, 8, count, true, os);
}
bool WriteArray(const void* data, int itemSize, int count, std::ostream& os) {
  // Items of an arbitrary size are records of their own: stored as they lie.
  return WriteItems(data, itemSize, count, false, os);
}

bool ReadBytes(void* data, int count, std::istream& is) { return ReadItems(data, 1, count, true, is); }
bool ReadTwoBytes(void* data, int count, std::istream& is) { return ReadItems(data, 2, count, true, is); }
bool ReadFourBytes(void* data, int count, std::istream& is) { return ReadItems(data, 4, count, true, is); }
bool ReadEightBytes(void* data, int count, std::istream& is) { return ReadItems(data, 8, count, true, is); }
bool ReadArray(void* data, int itemSize, int count, std::istream& is) {
  return ReadItems(data, itemSize, count, false, is);
}

bool WriteBinaryString(const char* text, std::ostream& os) {
  std::size_t length = text ? std::strlen(text) : 0;
  if (length > kMaxBinaryStringLength) {
    length = kMaxBinaryStringLength;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  const std::uint16_t stored = static_cast<std::uint16_t>(length);
  if (!WriteTwoBytes(&stored, 1, os)) return false;
  if (stored != 0) WriteBytes(text, stored, os);
  return os.good();
}

bool ReadBinaryString(char** text, std::istream& is) {
  if (*text) {
    delete[] *text;
    *text = nullptr;
  }
  std::uint16_t length = 0;
  if (!ReadLength(length, is)) return false;
  char* array = new char[static_cast<std::size_t>(length) + 1];
  *text = array;
  if (length != 0) ReadBytes(array, length, is);
  array[length] = '\0';
  return is.good();
}

bool ReadBinaryString(char** buffer, int* capacity, std::istream& is) {
  std::uint16_t length = 0;
  if (!ReadLength(length, is)) return false;
  const int needed = static_cast<int>(length) + 1;
  if (*buffer == nullptr || needed > *capacity) {
    delete[] *buffer;
    *buffer = new char[static_cast<std::size_t>(needed)];
    *capacity = needed;
  }
  if (length != 0) ReadBytes(*buffer, length, is);
  (*buffer)[length] = '\0';
  return is.good();
}

bool ReadBinaryString(CString& text, std::istream& is) {
  std::uint16_t length = 0;
  if (!ReadLength(length, is)) return false;
  char* array = text.GetBuffer(length);
  std::streamsize got = 0;
  if (length != 0) ReadItems(array, 1, length, true, is, &got);
  array[got] = '\0';
  text.ReleaseBuffer(-1);
  return is.good();
}

bool ReadBinaryString(std::string& text, std::istream& is) {
  std::uint16_t length = 0;
  const bool haveLength = ReadLength(length, is);
  text.clear();
  if (!haveLength) return false;
  if (length != 0) {
    text.resize(length);
    std::streamsize got = 0;
    ReadItems(text.data(), 1, length, true, is, &got);
    if (!is.good()) text.resize(static_cast<std::size_t>(got));
  }
  return is.good();
}

// A stream tied to no other, flushing after nothing and raising nothing: its
// writes, tells and seeks can go straight to its buffer. A record is written
// in many parts of two and four bytes, and the sentry of each would cost
// more than the part.
std::streambuf* PlainBuffer(std::ostream& os) { return PlainOutput(os); }

// The input side of the same: no tie to flush, raising nothing.
std::streambuf* PlainBuffer(std::istream& is) {
  if (is.tie() != nullptr || is.exceptions() != std::ios::goodbit) return nullptr;
  return is.rdbuf();
}

std::streampos TellGet(std::istream& is) {
  std::streambuf* buffer = PlainBuffer(is);
  if (buffer == nullptr) return is.tellg();
  // As the sentry of tellg: a stream that is not good fails the tell.
  if (!is.good()) {
    is.setstate(std::ios::failbit);
    return std::streampos(-1);
  }
  try {
    return buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  } catch (...) {
    is.setstate(std::ios::badbit);
    return std::streampos(-1);
  }
}

std::streampos TellPut(std::ostream& os) {
  std::streambuf* buffer = PlainOutput(os);
  if (buffer == nullptr) return os.tellp();
  if (os.fail()) return std::streampos(-1);
  try {
    return buffer->pubseekoff(0, std::ios::cur, std::ios::out);
  } catch (...) {
    os.setstate(std::ios::badbit);
    return std::streampos(-1);
  }
}

bool SeekPut(std::ostream& os, std::streampos position) {
  std::streambuf* buffer = PlainOutput(os);
  if (buffer == nullptr) return !os.seekp(position).fail();
  if (os.fail()) return false;
  try {
    if (buffer->pubseekpos(position, std::ios::out) == std::streampos(-1)) os.setstate(std::ios::failbit);
  } catch (...) {
    os.setstate(std::ios::badbit);
  }
  return !os.fail();
}
