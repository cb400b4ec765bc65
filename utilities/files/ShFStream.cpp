#include "utilities/files/ShFStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win/ShareLock.h"

ShFStream::ShFStream() = default;

ShFStream::~ShFStream() { close(); }

void ShFStream::open(const char* path, int mode, unsigned int share) {
  m_shareRefused = false;
  if (path == nullptr || is_open()) {
    setstate(std::ios_base::failbit);
    return;
  }
  std::string native(path);
  for (char& ch : native)
    if (ch == '\\') ch = '/';

  // Create the file first, so that a mode of input and output without
  // truncation can open a file that did not exist.
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
  } else if (errno != EEXIST) {
    setstate(std::ios_base::failbit);
    return;
  }

  bool denyRead, denyWrite;
  switch (share) {
    case ShareWriteOnly: denyRead = true; denyWrite = false; break;
    case ShareReadOnly: denyRead = false; denyWrite = true; break;
    case ShareReadWrite: denyRead = false; denyWrite = false; break;
    case ShareNone: denyRead = true; denyWrite = true; break;
    default: setstate(std::ios_base::failbit); return;
  }
  const auto openMode = static_cast<std::ios_base::openmode>(mode);
  const bool reads = (openMode & std::ios_base::in) != 0;
  const bool writes =
      (openMode & (std::ios_base::out | std::ios_base::app | std::ios_base::trunc)) != 0;

  auto lock = std::make_unique<OvShareLock>();
  if (!lock->Acquire(native, reads, writes, denyRead, denyWrite)) {
    m_shareRefused = lock->WasRefused();
    setstate(std::ios_base::failbit);
    return;
  }
  // Set before the open, as a file buffer takes storage only then.
  if (!m_buffer) m_buffer.reset(new char[kBufferBytes]);
  rdbuf()->pubsetbuf(m_buffer.get(), kBufferBytes);
  std::fstream::open(native, openMode);
  if (!is_open()) {
    setstate(std::ios_base::failbit);
    return;
  }
  m_lock = std::move(lock);
}

void ShFStream::close() {
  if (is_open()) std::fstream::close();
  m_lock.reset();
}
