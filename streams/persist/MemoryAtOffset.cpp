#include "streams/persist/MemoryAtOffset.h"

void MemoryAtOffset::Restart(std::streamoff base) {
  m_base = base;
  m_bytes.clear();
  m_at = 0;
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
