// Arbitrary bytes as an application package (a zip archive) in a templates
// folder that the registry loads, with its pictures, and as a package's
// settings text. Nothing may crash, hang or end the program: the zip
// library's own checks (it asserts on an entry without a name) must never
// be reached with what it cannot take.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/templates/ApplicationPackage.h"
#include "utilities/usercomm/UserComm.h"

namespace {

namespace fs = std::filesystem;

const fs::path& FuzzRoot() {
  static const fs::path root = [] {
    char name[] = "/tmp/ozpackagefuzzXXXXXX";
    UserComm::SetDefaultUserCommType<MuteUserComm>();
    return fs::path(::mkdtemp(name));
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 18)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ApplicationSettings settings;
  settings.Read(bytes);

  const fs::path file = FuzzRoot() / "Fuzz.ozapplication";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
  ApplicationRegistry registry;
  registry.folder = FuzzRoot().c_str();
  registry.Reload();
  for (const ApplicationPackage& package : registry.packages) {
    for (std::size_t n = 0; n < package.templates.size(); ++n) {
      package.ReadEntryText(n);
      package.GetTemplatesForModelType(package.templates[n].GetModelType());
    }
    package.GetName();
  }
  registry.FindDefault();
  return 0;
}
