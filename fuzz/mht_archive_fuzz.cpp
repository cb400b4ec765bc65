// Unpacks arbitrary bytes as a web archive into a private folder and traps
// when anything lands outside it, or anywhere but the page and its parts
// folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/mht/WebArchive.h"

namespace {

namespace fs = std::filesystem;

const fs::path& FuzzRoot() {
  static const fs::path root = [] {
    char name[] = "/tmp/ozmhtfuzzXXXXXX";
    return fs::path(::mkdtemp(name));
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path target = FuzzRoot() / "a" / "b";
  fs::create_directories(target);
  UnpackMhtText(std::string(reinterpret_cast<const char*>(data), size), target.string(), "page.htm", "parts");
  for (const auto& entry : fs::recursive_directory_iterator(FuzzRoot())) {
    const fs::path relative = fs::relative(entry.path(), FuzzRoot());
    const std::string text = relative.string();
    const bool expected = text == "a" || text == "a/b" || text == "a/b/page.htm" || text == "a/b/parts" ||
                          (relative.parent_path() == "a/b/parts" && entry.is_regular_file() && !entry.is_symlink());
    if (!expected) __builtin_trap();
  }
  fs::remove_all(FuzzRoot() / "a");
  return 0;
}
