// Opens arbitrary bytes as a compound file, read-only and for writing, lists
// its entries, reads every stream, changes it and closes it. None of it may
// crash, hang or allocate what a corrupt count or block number claims.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-compound-fuzz-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    return pattern;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] { ::unlink(ScratchPath().c_str()); });
    return true;
  }();
  (void)removedAtExit;
  return path;
}

void Store(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(ScratchPath().c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void Exercise(OvStreamE::OpenMode mode, bool password) {
  CompoundFile file;
  if (file.Open(ScratchPath().c_str(), mode) != OvStreamE::Ok) return;
  if (password) file.SetPassword("fuzz");
  std::vector<std::string> names;
  unsigned long cursor = 0;
  for (const char* n = file.GetFirstDirName(&cursor); n && names.size() < 64;
       n = file.GetNextDirName(&cursor))
    names.push_back(n);
  char buffer[4096];
  for (const std::string& name : names) {
    std::unique_ptr<std::iostream> s(file.GetIOStream(name.c_str(), "rb"));
    if (!s) continue;
    // Claimed sizes may be huge: read a bounded amount from two places.
    for (int round = 0; round < 4 && s->good(); ++round) s->read(buffer, sizeof(buffer));
    s->clear();
    s->seekg(-100, std::ios_base::end);
    s->read(buffer, 200);
  }
  if (mode == OvStreamE::ReadWrite) {
    {
      std::unique_ptr<std::iostream> s(file.GetIOStream("fuzz.new", "wb"));
      if (s) s->write(buffer, 1500);
    }
    if (!names.empty()) file.DeleteCFFile(names.front().c_str());
    if (password) {
      if (file.IsEncrypted())
        file.Decrypt();
      else
        file.Encrypt("fuzz");
    }
  }
  file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Files of more than a few hundred blocks add nothing but time.
  if (size > 256 * 1024) return 0;
  Store(data, size);
  Exercise(OvStreamE::ReadOnly, false);
  Exercise(OvStreamE::ReadWrite, size % 2 == 1);
  return 0;
}
