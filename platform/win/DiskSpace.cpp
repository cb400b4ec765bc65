#include "platform/win/DiskSpace.h"

#include <sys/statvfs.h>

bool GetFreeDiskSpace(const char* folder, std::uint64_t& freeBytes) {
  if (folder == nullptr || *folder == '\0') return false;
  struct statvfs info;
  if (::statvfs(folder, &info) != 0) return false;
  // f_bavail, not f_bfree: the blocks reserved for the superuser are not
  // the caller's to use.
  freeBytes = static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
  return true;
}
