#pragma once
// What replacing a file safely needs: the folder a copy is made in beside
// the file, and making the copy and then the folder's entries durable.
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace filesync {

// The folder part of a "/"-separated path: "." for a bare name, "/" at the root.
inline std::string DirectoryOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes what was written to a file, or the entries of a folder, durable.
inline bool SyncPath(const std::string& path, bool directory) {
  const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Starts writing what was written to the open file fd out to the disk
// without waiting for it: a later SyncPath of a large file then waits only
// for the rest. Durability still comes from SyncPath alone; false when the
// system refused the request.
inline bool StartWritingOut(int fd) { return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0; }

}  // namespace filesync
