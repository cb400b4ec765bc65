/*
 * Gives access to a file through a POSIX descriptor, and to a block of memory through the same
 * virtual calls. A CFile is open while m_fd is not negative; reading, writing, seeking or flushing
 * a closed one raises invalidFile, and failed system calls raise an exception carrying errno.
 * CMemFile leaves the descriptor at -1 and works on its vector and its own position.
 */
#include "platform/classlib/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/classlib/CException.h"

namespace {

[[noreturn]] void ThrowFile(int cause, int osError, const CString& path) {
  throw CFileException(cause, osError, path.GetString());
}

}  // namespace

CFile::CFile() : m_fd(-1) {}

CFile::CFile(const char* fileName, UINT openFlags) : m_fd(-1) {
  if (!Open(fileName, openFlags)) ThrowFile(CFileException::fileNotFound, errno, CString(fileName));
}

CFile::~CFile() {
  // A failing close goes unreported here; call Close beforehand to have it raised.
  if (m_fd >= 0) ::close(m_fd);
}

BOOL CFile::Open(const char* fileName, UINT openFlags) {
  if (m_fd >= 0) Close();
  CString path(fileName);
  // "logs\a.txt" opens "logs/a.txt", and GetFilePath returns the converted form.
  path.Replace('\\', '/');
  int flags = O_CLOEXEC;
  // The access mode sits in the low two bits; the value 3 falls back to read-only.
  switch (openFlags & 0x3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  if (openFlags & modeCreate) {
    flags |= O_CREAT;
    // modeCreate empties an existing file unless modeNoTruncate comes with it; modeNoTruncate
    // alone changes nothing.
    if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  const int fd = ::open(path.GetString(), flags, 0666);
  if (fd < 0) return FALSE;
  m_fd = fd;
  m_path = path;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
  UINT done = 0;
  // One read may deliver less than asked, so the loop runs until count is reached or 0 marks the
  // end of the file. An interrupted call is simply repeated.
  while (done < count) {
    const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFile(CFileException::hardIO, errno, m_path);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
  UINT done = 0;
  while (done < count) {
    // A short write continues from the first byte not yet taken.
    const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFile(errno == ENOSPC ? CFileException::diskFull : CFileException::hardIO, errno, m_path);
    }
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
  // Any value other than current and end counts from the beginning.
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  const off_t result = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (result < 0) ThrowFile(CFileException::badSeek, errno, m_path);
  return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
  // Moving by 0 from the current place reports the offset without changing it.
  const off_t result = ::lseek(m_fd, 0, SEEK_CUR);
  if (result < 0) ThrowFile(CFileException::badSeek, errno, m_path);
  return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
  struct stat st;
  if (::fstat(m_fd, &st) != 0) ThrowFile(CFileException::hardIO, errno, m_path);
  return static_cast<ULONGLONG>(st.st_size);
}

// Writes are not buffered here, so every byte written is with the operating
// system already; forcing it onto the disk is left to Close and the system.
void CFile::Flush() {
  if (m_fd < 0) ThrowFile(CFileException::invalidFile, 0, m_path);
}

void CFile::Close() {
  if (m_fd >= 0) {
    const int result = ::close(m_fd);
    // Cleared before the result is checked, so that after an exception the destructor does not
    // close the same number again.
    m_fd = -1;
    if (result != 0) ThrowFile(CFileException::hardIO, errno, m_path);
  }
}

CMemFile::CMemFile(const void* data, UINT size)
    : m_data(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + (data ? size : 0)) {}

UINT CMemFile::Read(void* buffer, UINT count) {
  // Seek may leave the position past the end, where the subtraction below would wrap around.
  if (m_position >= m_data.size()) return 0;
  const ULONGLONG left = m_data.size() - m_position;
  const UINT n = static_cast<UINT>(left < count ? left : count);
  std::memcpy(buffer, m_data.data() + m_position, n);
  m_position += n;
  return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
  // Returning early keeps an empty write from growing the block up to a position past its end.
  if (count == 0) return;
  const ULONGLONG end = m_position + count;
  // A gap left by Seek is filled with zeros: 3 bytes held, position 5 and 2 bytes written give 7
  // bytes, with offsets 3 and 4 zero.
  if (end > m_data.size()) m_data.resize(end);
  std::memcpy(m_data.data() + m_position, buffer, count);
  m_position = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  const LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                        : from == end   ? static_cast<LONGLONG>(m_data.size())
                                        : 0;
  // Checked before m_position changes, so a refused seek leaves it as it was. The first test
  // refuses a place before the start, the second a sum too large for LONGLONG; a place past the
  // end is accepted.
  if ((offset < 0 && base + offset < 0) ||
      (offset > 0 && base > std::numeric_limits<LONGLONG>::max() - offset))
    throw CFileException(CFileException::badSeek, EINVAL);
  m_position = static_cast<ULONGLONG>(base + offset);
  return m_position;
}
