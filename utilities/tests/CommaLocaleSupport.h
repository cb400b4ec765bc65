#pragma once
// A run-time locale with a decimal comma for tests of number reading and
// writing. Build machines often have no locale but C installed, so when
// none is found one is compiled with localedef into a private folder that
// this test process then searches (LOCPATH); the folder goes at exit.
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace commalocale {

inline bool HasDecimalComma(const char* name) {
  locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
  if (!probe) return false;
  const char* radix = nl_langinfo_l(RADIXCHAR, probe);
  const bool comma = radix && radix[0] == ',';
  freelocale(probe);
  return comma;
}

// The name of such a locale; empty when none is installed and none can be
// compiled.
inline std::string CommaLocaleName() {
  static const std::string name = [] {
    for (const char* installed : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8", "sv_SE.UTF-8"})
      if (HasDecimalComma(installed)) return std::string(installed);
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return std::string();
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/oz-locale-XXXXXX";
    if (!mkdtemp(folder.data())) return std::string();
    static std::string made = folder;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    const std::string command = "localedef -c -i fr_FR -f UTF-8 '" + folder + "/fr_FR.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) < 0) return std::string();
    ::setenv("LOCPATH", folder.c_str(), 1);
    return HasDecimalComma("fr_FR.UTF-8") ? std::string("fr_FR.UTF-8") : std::string();
  }();
  return name;
}

}  // namespace commalocale
