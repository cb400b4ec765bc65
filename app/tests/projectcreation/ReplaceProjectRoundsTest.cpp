// Replacing an existing project from the command line ("/i ... /o ... /Y"):
// the real program is stopped at its file-system changes and there given a
// full disk, a refused rename or a kill. Until the final rename the old
// project (and the filtered project made from it) stays whole and opens
// with its old summary; what the interrupted run left is removed by the
// next run. Also: a project named without a folder is built beside itself,
// so a temporary folder on another file system does not matter.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/tests/projectcreation/KilledProgramRunner.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "platform/testing/TestRounds.h"

namespace {

namespace fs = std::filesystem;
using killedprogram::Answer;
using programrunner::ReadAll;

const std::string kReplacedIris = ExamplePath("iris.csv");
const std::string kReplacingTemplate = ExamplePath("iris_overview.oztemplate");

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every file and folder below root, relative to it, sorted.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    names.push_back(fs::relative(it->path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceProjectTest : public ProgramFolderTest {
protected:
  ReplaceProjectTest() : ProgramFolderTest("ozreplace") {}

  void SetUp() override {
    ProgramFolderTest::SetUp();
    fs::create_directories(folder + "/state");
    folders = programrunner::RunFolders();
    folders.config = folder + "/config";
    folders.data = folder + "/data";
    folders.tmp = folder + "/tmp";
    folders.output = folders.workDir = folder;
    folders.state = folder + "/state";
    // The old project is made from the first 60 flowers, the new one from
    // all 150: the summaries tell them apart.
    std::ifstream in(kReplacedIris);
    std::string line, subset;
    for (int row = 0; row <= 60 && std::getline(in, line); ++row) subset += line + "\n";
    WriteText(folder + "/old.csv", subset);
    const auto made = Program({"/i", "old.csv", "/o", "out/iris.otp", "/a", kReplacingTemplate, "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    oldBytes = ReadAll(folder + "/out/iris.otp");
    oldSummary = Summary();
    ASSERT_NE(oldSummary.find("observations: 60"), std::string::npos) << oldSummary;
  }

  programrunner::RunResult Program(const std::vector<std::string>& arguments) {
    return programrunner::RunWithoutDisplay(OZ_OZMIRA_PROGRAM, arguments, folders);
  }
  const std::vector<std::string> kReplace = {"/i", kReplacedIris, "/o", "out/iris.otp", "/a", kReplacingTemplate, "/Y", "/hide"};
  // The replacement, each stop answered by answer.
  killedprogram::Outcome Replace(const std::function<Answer(int, char)>& answer) {
    return killedprogram::Run(OZ_OZMIRA_PROGRAM, kReplace, folders, folder + "/out/iris.otp", answer);
  }

  // The summary of a copy of the project, so that opening it cleans nothing
  // beside the project itself.
  std::string Summary() {
    fs::create_directories(folder + "/check");
    fs::copy_file(folder + "/out/iris.otp", folder + "/check/iris.otp", fs::copy_options::overwrite_existing);
    const auto summary = programrunner::RunWithoutDisplay(OZ_PROJECT_SUMMARY_TOOL, {"check/iris.otp"}, folders);
    return summary.status == 0 ? summary.out : "not opened: " + summary.err;
  }

  // The old project again, with a filtered project made from it beside it.
  void ResetOld() {
    WriteText(folder + "/out/iris.otp", oldBytes);
    WriteText(folder + "/out/iris_SNV.otp", "a filtered project made from the old file");
  }

  // What a run left that is not a project: beside the project, the records
  // of its temporaries, and the program's temporary folders.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> left;
    for (const std::string& name : Tree(folder + "/out"))
      if (name != "iris.otp" && name != "iris_SNV.otp") left.push_back("out/" + name);
    for (const std::string& name : Tree(folder + "/state"))
      if (fs::is_regular_file(folder + "/state/" + name)) left.push_back("state/" + name);
    for (const std::string& name : Tree(folder + "/tmp"))
      if (name.find("_SP_") != std::string::npos) left.push_back("tmp/" + name);
    return left;
  }

  // The stops of an undisturbed replacement: where its work file is made
  // ('C') and where it is renamed onto the project ('R').
  void MeasureReplacement(int& made, int& renamed) {
    ResetOld();
    const auto run = Replace([](int, char) { return Answer::Go; });
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    // The cases below stop the program at a numbered change of the file
    // system: the changes must come in one order, run after run (a thread
    // of the program's own touching files would shuffle them).
    ResetOld();
    const auto again = Replace([](int, char) { return Answer::Go; });
    ASSERT_EQ(again.result.status, 0) << again.result.err;
    ASSERT_EQ(again.stops, run.stops) << "the program changes its files in the same order each time";
    made = static_cast<int>(run.stops.find('C'));
    renamed = static_cast<int>(run.stops.find('R'));
    ASSERT_GE(made, 0) << "the work file is made beside the project";
    ASSERT_GT(renamed, made + 10) << "the work file is renamed onto the project after it is built";
    EXPECT_NE(Summary().find("observations: 150"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "/out/iris_SNV.otp")) << "the old filtered project went with the old file";
  }

  programrunner::RunFolders folders;
  std::string oldBytes, oldSummary;
};

TEST_F(ReplaceProjectTest, EveryFailureBeforeTheFinalRenameKeepsTheOldProjectAndTheNextRunLeavesNoWorkFile) {
  int made = 0, renamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReplacement(made, renamed));
  const int model = (made + renamed) / 2;

  struct Case {
    const char* what;
    int stop;
    Answer answer;
  };
  const std::vector<Case> cases = {
      {"a full disk from the work file on, before the dataset is written", made + 1, Answer::DiskFull},
      {"a full disk while the model is written", model, Answer::DiskFull},
      {"a full disk at the final rename", renamed, Answer::DiskFull},
      {"a refused final rename", renamed, Answer::Refuse},
      {"a kill where the work file is made", made, Answer::Kill},
      {"a kill right after the work file is made", made + 1, Answer::Kill},
      {"a kill while the model is written", model, Answer::Kill},
      {"a kill at the final rename", renamed, Answer::Kill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetOld();
    const auto run = Replace([&](int stop, char) { return stop == c.stop ? c.answer : Answer::Go; });
    if (c.answer == Answer::Kill) {
      EXPECT_TRUE(run.killed);
    } else {
      EXPECT_EQ(run.result.status, 1) << run.result.err;
      EXPECT_FALSE(run.result.err.empty()) << "the failure is told";
    }
    EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), oldBytes) << "the old project is as it was";
    EXPECT_EQ(Summary(), oldSummary);
    EXPECT_EQ(ReadAll(folder + "/out/iris_SNV.otp"), "a filtered project made from the old file");

    if (c.answer == Answer::Kill && c.stop > made)
      EXPECT_FALSE(Leftovers().empty()) << "the kill left a work file, for the next run to remove";
    // The next run, a plain opening of the project, removes what was left.
    const auto next = Program({"/u", "out/iris.otp", "/hide"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// Ctrl-C during the replacement: the run stops at its next check, tells why
// in one line, ends with a non-zero status, and the old project and its
// filtered project stay; no work file is left.
TEST_F(ReplaceProjectTest, CtrlCBeforeTheFinalRenameKeepsTheOldProjectAndEndsWithOneLine) {
  int made = 0, renamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReplacement(made, renamed));
  struct Case {
    const char* what;
    int stop;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"Ctrl-C as the work file is made, before the model is fitted", made,
       "Ozmira: Cancelled while fitting the model."},
      {"Ctrl-C while the project is written", (made + renamed) / 2, "Ozmira: Cancelled while "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetOld();
    const auto run = Replace([&](int stop, char) { return stop == c.stop ? Answer::Interrupt : Answer::Go; });
    EXPECT_FALSE(run.killed);
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    EXPECT_EQ(run.result.err.rfind(c.reason, 0), 0u) << run.result.err;
    EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << "one line: " << run.result.err;
    EXPECT_EQ(run.stops.find('R'), std::string::npos) << "nothing was renamed onto the project";
    EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), oldBytes) << "the old project is as it was";
    EXPECT_EQ(ReadAll(folder + "/out/iris_SNV.otp"), "a filtered project made from the old file");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

TEST_F(ReplaceProjectTest, KilledReplacementsLeaveTheOldOrTheNewProjectAndTheNextReplacementCleansUp) {
  int made = 0, renamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReplacement(made, renamed));
  std::mt19937 random(11u);
  // Kills spread from the start of the run to shortly after the final rename.
  std::uniform_int_distribution<int> at(0, renamed + 3);
  const int kills = TestRounds(6, 60);
  int keptOld = 0, tookNew = 0;
  for (int round = 0; round < kills; ++round) {
    const int target = round == 0 ? renamed + 1 : at(random);
    SCOPED_TRACE("kill at stop " + std::to_string(target) + " (final rename at " + std::to_string(renamed) + ")");
    ResetOld();
    const auto run = Replace([&](int stop, char) { return stop == target ? Answer::Kill : Answer::Go; });
    ASSERT_TRUE(run.killed);
    const std::string summary = Summary();
    if (target <= renamed) {
      EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), oldBytes) << "killed before the final rename";
      EXPECT_EQ(summary, oldSummary);
      ++keptOld;
    } else {
      EXPECT_NE(summary.find("observations: 150"), std::string::npos) << summary;
      ++tookNew;
    }
    // The next replacement runs to its end and leaves only the new project.
    const auto next = Program(kReplace);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(Summary().find("observations: 150"), std::string::npos);
    fs::remove(folder + "/out/iris_SNV.otp");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  EXPECT_GE(tookNew, 1);
  RecordProperty("kept_old", keptOld);
}

// A tmpfs mounted on the temporary folder puts it on another file system
// than the project; only root may mount, elsewhere the test is skipped.
TEST_F(ReplaceProjectTest, AProjectWithoutAFolderIsMadeBesideItselfWhateverFileSystemTheTemporaryFolderIsOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string tmp = folder + "/tmp";
  if (::mount("oztmp", tmp.c_str(), "tmpfs", 0, "size=64m,mode=0700") != 0)
    GTEST_SKIP() << "no tmpfs could be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{tmp};
  struct stat inTmp {}, inOut {};
  ASSERT_EQ(::stat(tmp.c_str(), &inTmp), 0);
  ASSERT_EQ(::stat((folder + "/out").c_str(), &inOut), 0);
  ASSERT_NE(inTmp.st_dev, inOut.st_dev) << "the temporary folder is on a file system of its own";

  folders.workDir = folders.output = folder + "/out";
  for (const std::string& extra : {std::string(), std::string("/Y")}) {
    SCOPED_TRACE(extra.empty() ? "a new project" : "replacing it");
    std::vector<std::string> arguments = {"/i", kReplacedIris, "/o", "made.otp", "/a", kReplacingTemplate, "/hide"};
    if (!extra.empty()) arguments.push_back(extra);
    const auto run = Program(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Tree(folder + "/out"), (std::vector<std::string>{"iris.otp", "made.otp", "stderr.txt", "stdout.txt"}));
  }
  folders.workDir = folders.output = folder;
  const auto summary = programrunner::RunWithoutDisplay(OZ_PROJECT_SUMMARY_TOOL, {"out/made.otp"}, folders);
  EXPECT_NE(summary.out.find("observations: 150"), std::string::npos) << summary.err;
}

}  // namespace
