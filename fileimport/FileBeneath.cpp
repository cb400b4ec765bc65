#include "fileimport/FileBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

namespace {

void SetOutside(bool* outside) {
  if (outside != nullptr) *outside = true;
}

std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The descriptor when it is a regular file, made blocking again (it was
// opened without blocking so that a FIFO in its place cannot hang the
// open); -1, closed, otherwise.
int KeepRegularFile(int fd) {
  struct stat status {};
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
constexpr int kMaxLinks = 40;  // as the kernel's own limit
constexpr int kMaxAgain = 32;

}  // namespace

int OpenFileBeneath(int folderFd, const std::string& relative, bool* outside) {
  if (outside != nullptr) *outside = false;
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  open_how how{};
  how.flags = kOpenFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  // A rename anywhere on the system while the kernel resolves a ".." makes
  // it answer EAGAIN (it cannot tell whether the name led out): asked
  // again, and after many such answers the walk decides.
  long fd = -1;
  for (int attempt = 0; attempt < kMaxAgain; ++attempt) {
    fd = ::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != EAGAIN) break;
  }
  if (fd >= 0) return KeepRegularFile(static_cast<int>(fd));
  if (errno == EAGAIN) return OpenFileBeneathByWalk(folderFd, relative, outside);
  if (errno == EXDEV) {
    SetOutside(outside);
    return -1;
  }
  // A kernel before 5.6, or a sandbox that refuses the call: the walk.
  if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
#endif
  return OpenFileBeneathByWalk(folderFd, relative, outside);
}

int OpenFileBeneathByWalk(int folderFd, const std::string& relative, bool* outside,
                          const std::function<void(const std::string& walked)>& afterStep) {
  if (outside != nullptr) *outside = false;
  if (!relative.empty() && relative[0] == '/') {
    SetOutside(outside);
    return -1;
  }
  // folders[0] is the folder itself; each later one was opened from the one
  // before it, so a name renamed or relinked afterwards changes nothing.
  std::vector<int> folders;
  std::vector<std::string> walked;
  const int root = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (root < 0) return -1;
  folders.push_back(root);
  const auto fail = [&](bool escaped) {
    for (int fd : folders) ::close(fd);
    if (escaped) SetOutside(outside);
    return -1;
  };
  std::deque<std::string> parts = PartsOf(relative);
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (folders.size() == 1) return fail(true);
      ::close(folders.back());
      folders.pop_back();
      walked.pop_back();
      continue;
    }
    const bool last = parts.empty();
    const int fd = ::openat(folders.back(), part.c_str(), kOpenFlags | O_NOFOLLOW | (last ? 0 : O_DIRECTORY));
    if (fd < 0) {
      struct stat status {};
      if ((errno != ELOOP && errno != ENOTDIR) ||
          ::fstatat(folders.back(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode))
        return fail(false);
      if (++links > kMaxLinks) return fail(false);
      std::string target(4096, '\0');
      const ssize_t length = ::readlinkat(folders.back(), part.c_str(), target.data(), target.size());
      if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return fail(false);
      target.resize(static_cast<std::size_t>(length));
      if (target[0] == '/') return fail(true);
      const std::deque<std::string> more = PartsOf(target);
      parts.insert(parts.begin(), more.begin(), more.end());
      continue;
    }
    if (last) {
      for (int folder : folders) ::close(folder);
      return KeepRegularFile(fd);
    }
    folders.push_back(fd);
    walked.push_back(part);
    if (afterStep) {
      std::string path;
      for (const std::string& name : walked) path += (path.empty() ? "" : "/") + name;
      afterStep(path);
    }
  }
  return fail(false);  // the name ends at a folder
}
