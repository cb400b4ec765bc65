/*
 * Opens plain files by descriptor and answers tells and seeks within the read-ahead from memory. A
 * fill in underflow records the file position at the end of the get area; seekoff calculates from
 * it while it is known, and seekpos goes through seekoff. Writes, syncs, put-backs and long reads
 * drop that knowledge before the library's buffer acts, because they can move the descriptor or
 * change the get area.
 */
#include "streams/source/NoFollowFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "utilities/files/ShFStream.h"

KeptPositionFileBuf::KeptPositionFileBuf(int fd, std::ios_base::openmode mode)
    : stdio_filebuf(fd, mode, static_cast<std::size_t>(ShFStream::kBufferBytes)) {}

KeptPositionFileBuf::int_type KeptPositionFileBuf::underflow() {
  m_known = false;
  const int_type c = stdio_filebuf::underflow();
  // At end of file, or when the get area does not start at the current character, the position
  // stays unknown and seekoff leaves the work to the library.
  if (traits_type::eq_int_type(c, traits_type::eof()) || gptr() != eback()) return c;
  // The fill read up to where the descriptor stands now.
  const off_type end = ::lseek(fd(), 0, SEEK_CUR);
  // A failed lseek gives -1, and an end below the buffered byte count would put the buffer's start
  // before the file's.
  if (end >= 0 && end >= egptr() - eback()) {
    m_getEnd = end;
    m_known = true;
  }
  return c;
}

std::streamsize KeptPositionFileBuf::xsgetn(char* s, std::streamsize n) {
  // A read longer than the buffer goes past it, straight from the file.
  const std::streamsize buffered = _M_buf_size > 1 ? static_cast<std::streamsize>(_M_buf_size) - 1 : 1;
  if (n > buffered) m_known = false;
  return stdio_filebuf::xsgetn(s, n);
}

KeptPositionFileBuf::int_type KeptPositionFileBuf::pbackfail(int_type c) {
  m_known = false;
  return stdio_filebuf::pbackfail(c);
}

KeptPositionFileBuf::int_type KeptPositionFileBuf::overflow(int_type c) {
  m_known = false;
  return stdio_filebuf::overflow(c);
}

std::streamsize KeptPositionFileBuf::xsputn(const char* s, std::streamsize n) {
  m_known = false;
  return stdio_filebuf::xsputn(s, n);
}

int KeptPositionFileBuf::sync() {
  m_known = false;
  return stdio_filebuf::sync();
}

KeptPositionFileBuf::pos_type KeptPositionFileBuf::seekoff(off_type off, std::ios_base::seekdir way,
                                                          std::ios_base::openmode which) {
  if (m_known && way != std::ios_base::end && (which & std::ios_base::out) == 0 && eback() != nullptr) {
    const off_type start = m_getEnd - (egptr() - eback());
    // With 4096 bytes buffered up to position 8192 and 1000 of them unread, start is 4096 and a
    // tell (off 0 from cur) gives 7192. A target equal to m_getEnd also counts: it empties the get
    // area, and the next read refills it.
    const off_type target = (way == std::ios_base::beg ? 0 : m_getEnd - (egptr() - gptr())) + off;
    if (target >= start && target <= m_getEnd) {
      setg(eback(), eback() + (target - start), egptr());
      return pos_type(target);
    }
  }
  m_known = false;
  return stdio_filebuf::seekoff(off, way, which);
}

KeptPositionFileBuf::pos_type KeptPositionFileBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

std::unique_ptr<NoFollowFileStream> OpenNoFollowFile(const char* path, int flags, std::ios_base::openmode mode) {
  const int fd = ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only plain files hold streams (not a fifo or a device put in their place).
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return nullptr;
  }
  return std::make_unique<NoFollowFileStream>(fd, mode);
}
