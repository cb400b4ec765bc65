#include "streams/persist/BytesAtOffset.h"

BytesAtOffset::BytesAtOffset(const char* data, std::size_t size, std::streamoff base, std::size_t from)
    : m_begin(const_cast<char*>(data)), m_size(size), m_base(base) {
  // (The get area is only read from: the cast gives the standard buffer
  // the pointers it takes.)
  setg(m_begin, m_begin + (from < size ? from : size), m_begin + size);
}

BytesAtOffset::pos_type BytesAtOffset::seekoff(off_type off, std::ios_base::seekdir dir,
                                               std::ios_base::openmode which) {
  off_type from = static_cast<off_type>(gptr() - eback());
  if (dir == std::ios_base::beg) from = -static_cast<off_type>(m_base);
  if (dir == std::ios_base::end) from = static_cast<off_type>(m_size);
  return Seek(from + off, which);
}

BytesAtOffset::pos_type BytesAtOffset::seekpos(pos_type position, std::ios_base::openmode which) {
  return Seek(static_cast<off_type>(position) - static_cast<off_type>(m_base), which);
}

BytesAtOffset::pos_type BytesAtOffset::Seek(off_type relative, std::ios_base::openmode which) {
  if ((which & std::ios_base::in) == 0 || relative < 0 || static_cast<std::size_t>(relative) > m_size)
    return pos_type(off_type(-1));
  setg(m_begin, m_begin + relative, m_begin + m_size);
  return pos_type(static_cast<off_type>(m_base) + relative);
}
