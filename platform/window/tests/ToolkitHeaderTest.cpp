// No toolkit header outside the one toolkit backend folder: the window
// layer and everything above it compile against the models only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(ToolkitHeaderTest, NoToolkitIncludeOutsideTheToolkitBackend) {
  const std::filesystem::path root(OZ_SOURCE_ROOT);
  const std::regex toolkitInclude(R"(^\s*#\s*include\s*[<"](wx/|Q[A-Za-z]*[/>"]|gtk|gdk/|qt[A-Za-z]*/))");
  std::vector<std::string> offenders;
  int scanned = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::filesystem::path& p = it->path();
    const std::string name = p.filename().string();
    if (it->is_directory()) {
      // Build trees (wherever they are), hidden folders and the toolkit
      // backend itself.
      const std::string rel = std::filesystem::relative(p, root).generic_string();
      if (std::filesystem::exists(p / "CMakeCache.txt") || name.rfind('.', 0) == 0 || rel == "platform/ui-wx")
        it.disable_recursion_pending();
      continue;
    }
    const std::string ext = p.extension().string();
    if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".cc") continue;
    ++scanned;
    std::ifstream in(p);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // Only an include line can match; the pattern is costly on the rest.
      if (line.find("include") == std::string::npos) continue;
      if (std::regex_search(line, toolkitInclude))
        offenders.push_back(std::filesystem::relative(p, root).generic_string() + ":" + std::to_string(number));
    }
  }
  EXPECT_GT(scanned, 100);
  EXPECT_TRUE(offenders.empty()) << "toolkit header included at " << offenders.front();
}

}  // namespace
