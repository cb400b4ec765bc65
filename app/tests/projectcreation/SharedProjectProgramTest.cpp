// One project file used by several processes at once: a summary, a run of
// the command line that saves it, a creation that replaces it, and a
// report run killed half-way. The holder is the real program, stopped at
// one of its file-system changes while it has the file
// (KilledProgramRunner.h), so that the other openers meet it there without
// any timing; they end as readers (the file read) or refused as the file
// being used by another program, never with a stale error of the system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/core/ProgramFolderTest.h"
#include "app/tests/projectcreation/KilledProgramRunner.h"
#include "platform/win/ShareLock.h"

namespace shared_project_program_test {
namespace {

namespace fs = std::filesystem;
using killedprogram::Answer;
using programrunner::RunResult;

const std::string kIris = ExamplePath("iris.csv");
const std::string kIrisNew = ExamplePath("iris_new.csv");
const std::string kTemplate = ExamplePath("iris_overview.oztemplate");

enum class Ends { Read, Refused };

class SharedProjectProgramTest : public ProgramFolderTest {
protected:
  SharedProjectProgramTest() : ProgramFolderTest("ozshared") {}

  void SetUp() override {
    ProgramFolderTest::SetUp();
    fs::create_directories(folder + "/state");
    project = folder + "/out/P.otp";
    const RunResult made = Ozmira({"/i", kIris, "/o", project, "/a", kTemplate, "/hide"}, "made");
    ASSERT_EQ(made.status, 0) << made.err;
  }

  // The folders of one run; its output files in a folder of its own, so
  // that runs at the same time keep theirs apart.
  programrunner::RunFolders FoldersOf(const std::string& run) const {
    programrunner::RunFolders folders;
    folders.config = folder + "/config";
    folders.data = folder + "/data";
    folders.tmp = folder + "/tmp";
    folders.state = folder + "/state";
    folders.output = folder + "/runs/" + run;
    fs::create_directories(folders.output);
    return folders;
  }
  RunResult Ozmira(const std::vector<std::string>& arguments, const std::string& run) const {
    return programrunner::RunWithoutDisplay(OZ_OZMIRA_PROGRAM, arguments, FoldersOf(run));
  }
  RunResult Summary(const std::string& run) const {
    return programrunner::RunWithoutDisplay(OZ_PROJECT_SUMMARY_TOOL, {project}, FoldersOf(run));
  }

  // Whether a process has the project file now: it cannot be had alone.
  bool HeldByAnother() const {
    OvShareLock probe;
    return !probe.Acquire(project, true, true, true, true) && probe.WasRefused();
  }

  // Runs holder with its stops answered Go, and at the first stop at which
  // it has the project, runs meanwhile() before letting it go on.
  killedprogram::Outcome HoldWhile(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::function<void()>& meanwhile) {
    bool done = false;
    return killedprogram::Run(program, arguments, FoldersOf("holder"), project, [&](int, char) {
      if (!done && HeldByAnother()) {
        done = true;
        meanwhile();
      }
      return Answer::Go;
    });
  }

  std::string project;
};

// The run's own words for a refusal, and never the stale error number of a
// call before the share was taken.
void ExpectEnds(const RunResult& result, Ends ends, const std::string& what) {
  EXPECT_EQ(result.err.find("File exists"), std::string::npos) << what << "\n" << result.err;
  if (ends == Ends::Read) {
    EXPECT_EQ(result.status, 0) << what << "\n" << result.err;
  } else {
    EXPECT_EQ(result.status, 1) << what << "\n" << result.err;
    EXPECT_NE(result.LastErrorLine().find("is being used by another program"), std::string::npos)
        << what << "\n" << result.err;
  }
}

TEST_F(SharedProjectProgramTest, OpenersBesideAHolderReadOrAreRefusedAsBeingUsedByAnotherProgram) {
  const std::vector<std::string> update = {"/u", project, "/a", kTemplate, "/Y", "/hide"};
  const std::vector<std::string> replace = {"/i", kIris, "/o", project, "/a", kTemplate, "/Y", "/hide"};
  const struct {
    const char* holder;
    std::string program;
    std::vector<std::string> arguments;
    Ends summary, update, replace;
  } holders[] = {
      // A reader lets readers in and keeps writers out.
      {"a second summary", OZ_PROJECT_SUMMARY_TOOL, {project}, Ends::Read, Ends::Refused, Ends::Refused},
      // A writer keeps everyone out.
      {"a /u in progress", OZ_OZMIRA_PROGRAM, update, Ends::Refused, Ends::Refused, Ends::Refused},
  };
  for (const auto& h : holders) {
    SCOPED_TRACE(h.holder);
    const std::string before = programrunner::ReadAll(project);
    bool met = false;
    const killedprogram::Outcome held = HoldWhile(h.program, h.arguments, [&] {
      met = true;
      ExpectEnds(Summary("summary"), h.summary, "a summary");
      ExpectEnds(Ozmira(update, "update"), h.update, "/u ... /a ... /Y");
      ExpectEnds(Ozmira(replace, "replace"), h.replace, "/i ... /Y over it");
    });
    EXPECT_TRUE(met) << "the holder never had the file";
    EXPECT_EQ(held.result.status, 0) << held.result.err;
    // The holder's own work came through; the refused ones changed nothing.
    if (h.update == Ends::Refused && h.program == OZ_PROJECT_SUMMARY_TOOL) {
      EXPECT_EQ(programrunner::ReadAll(project), before);
    }
    ExpectEnds(Summary("after"), Ends::Read, "a summary afterwards");
  }
}

// A project saved while readers read it: a writer that says it saved has
// saved (the file has one more prediction set), one that says it did not
// has changed nothing and says why; the readers read or are refused.
TEST_F(SharedProjectProgramTest, AWritersExitStatusAgreesWithWhatTheFileHoldsBesideReaders) {
  const auto predictionSets = [&]() {
    const RunResult summary = Summary("count");
    EXPECT_EQ(summary.status, 0) << summary.err;
    const std::regex line("prediction set ");
    return std::distance(std::sregex_iterator(summary.out.begin(), summary.out.end(), line), std::sregex_iterator());
  };
  long sets = predictionSets();
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    RunResult writer, reader1, reader2;
    std::thread a([&] { reader1 = Summary("reader1"); });
    std::thread b([&] { writer = Ozmira({"/u", project, "/p", kIrisNew, "/hide"}, "writer"); });
    std::thread c([&] { reader2 = Summary("reader2"); });
    a.join();
    b.join();
    c.join();
    const long now = predictionSets();
    if (writer.status == 0) {
      EXPECT_EQ(now, sets + 1) << "reported saved: the set is in the file";
    } else {
      ExpectEnds(writer, Ends::Refused, "the writer");
      EXPECT_EQ(now, sets) << "reported refused: nothing changed";
    }
    for (const RunResult* reader : {&reader1, &reader2})
      if (reader->status != 0) ExpectEnds(*reader, Ends::Refused, "a reader");
    sets = now;
  }
}

// A report run killed half-way leaves its working folder; the next start of
// the program removes it, but not the folder of a report run still going.
TEST_F(SharedProjectProgramTest, AKilledReportsWorkingFolderIsGoneAfterTheNextStart) {
  const auto reportFolders = [&]() {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder + "/tmp", error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
      if (it->is_directory() && it->path().filename().string().rfind("report-", 0) == 0)
        found.push_back(it->path().string());
    return found;
  };
  bool sawLiveFolder = false;
  const killedprogram::Outcome killed = killedprogram::Run(
      OZ_OZMIRA_PROGRAM, {"/u", project, "/r", folder + "/out/R.html", "/hide"}, FoldersOf("report"), project,
      [&](int, char) {
        if (reportFolders().empty()) return Answer::Go;
        if (!sawLiveFolder) {
          sawLiveFolder = true;
          // Another start while the report's writer lives leaves its folder.
          const RunResult other = Ozmira({"/u", folder + "/other.otp", "/hide"}, "other");
          EXPECT_EQ(other.status, 1) << other.err;
          EXPECT_EQ(reportFolders().size(), 1u) << "a live writer's folder stays";
          return Answer::Go;
        }
        return Answer::Kill;
      });
  ASSERT_TRUE(sawLiveFolder);
  ASSERT_TRUE(killed.killed);
  ASSERT_EQ(reportFolders().size(), 1u) << "the kill left the folder";
  const RunResult next = Ozmira({"/u", project, "/hide"}, "next");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(reportFolders(), std::vector<std::string>{});
}

}  // namespace
}  // namespace shared_project_program_test

namespace shared_project_program_test {
namespace {

// A save that the disk refuses at any moment between the making of its work
// file and its rename onto the project: the message names the project, not
// the work file beside it (".P.otp." and six letters), which is gone by then;
// the project is as it was.
TEST_F(SharedProjectProgramTest, ASaveRefusedByAFullDiskNamesTheProjectNotItsWorkFile) {
  const std::vector<std::string> save = {"/u", project, "/p", kIrisNew, "/hide"};
  const std::string before = programrunner::ReadAll(project);
  const std::string kept = folder + "/kept.otp";
  fs::copy_file(project, kept);
  // The stops of an undisturbed save: where its work file is made ('C') and
  // where it is renamed onto the project ('R').
  int made = -1, renamed = -1;
  const killedprogram::Outcome measured =
      killedprogram::Run(OZ_OZMIRA_PROGRAM, save, FoldersOf("measure"), project, [&](int stop, char letter) {
        if (letter == 'C' && made < 0) made = stop;
        if (letter == 'R') renamed = stop;
        return Answer::Go;
      });
  ASSERT_EQ(measured.result.status, 0) << measured.result.err;
  ASSERT_GE(made, 0);
  ASSERT_GT(renamed, made);
  const std::regex workFile("/\\.P\\.otp\\.[A-Za-z0-9]{6}");
  int refused = 0;
  for (int full = made; full <= renamed; ++full) {
    SCOPED_TRACE("the disk full from stop " + std::to_string(full));
    fs::copy_file(kept, project, fs::copy_options::overwrite_existing);
    const killedprogram::Outcome run = killedprogram::Run(
        OZ_OZMIRA_PROGRAM, save, FoldersOf("full"), project,
        [&](int stop, char) { return stop >= full ? Answer::DiskFull : Answer::Go; });
    if (run.result.status == 0) continue;  // nothing left to write from there
    ++refused;
    EXPECT_EQ(run.result.status, 1) << run.result.err;
    EXPECT_FALSE(std::regex_search(run.result.err, workFile)) << run.result.err;
    EXPECT_NE(run.result.LastErrorLine().find(programrunner::SystemReasonOfAProgram(ENOSPC)), std::string::npos) << run.result.err;
    // The project's file is the name the user knows; a stream is the detail.
    EXPECT_NE(run.result.LastErrorLine().find(fs::canonical(project).string()), std::string::npos) << run.result.err;
    EXPECT_EQ(run.result.LastErrorLine().find("The stream"), std::string::npos) << run.result.err;
    EXPECT_EQ(programrunner::ReadAll(project), before) << "a refused save changed nothing";
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace shared_project_program_test

namespace shared_project_program_test {
namespace {

// Two runs that save the same project at once: each saves it or is refused
// as the file being used by another program, never with another run's
// failure in its own words (a template that "could not be applied"), and
// never both refused: of two that meet, one has the file.
TEST_F(SharedProjectProgramTest, TwoWritersAtOnceEachSaveOrSayAnotherProgramHasTheFile) {
  const std::vector<std::string> update = {"/u", project, "/a", kTemplate, "/Y", "/hide"};
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    RunResult first, second;
    std::latch start(2);
    std::thread a([&] {
      start.arrive_and_wait();
      first = Ozmira(update, "first");
    });
    std::thread b([&] {
      start.arrive_and_wait();
      second = Ozmira(update, "second");
    });
    a.join();
    b.join();
    for (const RunResult* writer : {&first, &second})
      if (writer->status != 0) ExpectEnds(*writer, Ends::Refused, "a writer");
    EXPECT_TRUE(first.status == 0 || second.status == 0) << first.err << "\n" << second.err;
    ExpectEnds(Summary("after"), Ends::Read, "the project afterwards");
  }
}

}  // namespace
}  // namespace shared_project_program_test

namespace shared_project_program_test {
namespace {

// A writer whose temporary folder goes between the look that finds it and
// the making of the unpack folder in it: another run that ended removed it
// (found empty) and another that started made it again before the writer
// looked at it once more. The writer makes its unpack folder again and
// saves, instead of refusing with a disk error that the disk never had.
TEST_F(SharedProjectProgramTest, AWriterWhoseTemporaryFolderWentAndCameBackSavesAfterAll) {
  const std::vector<std::string> update = {"/u", project, "/a", kTemplate, "/Y", "/hide"};
  const programrunner::RunFolders folders = FoldersOf("writer");
  std::string base, seen;
  bool removed = false, madeAgain = false;
  const killedprogram::Outcome run =
      killedprogram::Run(OZ_OZMIRA_PROGRAM, update, folders, project, [&](int, char letter) {
        if (letter == 'U' && !removed) {
          // The unpack folder is about to be made in the program's own
          // temporary folder, the one below the system's that holds nothing
          // else now: another run removes it, found empty.
          for (const auto& entry : fs::recursive_directory_iterator(folders.tmp)) {
            seen += entry.path().string() + "\n";
            if (entry.is_directory() && fs::is_empty(entry.path())) base = entry.path().string();
          }
          std::error_code error;
          removed = !base.empty() && fs::remove(base, error);
          return removed ? Answer::GoAndStopAfter : Answer::Go;
        }
        if (letter == 'A' && removed && !madeAgain) {
          // The making failed; before the writer looks, a third run that
          // started makes the folder again.
          madeAgain = ::mkdir(base.c_str(), 0700) == 0;
        }
        return Answer::Go;
      });
  ASSERT_TRUE(removed) << "the temporary folder below " << folders.tmp << ":\n" << seen;
  ASSERT_TRUE(madeAgain);
  EXPECT_EQ(run.result.err.find("Could not read/write to/from disk"), std::string::npos) << run.result.err;
  ExpectEnds(run.result, Ends::Read, "the writer");
  ExpectEnds(Summary("after"), Ends::Read, "the project afterwards");
}

}  // namespace
}  // namespace shared_project_program_test
