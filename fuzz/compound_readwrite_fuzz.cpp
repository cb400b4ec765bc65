// Uses arbitrary bytes as a project file the way a session does: reads every
// stream, then opens it for writing, writes a stream, deletes one and
// closes, and reads everything again. Besides not crashing, hanging or
// allocating what a damaged size claims, no stream that read whole before
// may read differently afterwards: a write must never take blocks that a
// live stream owns.
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <string>

#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"

namespace {

const std::string& ReadWriteScratchPath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-compound-rw-fuzz-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    return pattern;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] { ::unlink(ReadWriteScratchPath().c_str()); });
    return true;
  }();
  (void)removedAtExit;
  return path;
}

constexpr std::size_t kMostRead = 64 * 1024;

// Every stream that reads whole (and not too long), by name; the first of
// names that differ only in case.
std::map<std::string, std::string> ReadStreams(OvStreamE::OpenMode mode) {
  std::map<std::string, std::string> streams;
  CompoundFile file;
  if (file.Open(ReadWriteScratchPath().c_str(), mode) != OvStreamE::Ok) return streams;
  unsigned long cursor = 0;
  int listed = 0;
  for (const char* n = file.GetFirstDirName(&cursor); n && listed < 64; n = file.GetNextDirName(&cursor), ++listed) {
    const std::string name = n;
    bool seen = false;
    for (const auto& [other, bytes] : streams) seen = seen || ::strcasecmp(other.c_str(), n) == 0;
    if (seen) continue;
    std::unique_ptr<std::iostream> s(file.GetIOStream(n, "rb"));
    if (!s || s->bad()) continue;
    std::string bytes;
    char buffer[4096];
    while (bytes.size() <= kMostRead && (s->read(buffer, sizeof(buffer)) || s->gcount() > 0)) {
      bytes.append(buffer, static_cast<std::size_t>(s->gcount()));
      if (!*s) break;
    }
    if (s->bad() || bytes.size() > kMostRead) continue;
    streams[name] = bytes;
  }
  file.Close();
  return streams;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256 * 1024) return 0;
  FILE* f = std::fopen(ReadWriteScratchPath().c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  const std::map<std::string, std::string> before = ReadStreams(OvStreamE::ReadOnly);
  std::string deleted;
  const std::string written = "fuzz.new";
  {
    CompoundFile file;
    if (file.Open(ReadWriteScratchPath().c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok) return 0;
    {
      std::unique_ptr<std::iostream> s(file.GetIOStream(written.c_str(), "wb"));
      const std::string bytes(1000 + (size * 37) % 9000, static_cast<char>(size));
      if (s) s->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    unsigned long cursor = 0;
    if (const char* first = file.GetFirstDirName(&cursor)) {
      deleted = first;
      file.DeleteCFFile(first);
    }
    file.Close();
  }
  const std::map<std::string, std::string> after = ReadStreams(OvStreamE::ReadOnly);
  for (const auto& [name, bytes] : before) {
    if (::strcasecmp(name.c_str(), deleted.c_str()) == 0 || ::strcasecmp(name.c_str(), written.c_str()) == 0 ||
        ::strcasecmp(name.c_str(), BlockFile::FreeListName) == 0)
      continue;
    auto found = after.find(name);
    // A stream that read whole before and reads differently now was damaged
    // by the write.
    if (found != after.end() && found->second != bytes) __builtin_trap();
  }
  return 0;
}
