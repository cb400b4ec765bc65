// The files a report written from the command line ("/r") leaves: beside an
// HTML report exactly the pictures its page shows, also when it is written
// again with "/Y"; a ".mht" report as one web archive holding them; and
// nothing of the run in the temporary folder outside the program's own
// private folder, which the run leaves as it found it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/tests/core/ProgramFolderTest.h"

namespace {

namespace fs = std::filesystem;
using namespace programrunner;

const std::string kPicturedIris = ExamplePath("iris.csv");
const std::string kPicturedTemplate = ExamplePath("iris_overview.oztemplate");

// The files a page shows from its "<title>_files" folder, by name.
std::set<std::string> PicturesNamed(const std::string& html, const std::string& title) {
  std::set<std::string> names;
  const std::regex picture("<img[^>]* src=\"" + title + "_files/([^\"/]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), picture); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename());
  return names;
}

class CommandLineReportFilesTest : public ProgramFolderTest {
protected:
  CommandLineReportFilesTest() : ProgramFolderTest("ozreportfiles") {}

  RunResult Report(const std::string& report) {
    return Run(OZ_OZMIRA_PROGRAM,
               {"/i", kPicturedIris, "/o", "out/iris.otp", "/a", kPicturedTemplate, "/r", "out/" + report, "/Y", "/hide"});
  }

  // What the run left in the temporary folder: any file, and any folder
  // other than the levels of one private folder (each closed to others and
  // holding nothing but the next level), which may stay.
  std::vector<std::string> LeftInTemporaryFolder() {
    std::vector<std::string> left;
    const std::string tmp = folder + "/tmp";
    for (auto it = fs::recursive_directory_iterator(tmp); it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = fs::relative(it->path(), tmp).string();
      struct stat st {};
      const bool level = ::lstat(it->path().c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) == 0 &&
                         FilesIn(it->path().parent_path()).size() == 1;
      if (!level) left.push_back(name);
    }
    return left;
  }
};

TEST_F(CommandLineReportFilesTest, ARewrittenReportKeepsExactlyThePicturesItsPageShows) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const RunResult made = Report("iris_report.html");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string html = ReadAll(folder + "/out/iris_report.html");
    const std::set<std::string> named = PicturesNamed(html, "iris_report");
    ASSERT_FALSE(named.empty()) << "the example template shows plots";
    EXPECT_EQ(FilesIn(folder + "/out/iris_report_files"), named);
    for (const std::string& name : named) EXPECT_GT(fs::file_size(folder + "/out/iris_report_files/" + name), 8u);
    // Nothing on the page points into the run's working folder, gone now.
    EXPECT_EQ(html.find("orig_src"), std::string::npos);
    EXPECT_EQ(html.find("report-"), std::string::npos);
    EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
  }
}

// A plot's picture that cannot be written (here a file-size limit below the
// size of a picture but above the page's) ends the run with the report's
// name and the system's reason: the report is not written without its
// plots as a success, and the earlier report stays as it was, with its
// pictures.
TEST_F(CommandLineReportFilesTest, APictureThatCannotBeWrittenEndsTheRunAndKeepsTheEarlierReport) {
  const RunResult made = Report("iris_report.html");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string html = ReadAll(folder + "/out/iris_report.html");
  const std::set<std::string> pictures = FilesIn(folder + "/out/iris_report_files");
  ASSERT_LT(html.size(), 8192u) << "the page itself fits under the limit";
  for (const char* archive : {"iris_report.html", "iris_report.mht"}) {
    SCOPED_TRACE(archive);
    const RunResult limited = RunWithFileSizeLimit(
        OZ_OZMIRA_PROGRAM, {"/u", "out/iris.otp", "/r", "out/" + std::string(archive), "/hide"}, 8192);
    EXPECT_EQ(limited.status, 1) << limited.err;
    const std::string last = limited.LastErrorLine();
    // The report the user asked for first: the picture was the run's own.
    EXPECT_EQ(last.rfind("Ozmira: The report out/" + std::string(archive) + " could not be written. The plot picture ", 0), 0u)
        << limited.err;
    EXPECT_NE(last.find(std::string(" could not be written: ") + programrunner::SystemReasonOfAProgram(EFBIG) + "."), std::string::npos)
        << limited.err;
    EXPECT_EQ(ReadAll(folder + "/out/iris_report.html"), html);
    EXPECT_EQ(FilesIn(folder + "/out/iris_report_files"), pictures);
    EXPECT_FALSE(fs::exists(folder + "/out/iris_report.mht"));
    EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
  }
}

TEST_F(CommandLineReportFilesTest, AnMhtReportIsAWebArchiveOfThePageAndItsPictures) {
  if (std::system("python3 -c 'import email' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const RunResult made = Report("iris_report.mht");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadAll(folder + "/out/iris_report.mht").rfind("MIME-Version: 1.0", 0), 0u);
  EXPECT_FALSE(fs::exists(folder + "/out/iris_report_files")) << "the archive holds its pictures";
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
  const RunResult checked =
      Run("/usr/bin/python3", {std::string(OZ_TEST_DATA_DIR) + "/../report/reference/check_report_archive.py",
                               "out/iris_report.mht"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out.rfind("pictures ", 0), 0u) << checked.out;
}

}  // namespace
