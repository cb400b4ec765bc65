// Reads arbitrary bytes as the description of a picture collection file
// (".oart") and as a whole picture file. None of it may crash, hang or
// allocate what a damaged count or text length claims.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "winframework/pictures/ArtInfo.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-oart-fuzz-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    std::atexit([] { ::unlink(ScratchPath().c_str()); });
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The description alone, then behind a valid archive header so the
  // fuzzer reaches the counts and texts quickly.
  std::unique_ptr<ArtInfo>(ArtInfo::ReadFromBytes(bytes));
  std::unique_ptr<ArtInfo>(ArtInfo::ReadFromBytes("22 serialization::archive 18 " + bytes));
  // The same bytes as a whole file (mostly no compound file at all).
  if (FILE* f = std::fopen(ScratchPath().c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::unique_ptr<ArtInfo> info(ArtInfo::ReadArtInfo(ScratchPath().c_str()));
    if (info)
      for (std::size_t i = 0; i < info->GetCollections().size(); ++i) {
        HBITMAP icon = info->GetIcon(static_cast<int>(i));
        (void)icon;
      }
  }
  return 0;
}
