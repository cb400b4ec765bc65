#include "utilities/files/TemporaryFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kOwnerFile = ".owner";

// The process id in "<prefix><pid>-XXXXXX"; 0 when the name has another form.
pid_t MakerOfName(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || rest.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

bool MakerHasGone(const std::filesystem::path& folder, pid_t pid) {
  const int fd = ::open((folder / kOwnerFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Made but not locked yet, or its maker died in between: its process tells.
    return errno == ENOENT && ::kill(pid, 0) != 0 && errno == ESRCH;
  }
  // The maker holds a shared lock while it lives.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& base, const std::string& prefix, Ownership ownership) {
  std::string name = prefix;
  if (ownership == Owned) name += std::to_string(static_cast<long>(::getpid())) + "-";
  std::string pattern = (std::filesystem::path(base.empty() ? "." : base) / (name + "XXXXXX")).string();
  errno = 0;
  if (::mkdtemp(pattern.data()) == nullptr) {
    m_error = errno != 0 ? errno : EINVAL;
    return;
  }
  m_path = pattern;
  m_maker = ::getpid();
  if (ownership == Owned) {
    const std::string owner = m_path + "/" + kOwnerFile;
    m_ownerFd = ::open(owner.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_ownerFd < 0 || ::flock(m_ownerFd, LOCK_SH | LOCK_NB) != 0) {
      m_error = errno != 0 ? errno : EINVAL;
      if (m_ownerFd >= 0) ::close(m_ownerFd);
      m_ownerFd = -1;
      std::error_code ignored;
      std::filesystem::remove_all(m_path, ignored);
      m_path.clear();
    }
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (m_path.empty()) return;
  // A child made by fork shares the folder: only its maker removes it.
  if (::getpid() != m_maker) return;
  // Nothing to tell on the way out: what is left lies in a temporary place.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
  if (m_ownerFd >= 0) ::close(m_ownerFd);
}

void TemporaryFolder::RemoveAbandoned(const std::string& base, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base.empty() ? "." : base, ec)) {
    const std::string name = entry.path().filename().string();
    const pid_t pid = MakerOfName(name, prefix);
    if (pid == 0) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (!MakerHasGone(entry.path(), pid)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::string TemporaryFolder::Reason() const { return m_error == 0 ? std::string() : std::strerror(m_error); }

std::string TemporaryFolder::SystemBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}
