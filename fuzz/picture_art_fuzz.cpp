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
#include <vector>

#include "fuzz/record_fuzz_support.h"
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

// A picture file of one collection with one painting (a 1 x 1 PNG), as
// the program's writer makes it.
std::vector<std::string> PictureSeeds() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::string picture = ScratchPath() + ".png";
  if (FILE* f = std::fopen(picture.c_str(), "wb")) {
    std::fwrite(png, 1, sizeof png, f);
    std::fclose(f);
  }
  ArtInfo info;
  CollectionInfo collection;
  collection.name = "Seeds";
  PictureInfo painting;
  painting.SetTitle("dot");
  collection.pictures.push_back(painting);
  info.AddCollection(collection);
  std::remove(ScratchPath().c_str());
  info.SaveToFile(ScratchPath().c_str(), {{picture}}, {{0}}, {std::string()}, {0});
  std::remove(picture.c_str());
  std::string file;
  if (FILE* f = std::fopen(ScratchPath().c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.append(buffer, n);
    std::fclose(f);
  }
  return {file};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked(PictureSeeds);
  return 0;
}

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
