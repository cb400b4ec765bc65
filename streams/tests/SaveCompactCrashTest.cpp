// A process killed at any moment while it saves or compacts a project leaves
// a project that opens and holds either the streams of before or those of
// after the save, never a mix.
//
// The moments are chosen, not guessed with a clock: the child reports on a
// pipe when its save is about to begin and then before every call that
// changes the file system (KillPoints.h: the file system changes only in
// those calls, so these are all the moments that can differ), and waits for
// the parent's go-ahead on a second pipe each time. The parent kills it at a
// random one of them while it waits, at the latest where the child reports
// the save finished. Every round therefore interrupts a save, however slow
// the disk and however busy the machine, and nothing is needed that a
// system may refuse (no tracing): the rounds run everywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "KillPoints.h"
#include "UnpackingSourceSupport.h"
#include "platform/testing/TestRounds.h"

using namespace compoundtest;
using namespace unpackingtest;
using Source = CompoundFileStreamSource;

namespace {

constexpr int kAtFinish = INT_MAX;

// The bytes of a stream in round r: the round's number first, then a length
// that changes from round to round so that blocks are freed and reused.
std::string Content(int round, const std::string& name) {
  std::string bytes = "round " + std::to_string(round) + " " + name + "\n";
  bytes += Pattern(static_cast<std::size_t>(500 + (round * 1733 + name[0] * 97) % 6000),
                   static_cast<unsigned>(round * 31 + name[0]));
  return bytes;
}

// What round r leaves in the file: a, b and c of that round, and d in odd
// rounds only.
Streams Expected(int round) {
  Streams streams;
  for (const char* name : {"a", "b", "c"}) streams[name] = Content(round, name);
  if (round % 2 == 1) streams["d"] = Content(round, "d");
  return streams;
}

int RoundOf(const Streams& streams) {
  auto a = streams.find("a");
  if (a == streams.end() || a->second.compare(0, 6, "round ") != 0) return -1;
  return std::atoi(a->second.c_str() + 6);
}

bool Report(int fd, char what) { return ::write(fd, &what, 1) == 1; }

// The child: prepares the next round in the source's folder, reports 'B'
// and waits for the go-ahead; then saves (or compacts and closes), stopping
// before every file-system change, and reports 'F'.
[[noreturn]] void SaveNextRound(const std::string& path, const std::string& base, bool compact, int report, int go) {
  const std::string folder = Source::GetTempFolderName(base.c_str(), path.c_str()).str();
  {
    // A folder left by a killed run is removed first, as the program does.
    Source leftover(path.c_str(), folder.c_str());
    leftover.DeleteDirectory();
  }
  Source source(path.c_str(), folder.c_str());
  if (source.Open(Source::NewFolder, false) != Source::NoError) _exit(2);
  const int round = RoundOf(ReadProject(path)) + 1;
  const Streams next = Expected(round);
  for (const auto& [name, bytes] : next) {
    std::unique_ptr<std::ostream> out(source.GetOStream(name.c_str()));
    if (!out) _exit(3);
    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (next.count("d") == 0) source.DeleteSource("d");

  if (!Report(report, 'B')) _exit(6);
  char begin = 0;
  if (::read(go, &begin, 1) != 1 || begin != 'G') _exit(7);
  killpoints::Arm(report, go);
  if (compact) {
    try {
      source.CompactCompoundFile();
    } catch (...) {
      _exit(4);
    }
  }
  if (source.Close(Source::KeepChanges, false) != Source::NoError) _exit(5);
  killpoints::Disarm();
  Report(report, 'F');
  // The parent kills it here too, while it waits: a kill after the save
  // must find the child as one before it would.
  char after = 0;
  [[maybe_unused]] const ssize_t ended = ::read(go, &after, 1);
  _exit(0);
}

// A child that is killed and reaped whatever way the parent leaves.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

struct RoundResult {
  std::string problem;  // empty when the round ran as planned
  int stops = 0;        // the stop the child was killed at
  bool finished = false;  // the child had reported the save finished
};

// One child saves the next round; it is killed at stop `target` of its save
// (stop 0 is the one before the save, every file-system change is one more)
// or at the stop where it reports the save finished, whichever comes first.
// At every stop the child waits for the parent, so the kill finds it there.
// saveInChild runs in the child with the report and go-ahead pipes.
RoundResult KillOneSave(const std::function<void(int report, int go)>& saveInChild, int target) {
  RoundResult result;
  int reportFds[2], goFds[2];
  if (::pipe(reportFds) != 0) {
    result.problem = "no pipe";
    return result;
  }
  if (::pipe(goFds) != 0) {
    ::close(reportFds[0]);
    ::close(reportFds[1]);
    result.problem = "no pipe";
    return result;
  }
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::close(reportFds[0]);
    ::close(goFds[1]);
    saveInChild(reportFds[1], goFds[0]);
    _exit(0);
  }
  ::close(reportFds[1]);
  ::close(goFds[0]);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeReport{reportFds[0]}, closeGo{goFds[1]};
  const int report = reportFds[0];
  const int go = goFds[1];
  if (child.pid < 0) {
    result.problem = "no child";
    return result;
  }

  char seen = 0;
  if (::read(report, &seen, 1) != 1 || seen != 'B') {
    result.problem = "the child did not report its save about to begin";
    return result;
  }
  // At stop result.stops the child waits; go on until the target.
  while (result.stops < target) {
    if (!Report(go, 'G')) {
      result.problem = "the child could not be let go on";
      return result;
    }
    if (::read(report, &seen, 1) != 1) {
      int status = 0;
      ::waitpid(child.pid, &status, 0);
      child.pid = -1;
      result.problem = WIFEXITED(status) ? "the child ended by itself with " + std::to_string(WEXITSTATUS(status))
                                         : "the child ended by signal " + std::to_string(WTERMSIG(status));
      return result;
    }
    if (seen == 'F') {
      result.finished = true;
      break;
    }
    if (seen != 'S') {
      result.problem = std::string("the child reported '") + seen + "'";
      return result;
    }
    ++result.stops;
  }
  ::kill(child.pid, SIGKILL);
  int status = 0;
  if (::waitpid(child.pid, &status, 0) != child.pid || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    result.problem = "the child did not end by the kill";
  child.pid = -1;
  return result;
}

void RunKilledRounds(bool compact) {
  TempDir dir;
  const std::string path = dir.File("project.otp");
  const std::string base = dir.File("base");
  ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  MakeProject(path, Expected(0));

  std::mt19937 random(compact ? 7u : 3u);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  // Thirty kills in the ordinary run, ten times as many under the full_rounds label.
  const int kills = TestRounds(30, 300);
  int lastRound = 0;
  int saveStops = 0;  // stops of a whole save, from the first round
  int keptOld = 0, tookNew = 0;
  // Round 0 runs a save to its end and measures it; round 1 is killed before
  // the save does anything, the last round once it has reported the save
  // finished, the others at random stops spread over the whole save.
  for (int kill = 0; kill <= kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int target = kAtFinish;
    if (kill == 1) {
      target = 0;
    } else if (kill > 1 && kill < kills) {
      const double at = (kill - 2 + within(random)) / (kills - 2);
      target = 1 + static_cast<int>(at * (saveStops - 1));
    }
    const RoundResult result =
        KillOneSave([&](int report, int go) { SaveNextRound(path, base, compact, report, go); }, target);
    ASSERT_EQ(result.problem, "") << "stop " << result.stops;
    if (kill == 0) {
      ASSERT_TRUE(result.finished) << "a save runs to its end";
      saveStops = result.stops;
      ASSERT_GT(saveStops, 2);
    }

    const Streams found = ReadProject(path);
    const int round = RoundOf(found);
    ASSERT_TRUE(round == lastRound || round == lastRound + 1) << "round " << round << " after " << lastRound;
    ASSERT_EQ(found, Expected(round)) << "killed at stop " << result.stops << ": streams of different rounds";
    if (target == 0) {
      EXPECT_EQ(round, lastRound) << "killed before the save began";
    }
    if (result.finished) {
      EXPECT_EQ(round, lastRound + 1) << "killed after the save was reported finished";
    }
    if (kill > 0) (round == lastRound ? keptOld : tookNew) += 1;
    lastRound = round;
    // What a killed save or compaction left beside the project is cleared by
    // the next round's open, so the rounds never run out of names.
  }
  {
    Source leftover(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_TRUE(leftover.DeleteDirectory());
    Source source(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_EQ(source.Open(Source::NewFolder, false), Source::NoError);
    EXPECT_EQ(source.Close(Source::DiscardChanges, false), Source::NoError);
  }
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(dir.Path())) left.push_back(item.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"base", "project.otp"})) << "nothing of the killed saves is left";
  ::testing::Test::RecordProperty("stops_per_save", saveStops);
  ::testing::Test::RecordProperty("kills_that_kept_the_old_streams", keptOld);
  ::testing::Test::RecordProperty("kills_that_left_the_new_streams", tookNew);
}

}  // namespace

TEST(SaveCompactCrash, KilledSavesLeaveOldOrNewStreams) { RunKilledRounds(false); }

TEST(SaveCompactCrash, KilledCompactionsLeaveOldOrNewStreams) { RunKilledRounds(true); }

namespace {

std::vector<std::string> SortedNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& item : std::filesystem::directory_iterator(folder, ignored))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The child of a Save As round: opens the project read-only (so that it
// clears nothing itself), reports 'B' and waits for the go-ahead, saves the
// project as copy, stopping before every file-system change, and reports
// 'F'.
[[noreturn]] void SaveAsOnce(const std::string& path, const std::string& base, const std::string& copy,
                             const char* password, int report, int go) {
  const std::string folder = Source::GetTempFolderName(base.c_str(), path.c_str()).str();
  {
    Source leftover(path.c_str(), folder.c_str());
    leftover.DeleteDirectory();
  }
  Source source(path.c_str(), folder.c_str());
  if (source.Open(Source::NewFolder, true) != Source::NoError) _exit(2);
  if (password != nullptr && !source.SetPassword(password)) _exit(3);
  if (!Report(report, 'B')) _exit(6);
  char begin = 0;
  if (::read(go, &begin, 1) != 1 || begin != 'G') _exit(7);
  killpoints::Arm(report, go);
  if (source.SaveAs(copy.c_str()) != Source::NoError) _exit(4);
  source.Close(Source::DiscardChanges, false);
  killpoints::Disarm();
  Report(report, 'F');
  char after = 0;
  [[maybe_unused]] const ssize_t ended = ::read(go, &after, 1);
  _exit(0);
}

// Save As killed at random moments, its target in a folder of its own;
// then one read-write open of the target and one of the project (in the
// order given) must leave none of the files the saves made, and a user's
// files with names like theirs as they were.
void RunKilledSaveAsRounds(const char* password, bool targetFirst) {
  TempDir dir;
  unpackingtest::RecordFolderOf records(dir.File("state"));
  const std::string path = dir.File("project.otp");
  const std::string base = dir.File("base");
  const std::string out = dir.File("out");
  const std::string copy = out + "/copy.otp";
  ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
  const Streams streams = Expected(3);
  MakeProject(path, streams);
  if (password != nullptr) {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt(password), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  // A user's files named like those a save makes, beside the target and
  // beside the project.
  const std::map<std::string, std::string> decoys{
      {out + "/.copy.otp.Ab12Cd", "a user's file"},
      {out + "/..copy.otp.Ab12Cd.Ef34Gh", ""},
      {out + "/tarvoptmpA.otp", "a user's file"},
      {dir.File(".project.otp.Zx98Cv"), "a user's file"},
      {dir.File(".copy.otp.Qw56Er"), ""},
  };
  for (const auto& [file, bytes] : decoys) WriteAll(file, bytes);

  std::mt19937 random(password != nullptr ? 11u : 5u);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  const int kills = TestRounds(30, 300);
  int saveStops = 0;
  for (int kill = 0; kill <= kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int target = kAtFinish;
    if (kill > 0 && kill < kills) {
      const double at = (kill - 1 + within(random)) / (kills - 1);
      target = 1 + static_cast<int>(at * (saveStops - 1));
    }
    const RoundResult result =
        KillOneSave([&](int report, int go) { SaveAsOnce(path, base, copy, password, report, go); }, target);
    ASSERT_EQ(result.problem, "") << "stop " << result.stops;
    if (kill == 0) {
      ASSERT_TRUE(result.finished) << "a Save As runs to its end";
      saveStops = result.stops;
      ASSERT_GT(saveStops, 2);
    }
    ASSERT_EQ(ReadProject(copy, password), streams) << "killed at stop " << result.stops;
  }
  std::vector<std::string> left;
  for (const std::string& name : SortedNamesIn(out))
    if (name != "copy.otp" && decoys.count(out + "/" + name) == 0) left.push_back(name);
  ::testing::Test::RecordProperty("stops_per_save_as", saveStops);
  ::testing::Test::RecordProperty("files_left_by_the_killed_rounds", static_cast<int>(left.size()));
  EXPECT_FALSE(left.empty()) << "the killed rounds left files for the opens to clear";

  {
    Source leftover(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_TRUE(leftover.DeleteDirectory());
  }
  auto openReadWrite = [&](const std::string& file) {
    Source source(file.c_str(), Source::GetTempFolderName(base.c_str(), file.c_str()));
    ASSERT_EQ(source.Open(Source::NewFolder, false), Source::NoError) << file;
    EXPECT_EQ(source.Close(Source::DiscardChanges, false), Source::NoError);
  };
  const std::vector<std::string> opens = targetFirst ? std::vector<std::string>{copy, path}
                                                     : std::vector<std::string>{path, copy};
  openReadWrite(opens[0]);
  // The first open alone finds them all: each is recorded for both files.
  EXPECT_EQ(SortedNamesIn(out), (std::vector<std::string>{"..copy.otp.Ab12Cd.Ef34Gh", ".copy.otp.Ab12Cd", "copy.otp",
                                                      "tarvoptmpA.otp"}));
  openReadWrite(opens[1]);
  EXPECT_EQ(SortedNamesIn(out), (std::vector<std::string>{"..copy.otp.Ab12Cd.Ef34Gh", ".copy.otp.Ab12Cd", "copy.otp",
                                                      "tarvoptmpA.otp"}));
  EXPECT_EQ(SortedNamesIn(dir.Path()), (std::vector<std::string>{".copy.otp.Qw56Er", ".project.otp.Zx98Cv", "base", "out",
                                                            "project.otp", "state"}));
  for (const auto& [file, bytes] : decoys) EXPECT_EQ(ReadAll(file), bytes) << file;
  EXPECT_EQ(SortedNamesIn(dir.File("state/ozmira/save-temporaries")), std::vector<std::string>{})
      << "no record is left";
  EXPECT_EQ(ReadProject(path, password), streams);
  EXPECT_EQ(ReadProject(copy, password), streams);
}

}  // namespace

TEST(SaveCompactCrash, KilledSaveAsLeavesNothingTheNextOpenOfTheTargetDoesNotClear) {
  RunKilledSaveAsRounds(nullptr, true);
}

TEST(SaveCompactCrash, KilledEncipheredSaveAsLeavesNothingTheNextOpenOfTheProjectDoesNotClear) {
  RunKilledSaveAsRounds("secret", false);
}
