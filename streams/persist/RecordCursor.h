#pragma once
// Reads a record straight from bytes in memory when they hold exactly the
// layout its class writes: the class's tag and version, the "USB" base
// record, and numbered directories whose every entry is present and
// begins where the entry before it ends. For a list of a million small
// records, read through a stream they cost several stream calls per
// number. Anything else (another version, a missing or moved entry, too
// few bytes) stops the cursor, and the caller reads the record through
// its stream reader, which knows every layout; where the cursor does not
// stop, that reader would have read the same values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class RecordCursor {
public:
  // The size bytes at data stood at position in their stream.
  RecordCursor(const char* data, std::size_t size, std::uint64_t position)
      : m_at(reinterpret_cast<const unsigned char*>(data)),
        m_end(reinterpret_cast<const unsigned char*>(data) + size),
        m_position(position) {}

  bool Good() const { return m_good; }
  // Bytes taken so far.
  std::size_t Used(const char* data) const {
    return static_cast<std::size_t>(m_at - reinterpret_cast<const unsigned char*>(data));
  }

  std::uint16_t U16() {
    if (!Need(2)) return 0;
    const std::uint16_t value = static_cast<std::uint16_t>(m_at[0] | (m_at[1] << 8));
    Skip(2);
    return value;
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    const std::uint32_t value = static_cast<std::uint32_t>(m_at[0]) | (static_cast<std::uint32_t>(m_at[1]) << 8) |
                                (static_cast<std::uint32_t>(m_at[2]) << 16) |
                                (static_cast<std::uint32_t>(m_at[3]) << 24);
    Skip(4);
    return value;
  }
  // length bytes, valid while the data lives; null once stopped.
  const char* Bytes(std::size_t length) {
    if (!Need(length)) return nullptr;
    const char* bytes = reinterpret_cast<const char*>(m_at);
    Skip(length);
    return bytes;
  }

  // A binary string equal to text (its 16-bit length, then the bytes).
  bool Text(const char* text) {
    const std::size_t length = std::strlen(text);
    if (U16() != length) return Stop();
    const char* stored = Bytes(length);
    return stored != nullptr && (std::memcmp(stored, text, length) == 0 || Stop());
  }
  // A class's tag record: its magic and this version.
  bool Tag(const char* magic, std::int16_t version) {
    return Text(magic) && (static_cast<std::int16_t>(U16()) == version || Stop());
  }

  // A directory header of this capacity with every entry there, ids 0 to
  // capacity - 1 in order; the entries' positions go to starts (capacity of
  // them) and the end of its data to end. The first entry must begin just
  // behind the header.
  bool Directory(unsigned short capacity, std::uint32_t* starts, std::uint32_t& end) {
    const char* magic = Bytes(2);
    if (magic == nullptr || magic[0] != 'x' || magic[1] != 'A') return Stop();
    if (U16() != capacity || U16() != capacity) return Stop();
    for (unsigned short i = 0; i < capacity; ++i)
      if (U16() != i) return Stop();
    for (unsigned short i = 0; i < capacity; ++i) starts[i] = U32();
    end = U32();
    return m_good && (capacity == 0 || At(starts[0]));
  }
  // The cursor stands at this stored position (else it stops).
  bool At(std::uint32_t stored) { return (m_good && Position() == stored) || Stop(); }

  bool Stop() {
    m_good = false;
    return false;
  }

private:
  bool Need(std::size_t n) {
    if (m_good && static_cast<std::size_t>(m_end - m_at) >= n) return true;
    return Stop();
  }
  void Skip(std::size_t n) {
    m_at += n;
    m_position += n;
  }
  std::uint64_t Position() const { return m_position; }

  const unsigned char* m_at;
  const unsigned char* m_end;
  std::uint64_t m_position;
  bool m_good = true;
};

// Forms such a record's bytes in memory, as its stream writer writes them
// at position: tags, numbers, binary strings and directories whose every
// entry is written in order. Stored positions are 32-bit; Fits tells
// whether every position formed could be stored.
class RecordForm {
public:
  // The bytes go to the end of out, whose end stands at position.
  RecordForm(std::string& out, std::uint64_t position) : m_out(out), m_start(out.size()), m_position(position) {}

  void U16(std::uint16_t value) {
    m_out.push_back(static_cast<char>(value & 0xFFu));
    m_out.push_back(static_cast<char>(value >> 8));
  }
  void U32(std::uint32_t value) {
    for (int b = 0; b < 4; ++b) m_out.push_back(static_cast<char>((value >> (8 * b)) & 0xFFu));
  }
  // A binary string of length bytes (at most 0xFFFF).
  void Text(const char* text, std::size_t length) {
    U16(static_cast<std::uint16_t>(length));
    m_out.append(text, length);
  }
  void Tag(const char* magic, std::int16_t version) {
    Text(magic, std::strlen(magic));
    U16(static_cast<std::uint16_t>(version));
  }

  // A directory of capacity entries (at most 8), each then begun with Entry
  // in the order of their ids and ended with EndDirectory.
  void BeginDirectory(unsigned short capacity) {
    m_out.append("xA", 2);
    m_header = m_out.size();
    m_capacity = capacity;
    m_entries = 0;
    m_out.append(4 + 6 * static_cast<std::size_t>(capacity) + 4, '\0');
  }
  void Entry() { m_starts[m_entries++] = Here(); }
  void EndDirectory() {
    char* at = &m_out[m_header];
    const auto put = [&at](std::uint64_t value, int bytes) {
      for (int b = 0; b < bytes; ++b) *at++ = static_cast<char>((value >> (8 * b)) & 0xFFu);
    };
    put(m_capacity, 2);
    put(m_entries, 2);
    for (unsigned short i = 0; i < m_capacity; ++i) put(i < m_entries ? i : 0, 2);
    for (unsigned short i = 0; i < m_capacity; ++i) put(i < m_entries ? m_starts[i] : 0, 4);
    put(Here(), 4);
  }

  bool Fits() const { return Here() <= 0xFFFFFFFFu; }

private:
  std::uint64_t Here() const { return m_position + (m_out.size() - m_start); }

  std::string& m_out;
  std::size_t m_start;
  std::uint64_t m_position;
  std::size_t m_header = 0;
  unsigned short m_capacity = 0;
  unsigned short m_entries = 0;
  std::uint64_t m_starts[8] = {};
};
