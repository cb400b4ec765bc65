#include "streams/persist/MemoryAtOffset.h"

#include <limits>

void MemoryAtOffset::Restart(std::streamoff base, bool movable) {
  m_base = base;
  m_bytes.clear();
  m_at = 0;
  m_movable = movable;
  m_directories.clear();
  m_tells = 0;
  m_notedTells = 0;
}

void MemoryAtOffset::NoteDirectory(std::streamoff at, unsigned short capacity, unsigned short count, unsigned tells) {
  if (!m_movable) return;
  const std::streamoff relative = at - m_base;
  if (relative < 0 || relative > static_cast<std::streamoff>(std::numeric_limits<std::uint32_t>::max())) {
    m_movable = false;
    return;
  }
  m_directories.push_back(Directory{static_cast<std::uint32_t>(relative), capacity, count});
  m_notedTells += tells;
}

namespace {

// Adds distance to the 32-bit little-endian position at p; false where the
// sum leaves 32 bits.
bool MovePosition(char* p, std::streamoff distance) {
  auto* b = reinterpret_cast<unsigned char*>(p);
  const std::uint32_t stored = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  const std::streamoff moved = static_cast<std::streamoff>(stored) + distance;
  if (moved < 0 || moved > static_cast<std::streamoff>(std::numeric_limits<std::uint32_t>::max())) return false;
  for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>((static_cast<std::uint64_t>(moved) >> (8 * k)) & 0xFFu);
  return true;
}

}  // namespace

bool MemoryAtOffset::Rebase(std::streamoff base) {
  if (!m_movable || m_tells != m_notedTells) return false;
  const std::streamoff distance = base - m_base;
  for (const Directory& dir : m_directories) {
    // capacity, count, the ids, then the offsets of the entries and the end.
    const std::size_t offsets = std::size_t{dir.at} + 4 + 2 * std::size_t{dir.capacity};
    const std::size_t end = offsets + 4 * std::size_t{dir.capacity};
    if (end + 4 > m_bytes.size()) return false;
    for (unsigned short i = 0; i < dir.count; ++i)
      if (!MovePosition(&m_bytes[offsets + 4 * std::size_t{i}], distance)) return false;
    if (!MovePosition(&m_bytes[end], distance)) return false;
  }
  m_base = base;
  return true;
}

MemoryAtOffset::int_type MemoryAtOffset::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize MemoryAtOffset::xsputn(const char* s, std::streamsize n) {
  const std::size_t count = static_cast<std::size_t>(n);
  if (m_at == m_bytes.size())
    m_bytes.append(s, count);
  else {
    if (m_at + count > m_bytes.size()) m_bytes.resize(m_at + count);
    m_bytes.replace(m_at, count, s, count);
  }
  m_at += count;
  return n;
}

MemoryAtOffset::pos_type MemoryAtOffset::seekoff(off_type off, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode which) {
  ++m_tells;
  off_type from = static_cast<off_type>(m_at);
  if (dir == std::ios_base::beg) from = -static_cast<off_type>(m_base);
  if (dir == std::ios_base::end) from = static_cast<off_type>(m_bytes.size());
  return Seek(from + off, which);
}

MemoryAtOffset::pos_type MemoryAtOffset::seekpos(pos_type position, std::ios_base::openmode which) {
  return Seek(static_cast<off_type>(position) - static_cast<off_type>(m_base), which);
}

MemoryAtOffset::pos_type MemoryAtOffset::Seek(off_type relative, std::ios_base::openmode which) {
  if ((which & std::ios_base::out) == 0 || relative < 0 || static_cast<std::size_t>(relative) > m_bytes.size())
    return pos_type(off_type(-1));
  m_at = static_cast<std::size_t>(relative);
  return pos_type(static_cast<off_type>(m_base) + relative);
}
