// Arbitrary bytes as a template: a page held in memory (as application
// packages and built-in templates are read), and a template file, plain or
// packed as a web archive, that is read, has its configuration written back
// and is read again. Nothing may crash, hang, leave a file outside the
// private folder or end with anything but the system's exception. A page
// without any configuration comment that takes a written configuration
// must give it back.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/usercomm/UserComm.h"

namespace {

namespace fs = std::filesystem;

int Quiet(CWnd*, const char*, const char*, UINT) { return IDOK; }

// The private folder, also the program's temporary folder (archives are
// unpacked there).
const fs::path& FuzzRoot() {
  static const fs::path root = [] {
    char name[] = "/tmp/oztemplatefuzzXXXXXX";
    const fs::path made(::mkdtemp(name));
    ::setenv("TMPDIR", made.c_str(), 1);
    UserComm::SetDefaultUserCommType<MuteUserComm>();
    OvSetMessageBoxHandler(Quiet);
    return made;
  }();
  return root;
}

bool HasAnyMarker(const std::string& bytes) {
  return bytes.find("<!--CRYPT") != std::string::npos || bytes.find("<!--NOCRYPT") != std::string::npos ||
         bytes.find("<!--DO NOT EDIT THIS SECTION!") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const fs::path& root = FuzzRoot();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    TemplateConfiguration fromPage;
    fromPage.ReadFromString(bytes);
    XMLSection document;
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Configuration"));
    fromPage.Write(section.get(), false);

    const fs::path file = root / "Fuzz_pls_.oztemplate";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    TemplateConfiguration read;
    bool found = false;
    if (read.LoadFromFile(file.c_str(), false, found)) {
      const bool archive = IsMhtFile(file.c_str());
      read.description = "written back";
      read.SetYVariables({"Yield"});
      if (WriteTemplateConfiguration(read, false, file.c_str())) {
        TemplateConfiguration again;
        bool foundAgain = false;
        again.LoadFromFile(file.c_str(), false, foundAgain);
        // A plain page is read back line by line as it was written; an
        // archive's page passes the HTML layer first, which may move a
        // comment of a broken page.
        if (!archive && !HasAnyMarker(bytes) && (!foundAgain || again.description != "written back"))
          __builtin_trap();
      }
    }
  } catch (const Exception&) {
  }
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path().filename() != "Fuzz_pls_.oztemplate" && entry.path().filename() != "Ozmira") __builtin_trap();
  fs::remove(root / "Fuzz_pls_.oztemplate");
  return 0;
}
