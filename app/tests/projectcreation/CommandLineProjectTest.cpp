// The program run as a child without a display on the example table: the
// project it writes from a data file and a template, the prediction set it
// adds to an opened project, and the command lines it refuses without
// writing or changing a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <mutex>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/HeadlessMode.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "platform/testing/ForeignLockHolder.h"

namespace {

namespace fs = std::filesystem;
using namespace programrunner;

// The repository, from the place of the tests' data in it (the compiler
// may be given this file by a relative name).
const std::string kSource = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();
const std::string kIris = kSource + "/examples/iris.csv";
const std::string kIrisNew = kSource + "/examples/iris_new.csv";
const std::string kTemplate = kSource + "/examples/iris_overview.oztemplate";

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A PCA template page with the given variable roles.
std::string TemplatePage(const char* variables) {
  return std::string("<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings "
                     "Description=\"\" Application=\"\" IsGeneric=\"0\"/><ProjectSettings><ModelSettings "
                     "UseOPLS=\"0\" AutoFitMaxNumComponents=\"-1\"><Variables ") +
         variables + "/></ModelSettings></ProjectSettings></Configuration>--></head><body></body></html>\n";
}

class CommandLineProjectTest : public ProgramFolderTest {
protected:
  CommandLineProjectTest() : ProgramFolderTest("ozcreate") {}
  RunResult Ozmira(const std::vector<std::string>& arguments) { return Run(OZ_OZMIRA_PROGRAM, arguments); }

  // The address space an ordinary run holds (the example's, traced to its
  // exit) and 200 MB more: a bound for a run on a hostile file.
  long long OrdinaryRunAnd200Megabytes() {
    const RunResult example =
        RunBounded(OZ_OZMIRA_PROGRAM, {"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide", "/Y"}, 0, true);
    EXPECT_EQ(example.status, 0) << example.err;
    return example.peakAddressSpace + (200LL << 20);
  }

  // The files below out/, by name.
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder + "/out")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // In a forked child before it runs the program: settings, data and
  // temporary files under the test's folder, and no display to open.
  void UseTheTestsOwnFoldersWithoutADisplay() const {
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    ::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }

  // The program run with a pseudo-terminal as its stderr, as a user runs
  // it from a shell: the names of the progress bars it drew, each once
  // where it first stands (empty when the run failed; drawn holds all).
  std::vector<std::string> BarNamesOnATerminal(const std::vector<std::string>& arguments, std::string& drawn) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return {};
    if (child == 0) {
      UseTheTestsOwnFoldersWithoutADisplay();
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv{const_cast<char*>(OZ_OZMIRA_PROGRAM)};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(OZ_OZMIRA_PROGRAM, argv.data());
      ::_exit(127);
    }
    char chunk[4096];
    for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR);)
      if (n > 0) drawn.append(chunk, static_cast<std::size_t>(n));
    ::close(terminal);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<std::string> names;
    std::istringstream lines(drawn);
    for (std::string line; std::getline(lines, line, '\r');) {
      const std::size_t erase = line.find("\033[K");
      if (erase != std::string::npos) line.erase(erase, 3);
      const std::size_t bar = line.find(" [");
      if (bar == std::string::npos || bar == 0) continue;
      const std::string name = line.substr(0, bar);
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
  }
};

// Rows "name,v1,v2,..." of a CSV text, by name.
std::map<std::string, std::vector<double>> CsvRows(const std::string& text) {
  std::map<std::string, std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string name, cell;
    std::getline(cells, name, ',');
    std::vector<double> values;
    while (std::getline(cells, cell, ',')) values.push_back(std::strtod(cell.c_str(), nullptr));
    rows[name] = values;
  }
  return rows;
}

std::map<std::string, std::vector<double>> IrisReference() {
  std::map<std::string, std::vector<double>> reference;
  std::istringstream lines(ReadAll(kSource + "/app/tests/projectcreation/data/iris_pca_reference.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    double v;
    while (words >> v) reference[tag].push_back(v);
  }
  return reference;
}

TEST_F(CommandLineProjectTest, TheExampleGivesTheScoresOfAUnitVariancePca) {
  const RunResult made = Ozmira({"/i", kIris, "/o", "out/iris", "/a", kTemplate, "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(OutFiles(), std::vector<std::string>{"iris.otp"}) << "the extension is added, no work file is left";

  const auto reference = IrisReference();
  ASSERT_EQ(reference.at("T1").size(), 150u);
  const RunResult series = Run(OZ_PRINT_SERIES_TOOL, {"out/iris.otp", "T", "1"});
  ASSERT_EQ(series.status, 0) << series.err;
  const auto rows = CsvRows(series.out);
  int components = 0;
  for (int a = 1; a <= 4; ++a) {
    const auto found = rows.find("M1.t[" + std::to_string(a) + "]");
    if (found == rows.end()) break;
    ++components;
    const std::vector<double>& expected = reference.at("T" + std::to_string(a));
    ASSERT_EQ(found->second.size(), expected.size());
    // A component's sign is arbitrary: compare after matching the first.
    const double sign = (found->second[0] < 0) == (expected[0] < 0) ? 1.0 : -1.0;
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_NEAR(found->second[i], sign * expected[i], 1e-4) << "component " << a << " flower " << i + 1;
  }
  EXPECT_GE(components, 1) << "the first model is fitted";

  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_NE(summary.out.find("model: M1 PCA-X"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find("components: " + std::to_string(components)), std::string::npos) << summary.out;
  double r2x = 0;
  for (int a = 0; a < components; ++a) r2x += reference.at("R2X")[a];
  const size_t at = summary.out.find("R2X(cum): ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::strtod(summary.out.c_str() + at + 10, nullptr), r2x, 1e-4);
}

TEST_F(CommandLineProjectTest, OpeningWithAPredictionSetAddsIt) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  const RunResult opened = Ozmira({"/u", "out/iris.otp", "/p", kIrisNew, "/hide"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  EXPECT_NE(summary.out.find("prediction set 1: iris_new, 6 observations"), std::string::npos) << summary.out;
  // The report shows the workset and the new set (the project's second
  // dataset), not the whole primary dataset again.
  EXPECT_NE(summary.out.find("active prediction sets: 0 2\n"), std::string::npos) << summary.out;
  // The set's observations are named by the set's own identifiers (its
  // first column), not by the numbers the import gave them after the
  // project's 150 (151, 152, ...), in every prediction-set series.
  std::string expected = "Flower";
  {
    std::istringstream lines(ReadAll(kIrisNew));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
      if (!line.empty()) expected += "," + line.substr(0, line.find(','));
  }
  ASSERT_EQ(expected.rfind("Flower,new1,", 0), 0u) << expected;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--set", "2", "out/iris.otp", "DModXPS", "1"},
        std::vector<std::string>{"--set", "2", "out/iris.otp", "TPS", "1"},
        std::vector<std::string>{"--set", "2", "out/iris.otp", "T2PS", "1"}}) {
    const RunResult printed = Run(OZ_PRINT_SERIES_TOOL, arguments);
    ASSERT_EQ(printed.status, 0) << arguments[3] << ": " << printed.err;
    EXPECT_EQ(printed.out.substr(0, printed.out.find('\n')), expected) << arguments[3];
  }
  // The workset's own observations keep their names.
  const RunResult own = Run(OZ_PRINT_SERIES_TOOL, {"out/iris.otp", "T", "1"});
  EXPECT_EQ(own.out.rfind("Primary ID,1,2,3,", 0), 0u) << own.out.substr(0, 80);
  // A second set joins the first; /po makes it the only one shown.
  ASSERT_EQ(Ozmira({"/u", "out/iris.otp", "/po", kIrisNew, "/hide"}).status, 0);
  const RunResult again = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  EXPECT_NE(again.out.find("prediction set 2: iris_new"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("active prediction sets: 3\n"), std::string::npos) << again.out;
  // A missing prediction-set file is refused, and the reason names it.
  const RunResult missing = Ozmira({"/u", "out/iris.otp", "/p", "nothere.csv", "/hide"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.LastErrorLine(),
            "Ozmira: The predictionset could not be loaded: the file nothere.csv does not exist.")
      << missing.err;
}

TEST_F(CommandLineProjectTest, RefusedCommandLinesWriteAndChangeNothing) {
  WriteFile(folder + "/needs_yield.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"Yield\" Excluded=\"\""));
  WriteFile(folder + "/out/kept.otp", "an older project, kept byte for byte");
  const std::string kept = ReadAll(folder + "/out/kept.otp");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string lastLine;
  } cases[] = {
      {{"/i", "nothere.csv", "/o", "out/a.otp", "/a", kTemplate}, 1, "The file nothere.csv does not exist."},
      {{"/i", kIris, "/o", "out/a.otp", "/a", "[ Generic Template ]"}, 1,
       "The '/a [ Generic Template ]' value is not supported on the command line."},
      {{"/i", kIris, "/o", "out/a.otp", "/a", "[ GENERIC template ]"}, 1,
       "The '/a [ Generic Template ]' value is not supported on the command line."},
      {{"/i", kIris, "/o", "out/a.otp", "/a", "nosuch"}, 1, "The template nosuch does not exist."},
      // A template that does not fit names the columns the data lacks.
      {{"/i", kIris, "/o", "out/a.otp", "/a", "needs_yield.oztemplate"}, 1,
       "The selected template is not valid for the input data. The data has no column 'Yield', which the "
       "template names."},
      {{"/i", kIris, "/o", "out/kept.otp", "/a", kTemplate}, 1, "already exists; add /Y to replace it."},
      {{"/i", kIris, "/o", "out/a:b.otp", "/a", kTemplate}, 1,
       "The project name may not contain any of the following characters: *\\/?<>:\"|"},
      {{"/i", kIris, "/a", kTemplate}, 1, "needs the output file (/o) and the template (/a)."},
      {{"/i", kIris, "/o", "out/", "/a", kTemplate, "/Y"}, 1, "Ozmira: The project file 'out/' has no name."},
      // Where the project cannot be saved, the line ends with the system's reason.
      {{"/i", kIris, "/o", "out/kept.otp/a.otp", "/a", kTemplate}, 1,
       "where you want to save the file. " + programrunner::SystemReasonOfAProgram(ENOTDIR)},
      {{"/i", kIris, "/o", "out/gone/a.otp", "/a", kTemplate}, 1,
       "where you want to save the file. " + programrunner::SystemReasonOfAProgram(ENOENT)},
      {{"/i", kIris, "/o", "out/a.otp", "/a", kTemplate, "/r", "nofolder/report.html"}, 1,
       "The report nofolder/report.html cannot be written: the folder nofolder does not exist."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("/hide");
    const RunResult result = Ozmira(arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(result.status, c.status) << shown << "\n" << result.err;
    EXPECT_NE(result.LastErrorLine().find(c.lastLine), std::string::npos) << shown << "\n" << result.err;
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"kept.otp"}) << shown;
    EXPECT_EQ(ReadAll(folder + "/out/kept.otp"), kept) << shown;
  }
}

// A data file that gives no table is refused in one line that says why:
// the import's own message is not printed before it as lines of its own.
TEST_F(CommandLineProjectTest, DataFilesThatGiveNoTableEndWithOneLineNamingWhy) {
  WriteFile(folder + "/empty.csv", "");
  std::filesystem::create_directories(folder + "/folder.csv");
  // Bytes of no format, under a name that tells none: no one is there to
  // pick a reader, and nobody cancelled.
  WriteFile(folder + "/noise.xyz", std::string("\x01\x02\x03 not a table", 17));
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  const std::string project = ReadAll(folder + "/out/iris.otp");
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"/i", "empty.csv", "/o", "out/a.otp", "/a", kTemplate},
       "Ozmira: The input file 'empty.csv' could not be read: The file contains no data.\n"},
      {{"/i", "folder.csv", "/o", "out/a.otp", "/a", kTemplate},
       "Ozmira: The input file 'folder.csv' could not be read: It is a folder, not a data file.\n"},
      {{"/i", "noise.xyz", "/o", "out/a.otp", "/a", kTemplate},
       "Ozmira: The input file 'noise.xyz' could not be read: Its file type could not be determined.\n"},
      {{"/u", "out/iris.otp", "/p", "empty.csv"},
       "Ozmira: The prediction set file empty.csv could not be imported: The file contains no data.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("/hide");
    const RunResult result = Ozmira(arguments);
    EXPECT_EQ(result.status, 1) << c.line;
    EXPECT_EQ(result.err, c.line);
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"iris.otp"}) << c.line;
    EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), project) << c.line;
  }
}

// A run under a file-size limit (ulimit -f) too small for what it writes:
// the write fails, the run ends with status 1 and its reason, and the
// project it had (if any) stays as it was, with no work file beside it.
TEST_F(CommandLineProjectTest, AFileSizeLimitEndsTheRunWithItsReasonAndKeepsTheOldProject) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/kept.otp", "/a", kTemplate, "/hide"}).status, 0);
  const std::string kept = ReadAll(folder + "/out/kept.otp");
  const long long size = static_cast<long long>(kept.size());
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    long long limit;
    const char* reason;
    bool systemsReason;  // the line ends with the system's reason for the refused write
  } cases[] = {
      {"a new project", {"/i", kIris, "/o", "out/new.otp", "/a", kTemplate}, size / 2,
       "Ozmira: The project could not be created.", true},
      {"a project replaced", {"/i", kIris, "/o", "out/kept.otp", "/a", kTemplate, "/Y"}, size / 2,
       "Ozmira: The project could not be created.", true},
      // Not even room for the table's records.
      {"a new project refused at its dataset", {"/i", kIris, "/o", "out/new.otp", "/a", kTemplate}, size / 4,
       "Ozmira: The project could not be created. Unable to create the dataset.", true},
      // Room for the project as it is, not for it with the new set.
      {"a prediction set added", {"/u", "out/kept.otp", "/p", kIrisNew}, size + 512, "Ozmira: ", false},
      // No room for the copy of the built-in page the report is made from.
      {"a report from the model's default template", {"/u", "out/kept.otp", "/r", "out/kept.html"}, 1024,
       "Ozmira: The report out/kept.html could not be written. The default template of the model could not be "
       "written.",
       true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("/hide");
    const RunResult result = RunWithFileSizeLimit(OZ_OZMIRA_PROGRAM, arguments, c.limit);
    EXPECT_EQ(result.status, 1) << c.what << "\n" << result.err;
    EXPECT_EQ(result.LastErrorLine().rfind(c.reason, 0), 0u) << c.what << "\n" << result.err;
    if (c.systemsReason) {
      // The system's reason ends the line as a sentence.
      const std::string line = result.LastErrorLine();
      const std::string reason = programrunner::SystemReasonOfAProgram(EFBIG) + ".";
      EXPECT_EQ(line.substr(line.size() - std::min(line.size(), reason.size())), reason) << c.what << "\n" << result.err;
    }
    // A write the disk refused is no fault of the program.
    EXPECT_EQ(result.err.find("Internal error"), std::string::npos) << c.what << "\n" << result.err;
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"kept.otp"}) << c.what;
    EXPECT_EQ(ReadAll(folder + "/out/kept.otp"), kept) << c.what;
  }
}

// The progress line of a run on a terminal (a pseudo-terminal here, as a
// person watching it has): each stage is named as it starts, in the order
// the run does them, and the cross-validation of each component is named
// after its fit and before the next component.
TEST_F(CommandLineProjectTest, TheProgressLineNamesEachStageInTheOrderOfTheRun) {
  std::string drawn;
  const std::vector<std::string> names = BarNamesOnATerminal(
      {"/hide", "/i", kIris, "/o", folder + "/out/progress.otp", "/a", kTemplate, "/Y"}, drawn);
  ASSERT_FALSE(names.empty()) << drawn;
  // The cross-validation's rounds, as many as the first names.
  int rounds = 0;
  for (const std::string& name : names)
    if (std::sscanf(name.c_str(), "CV round 1 of %d", &rounds) == 1) break;
  ASSERT_GT(rounds, 1) << drawn;
  // Each component's rounds appear one by one, each once and in the order
  // they are counted, between its fit and the next component.
  std::vector<std::string> order = {"Reading the data file", "Checking the table", "Building the dataset",
                                    "Fitting the model"};
  for (int component = 1; component <= 2; ++component) {
    order.push_back("PC component " + std::to_string(component));
    for (int round = 1; round <= rounds; ++round)
      for (const char* part : {"rows", "columns"})
        order.push_back("CV round " + std::to_string(round) + " of " + std::to_string(rounds) + " (" + part + ")");
  }
  order.push_back("Saving the project");
  std::size_t at = 0;
  for (const std::string& wanted : order) {
    while (at < names.size() && names[at].rfind(wanted, 0) != 0) ++at;
    ASSERT_LT(at, names.size()) << "\"" << wanted << "\" in its place; drawn:\n" << drawn;
    ++at;
  }
  // No round is named twice within a component: the bar never goes back.
  for (std::size_t i = 1; i < names.size(); ++i)
    if (names[i].rfind("CV round", 0) == 0) {
      std::size_t j = i;
      while (j > 0 && names[j - 1].rfind("CV round", 0) == 0) --j;
      for (; j < i; ++j) EXPECT_NE(names[j], names[i]) << "drawn:\n" << drawn;
    }
}

// The read of the data file is named on the progress line before the
// reader has a byte of the table: the table is first a FIFO, which this test
// fills only once the program has opened it, and by then the line must stand
// on the terminal (the program draws it before it opens the file, so a
// program that drew it later would be caught waiting for its first bytes).
// As soon as the FIFO is open on both ends, the same table as a plain file
// takes its name, for the reader's later openings of the file.
TEST_F(CommandLineProjectTest, TheReadIsNamedBeforeTheReaderHasItsFirstRow) {
  std::string table = "Sample,a,b,c\n";
  for (int r = 1; r <= 12000; ++r)
    table += "s" + std::to_string(r) + "," + std::to_string(r % 17 + 0.25 * (r % 5)) + "," +
             std::to_string((r * 7) % 13 + 0.5) + "," + std::to_string((r * r) % 11 + 0.125) + "\n";
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"Sample\" YVariables=\"\" Excluded=\"\""));
  const std::string fifo = folder + "/table.csv";
  WriteFile(folder + "/table.plain", table);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    UseTheTestsOwnFoldersWithoutADisplay();
    const std::string out = folder + "/out/fifo.otp";
    const std::string plain = folder + "/plain.oztemplate";
    ::execl(OZ_OZMIRA_PROGRAM, OZ_OZMIRA_PROGRAM, "/hide", "/i", fifo.c_str(), "/o", out.c_str(), "/a",
            plain.c_str(), "/Y", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
  std::string drawn;
  std::mutex drawnMutex;
  std::atomic<bool> ended{false};
  int status = 0;
  const auto drain = [&]() {
    char chunk[4096];
    for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR);)
      if (n > 0) drawn.append(chunk, static_cast<std::size_t>(n));
  };
  // Waits on the terminal for what it draws next (kept), or notes the
  // program's end; nothing waits for the clock to decide.
  const auto wait = [&]() {
    pollfd p{terminal, POLLIN, 0};
    ::poll(&p, 1, 20);
    std::lock_guard<std::mutex> guard(drawnMutex);
    drain();
    if (!ended && ::waitpid(child, &status, WNOHANG) == child) ended = true;
    return ended.load();
  };
  // The writer is a thread of its own, so that the terminal is read while
  // the program reads the table.
  std::atomic<bool> opened{false}, namedAtOpening{false};
  std::string drawnAtOpening;
  std::thread writer([&]() {
    int fd = -1;
    // ENXIO: the FIFO has no reader yet.
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO)
      if (wait()) return;
    if (fd < 0) return;
    opened = true;
    {
      std::lock_guard<std::mutex> guard(drawnMutex);
      drain();
      drawnAtOpening = drawn;
      namedAtOpening = drawn.find(FormatProgressBar("Reading the data file", 0.0f)) != std::string::npos;
    }
    std::rename((folder + "/table.plain").c_str(), fifo.c_str());
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A reader that looks at the head only closes early: EPIPE ends the write.
    for (std::size_t at = 0; at < table.size();) {
      const ssize_t n = ::write(fd, table.data() + at, table.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  while (!wait()) {
  }
  writer.join();
  ::signal(SIGPIPE, previous);
  drain();
  ::close(terminal);
  ASSERT_TRUE(opened) << "the program never opened the table; drawn:\n" << drawn;
  EXPECT_TRUE(namedAtOpening) << "drawn when the program opened the table:\n" << drawnAtOpening;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << drawn;
  EXPECT_TRUE(fs::exists(folder + "/out/fifo.otp")) << drawn;
}

TEST_F(CommandLineProjectTest, ReplacingAProjectAlsoRemovesItsFilteredProjects) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  WriteFile(folder + "/out/iris_SNV.otp", "a filtered project made from the old file");
  WriteFile(folder + "/out/other_SNV.otp", "someone else's");
  const RunResult replaced = Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/Y", "/hide"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"iris.otp", "other_SNV.otp"}));
}

TEST_F(CommandLineProjectTest, TabSeparatedInputKeepsCommasInsideCells) {
  std::string text = "Sample\tlength, cm\twidth, cm\theight, cm\n";
  for (int r = 1; r <= 12; ++r) {
    text += "s" + std::to_string(r) + "\t" + std::to_string(r * 1.5 + (r % 3)) + "\t" +
            std::to_string(10.0 - r * 0.7 + (r % 4)) + "\t" + std::to_string((r * r) % 7 + 0.5) + "\n";
  }
  WriteFile(folder + "/table.txt", text);
  WriteFile(folder + "/plain.oztemplate",
            TemplatePage("Qualitative=\"\" ID=\"Sample\" YVariables=\"\" Excluded=\"\""));
  const RunResult made =
      Ozmira({"/i", "table.txt", "/t", "/o", "out/table.otp", "/a", "plain.oztemplate", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/table.otp"});
  EXPECT_NE(summary.out.find("observations: 12, variables: 3"), std::string::npos) << summary.out;
  const RunResult loadings = Run(OZ_PRINT_SERIES_TOOL, {"out/table.otp", "P", "1"});
  ASSERT_EQ(loadings.status, 0) << loadings.err;
  const std::string header = loadings.out.substr(0, loadings.out.find('\n'));
  EXPECT_NE(header.find("length, cm"), std::string::npos) << header;
  EXPECT_NE(header.find("height, cm"), std::string::npos) << header;
}

// The value of "name: N" in the summary tool's text, -1 when missing.
int SummaryNumber(const std::string& summary, const std::string& name) {
  const std::size_t at = summary.find(name + ": ");
  return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + name.size() + 2);
}

TEST_F(CommandLineProjectTest, AReportWithoutATemplateComesFromTheModelsDefaultTemplate) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  const std::string before = ReadAll(folder + "/out/iris.otp");
  const RunResult opened = Ozmira({"/u", "out/iris.otp", "/r", "default.html", "/hide"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  const std::string html = ReadAll(folder + "/out/default.html");
  // The built-in PCA page: its plots, filled from the model.
  for (const char* heading : {"<h2>Scores</h2>", "<h2>Loadings</h2>", "<h2>Distance to the model</h2>"})
    EXPECT_NE(html.find(heading), std::string::npos) << heading;
  EXPECT_NE(html.find("<img"), std::string::npos);
  EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), before) << "writing a report changes no project";
  // With a project to create, a report still needs its template.
  const RunResult refused = Ozmira({"/u", "out/iris.otp", "/o", "out/x.otp", "/r", "x.html", "/hide"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.LastErrorLine(), "Ozmira: An existing template is required to save a report from the command line.");
}

// The user who asks for a report without naming a template is told on the
// progress line that the model's default template is applied, before the
// report is written from it.
TEST_F(CommandLineProjectTest, AReportWithoutATemplateSaysTheDefaultTemplateIsApplied) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  std::string drawn;
  const std::vector<std::string> names =
      BarNamesOnATerminal({"/hide", "/u", "out/iris.otp", "/r", "default.html"}, drawn);
  const auto applying = std::find(names.begin(), names.end(), "Applying default template.");
  ASSERT_NE(applying, names.end()) << drawn;
  EXPECT_NE(std::find(applying, names.end(), "Writing the report"), names.end()) << drawn;
  EXPECT_TRUE(fs::exists(folder + "/out/default.html"));
  // A named template is applied as it is: no default is said to be.
  std::string named;
  const std::vector<std::string> withTemplate =
      BarNamesOnATerminal({"/hide", "/u", "out/iris.otp", "/a", kTemplate, "/r", "named.html"}, named);
  ASSERT_FALSE(withTemplate.empty()) << named;
  EXPECT_EQ(std::find(withTemplate.begin(), withTemplate.end(), "Applying default template."), withTemplate.end())
      << named;
}

TEST_F(CommandLineProjectTest, ATemplatesModelSettingsRebuildTheOpenedProjectsModel) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  ASSERT_NE(Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"}).out.find("PCA-X"), std::string::npos);
  WriteFile(folder + "/petal.oztemplate",
            TemplatePage("Qualitative=\"Species\" ID=\"Flower\" YVariables=\"Petal.Width\" Excluded=\"\""));
  const RunResult applied = Ozmira({"/u", "out/iris.otp", "/a", "petal.oztemplate", "/r", "petal.html", "/hide"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  // The saved project's active model is the template's regression of the
  // petal width on the other measurements.
  const std::string model = summary.out.substr(summary.out.find("model: "));
  EXPECT_EQ(model.find("PCA"), std::string::npos) << summary.out;
  EXPECT_NE(model.substr(0, model.find('\n')).find("PLS"), std::string::npos) << summary.out;
  EXPECT_GE(SummaryNumber(summary.out, "components"), 1) << summary.out;
  EXPECT_TRUE(fs::exists(folder + "/out/petal.html"));
}

TEST_F(CommandLineProjectTest, APredictionSetFolderAddsEachOfItsDataFiles) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  fs::create_directories(folder + "/sets");
  fs::copy_file(kIrisNew, folder + "/sets/b_late.csv");
  fs::copy_file(kIrisNew, folder + "/sets/a_early.csv");
  WriteFile(folder + "/sets/notes.md", "not data");
  fs::create_directories(folder + "/empty");
  WriteFile(folder + "/empty/notes.md", "not data");
  const RunResult added = Ozmira({"/u", "out/iris.otp", "/p", "sets", "/hide"});
  ASSERT_EQ(added.status, 0) << added.err;
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  EXPECT_NE(summary.out.find("prediction set 1: a_early, 6 observations"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find("prediction set 2: b_late, 6 observations"), std::string::npos) << summary.out;
  EXPECT_EQ(summary.out.find("prediction set 3"), std::string::npos) << summary.out;
  const std::string before = ReadAll(folder + "/out/iris.otp");
  const RunResult none = Ozmira({"/u", "out/iris.otp", "/po", "empty", "/hide"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.LastErrorLine(),
            "Ozmira: The predictionset could not be loaded: the folder empty holds no data files.");
  EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), before);
}

// A file of the folder that the import reads but that is no table of the
// project's variables (notes beside the data) refuses the whole folder: it
// is named, and no set of the folder is added.
TEST_F(CommandLineProjectTest, AFolderWithAFileThatIsNoTableIsRefusedNamingTheFile) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  fs::create_directories(folder + "/sets");
  fs::copy_file(kIrisNew, folder + "/sets/a_early.csv");
  WriteFile(folder + "/sets/notes.txt", "Measured on Monday by the new assistant.\nThe scale was checked first.\n");
  fs::copy_file(kIrisNew, folder + "/sets/z_late.csv");
  const std::string before = ReadAll(folder + "/out/iris.otp");
  const RunResult refused = Ozmira({"/u", "out/iris.otp", "/p", "sets", "/hide"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.LastErrorLine(),
            "Ozmira: The prediction set file sets/notes.txt could not be imported: There were no common variables in "
            "the dataset you tried to import. The dataset could not be imported.")
      << refused.err;
  EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), before) << "no set of the folder is added";
}

// A table of numbers none of whose columns is one of the project's
// variables is refused as the program's prediction-set command refuses it,
// with a failing status, rather than added as a set of missing values.
TEST_F(CommandLineProjectTest, APredictionSetFileWithoutTheProjectsVariablesIsRefused) {
  ASSERT_EQ(Ozmira({"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  WriteFile(folder + "/other.csv", "Flower,Height,Mass\nx1,1.5,20\nx2,1.7,31\nx3,1.2,18\n");
  const std::string before = ReadAll(folder + "/out/iris.otp");
  for (const char* option : {"/p", "/po"}) {
    SCOPED_TRACE(option);
    const RunResult refused = Ozmira({"/u", "out/iris.otp", option, "other.csv", "/hide"});
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_EQ(refused.LastErrorLine(),
              "Ozmira: The prediction set file other.csv could not be imported: There were no common variables in "
              "the dataset you tried to import. The dataset could not be imported.")
        << refused.err;
    EXPECT_TRUE(ReadAll(folder + "/out/iris.otp") == before) << "no set is added";
  }
  // The project's own header without rows: every variable is common, the
  // table simply has nothing to predict.
  WriteFile(folder + "/header.csv", "Flower,Sepal.Length,Sepal.Width,Petal.Length,Petal.Width,Species\n");
  const RunResult header = Ozmira({"/u", "out/iris.otp", "/p", "header.csv", "/hide"});
  EXPECT_EQ(header.status, 1) << header.err;
  EXPECT_EQ(header.LastErrorLine(),
            "Ozmira: The prediction set file header.csv could not be imported: The table has no rows of data, only "
            "its heading.")
      << header.err;
  EXPECT_TRUE(ReadAll(folder + "/out/iris.otp") == before) << "no set is added";
  // One column of the project's is enough: the set is made.
  WriteFile(folder + "/partial.csv", "Flower,Height,Sepal.Length\nx1,1.5,5.0\nx2,1.7,6.1\n");
  const RunResult partial = Ozmira({"/u", "out/iris.otp", "/p", "partial.csv", "/hide"});
  EXPECT_EQ(partial.status, 0) << partial.err;
  EXPECT_NE(Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"}).out.find("prediction set 1: partial, 2 observations"),
            std::string::npos);
}

// Tables whose columns are all texts, and tab-separated text named ".tsv"
// with and without "/t": the project holds every row of the file.
TEST_F(CommandLineProjectTest, ProjectsHoldEveryRowOfTheirFile) {
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"\" Excluded=\"\""));
  const auto texts = [](int rows) {
    std::string text = "Name,Colour,Shape,Size\n";
    for (int r = 1; r <= rows; ++r)
      text += "n" + std::to_string(r) + "," + (r % 2 ? "red" : "blue") + "," + (r % 3 ? "round" : "flat") + "," +
              (r % 5 ? "small" : "large") + "\n";
    return text;
  };
  std::string tabs = "Sample\tlength, cm\twidth, cm\theight, cm\n";
  for (int r = 1; r <= 12; ++r)
    tabs += "s" + std::to_string(r) + "\t" + std::to_string(r * 1.5 + (r % 3)) + "\t" +
            std::to_string(10.0 - r * 0.7 + (r % 4)) + "\t" + std::to_string((r * r) % 7 + 0.5) + "\n";
  const struct {
    const char* file;
    std::string text;
    bool tabSwitch;
    int observations, variables;
  } cases[] = {
      {"texts10.csv", texts(10), false, 10, 3}, {"texts25.csv", texts(25), false, 25, 3},
      {"texts40.csv", texts(40), false, 40, 3}, {"table.tsv", tabs, false, 12, 3},
      {"table2.tsv", tabs, true, 12, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(folder + "/" + c.file, c.text);
    const std::string project = "out/" + fs::path(c.file).stem().string() + ".otp";
    std::vector<std::string> arguments = {"/i", c.file, "/o", project, "/a", "plain.oztemplate", "/hide"};
    if (c.tabSwitch) arguments.push_back("/t");
    const RunResult made = Ozmira(arguments);
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
    EXPECT_EQ(SummaryNumber(summary.out, "observations"), c.observations) << summary.out << summary.err;
    EXPECT_EQ(SummaryNumber(summary.out, "variables"), c.variables) << summary.out << summary.err;
  }
}

TEST_F(CommandLineProjectTest, AnAnsweredQuestionSaysWhatWasChosen) {
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"Name\" YVariables=\"\" Excluded=\"\""));
  std::string text = "Name,A,B,C\n";
  for (int r = 1; r <= 8; ++r)
    text += (r == 3 ? std::string(1100, 'n') : "n" + std::to_string(r)) + "," + std::to_string(r * 1.5 + (r % 3)) +
            "," + std::to_string(10.0 - r * 0.7 + (r % 4)) + "," + std::to_string((r * r) % 7 + 0.5) + "\n";
  WriteFile(folder + "/long.csv", text);
  const RunResult made = Ozmira({"/i", "long.csv", "/o", "out/long.otp", "/a", "plain.oztemplate", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("The observation name 3 is too long, observations must be shorter than 1024 characters. "
                          "Do you want Ozmira to truncate it? \u2014 answered Yes\n"),
            std::string::npos)
      << made.err;
  EXPECT_EQ(made.err.find("to long"), std::string::npos) << made.err;
  const std::string last = made.LastErrorLine();
  EXPECT_TRUE(last.empty() || last.back() != '?') << last;
}

// The example's versicolor and virginica flowers, the species as "cls".
std::string TwoClassTable() {
  std::istringstream lines(ReadAll(kIris));
  std::string line, text = "Flower,Sepal.Length,Sepal.Width,Petal.Length,Petal.Width,cls\n";
  std::getline(lines, line);
  while (std::getline(lines, line))
    if (line.find(",setosa") == std::string::npos) text += line + "\n";
  return text;
}

// A template that groups the observations by the qualitative column cls.
std::string GroupTemplate(const char* useOPLS, const char* column) {
  return std::string("<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings "
                     "Description=\"\" Application=\"\" IsGeneric=\"0\"/><ProjectSettings><ModelSettings "
                     "UseOPLS=\"") +
         useOPLS + "\" AutoFitMaxNumComponents=\"-1\"><Variables Qualitative=\"" + column +
         "\" ID=\"Flower\" YVariables=\"\" Excluded=\"\"/><GroupBy PrimaryID=\"" + column +
         "\" StartPos=\"0\" Length=\"-1\"/></ModelSettings></ProjectSettings></Configuration>--></head>"
         "<body></body></html>\n";
}

// Rows "TAG v1 v2 ..." of the discriminant reference, by tag.
std::map<std::string, std::vector<double>> DiscriminantReference() {
  std::map<std::string, std::vector<double>> reference;
  std::istringstream lines(ReadAll(kSource + "/app/tests/projectcreation/data/discriminant_template_reference.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    for (double v; words >> v;) reference[tag].push_back(v);
  }
  return reference;
}

// The series equals the reference up to its sign.
void ExpectScores(const std::vector<double>& found, const std::vector<double>& expected, const std::string& what) {
  ASSERT_EQ(found.size(), expected.size()) << what;
  const double sign = (found[0] < 0) == (expected[0] < 0) ? 1.0 : -1.0;
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_NEAR(found[i], sign * expected[i], 2e-4) << what << " flower " << i + 1;
}

// A template that groups by a qualitative column makes the new project's
// model a discriminant one: two classes give OPLS-DA with UseOPLS and
// PLS-DA without, three classes PLS-DA either way; a template's name plays
// no part. The scores are those of numpy's PLS and OPLS on the class
// indicators (reference/discriminant_template.py).
TEST_F(CommandLineProjectTest, AGroupingTemplateMakesADiscriminantModel) {
  WriteFile(folder + "/two.csv", TwoClassTable());
  const auto reference = DiscriminantReference();
  const struct {
    const char* file;
    const char* useOPLS;
    const char* data;
    const char* column;
    const char* type;
  } cases[] = {
      {"groups.oztemplate", "0", "two.csv", "cls", "PLS-DA"},
      {"groups.oztemplate", "1", "two.csv", "cls", "OPLS-DA"},
      {"groups_plsda_.oztemplate", "0", "two.csv", "cls", "PLS-DA"},
      {"groups_oplsda_.oztemplate", "1", "two.csv", "cls", "OPLS-DA"},
      {"species.oztemplate", "1", nullptr, "Species", "PLS-DA"},
  };
  for (const auto& c : cases) {
    const std::string trace = std::string(c.file) + " UseOPLS=" + c.useOPLS + " " + (c.data ? c.data : "iris.csv");
    SCOPED_TRACE(trace);
    WriteFile(folder + "/" + c.file, GroupTemplate(c.useOPLS, c.column));
    const RunResult made =
        Ozmira({"/i", c.data ? std::string(c.data) : kIris, "/o", "out/groups.otp", "/a", c.file, "/Y", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/groups.otp"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    const std::string model = summary.out.substr(summary.out.find("model: "));
    EXPECT_EQ(model.substr(0, model.find('\n')), std::string("model: M1 ") + c.type) << summary.out;
    if (c.data == nullptr) continue;

    const RunResult scores = Run(OZ_PRINT_SERIES_TOOL, {"out/groups.otp", "T", "1"});
    ASSERT_EQ(scores.status, 0) << scores.err;
    const auto rows = CsvRows(scores.out);
    if (std::string(c.type) == "PLS-DA") {
      int components = 0;
      for (int a = 1; a <= 3; ++a) {
        const auto found = rows.find("M1.t[" + std::to_string(a) + "]");
        if (found == rows.end()) break;
        ++components;
        ExpectScores(found->second, reference.at("PLSDA_T" + std::to_string(a)), "t" + std::to_string(a));
      }
      EXPECT_GE(components, 2) << scores.out.substr(0, 200);
      continue;
    }
    const RunResult orthogonal = Run(OZ_PRINT_SERIES_TOOL, {"out/groups.otp", "To", "1"});
    ASSERT_EQ(orthogonal.status, 0) << orthogonal.err;
    const auto oRows = CsvRows(orthogonal.out);
    int count = 0;
    while (oRows.count("M1.to[" + std::to_string(count + 1) + "]")) ++count;
    ASSERT_GE(count, 1) << orthogonal.out.substr(0, 200);
    ASSERT_LE(count, 3);
    ASSERT_TRUE(rows.count("M1.t[1]")) << scores.out.substr(0, 200);
    ExpectScores(rows.at("M1.t[1]"), reference.at("OPLSDA_TP" + std::to_string(count)), "predictive t");
    for (int o = 1; o <= count; ++o)
      ExpectScores(oRows.at("M1.to[" + std::to_string(o) + "]"), reference.at("OPLSDA_TO" + std::to_string(o)),
                   "orthogonal " + std::to_string(o));
  }
}

// Each kind of question an import asks, answered by its default as a run
// without a window answers it: the run ends, with the status and the line
// that say how. A line longer than the header under it leaves its extra
// field out, and says so. A duplicate variable name is proposed as itself, which
// settles nothing: asked again it came back the same for ever, so the run
// fails naming the duplicate. The test runner's time limit bounds a run
// that would not end.
TEST_F(CommandLineProjectTest, QuestionsAnsweredByDefaultEndTheRun) {
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"\" Excluded=\"\""));
  const auto table = [](const std::string& header, int longObservation = 0) {
    std::string text = header + "\n";
    for (int r = 1; r <= 8; ++r)
      text += (r == longObservation ? std::string(1100, 'n') : "n" + std::to_string(r)) + "," +
              std::to_string(r * 1.5 + (r % 3)) + "," + std::to_string(10.0 - r * 0.7 + (r % 4)) + "," +
              std::to_string((r * r) % 7 + 0.5) + "\n";
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    int status;
    std::string line;  // a whole line of standard error
  } cases[] = {
      {"a second line one field longer than the header", ReadAll(std::string(OZ_TEST_DATA_DIR) +
                                                                 "/hostile/csv-second-line-longer-than-header.csv"),
       0, "Ozmira: Column not imported: column 4 (1)."},
      {"two variables of one name", table("Name,x,x,y"), 1,
       "Ozmira: The primary variable names must be unique. Two or more variables are called x."},
      {"two names that differ only in case", table("Name,x,X,y"), 1,
       "Ozmira: The primary variable names must be unique. Two or more variables are called X."},
      {"a variable name too long", table("Name,a,b," + std::string(1100, 'v')), 0,
       "Ozmira: The variable name 3 is too long, variables must be shorter than 1024 characters. Do you want "
       "Ozmira to truncate it? \u2014 answered Yes"},
      {"an observation name too long", table("Name,a,b,c", 3), 0,
       "Ozmira: The observation name 3 is too long, observations must be shorter than 1024 characters. Do you "
       "want Ozmira to truncate it? \u2014 answered Yes"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "q" + std::to_string(++n) + ".csv";
    WriteFile(folder + "/" + file, c.text);
    const RunResult run = Ozmira({"/i", file, "/o", "out/q.otp", "/a", "plain.oztemplate", "/hide", "/Y"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(("\n" + run.err).find("\n" + c.line + "\n"), std::string::npos) << run.err;
    if (c.status != 0) {
      EXPECT_EQ(run.LastErrorLine(), c.line);
      EXPECT_FALSE(fs::exists(folder + "/out/q.otp"));
    }
    // Each question once: none asked again with the same answer.
    const std::string asked = c.line.substr(c.line.find(':') + 2, 40);
    std::size_t times = 0;
    for (std::size_t at = run.err.find(asked); at != std::string::npos; at = run.err.find(asked, at + 1)) ++times;
    EXPECT_LE(times, 2u) << run.err;
    fs::remove(folder + "/out/q.otp");
  }
}

// Tables whose shape is hostile to the reader, each run with its address
// space bounded to what an ordinary run holds and 200 MB more (an
// allocation beyond it fails in the child, whatever the machine): each ends
// with its reason as the last line of standard error, or with its project.
// A header of 600,000 fields was grown one cell at a time, each time moved
// whole (for minutes), and every short line below it was then laid out as
// wide as the header before the extent was judged (a larger file of that
// shape took a gigabyte); a second line of a million fields was grown the
// same way; an xlsx of a million rows packs small, and running out of
// memory in it told no reason (or ended the program from a helper thread
// of the thread team). A run that would not end is bounded by the test
// runner's time limit. Its fixture is a
// worksheet of a million rows that each name one shared text of 2,000
// characters: 138 KB that unpack to 2 GB of cells.
TEST_F(CommandLineProjectTest, HostileTablesEndWithinAMemoryBoundWithTheirReason) {
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"\" Excluded=\"\""));
  const long long bound = OrdinaryRunAnd200Megabytes();
  ASSERT_GT(bound, 200LL << 20) << "the program's exit could not be watched";

  const auto fields = [](int count, const char* field) {
    std::string line;
    line.reserve(static_cast<std::size_t>(count) * (std::strlen(field) + 1));
    for (int k = 0; k < count; ++k) line += (k == 0 ? "" : ",") + std::string(field);
    return line + "\n";
  };
  std::string wideHeader = fields(600000, "a");
  for (int r = 1; r <= 40; ++r) wideHeader += std::to_string(r) + "," + std::to_string(r * 2) + "\n";
  std::string longSecond = "id,x,y\n" + fields(1000000, "1");
  for (int r = 1; r <= 7; ++r) longSecond += std::to_string(r) + "," + std::to_string(r + 0.5) + "," +
                                            std::to_string((r * 3) % 7) + "\n";
  // Many columns over a few rows, every one of them varying.
  std::string wide;
  for (int r = 0; r <= 5; ++r) {
    std::string line;
    for (int c = 0; c < 20000; ++c)
      line += (c == 0 ? "" : ",") + (r == 0 ? "v" + std::to_string(c) : std::to_string((r * (c % 11 + 2) + c) % 13));
    wide += line + "\n";
  }
  const struct {
    const char* what;
    std::string file;
    std::string text;  // empty: the file is the test data's
    int status;
    std::string line;  // the last line of standard error
  } cases[] = {
      {"a header far wider than the lines below it", "wideheader.csv", wideHeader, 1,
       "Ozmira: The file claims a table of 600000 columns and 41 rows, 24600000 cells, but gives only 600080 of "
       "them a value; a table of that extent cannot be held in memory."},
      {"a second line of a million fields", "longsecond.csv", longSecond, 1,
       "Ozmira: The file claims a table of 1000000 columns and 9 rows, 9000000 cells, but gives only 1000024 of "
       "them a value; a table of that extent cannot be held in memory."},
      {"twenty thousand columns over five rows", "wide.csv", wide, 0, ""},
      {"an xlsx of a million rows packed small", "million_rows.xlsx", "", 1,
       "Ozmira: The input file 'million_rows.xlsx' could not be read: The part xl/worksheets/sheet1.xml unpacks to "
       "more than the memory this program may take."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.empty())
      fs::copy_file(std::string(OZ_TEST_DATA_DIR) + "/hostile/" + c.file, folder + "/" + c.file);
    else
      WriteFile(folder + "/" + c.file, c.text);
    const std::string project = "out/" + fs::path(c.file).stem().string() + ".otp";
    const RunResult run = RunBounded(
        OZ_OZMIRA_PROGRAM, {"/i", c.file, "/o", project, "/a", "plain.oztemplate", "/hide", "/Y"}, bound, true);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_LE(run.peakAddressSpace, bound);
    if (c.status == 0) {
      EXPECT_TRUE(fs::exists(folder + "/" + project));
      continue;
    }
    EXPECT_FALSE(fs::exists(folder + "/" + project));
    EXPECT_EQ(run.LastErrorLine(), c.line) << run.err;
  }
}

// A table another program holds with an exclusive lock (lockf, as Python's
// fcntl.lockf takes it; flock; an open file description lock) may be half
// written: "/i" refuses it with its reason and writes nothing. A shared lock
// is another reader's and keeps the import out no more than the lock's end.
TEST_F(CommandLineProjectTest, AnInputFileLockedExclusivelyByAnotherProcessIsRefused) {
  fs::copy_file(kIris, folder + "/iris.csv");
  const std::vector<std::string> arguments{"/i", "iris.csv", "/o", "out/iris.otp", "/a", kTemplate, "/hide", "/Y"};
  const struct {
    const char* what;
    ForeignLockHolder::Kind kind;
  } exclusive[] = {{"lockf", ForeignLockHolder::Lockf},
                   {"flock", ForeignLockHolder::FlockExclusive},
                   {"open file description lock", ForeignLockHolder::DescriptionWrite}};
  for (const auto& c : exclusive) {
    SCOPED_TRACE(c.what);
    ForeignLockHolder holder(folder + "/iris.csv", c.kind);
    ASSERT_TRUE(holder.Holds());
    const RunResult run = Ozmira(arguments);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.LastErrorLine(), "Ozmira: The input file 'iris.csv' could not be read: The file 'iris.csv' is "
                                   "locked by another program, which may be writing it. Close it there first.");
    EXPECT_FALSE(fs::exists(folder + "/out/iris.otp"));
  }
  ForeignLockHolder reader(folder + "/iris.csv", ForeignLockHolder::FlockShared);
  ASSERT_TRUE(reader.Holds());
  const RunResult run = Ozmira(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(folder + "/out/iris.otp"));
}

// A table of one long line without a line end is one observation of many
// variables: no model can come of it. It is refused with that reason once
// read, before the dataset and the workset are built, which took some
// 1.7 KB for each field (a 1 MB line 300 MB, a 10 MB line 2.5 GB) and asked
// about every field's zero variance. The bound on the address space is an
// ordinary run's and 200 MB more, as for the hostile tables.
TEST_F(CommandLineProjectTest, ATableOfOneLongLineIsRefusedBeforeTheWorksetWithoutAQuestion) {
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"\" Excluded=\"\""));
  const long long bound = OrdinaryRunAnd200Megabytes();
  ASSERT_GT(bound, 200LL << 20) << "the program's exit could not be watched";
  constexpr int kFields = 250000;
  std::string line;
  line.reserve(kFields * 7);
  for (int k = 0; k < kFields; ++k) line += (k == 0 ? "" : ",") + std::to_string(10 + k % 89) + "." + std::to_string(k % 7);
  WriteFile(folder + "/oneline.csv", line);
  const RunResult run = RunBounded(
      OZ_OZMIRA_PROGRAM, {"/i", "oneline.csv", "/o", "out/oneline.otp", "/a", "plain.oztemplate", "/hide", "/Y"},
      bound, true);
  EXPECT_EQ(run.status, 1) << run.err.substr(0, 2000);
  EXPECT_EQ(run.LastErrorLine(),
            "Ozmira: The table has one observation and 250000 variables: no model can be made from one observation. "
            "A file whose rows are not on lines of their own is read as one row.");
  EXPECT_EQ(run.err.find("answered"), std::string::npos) << run.err.substr(0, 2000);
  EXPECT_LE(run.peakAddressSpace, bound);
  EXPECT_FALSE(fs::exists(folder + "/out/oneline.otp"));
}

// An xlsx whose one cell is at XFD1048576 claims a sheet of 16384 by
// 1048576 cells. The program's own libraries and threads take some hundred
// megabytes of address space before it reads anything: the example's run,
// traced to its exit, tells how much an ordinary run holds. With 200 MB
// more as the bound on its address space, the far cell is refused by its
// claimed extent instead of growing towards the 21 GB of its rectangle; an
// allocation beyond the bound would fail in the child, whatever the
// machine's speed.
TEST_F(CommandLineProjectTest, AFarCellIsRefusedWithinTwoHundredMegabytesMore) {
  fs::copy_file(kSource + "/fileimport/tests/data/far/far_cell.xlsx", folder + "/far.xlsx");
  WriteFile(folder + "/plain.oztemplate", TemplatePage("Qualitative=\"\" ID=\"\" YVariables=\"\" Excluded=\"\""));
  const long long bound = OrdinaryRunAnd200Megabytes();
  ASSERT_GT(bound, 200LL << 20) << "the program's exit could not be watched";
  const RunResult far = RunBounded(
      OZ_OZMIRA_PROGRAM, {"/i", "far.xlsx", "/o", "out/far.otp", "/a", "plain.oztemplate", "/hide"}, bound, true);
  EXPECT_EQ(far.status, 1) << far.err;
  EXPECT_EQ(far.LastErrorLine(),
            "Ozmira: The file claims a table of 16384 columns and 1048576 rows, 17179869184 cells, but gives only 1 of "
            "them a value; a table of that extent cannot be held in memory.");
  EXPECT_LE(far.peakAddressSpace, bound);
  EXPECT_FALSE(fs::exists(folder + "/out/far.otp"));
}

}  // namespace
