#pragma once
// A compiled help file of two pages for the help tests: "index.htm" (the
// default topic) and "topics/second.htm", alias IDH_SECOND with context id
// 1200, compiled by chmcmd (fp-utils) in folder. False when chmcmd fails.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace helpproject {

inline bool HasCompiler() { return std::system("command -v chmcmd >/dev/null 2>&1") == 0; }

inline bool Compile(const std::filesystem::path& folder, const std::string& title, const std::string& index,
                    const std::string& second) {
  std::filesystem::create_directories(folder / "topics");
  std::ofstream(folder / "help.hhp") << "[OPTIONS]\nCompiled file=help.chm\nDefault topic=index.htm\nTitle=" << title
                                     << "\nLanguage=0x409\n\n[FILES]\nindex.htm\ntopics/second.htm\n\n[ALIAS]\n"
                                        "IDH_SECOND=topics/second.htm\n\n[MAP]\n#define IDH_SECOND 1200\n";
  std::ofstream(folder / "index.htm") << index;
  std::ofstream(folder / "topics" / "second.htm") << second;
  return std::system(("cd '" + folder.string() + "' && chmcmd help.hhp >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace helpproject
