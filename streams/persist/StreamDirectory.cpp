#include "streams/persist/StreamDirectory.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>

#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/StoredPosition.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

constexpr char kMagic[2] = {'x', 'A'};

using streamdirectory::StoredPosition;

// The header as stored (capacity, count, the slots' ids and offsets, end;
// little-endian), formed in memory so that it goes to the stream in one
// write: every record of a list has a directory of its own.
constexpr std::size_t kLargestHeader = 2 + 2 + 6 * OutputStreamDirectory::MaxEntries + 4;

void Put(char*& at, std::uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) *at++ = static_cast<char>((value >> (8 * b)) & 0xFFu);
}

std::size_t FormHeader(char* header, unsigned short capacity, unsigned short count, const std::uint16_t* ids,
                       const std::uint32_t* offsets, std::uint32_t end) {
  char* at = header;
  Put(at, capacity, 2);
  Put(at, count, 2);
  for (unsigned short i = 0; i < capacity; ++i) Put(at, ids != nullptr ? ids[i] : 0u, 2);
  for (unsigned short i = 0; i < capacity; ++i) Put(at, offsets != nullptr ? offsets[i] : 0u, 4);
  Put(at, end, 4);
  return static_cast<std::size_t>(at - header);
}

}  // namespace

// ---------------------------------------------------------------------------
// OutputStreamDirectory

OutputStreamDirectory::OutputStreamDirectory(std::ostream& os, unsigned short capacity)
    : m_os(os), m_capacity(capacity) {
  if (capacity > MaxEntries) {
    m_os.setstate(std::ios::badbit);
    m_capacity = 0;
    m_closed = true;
    return;
  }
  WriteBytes(kMagic, 2, m_os);
  ++m_tells;
  if (!StoredPosition(TellPut(m_os), m_headerPos)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  // Placeholders of the final sizes: capacity, count, K ids, K offsets, end.
  char header[kLargestHeader];
  WriteBytes(header, static_cast<int>(FormHeader(header, m_capacity, 0, nullptr, nullptr, 0)), m_os);
}

OutputStreamDirectory::~OutputStreamDirectory() { Close(); }

std::ostream& OutputStreamDirectory::GetOutput(unsigned short id) {
  if (m_closed) {
    m_os.setstate(std::ios::badbit);
    return m_os;
  }
  std::uint32_t pos = 0;
  ++m_tells;
  if (!StoredPosition(TellPut(m_os), pos)) {
    m_os.setstate(std::ios::badbit);
    return m_os;
  }
  if (m_count == 0 || m_offsets[m_count - 1] != pos) {
    if (m_count >= m_capacity) {
      // No slot left: the header could not record this entry.
      m_os.setstate(std::ios::badbit);
      return m_os;
    }
    ++m_count;
  }
  m_ids[m_count - 1] = id;
  m_offsets[m_count - 1] = pos;
  return m_os;
}

void OutputStreamDirectory::Close() {
  if (m_closed) return;
  m_closed = true;
  std::uint32_t end = 0;
  ++m_tells;
  if (!StoredPosition(TellPut(m_os), end)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  if (m_count > 0 && m_offsets[m_count - 1] == end) --m_count;

  // Exchange sort by id, ids and offsets together (at most 60 entries).
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (unsigned short i = 1; i < m_count; ++i) {
      if (m_ids[i - 1] > m_ids[i]) {
        std::swap(m_ids[i - 1], m_ids[i]);
        std::swap(m_offsets[i - 1], m_offsets[i]);
        exchanged = true;
      }
    }
  }
  std::fill(m_ids + m_count, m_ids + MaxEntries, std::uint16_t{0});
  std::fill(m_offsets + m_count, m_offsets + MaxEntries, std::uint32_t{0});

  if (!SeekPut(m_os, m_headerPos)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  char header[kLargestHeader];
  WriteBytes(header, static_cast<int>(FormHeader(header, m_capacity, m_count, m_ids, m_offsets, end)), m_os);
  if (!SeekPut(m_os, end)) m_os.setstate(std::ios::badbit);
  // Formed in memory for a place still to be known: the header's positions
  // are the only ones these bytes hold, moved once the place is known.
  if (auto* memory = dynamic_cast<MemoryAtOffset*>(m_os.rdbuf()); memory != nullptr && memory->Movable() && m_os.good())
    memory->NoteDirectory(static_cast<std::streamoff>(m_headerPos), m_capacity, m_count, m_tells);
}

// ---------------------------------------------------------------------------
// InputStreamDirectory

InputStreamDirectory::InputStreamDirectory(std::istream& is) { Open(is); }

InputStreamDirectory::~InputStreamDirectory() { Close(); }

bool InputStreamDirectory::CheckMagicString(std::istream& is) {
  if (!is.good()) return false;
  char magic[2] = {};
  return ReadBytes(magic, 2, is) && magic[0] == kMagic[0] && magic[1] == kMagic[1];
}

namespace {

std::uint32_t TakeLittleEndian(const unsigned char*& at, int bytes) {
  std::uint32_t value = 0;
  for (int b = 0; b < bytes; ++b) value |= static_cast<std::uint32_t>(*at++) << (8 * b);
  return value;
}

}  // namespace

bool InputStreamDirectory::Open(std::istream& is) {
  if (m_open) return false;
  auto refuse = [&is] {
    is.setstate(std::ios::badbit);
    return false;
  };
  if (!is.good()) return refuse();
  // The header in two reads, the magic and sizes and then the slots: every
  // record of a list opens a directory, and a read of each number cost more
  // than the number.
  unsigned char head[6] = {};
  if (!ReadBytes(head, 6, is) || head[0] != static_cast<unsigned char>(kMagic[0]) ||
      head[1] != static_cast<unsigned char>(kMagic[1]))
    return refuse();
  const unsigned char* at = head + 2;
  const std::uint16_t capacity = static_cast<std::uint16_t>(TakeLittleEndian(at, 2));
  const std::uint16_t count = static_cast<std::uint16_t>(TakeLittleEndian(at, 2));
  if (capacity > MaxEntries || count > capacity) return refuse();
  unsigned char slots[6 * MaxEntries + 4];
  if (!ReadBytes(slots, 6 * capacity + 4, is)) return refuse();
  // Straight into the slots: they count only once the directory is open,
  // and then only the first count of them.
  std::uint16_t* ids = m_ids;
  std::uint32_t* offsets = m_offsets;
  at = slots;
  for (unsigned short i = 0; i < capacity; ++i) ids[i] = static_cast<std::uint16_t>(TakeLittleEndian(at, 2));
  for (unsigned short i = 0; i < capacity; ++i) offsets[i] = TakeLittleEndian(at, 4);
  const std::uint32_t end = TakeLittleEndian(at, 4);

  // Every position must lie inside the directory's own stretch, so that a
  // corrupt header sends no reader outside it.
  std::uint32_t dataStart = 0;
  if (!StoredPosition(TellGet(is), dataStart) || end < dataStart) return refuse();
  for (unsigned short i = 0; i < count; ++i) {
    if (offsets[i] < dataStart || offsets[i] > end) return refuse();
    if (i > 0 && ids[i] < ids[i - 1]) return refuse();  // the lookup relies on the order
  }

  m_count = count;
  m_endOffset = end;
  m_is = &is;
  m_open = true;
  return true;
}

std::istream* InputStreamDirectory::GetInput(unsigned short id) {
  if (!m_open || !m_is->good()) return nullptr;
  const std::uint16_t* found = std::lower_bound(m_ids, m_ids + m_count, id);
  if (found == m_ids + m_count || *found != id) return nullptr;
  const std::uint32_t offset = m_offsets[found - m_ids];
  std::uint32_t pos = 0;
  if (StoredPosition(TellGet(*m_is), pos) && pos == offset) return m_is;
  if (!m_is->seekg(offset)) {
    m_is->setstate(std::ios::badbit);
    return nullptr;
  }
  return m_is;
}

std::uint32_t InputStreamDirectory::GetEntrySize(unsigned short id) const {
  if (!m_open) return 0;
  const std::uint16_t* found = std::lower_bound(m_ids, m_ids + m_count, id);
  if (found == m_ids + m_count || *found != id) return 0;
  const std::uint32_t offset = m_offsets[found - m_ids];
  std::uint32_t end = m_endOffset;
  for (unsigned short k = 0; k < m_count; ++k)
    if (m_offsets[k] > offset && m_offsets[k] < end) end = m_offsets[k];
  return end > offset ? end - offset : 0;
}

void InputStreamDirectory::Close() {
  if (!m_open) return;
  std::uint32_t pos = 0;
  if (!StoredPosition(TellGet(*m_is), pos) || pos != m_endOffset) m_is->seekg(m_endOffset);
  m_is = nullptr;
  m_open = false;
}
