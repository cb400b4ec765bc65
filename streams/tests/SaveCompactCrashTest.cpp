// A process killed at any moment while it saves or compacts a project leaves
// a project that opens and holds either the streams of before or those of
// after the save, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "UnpackingSourceSupport.h"

using namespace compoundtest;
using namespace unpackingtest;
using Source = CompoundFileStreamSource;

namespace {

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

// The child: continues from the round the file holds, saving or compacting
// each round, until it is killed.
[[noreturn]] void SaveForever(const std::string& path, const std::string& base, bool compact) {
  const std::string folder = Source::GetTempFolderName(base.c_str(), path.c_str()).str();
  int round = RoundOf(ReadProject(path));
  for (int i = 0; i < 100000; ++i) {
    {
      // A folder left by a killed run is removed first, as the program does.
      Source leftover(path.c_str(), folder.c_str());
      leftover.DeleteDirectory();
    }
    Source source(path.c_str(), folder.c_str());
    if (source.Open(Source::NewFolder, false) != Source::NoError) _exit(2);
    ++round;
    const Streams next = Expected(round);
    for (const char* name : {"a", "b", "c"}) {
      std::unique_ptr<std::ostream> out(source.GetOStream(name));
      if (!out) _exit(3);
      out->write(next.at(name).data(), static_cast<std::streamsize>(next.at(name).size()));
    }
    if (round % 2 == 1) {
      std::unique_ptr<std::ostream> out(source.GetOStream("d"));
      if (!out) _exit(3);
      out->write(next.at("d").data(), static_cast<std::streamsize>(next.at("d").size()));
    } else {
      source.DeleteSource("d");
    }
    if (compact) {
      try {
        source.CompactCompoundFile();
      } catch (...) {
        _exit(4);
      }
      if (source.Close(Source::KeepChanges, false) != Source::NoError) _exit(5);
    } else if (source.Close(Source::KeepChanges, false) != Source::NoError) {
      _exit(5);
    }
  }
  _exit(0);
}

void RunKilledRounds(bool compact) {
  TempDir dir;
  const std::string path = dir.File("project.otp");
  const std::string base = dir.File("base");
  ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  MakeProject(path, Expected(0));

  std::mt19937 random(compact ? 7u : 3u);
  std::uniform_int_distribution<int> delayMicros(500, 25000);
  int lastRound = 0;
  int advanced = 0;
  for (int kill = 0; kill < 30; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(path, base, compact);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

    const Streams found = ReadProject(path);
    const int round = RoundOf(found);
    ASSERT_GE(round, lastRound) << "kill " << kill;
    ASSERT_EQ(found, Expected(round)) << "kill " << kill << ": streams of different rounds";
    if (round > lastRound) ++advanced;
    lastRound = round;

    // Names a killed compaction had taken are free again for the next one.
    for (char c = 'A'; c <= 'Y'; ++c) ::unlink(dir.File(std::string("tarvoptmp") + c + ".otp").c_str());
  }
  EXPECT_GT(advanced, 0) << "no save was ever completed before a kill";
}

}  // namespace

TEST(SaveCompactCrash, KilledSavesLeaveOldOrNewStreams) { RunKilledRounds(false); }

TEST(SaveCompactCrash, KilledCompactionsLeaveOldOrNewStreams) { RunKilledRounds(true); }
