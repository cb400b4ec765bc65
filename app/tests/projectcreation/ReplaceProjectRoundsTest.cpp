// Replacing an existing project from the command line ("/i ... /o ... /Y"):
// the real program is stopped at its file-system changes and there given a
// full disk, a refused rename or a kill. Until the final rename the old
// project (and the filtered project made from it) stays whole and opens
// with its old summary; what the interrupted run left is removed by the
// next run. Also: a project named without a folder is built beside itself,
// so a temporary folder on another file system does not matter; and the
// report written with the project ("/r"), or saved from the report window,
// replaces an earlier report of its name only with the rename of its page;
// a full disk on its way names the report first, and the work file of a
// run killed on its way goes with the next run that writes the report.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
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

    if (c.answer == Answer::Kill && c.stop > made) {
      EXPECT_FALSE(Leftovers().empty()) << "the kill left a work file, for the next run to remove";
    }
    // The next run, a plain opening of the project, removes what was left.
    const auto next = Program({"/u", "out/iris.otp", "/hide"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// A kill after the final rename, before or while the old project's filtered
// project is removed: the new project stands, and the next plain opening of
// it removes the filtered project of the old file and leaves nothing else.
TEST_F(ReplaceProjectTest, AKillAfterTheFinalRenameLeavesNoFilteredProjectOfTheOldFileAfterTheNextOpening) {
  int made = 0, renamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReplacement(made, renamed));
  for (int after = 1; after <= 4; ++after) {
    SCOPED_TRACE("kill " + std::to_string(after) + " stops after the final rename");
    ResetOld();
    const auto run = Replace([&](int stop, char) { return stop == renamed + after ? Answer::Kill : Answer::Go; });
    if (after == 1) {
      EXPECT_TRUE(run.killed);
    }
    EXPECT_NE(Summary().find("observations: 150"), std::string::npos) << "the new project stands";
    const auto next = Program({"/u", "out/iris.otp", "/hide"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(fs::exists(folder + "/out/iris_SNV.otp")) << "the old file's filtered project is gone";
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

// Ctrl-C while a prediction set is added to a project: at any stop before
// the project takes the new file the run ends with status 1 and one line,
// and the project is as it was; a Ctrl-C the run could no longer heed leaves
// the new project whole and says nothing untrue (status 0 only with the set).
TEST_F(ReplaceProjectTest, CtrlCWhileAPredictionSetIsAddedKeepsTheProjectOrEndsWithTheSetAdded) {
  const std::vector<std::string> adding = {"/u", "out/iris.otp", "/p", kReplacedIris, "/hide"};
  const auto measured = killedprogram::Run(OZ_OZMIRA_PROGRAM, adding, folders, folder + "/out/iris.otp",
                                           [](int, char) { return Answer::Go; });
  ASSERT_EQ(measured.result.status, 0) << measured.result.err;
  const std::size_t renamed = measured.stops.find('R');
  ASSERT_NE(renamed, std::string::npos) << measured.stops;
  // The run's start, where its work file is made, while it is written, and
  // at the rename onto the project.
  const std::size_t made = measured.stops.find('C');
  ASSERT_LT(made, renamed) << measured.stops;
  for (const int stop : {0, static_cast<int>(made), static_cast<int>((made + renamed) / 2), static_cast<int>(renamed)}) {
    SCOPED_TRACE("Ctrl-C at stop " + std::to_string(stop) + " of " + measured.stops);
    ResetOld();
    const auto run = killedprogram::Run(OZ_OZMIRA_PROGRAM, adding, folders, folder + "/out/iris.otp",
                                        [&](int at, char) { return at == stop ? Answer::Interrupt : Answer::Go; });
    ASSERT_FALSE(run.killed);
    if (run.result.status == 0) {
      EXPECT_NE(run.stops.find('R'), std::string::npos) << "success only with the set added";
      EXPECT_NE(Summary().find("prediction set 1"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    EXPECT_EQ(run.result.err.rfind("Ozmira: Cancelled", 0), 0u) << run.result.err;
    EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << "one line: " << run.result.err;
    EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), oldBytes) << "the project is as it was";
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

// "%hh" escapes of an address, undone.
std::string Unescaped(const std::string& address) {
  std::string text;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
      text += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += address[i];
    }
  }
  return text;
}

// The pictures of its "<title>_files" folder that the page at path shows,
// by file name, with what each holds ("(missing)" for one that is not there).
std::map<std::string, std::string> PicturesShownBy(const std::string& path) {
  std::map<std::string, std::string> shown;
  const std::string html = ReadAll(path);
  const std::string files = fs::path(path).stem().string() + "_files/";
  static const std::regex source(R"re(src\s*=\s*["']([^"']+)["'])re", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
    const std::string address = (*it)[1];
    if (address.rfind(files, 0) != 0) continue;
    const std::string name = Unescaped(address.substr(files.size()));
    const fs::path file = fs::path(path).parent_path() / files / name;
    shown[name] = fs::is_regular_file(file) ? ReadAll(file.string()) : "(missing)";
  }
  return shown;
}

// The file names in a folder (none when it is not there).
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
    names.insert(it->path().filename().string());
  return names;
}

// An old report beside the old project, with its pictures, as the command
// line wrote it: the replacement's report ("/r R.html") and the report
// window's save are to leave it whole until their own page is renamed onto
// it.
class ReplaceReportTest : public ReplaceProjectTest {
protected:
  void SetUp() override {
    ReplaceProjectTest::SetUp();
    if (HasFatalFailure()) return;
    const auto made =
        Program({"/i", "old.csv", "/o", "out/iris.otp", "/a", kReplacingTemplate, "/r", "R.html", "/Y", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    oldBytes = ReadAll(folder + "/out/iris.otp");
    oldSummary = Summary();
    oldPage = ReadAll(Page());
    oldPictures = PicturesShownBy(Page());
    ASSERT_FALSE(oldPictures.empty()) << "the old report shows pictures";
    ASSERT_EQ(NamesIn(Pictures()).size(), oldPictures.size());
  }

  std::string Page() const { return folder + "/out/R.html"; }
  std::string Pictures() const { return folder + "/out/R_files"; }

  // The old project, the old report and nothing else in its pictures
  // folder; and nothing a killed run left anywhere else, which the next run
  // would remove first: each run then stops at the same changes.
  void ResetOldReport() {
    ResetOld();
    WriteText(Page(), oldPage);
    fs::remove_all(Pictures());
    fs::create_directories(Pictures());
    for (const auto& [name, bytes] : oldPictures) WriteText(Pictures() + "/" + name, bytes);
    for (const std::string& name : NamesIn(folder + "/out"))
      if (name.rfind(".", 0) == 0) fs::remove(folder + "/out/" + name);
    for (const std::string& kept : {folders.tmp, folders.state}) {
      fs::remove_all(kept);
      fs::create_directories(kept);
    }
  }

  void ExpectOldReport() {
    EXPECT_EQ(ReadAll(Page()), oldPage) << "the old page is as it was";
    EXPECT_EQ(PicturesShownBy(Page()), oldPictures) << "and every picture it shows";
  }
  // A new page in place, every picture it shows there, and no other file of
  // the pictures folder when the save ran to its end.
  void ExpectNewReport(bool ended) {
    EXPECT_NE(ReadAll(Page()), oldPage);
    const auto shown = PicturesShownBy(Page());
    EXPECT_FALSE(shown.empty());
    std::set<std::string> names;
    for (const auto& [name, bytes] : shown) {
      EXPECT_NE(bytes, "(missing)") << name;
      names.insert(name);
    }
    if (ended) {
      EXPECT_EQ(NamesIn(Pictures()), names) << "the old pictures went with the old page";
    }
  }

  const std::vector<std::string> kReplaceWithReport = {"/i",         kReplacedIris, "/o", "out/iris.otp", "/a",
                                                       kReplacingTemplate, "/r", "R.html", "/Y", "/hide"};
  killedprogram::Outcome ReplaceWithReport(const std::string& mark, const std::function<Answer(int, char)>& answer) {
    return killedprogram::Run(OZ_OZMIRA_PROGRAM, kReplaceWithReport, folders, mark, answer);
  }

  // The stops of an undisturbed replacement with its report: the project's
  // final rename, then the page's.
  void MeasureReport(int& projectRenamed, int& pageRenamed) {
    ResetOldReport();
    const auto byProject = ReplaceWithReport(folder + "/out/iris.otp", [](int, char) { return Answer::Go; });
    ASSERT_EQ(byProject.result.status, 0) << byProject.result.err;
    ResetOldReport();
    const auto byPage = ReplaceWithReport(Page(), [](int, char) { return Answer::Go; });
    ASSERT_EQ(byPage.result.status, 0) << byPage.result.err;
    ASSERT_EQ(byPage.stops.size(), byProject.stops.size()) << "the program changes its files in the same order";
    projectRenamed = static_cast<int>(byProject.stops.find('R'));
    pageRenamed = static_cast<int>(byPage.stops.find('R'));

    ASSERT_GE(projectRenamed, 0);
    ASSERT_GT(pageRenamed, projectRenamed + 2) << "the page is renamed into place after the project";
    ExpectNewReport(true);
  }

  std::string oldPage;
  std::map<std::string, std::string> oldPictures;
};

TEST_F(ReplaceReportTest, AFullDiskOrAKillDuringTheReportKeepsTheOldReportUntilTheNewPageIsInPlace) {
  int projectRenamed = 0, pageRenamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReport(projectRenamed, pageRenamed));
  const int first = projectRenamed + 1;  // the first change of the report's writing
  for (const int stop : {first, (first + pageRenamed) / 2, pageRenamed - 1, pageRenamed}) {
    SCOPED_TRACE("a full disk from stop " + std::to_string(stop) + " (the page renamed at " +
                 std::to_string(pageRenamed) + ")");
    ResetOldReport();
    const auto run = ReplaceWithReport(Page(), [&](int at, char) { return at == stop ? Answer::DiskFull : Answer::Go; });
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    EXPECT_FALSE(run.result.err.empty()) << "the failure is told";
    ExpectOldReport();
    for (const std::string& name : NamesIn(folder + "/out"))
      EXPECT_NE(name.rfind(".R.html.", 0), 0u) << "the failed write left " << name;
  }
  // Every change of the report's writing in the full rounds, a spread of
  // them in the quick ones; and the first changes after the page's rename.
  std::vector<int> kills;
  const int span = pageRenamed - first + 1, count = std::min(span, TestRounds(10, span));
  for (int k = 0; k < count; ++k) kills.push_back(first + (k * span) / count);
  kills.push_back(pageRenamed);
  kills.push_back(pageRenamed + 1);
  for (const int stop : kills) {
    SCOPED_TRACE("a kill at stop " + std::to_string(stop) + " (the page renamed at " + std::to_string(pageRenamed) +
                 ")");
    ResetOldReport();
    const auto run = ReplaceWithReport(Page(), [&](int at, char) { return at == stop ? Answer::Kill : Answer::Go; });
    ASSERT_TRUE(run.killed);
    if (stop <= pageRenamed)
      ExpectOldReport();
    else
      ExpectNewReport(false);
  }
}

// A disk full at any change of the report's writing ends the run with the
// report the user asked for named first (the pictures and the pages made
// on the way are the run's own, in folders the user never named), and
// never with the hidden work file beside it (".R.html." and six letters).
TEST_F(ReplaceReportTest, AFullDiskWhileTheReportIsWrittenNamesTheReportFirst) {
  int projectRenamed = 0, pageRenamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReport(projectRenamed, pageRenamed));
  const int first = projectRenamed + 1, span = pageRenamed - first + 1;
  const int count = std::min(span, TestRounds(16, span));
  const std::regex workFile("\\.R\\.html\\.[A-Za-z0-9]{6}");
  int refused = 0;
  bool reportStage = false;
  for (int k = 0; k < count; ++k) {
    const int stop = first + (k * span) / count;
    SCOPED_TRACE("a full disk from stop " + std::to_string(stop) + " (the page renamed at " +
                 std::to_string(pageRenamed) + ")");
    ResetOldReport();
    const auto run = ReplaceWithReport(Page(), [&](int at, char) { return at == stop ? Answer::DiskFull : Answer::Go; });
    if (run.result.status == 0) continue;  // nothing left to write from there
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    const std::string line = run.result.LastErrorLine();
    // The new project is opened before its report is written.
    if (line.rfind("Ozmira: The project could not be opened.", 0) == 0) {
      EXPECT_FALSE(reportStage) << run.result.err;
      continue;
    }
    reportStage = true;
    ++refused;
    EXPECT_TRUE(std::regex_search(line, std::regex("^Ozmira: The report (\\S*/)?out/R\\.html ")))
        << run.result.err;
    EXPECT_NE(line.find("iris.otp was created and saved; no report was written."), std::string::npos)
        << run.result.err;
    EXPECT_FALSE(std::regex_search(run.result.err, workFile)) << run.result.err;
    ExpectOldReport();
  }
  EXPECT_GT(refused, 0);
}

// A run killed while its page is in its work file beside the report leaves
// that file (the kill gives it no chance to go); the next run that writes
// the report removes it. A work file whose writer still runs (stopped at a
// change of its own) stays while another run writes the report, and its
// writer goes on to put its page in place.
TEST_F(ReplaceReportTest, AKilledRunsWorkFileGoesWithTheNextRunThatWritesTheReport) {
  int projectRenamed = 0, pageRenamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReport(projectRenamed, pageRenamed));
  ResetOldReport();
  const auto measured = ReplaceWithReport(Page(), [](int, char) { return Answer::Go; });
  ASSERT_EQ(measured.result.status, 0) << measured.result.err;
  const int made = static_cast<int>(measured.stops.find('C'));
  ASSERT_GT(made, projectRenamed) << "the page's work file is made beside the report";
  ASSERT_GT(pageRenamed, made + 1);
  const auto workFiles = [&] {
    std::set<std::string> found;
    for (const std::string& name : NamesIn(folder + "/out"))
      if (name.rfind(".R.html.", 0) == 0) found.insert(name);
    return found;
  };
  for (const int stop : {made + 1, pageRenamed}) {
    SCOPED_TRACE("a kill at stop " + std::to_string(stop) + " (the work file made at " + std::to_string(made) +
                 ", renamed at " + std::to_string(pageRenamed) + ")");
    ResetOldReport();
    const auto killed = ReplaceWithReport(Page(), [&](int at, char) { return at == stop ? Answer::Kill : Answer::Go; });
    ASSERT_TRUE(killed.killed);
    ASSERT_EQ(workFiles().size(), 1u) << "the kill left the work file";
    ExpectOldReport();
    const auto next = Program(kReplaceWithReport);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(workFiles(), std::set<std::string>{}) << "the next run removed it";
    // The pictures the killed run had copied beside the report stay.
    ExpectNewReport(false);
  }

  // A writer stopped with its work file made, while another run (from a
  // project of its own beside) writes the same report.
  ResetOldReport();
  bool met = false;
  const auto held = ReplaceWithReport(Page(), [&](int at, char) {
    if (at != made + 1) return Answer::Go;
    met = true;
    const std::set<std::string> live = workFiles();
    EXPECT_EQ(live.size(), 1u);
    const auto other = Program({"/i", "old.csv", "/o", "out/other.otp", "/a", kReplacingTemplate, "/r", "R.html", "/Y",
                                "/hide"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(workFiles(), live) << "a live writer's work file stays";
    return Answer::Go;
  });
  ASSERT_TRUE(met);
  EXPECT_EQ(held.result.status, 0) << held.result.err;
  EXPECT_EQ(workFiles(), std::set<std::string>{});
  ExpectNewReport(false);
}

// The same for a web archive: one file, whole, old or new.
TEST_F(ReplaceReportTest, AWebArchiveReportIsTheOldOrAWholeNewOneWhateverStopsTheRun) {
  std::vector<std::string> arguments = kReplaceWithReport;
  std::replace(arguments.begin(), arguments.end(), std::string("R.html"), std::string("R.mht"));
  const std::string archive = folder + "/out/R.mht";
  const std::string oldArchive = "MIME-Version: 1.0\r\nan earlier report\r\n";
  const auto run = [&](const std::function<Answer(int, char)>& answer) {
    ResetOld();
    WriteText(archive, oldArchive);
    return killedprogram::Run(OZ_OZMIRA_PROGRAM, arguments, folders, folder + "/out/iris.otp", answer);
  };
  const auto whole = run([](int, char) { return Answer::Go; });
  ASSERT_EQ(whole.result.status, 0) << whole.result.err;
  const std::string made = ReadAll(archive);
  ASSERT_NE(made, oldArchive);
  const auto isWhole = [](const std::string& text) {
    // A multipart archive ends with its closing boundary.
    const std::size_t end = text.find_last_not_of("\r\n");
    return text.rfind("MIME-Version: 1.0", 0) == 0 && end != std::string::npos && end >= 1 &&
           text.compare(end - 1, 2, "--") == 0;
  };
  ASSERT_TRUE(isWhole(made));
  const int projectRenamed = static_cast<int>(whole.stops.find('R'));
  const int last = static_cast<int>(whole.stops.size()) - 1;
  ASSERT_GT(last, projectRenamed);
  {
    SCOPED_TRACE("a full disk from the report on");
    const auto full = run([&](int at, char) { return at == projectRenamed + 1 ? Answer::DiskFull : Answer::Go; });
    EXPECT_EQ(full.result.status, 1) << full.result.err;
    EXPECT_EQ(ReadAll(archive), oldArchive);
  }
  const int span = last - projectRenamed, count = std::min(span, TestRounds(8, span));
  for (int k = 0; k < count; ++k) {
    const int stop = projectRenamed + 1 + (k * span) / count;
    SCOPED_TRACE("a kill at stop " + std::to_string(stop));
    const auto killed = run([&](int at, char) { return at == stop ? Answer::Kill : Answer::Go; });
    // How many stops a run makes moves with what earlier runs left to clear
    // up: a stop past a run's own last one is not reached, and that run
    // ends with the whole new archive.
    if (!killed.killed) {
      ASSERT_LE(static_cast<int>(killed.stops.size()), stop) << killed.result.err;
      EXPECT_EQ(killed.result.status, 0) << killed.result.err;
      EXPECT_TRUE(isWhole(ReadAll(archive)));
      continue;
    }
    const std::string left = ReadAll(archive);
    EXPECT_TRUE(left == oldArchive || isWhole(left)) << left.substr(0, 200);
  }
}

// The report window's "Save report as..." over the old report: its page
// and every picture it shows stay until the saved page is renamed onto it.
TEST_F(ReplaceReportTest, TheWindowsSaveAsAReportKeepsTheOldReportUntilTheNewPageIsInPlace) {
  // The page the window shows, with a picture of its own.
  fs::create_directories(folder + "/shown/shown_files");
  WriteText(folder + "/shown/shown_files/plot.png", "a picture the window shows");
  // Its pictures are named by their place, as those of the report window's
  // own plots are.
  WriteText(folder + "/shown/shown.htm",
            "<html><head><title>t</title></head><body><p>The window's report</p>"
            "<img src='" + folder + "/shown/shown_files/plot.png'></body></html>");
  const auto save = [&](const std::function<Answer(int, char)>& answer) {
    ResetOldReport();
    return killedprogram::Run(OZ_SAVE_REPORT_WINDOW_TOOL, {folder + "/shown/shown.htm", Page()}, folders, Page(),
                              answer);
  };
  // The first run of the tool writes its settings; the runs after it
  // change the same files in the same order.
  ASSERT_EQ(save([](int, char) { return Answer::Go; }).result.status, 0);
  const auto whole = save([](int, char) { return Answer::Go; });
  ASSERT_EQ(whole.result.status, 0) << whole.result.err;
  ASSERT_EQ(save([](int, char) { return Answer::Go; }).stops, whole.stops);
  ExpectNewReport(true);
  EXPECT_NE(ReadAll(Page()).find("The window's report"), std::string::npos);
  const auto shown = PicturesShownBy(Page());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.begin()->second, "a picture the window shows");
  const int renamed = static_cast<int>(whole.stops.find('R'));
  ASSERT_GT(renamed, 0) << "the page is renamed onto the report";

  for (const int stop : {0, renamed / 2, renamed - 1, renamed}) {
    SCOPED_TRACE("a full disk from stop " + std::to_string(stop) + " (the page renamed at " +
                 std::to_string(renamed) + ")");
    const auto run = save([&](int at, char) { return at == stop ? Answer::DiskFull : Answer::Go; });
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    ExpectOldReport();
  }
  for (int stop = 0; stop <= renamed + 1; ++stop) {
    SCOPED_TRACE("a kill at stop " + std::to_string(stop) + " (the page renamed at " + std::to_string(renamed) +
                 ")");
    const auto run = save([&](int at, char) { return at == stop ? Answer::Kill : Answer::Go; });
    ASSERT_TRUE(run.killed);
    if (stop <= renamed)
      ExpectOldReport();
    else
      ExpectNewReport(false);
  }
}

// A disk full from the work file's first changes on, or from its save,
// ends with the system's reason on the last line, not only with "could not
// be created" (nor with the work file taken for one in use); from any
// change between the making of the work file and its rename onto the
// project, the message never names that hidden work file (".iris.otp."
// and six letters), which is gone by then, but the project, as a refused
// save of an open project does.
TEST_F(ReplaceProjectTest, AFullDiskFromTheFirstWritesSaysSo) {
  int made = 0, renamed = 0;
  ASSERT_NO_FATAL_FAILURE(MeasureReplacement(made, renamed));
  const std::regex workFile("\\.iris\\.otp\\.[A-Za-z0-9]{6}");
  int refused = 0;
  // Where the work file is made and opened, where it is saved, and a
  // sample of the writes between.
  std::vector<int> stops;
  for (int stop = made + 1; stop <= renamed; ++stop)
    if (stop <= made + 16 || stop >= renamed - 24 || (stop - made) % 40 == 0) stops.push_back(stop);
  for (const int stop : stops) {
    SCOPED_TRACE("the disk full from stop " + std::to_string(stop));
    ResetOld();
    const auto run = Replace([&](int at, char) { return at == stop ? Answer::DiskFull : Answer::Go; });
    if (run.result.status == 0) continue;  // nothing left to write from there
    ++refused;
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    const std::string line = run.result.LastErrorLine();
    if (stop <= made + 3 || stop >= renamed - 24) {
      EXPECT_NE(line.find(programrunner::SystemReasonOfAProgram(ENOSPC)), std::string::npos) << run.result.err;
    }
    // Every level of the records says that the creation failed, and a
    // refused write names the project's file, the name the run was given,
    // not the stream it was writing.
    if (line.find("could not be written") != std::string::npos || line.find("Unable to") != std::string::npos) {
      EXPECT_TRUE(line.rfind("Ozmira: The project could not be created.", 0) == 0) << run.result.err;
      if (line.find(programrunner::SystemReasonOfAProgram(ENOSPC)) != std::string::npos) {
        EXPECT_NE(line.find("out/iris.otp"), std::string::npos) << run.result.err;
      }
    }
    EXPECT_EQ(line.find("The stream"), std::string::npos) << run.result.err;
    EXPECT_FALSE(std::regex_search(run.result.err, workFile)) << run.result.err;
    EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), oldBytes);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
