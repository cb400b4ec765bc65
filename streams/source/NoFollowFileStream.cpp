#include "streams/source/NoFollowFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::unique_ptr<NoFollowFileStream> OpenNoFollowFile(const char* path, int flags, std::ios_base::openmode mode) {
  const int fd = ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only plain files hold streams (not a fifo or a device put in their place).
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  return std::make_unique<NoFollowFileStream>(fd, mode);
}
