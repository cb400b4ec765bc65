// The program itself, run as a child without a display: what it prints,
// which exit status it ends with, and what it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "utilities/Exception.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/core/ProgramRunner.h"
#include "platform/win/ShareLock.h"
#include "streams/compound/CompoundFile.h"

namespace {

using namespace projectobjecttest;
using namespace programrunner;

// Builds small input files in a per-test folder, starts the real program on them through Run, and
// compares the exit status, the two output streams and the files on disk with what is expected.
// The configuration, data and temporary folders handed to the program lie inside that folder, so
// several runs in one test share their state: a template imported or a service registered by one
// run is there for the next. Inputs must be written and closed before Run, and cleanup is judged
// only after it returns. In the expectations, status 2 goes with a command line that is refused as
// such, status 1 with a run whose input, template or service failed.
class ProgramTest : public ProjectFolderTest {
protected:
  void SetUp() override {
    // The base class goes first because the subfolders are made below its folder.
    // UnpackFoldersOfRuns also relies on run-tmp being there, since iterating a missing directory
    // throws.
    ProjectFolderTest::SetUp();
    for (const char* sub : {"/run-config", "/run-data", "/run-tmp"}) std::filesystem::create_directories(folder + sub);
  }

  // Runs ozmira with arguments, without a display, in private folders.
  RunResult Run(const std::vector<std::string>& arguments) {
    programrunner::RunFolders folders;
    folders.config = folder + "/run-config";
    folders.data = folder + "/run-data";
    folders.tmp = folder + "/run-tmp";
    folders.output = folder;
    return RunWithoutDisplay(OZ_OZMIRA_PROGRAM, arguments, folders);
  }

  // Counts entries at any depth below run-tmp whose name starts with _SP_; rfind with position 0
  // can match only at the start, so a name such as a_SP_1 does not count. Zero after a run means
  // its unpacked project is gone, whether the run succeeded or was refused.
  int UnpackFoldersOfRuns() const {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "/run-tmp"))
      if (entry.path().filename().string().rfind("_SP_", 0) == 0) ++count;
    return count;
  }

  // Gives the absolute path with symbolic links resolved, the form the expected messages quote.
  // The file must exist already, as canonical throws otherwise; the missing-file cases therefore
  // compare only the end of the sentence.
  std::string Canonical(const std::string& path) const { return std::filesystem::canonical(path).string(); }
};

TEST_F(ProgramTest, UsageTextOnStandardOutput) {
  const RunResult result = Run({"/?"});
  EXPECT_EQ(0, result.status);
  // The whole text is compared, so a change to the usage output needs the same change in the data
  // file.
  EXPECT_EQ(ReadAll(std::string(OZ_TEST_DATA_DIR) + "/command_line_usage.txt"), result.out);
  EXPECT_EQ("", result.err);
}

TEST_F(ProgramTest, CommandLinesThatCannotRunEndWithStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"/hide"}, "Nothing to do"},
      {{}, "No display"},
      {{"/hide", "/u"}, "no parameter was supplied"},
      {{"/hide", "/i", "data.csv", "/o"}, "no parameter was supplied"},
      {{"/hide", "data.csv"}, "opens the create-project page, which needs a window"},
  };
  // The label joins the arguments to tell which row failed; for the row without arguments it is
  // empty. Only the last error line is searched, so other lines may come before it, but standard
  // output must stay empty.
  for (const auto& c : cases) {
    std::string label;
    for (const auto& a : c.arguments) label += a + " ";
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(2, result.status) << label << result.err;
    EXPECT_EQ("", result.out) << label;
    EXPECT_NE(std::string::npos, result.LastErrorLine().find(c.message)) << label << result.err;
  }
  // "/i" without "/o": the input file and the template are checked first,
  // in that order, and the missing output is told last, each in one line.
  const std::string table = PathOf("table.csv");
  // The stream is a temporary, destroyed at the end of the statement, so the table is flushed and
  // closed before a run reads it.
  std::ofstream(table) << "Name,A,B\nx,1.5,2\ny,2.5,1\n";
  // The rows prove the order of the checks. The first has a missing input, an unsupported template
  // and no output, and the input is what gets reported; the second has a good input, so the
  // template is next, recognised despite its different letter case. Only the last, with a good
  // input and no template named, reaches the message about /o.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } creations[] = {
      {{"/hide", "/i", "data.csv", "/a", "[ Generic Template ]"}, "The file data.csv does not exist."},
      {{"/hide", "/i", table, "/a", "[ generic TEMPLATE ]"},
       "The '/a [ Generic Template ]' value is not supported on the command line."},
      {{"/hide", "/i", table, "/a", "nosuch"}, "The template nosuch does not exist."},
      {{"/hide", "/i", table}, "needs the output file (/o) and the template (/a)"},
  };
  for (const auto& c : creations) {
    std::string label;
    for (const auto& a : c.arguments) label += a + " ";
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(1, result.status) << label << result.err;
    EXPECT_NE(std::string::npos, result.LastErrorLine().find(c.message)) << label << result.err;
    // Exactly one newline means one complete line, with no second message before or after the
    // reason.
    EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << label << result.err;
  }

  // A switch in place of a value leaves the value to the next word: the
  // template's name would become the report's, and the run would write a
  // page where the user's template is. It does not run at all.
  const std::string project = PathOf("run.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(project));
  const std::string report = PathOf("t.oztemplate");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"/u", project, "/r", "/a", report, "/hide"},
        std::vector<std::string>{"/i", "data.csv", "/o", "/a", report, "/Y", "/hide"}}) {
    const RunResult missing = Run(arguments);
    EXPECT_EQ(2, missing.status) << missing.err;
    EXPECT_EQ("Ozmira: A switch was specified on the command line but no parameter was supplied.\n", missing.err);
    // Nothing in the test creates this file, so its existence would mean that the run took the
    // path as an output.
    EXPECT_FALSE(std::filesystem::exists(report));
  }
}

TEST_F(ProgramTest, RefusedCommandLinesEndWithTheirReasonAsTheLastLine) {
  const std::string data = PathOf("data.csv");
  std::ofstream(data) << "Name,A,B\nx,1.5,2\ny,2.5,1\n";
  const std::string project = PathOf("run.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(project));
  const std::string templ = PathOf("p.oztemplate");
  std::ofstream(templ) << "<html><body></body></html>\n";
  // For status 2 the last line must match in full; for status 1 the text need only occur in it,
  // which lets a row give just the end of a message. The Canonical call in the table works because
  // the data file was written above.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string lastLine;
  } cases[] = {
      {{"/zzz"}, 2, "Ozmira: The switch /zzz is not known; /? shows the usage."},
      {{"-zzz", "/hide"}, 2, "Ozmira: The switch -zzz is not known; /? shows the usage."},
      {{"/i", data, "/o", PathOf("u.otp"), "/a", templ, "/zzz", "/hide"}, 2,
       "Ozmira: The switch /zzz is not known; /? shows the usage."},
      {{"/i", data, "/o", PathOf("u.otp"), "/a", templ, "/hide", "stray"}, 2,
       "Ozmira: The word stray on the command line belongs to no switch; /? shows the usage."},
      {{"/u", project, "/hide", "stray"}, 2,
       "Ozmira: The word stray on the command line belongs to no switch; /? shows the usage."},
      {{"/hide", project, "other.otp"}, 2,
       "Ozmira: The word other.otp on the command line belongs to no switch; /? shows the usage."},
      // What the run would leave undone without a word.
      {{"/i", data, "/o", PathOf("u.otp"), "/a", templ, "/u", project, "/hide"}, 2,
       "Ozmira: The switches /i and /u cannot be used together; /? shows the usage."},
      {{"/i", data, "/o", PathOf("u.otp"), "/a", templ, "/p", data, "/hide"}, 2,
       "Ozmira: The switch /p needs a project to open with /u; /? shows the usage."},
      {{"/hide", project, "/po", data}, 2, "Ozmira: The switch /po needs a project to open with /u; /? shows the usage."},
      {{"/u", data, "/hide"}, 1, "Ozmira: The file '" + Canonical(data) + "' is not a valid project file."},
      // A path that names nothing after a switch that takes a value is the value.
      {{"/u", "/nothere.otp", "/hide"}, 1, "does not exist."},
  };
  for (const auto& c : cases) {
    std::string label;
    for (const auto& a : c.arguments) label += a + " ";
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(c.status, result.status) << label << "\n" << result.err;
    EXPECT_EQ("", result.out) << label;
    if (c.status == 2)
      EXPECT_EQ(c.lastLine, result.LastErrorLine()) << label;
    else
      EXPECT_NE(std::string::npos, result.LastErrorLine().find(c.lastLine)) << label << "\n" << result.err;
    // Checked for the rows without /o too, as they share one folder: a refused run must not leave
    // a project behind, even when its input, output and template were all valid.
    EXPECT_FALSE(std::filesystem::exists(PathOf("u.otp"))) << label;
  }
}

// A template given to open is imported into the templates folder: the run
// did what was asked, though it opens no project.
TEST_F(ProgramTest, ATemplateGivenToOpenIsImportedAndTheRunSucceeds) {
  const std::string templ = PathOf("mine.oztemplate");
  std::ofstream(templ) << "<html><body><p>mine</p></body></html>\n";
  // The second round imports a template whose name is already in the templates folder, and it must
  // end with the same status and message without anyone there to answer a question.
  for (int round = 0; round < 2; ++round) {
    const RunResult result = Run({"/hide", templ});
    EXPECT_EQ(0, result.status) << round << ": " << result.err;
    EXPECT_EQ("Ozmira: The template has been imported and can now be used when creating new projects.",
              result.LastErrorLine())
        << result.err;
  }
  EXPECT_EQ(ReadAll(templ), ReadAll(folder + "/run-data/Ozmira/Templates/mine.oztemplate"));
}

TEST_F(ProgramTest, AFittedProjectOpensUnattendedAndLeavesNothingBehind) {
  const std::string path = PathOf("run.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  // The bytes are taken before the first run and compared again after the refused ones, so a run
  // that rewrites the project shows even when it reports success.
  const std::string before = FileBytes(path);
  const RunResult result = Run({"/u", path, "/hide"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, UnpackFoldersOfRuns()) << "no _SP_ folder outlives the run";
  // Stricter than the count above: no entry of any name may remain, while run-tmp itself stays.
  EXPECT_TRUE(std::filesystem::is_empty(folder + "/run-tmp")) << "the private temporary folder goes once empty";
  EXPECT_EQ(before, FileBytes(path)) << "opening changes nothing";
  // Without a display no monitor set is stored, so the next run on screen
  // keeps its saved window layouts.
  EXPECT_EQ(std::string::npos, ReadAll(folder + "/run-config/ozmira/HKEY_CURRENT_USER.xml").find("Monitors"));
  // The same with the file named as a plain token.
  EXPECT_EQ(0, Run({"/hide", path}).status);
  // What the unattended opening cannot find is refused, not skipped.
  const struct {
    const char* option;
    const char* message;
  } refusals[] = {{"/p", "The predictionset could not be loaded: the file "}, {"/a", "does not exist."}};
  // x.html is never created, so both options name a missing file beside a project that is good.
  // The refusal comes with status 1, and the project must still be unchanged and its unpacked
  // folder gone.
  for (const auto& r : refusals) {
    const RunResult refused = Run({"/u", path, r.option, PathOf("x.html"), "/hide"});
    EXPECT_EQ(1, refused.status) << r.option;
    EXPECT_NE(std::string::npos, refused.LastErrorLine().find(r.message)) << refused.err;
    EXPECT_EQ(0, UnpackFoldersOfRuns());
    EXPECT_EQ(before, FileBytes(path)) << r.option;
  }
}

TEST_F(ProgramTest, ProjectsThatCannotBeOpenedEndWithStatusOneAndTheReasonLast) {
  const std::string damaged = PathOf("damaged.otp");
  // 3000 equal bytes: a file that exists and is not empty but has no project structure, so the
  // failure comes from opening it and not from finding it.
  std::ofstream(damaged, std::ios::binary) << std::string(3000, 'x');
  const std::string version6 = PathOf("version6.otp");
  // The hook must be set before MakeProjectFile is called for version6, as it changes a stream of
  // the project being made.
  streamEdit = [](CompoundFileStreamSource& source) {
    std::string bytes;
    {
      // The inner block ends the input stream before the same stream is opened for writing below.
      std::unique_ptr<std::istream> in(source.GetIStream("NCVersionInfo"));
      std::ostringstream out;
      out << in->rdbuf();
      bytes = out.str();
    }
    // Finds the entry's name, then the first character '2' after it, and overwrites the two bytes
    // that follow with 6 and 0, which is 6 as a 16-bit number with the low byte first. The stream
    // keeps its length, so whatever follows the entry stays in place.
    const size_t key = bytes.find("ModifierProjectVersion");
    const size_t type = bytes.find('2', key + std::strlen("ModifierProjectVersion"));
    bytes[type + 1] = 6;
    bytes[type + 2] = 0;
    std::unique_ptr<std::ostream> out(source.GetOStream("NCVersionInfo"));
    *out << bytes;
  };
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(version6));
  const std::string enciphered = PathOf("enciphered.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(enciphered));
  {
    // The file is closed explicitly so that a failure to write the enciphered project stops the
    // test here, and so that it is no longer open when the program tries it.
    CompoundFile file;
    ASSERT_EQ(file.Open(enciphered.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("Secret"), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {damaged, "The project file '" + Canonical(damaged) + "' could not be opened."},
      {version6, "This project has been created or modified by a version that is not compatible with this software."},
      {enciphered, "The project is password protected."},
      {PathOf("missing.otp"), "does not exist."},
  };
  for (const auto& c : cases) {
    const RunResult result = Run({"/u", c.path, "/hide"});
    EXPECT_EQ(1, result.status) << c.path << "\n" << result.err;
    EXPECT_EQ("", result.out);
    // The general sentence and the particular reason must both stand in the same last line, so two
    // searches are made in it.
    EXPECT_NE(std::string::npos, result.LastErrorLine().find("The project could not be opened.")) << result.err;
    EXPECT_NE(std::string::npos, result.LastErrorLine().find(c.message)) << result.err;
    EXPECT_EQ(0, UnpackFoldersOfRuns()) << c.path;
  }
}

TEST_F(ProgramTest, AFileHeldByAnotherProcessIsRefusedAfterOneRetry) {
  const std::string path = PathOf("held.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  // Two pipes keep the processes in step: held brings the child's answer that it has the lock, and
  // release tells it to end. Each side closes the ends it does not use, since a read sees the end
  // of a pipe only when no writer is left.
  int held[2], release[2];
  ASSERT_EQ(0, ::pipe(held));
  ASSERT_EQ(0, ::pipe(release));
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(held[0]);
    ::close(release[1]);
    // The lock is taken in a second process because the test is about a file held by another
    // program. It lives as long as the child, which leaves through _exit and so runs neither
    // destructors nor the test framework's closing code.
    OvShareLock lock;
    const char ok = lock.Acquire(path, true, true, false, false) ? 'y' : 'n';
    if (::write(held[1], &ok, 1) != 1) ::_exit(1);
    char c;
    // No byte is ever sent. The read blocks until the parent closes its end of release, then
    // returns 0 and the child ends.
    while (::read(release[0], &c, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(release[0]);
  char ok = 0;
  // Waits until the child has tried the lock, so the run below cannot start too early. Should the
  // child die first, the read returns 0 and the assertion fails instead of hanging.
  ASSERT_EQ(1, ::read(held[0], &ok, 1));
  ASSERT_EQ('y', ok);
  const RunResult result = Run({"/u", path, "/hide"});
  ::close(release[1]);
  ::close(held[0]);
  // The child is waited for before the last run, because the file counts as free only once its
  // holder has ended.
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_EQ(1, result.status) << result.err;
  EXPECT_NE(std::string::npos,
            result.LastErrorLine().find("The file '" + Canonical(path) + "' is being used by another program."))
      << result.err;
  // Free again: it opens.
  EXPECT_EQ(0, Run({"/u", path, "/hide"}).status);
}

TEST_F(ProgramTest, AutomationRegistrationAndAServerWithoutABus) {
  // The path lies in the data folder that all runs of the test share, so /unregister meets the
  // file /register wrote.
  const std::string service = folder + "/run-data/dbus-1/services/org.ozmira.Automation.service";
  EXPECT_EQ(0, Run({"/register"}).status);
  EXPECT_TRUE(std::filesystem::exists(service));
  EXPECT_NE(std::string::npos, ReadAll(service).find("-Embedding"));
  EXPECT_EQ(0, Run({"/unregister"}).status);
  EXPECT_FALSE(std::filesystem::exists(service));

  // Started for automation on a bus that is not there: it says so and ends.
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A copy is kept because setenv may invalidate the pointer getenv returned.
  const std::string restore = saved ? saved : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder + "/no-bus").c_str(), 1);
  const RunResult result = Run({"-Embedding"});
  // Restored before the expectations, so later tests in this process find the old value. A
  // variable that was not set is removed, as an empty one would not be the same.
  if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", restore.c_str(), 1); else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(1, result.status) << result.err;
  EXPECT_EQ("Ozmira: Automation is not available.", result.LastErrorLine()) << result.err;
}

}  // namespace
