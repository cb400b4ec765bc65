/*
 * Checks the process-wide log: creation, entry layout, level filter, reading back the tail,
 * rotation into backups and writing from several threads. A log can be created only once per
 * process, so the cases that need one do their work in a forked child with a temporary folder.
 * They then read the file back after the calls and compare its text, often only the part added
 * since a snapshot. The level conversions need no log and run in the test process itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "utilities/log/Log.h"
#include "utilities/tests/IsolatedRun.h"

using isolated::ReadAll;

namespace {

// Ends every entry. Its leading newline closes the message line, so a message that brings no
// newline of its own still has the dashes on a separate line.
const std::string kSep = "\n------------------------------\n";
// A stamp is 21 characters wide whatever the time, which lets the rotation tests predict file
// sizes.
const std::string kStamp = R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\])";

// What the log holds once created with the given level text.
std::string OpeningPattern(const std::string& level) {
  // The level line is an Information entry, yet it is expected for Critical too, so the opening
  // entries are not subject to the filter.
  return "\n-{30}\n" + kStamp + "\nLogfile opened\n-{30}\n" + kStamp +
         R"( \[Information\] \[Log::CreateInstance\(\)\]\nLog level set to )" + level + "\\.\n-{30}\n";
}

// regex_match has to consume the whole text, so a stray byte before or after the expected entries
// fails the check.
bool Matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

// Numbered backups are named path.0.bak, path.1.bak and so on; the single backup of the other mode
// is path.bak, without a number.
std::string Backup(const std::string& path, unsigned slot) {
  return path + "." + std::to_string(slot) + ".bak";
}

}  // namespace

TEST(LogLevels, ConversionsFallBackToCritical) {
  struct Case {
    const char* text;
    Log::Importance expected;
  } cases[] = {
      {"Debug", Log::Debug},     {"information", Log::Information}, {"WARNING", Log::Warning},
      {"eRRor", Log::Error},     {"critical", Log::Critical},       {"Warn", Log::Critical},
      {"", Log::Critical},       {nullptr, Log::Critical},
  };
  // Case is ignored but the whole word is needed: "Warn" is no level and gives Critical, as do
  // empty and null texts.
  for (const Case& c : cases)
    EXPECT_EQ(Log::StringToImportance(c.text), c.expected) << (c.text ? c.text : "(null)");

  const char* names[] = {"Debug", "Information", "Warning", "Error", "Critical"};
  for (unsigned i = 0; i < 5; ++i) {
    Log::Importance level = Log::IndexToImportance(i);
    EXPECT_EQ(static_cast<unsigned>(level), i);
    EXPECT_EQ(Log::ImportanceToIndex(level), i);
    EXPECT_STREQ(Log::ImportanceToString(level), names[i]);
  }
  EXPECT_EQ(Log::IndexToImportance(5), Log::Critical);
  EXPECT_EQ(Log::IndexToImportance(7), Log::Critical);
  // Values outside the enumeration, above or below, count as Critical, which is index 4.
  EXPECT_EQ(Log::ImportanceToIndex(static_cast<Log::Importance>(9)), 4u);
  EXPECT_EQ(Log::ImportanceToIndex(static_cast<Log::Importance>(-1)), 4u);
  EXPECT_STREQ(Log::ImportanceToString(static_cast<Log::Importance>(9)), "Critical");
  EXPECT_STREQ(Log::ImportanceToString(static_cast<Log::Importance>(-3)), "Critical");
}

TEST(LogLifecycle, EverythingIsDroppedBeforeCreation) {
  isolated::Run([] {
    // Even a forced Critical entry goes nowhere without a log.
    Log::WriteMessage("C", "F", "nobody hears this", Log::Critical, true);
    // Filled beforehand so that the comparison below shows that a refused GetBuffer leaves the
    // caller's memory alone.
    char buffer[8] = "xxxxxxx";
    EXPECT_FALSE(Log::IsValid());
    EXPECT_FALSE(Log::SetLogLevel(Log::Debug));
    EXPECT_FALSE(Log::SetMaxFileSize(10));
    EXPECT_FALSE(Log::CheckLogLevel(Log::Critical));
    EXPECT_FALSE(Log::GetBuffer(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "xxxxxxx");
  });
}

TEST(LogLifecycle, FailedCreationsChangeNothing) {
  isolated::Run([] {
    // Created inside the body, so its destructor removes the folder before the child leaves
    // through _exit, which runs no destructors.
    isolated::TempDir dir;
    EXPECT_FALSE(Log::CreateInstance(""));
    EXPECT_FALSE(Log::CreateInstance(nullptr));
    EXPECT_FALSE(Log::CreateInstance(dir.File("missing-folder/app.log").c_str()));
    EXPECT_FALSE(Log::IsValid());

    std::string first = dir.File("first.log");
    std::string second = dir.File("second.log");
    ASSERT_TRUE(Log::CreateInstance(first.c_str()));
    EXPECT_TRUE(Log::IsValid());
    // The second creation is refused as a whole: no file appears, and the Debug level asked for
    // does not reach the existing log.
    EXPECT_FALSE(Log::CreateInstance(second.c_str(), Log::Debug, 100, 3));
    EXPECT_FALSE(isolated::Exists(second));
    // The first log keeps its level: a Debug entry is still filtered.
    Log::WriteMessage("C", "F", "filtered", Log::Debug);
    EXPECT_EQ(ReadAll(first).find("filtered"), std::string::npos);
  });
}

TEST(LogFormat, FirstEntryLayoutAndDefaultFilter) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("app.log");
    {
      // The inner scope closes the stream, so this text is on disk before the log opens the file
      // and appends to it.
      std::ofstream earlier(path);
      earlier << "earlier content\n";
    }
    ASSERT_TRUE(Log::CreateInstance(path.c_str()));
    EXPECT_TRUE(Matches(ReadAll(path), "earlier content\n" + OpeningPattern("Critical")))
        << ReadAll(path);

    // Comparing with this snapshot shows that filtered entries add nothing at all, not even a
    // separator.
    std::string before = ReadAll(path);
    Log::WriteMessage("Dataset", "Load", "warning is below Critical", Log::Warning);
    Log::WriteMessage("Dataset", "Load", "so is this error", Log::Error);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_FALSE(Log::CheckLogLevel(Log::Error));
    EXPECT_TRUE(Log::CheckLogLevel(Log::Critical));

    // The last argument forces the entry past the filter; it still carries its own level, Debug,
    // in the header.
    Log::WriteMessage("Dataset", "Load", "forced debug", Log::Debug, true);
    Log::WriteMessage("Dataset", "Load", "critical one", Log::Critical);
    std::string added = ReadAll(path).substr(before.size());
    EXPECT_TRUE(Matches(added, kStamp + R"( \[Debug\] \[Dataset::Load\(\)\]\nforced debug\n-{30}\n)" +
                                   kStamp + R"( \[Critical\] \[Dataset::Load\(\)\]\ncritical one\n-{30}\n)"))
        << added;
  });
}

TEST(LogFormat, LayoutFollowsTheNamesGiven) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("layout.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 0x100000, 0));
    // Without a function name the "()" goes too, and with neither name the whole second bracket is
    // left out.
    struct Case {
      const char* className;
      const char* functionName;
      const char* tail;
    } cases[] = {
        {"Cls", "Fn", R"( \[Warning\] \[Cls::Fn\(\)\]\n)"},
        {"Cls", nullptr, R"( \[Warning\] \[Cls\]\n)"},
        {nullptr, "Fn", R"( \[Warning\] \[Fn\(\)\]\n)"},
        {nullptr, nullptr, R"( \[Warning\]\n)"},
    };
    for (const Case& c : cases) {
      size_t before = ReadAll(path).size();
      Log::WriteMessage(c.className, c.functionName, "body", Log::Warning);
      std::string added = ReadAll(path).substr(before);
      EXPECT_TRUE(Matches(added, kStamp + c.tail + "body\n-{30}\n")) << added;
    }
  });
}

TEST(LogFormat, MessageIsWrittenUnchanged) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("raw.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 0x100000, 0));
    // The percent signs would be altered or consumed if any of the texts were used as a format
    // string, and the "\r\n" shows that line ends are not converted.
    const std::string message = "100% sure: %s %n %d\nsecond line\r\n\ttab";
    Log::WriteMessage("%s", "%n", message.c_str(), Log::Error);
    std::string text = ReadAll(path);
    EXPECT_NE(text.find("[Error] [%s::%n()]\n" + message + kSep), std::string::npos) << text;
    Log::WriteMessage("C", "F", nullptr, Log::Error);
    // A null message is an empty body: the header's newline is followed directly by the one that
    // starts the separator.
    EXPECT_NE(ReadAll(path).find("[Error] [C::F()]\n" + kSep), std::string::npos);
  });
}

TEST(LogSettings, LevelAndSizeChangesAreAnnouncedOnce) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("settings.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Warning, 0x100000, 0));
    EXPECT_TRUE(Matches(ReadAll(path), OpeningPattern("Warning")));

    std::string before = ReadAll(path);
    // Setting the value already in force succeeds but writes no announcement.
    EXPECT_TRUE(Log::SetLogLevel(Log::Warning));
    EXPECT_TRUE(Log::SetMaxFileSize(0x100000));
    EXPECT_EQ(ReadAll(path), before);

    // The announcement is written even though Information is below the new level.
    EXPECT_TRUE(Log::SetLogLevel(Log::Error));
    // Far above the present size, so the change is announced without causing a rotation.
    EXPECT_TRUE(Log::SetMaxFileSize(2000000));
    std::string added = ReadAll(path).substr(before.size());
    EXPECT_TRUE(Matches(added, kStamp + R"( \[Information\] \[Log::SetLogLevel\(\)\]\nLog level set to Error\.\n-{30}\n)" +
                                   kStamp + R"( \[Information\] \[Log::SetMaxFileSize\(\)\]\nMax file size set to 2000000 bytes\.\n-{30}\n)"))
        << added;

    Log::WriteMessage("C", "F", "a warning", Log::Warning);
    Log::WriteMessage("C", "F", "an error", Log::Error);
    std::string text = ReadAll(path);
    EXPECT_EQ(text.find("a warning"), std::string::npos);
    EXPECT_NE(text.find("an error"), std::string::npos);
  });
}

TEST(LogBuffer, TailOfTheFile) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("tail.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 0x100000, 0));
    Log::WriteMessage("C", "F", "the last words", Log::Information);
    std::string text = ReadAll(path);

    // A buffer of one byte has room for the terminator only, and that still counts as success.
    char one[1] = {'x'};
    EXPECT_TRUE(Log::GetBuffer(one, 1));
    EXPECT_EQ(one[0], '\0');

    std::vector<char> tail(20, 'x');
    ASSERT_TRUE(Log::GetBuffer(tail.data(), 20));
    // Of the 20 bytes one is the terminator, so the last 19 bytes of the file are returned.
    EXPECT_EQ(std::string(tail.data()), text.substr(text.size() - 19));

    std::vector<char> whole(text.size() + 50, 'x');
    ASSERT_TRUE(Log::GetBuffer(whole.data(), static_cast<std::uint32_t>(whole.size())));
    EXPECT_EQ(std::string(whole.data()), text);

    std::vector<char> exact(text.size(), 'x');  // holds size - 1 bytes plus the terminator
    ASSERT_TRUE(Log::GetBuffer(exact.data(), static_cast<std::uint32_t>(exact.size())));
    // One byte short of the whole file, the buffer loses the first character, not the last.
    EXPECT_EQ(std::string(exact.data()), text.substr(1));

    EXPECT_FALSE(Log::GetBuffer(one, 0));

    // The log is open for appending again afterwards.
    Log::WriteMessage("C", "F", "after reading", Log::Information);
    EXPECT_NE(ReadAll(path).find("after reading"), std::string::npos);
  });
}

// Measures, in a process of its own, how large the log is after creation
// with the given settings and one entry; time stamps have a fixed width.
static long SizeAfterOneEntry(const std::string& message) {
  // Made before the fork and so known to both processes. The child leaves through _exit without
  // running the destructor, and the parent removes the folder after waiting for it.
  isolated::TempDir dir;
  std::string probe = dir.File("probe.log");
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Stays -1 when the log cannot be created, which the caller's check for a positive size turns
    // into a failure.
    long size = -1;
    if (Log::CreateInstance(probe.c_str(), Log::Debug, 0x100000, 0)) {
      Log::WriteMessage("C", "F", message.c_str(), Log::Error);
      size = static_cast<long>(ReadAll(probe).size());
    }
    if (::write(fds[1], &size, sizeof(size)) != sizeof(size)) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  long size = -1;
  // The parent has closed its own writing end, so a child that ends without sending anything gives
  // end of file here instead of a wait without end.
  if (::read(fds[0], &size, sizeof(size)) != sizeof(size)) size = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return size;
}

TEST(LogRotation, ExactlyTheLimitStaysOneByteMoreRotates) {
  const std::string message = "the entry that reaches the limit";
  // The opening entries hold neither the path nor the limit, so the size measured on the probe
  // file also holds for the logs below.
  long size = SizeAfterOneEntry(message);
  ASSERT_GT(size, 0);
  struct Case {
    long limit;
    bool rotated;
  } cases[] = {{size, false}, {size - 1, true}};
  // If the file is S bytes after the entry, a limit of S leaves it alone and S - 1 rotates it. The
  // check comes after the write, so the entry that passes the limit is in the backup and the new
  // file holds only the note about the copy.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    isolated::Run([&] {
      isolated::TempDir dir;
      std::string path = dir.File("limit.log");
      ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, static_cast<std::int32_t>(c.limit), 0));
      Log::WriteMessage("C", "F", message.c_str(), Log::Error);
      std::string backup = path + ".bak";
      EXPECT_EQ(isolated::Exists(backup), c.rotated);
      if (c.rotated) {
        EXPECT_NE(ReadAll(backup).find(message + kSep), std::string::npos);
        EXPECT_EQ(ReadAll(path), "Logfile was copied to " + backup + kSep);
      } else {
        EXPECT_EQ(static_cast<long>(ReadAll(path).size()), c.limit);
      }
    });
  }
}

TEST(LogRotation, DefaultsKeepOverwritingOneBackup) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("app.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str()));
    // The new limit applies to the announcement itself.
    EXPECT_TRUE(Log::SetMaxFileSize(150));
    std::string backup = path + ".bak";
    ASSERT_TRUE(isolated::Exists(backup));
    EXPECT_NE(ReadAll(backup).find("Max file size set to 150 bytes." + kSep), std::string::npos);

    for (int i = 0; i < 4; ++i) {
      // The 120 dots make the message 136 characters; with stamp, header and separator each entry
      // passes 150 bytes and forces a rotation of its own.
      std::string message = "critical entry " + std::to_string(i) + std::string(120, '.');
      Log::WriteMessage("C", "F", message.c_str(), Log::Critical);
      std::string saved = ReadAll(backup);
      EXPECT_NE(saved.find(message), std::string::npos) << i;
      // Searching backwards from position 0 can match only at the start. The note is there because
      // the file now saved was itself begun by the previous rotation.
      EXPECT_TRUE(saved.rfind("Logfile was copied to " + backup + kSep, 0) == 0) << saved;
      EXPECT_EQ(ReadAll(path), "Logfile was copied to " + backup + kSep);
    }
    for (unsigned slot = 0; slot < 3; ++slot) EXPECT_FALSE(isolated::Exists(Backup(path, slot)));
  });
}

TEST(LogRotation, NumberedBackupsGoRoundTheSlots) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("cycle.log");
    // The opening entries stay below 300 bytes, so the first rotation comes from entry 0, whose
    // message alone is 307 characters.
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 300, 3));
    // With three slots the fourth rotation returns to slot 0 and overwrites entry 0 with entry 3.
    const unsigned expectedSlots[] = {0, 1, 2, 0, 1};
    for (unsigned i = 0; i < 5; ++i) {
      std::string message = "entry " + std::to_string(i) + std::string(300, '-');
      Log::WriteMessage("C", "F", message.c_str(), Log::Error);
      std::string saved = ReadAll(Backup(path, expectedSlots[i]));
      EXPECT_NE(saved.find(message), std::string::npos) << "rotation " << i;
    }
    EXPECT_FALSE(isolated::Exists(path + ".bak"));
    EXPECT_FALSE(isolated::Exists(Backup(path, 3)));
  });
}

// A slot without a file is taken first; otherwise the one with the oldest modification time, and
// among equal times the lowest number. With times 3000, 1000 and 2000 that is slot 1.
TEST(LogRotation, FirstRotationTakesTheOldestSlot) {
  struct Case {
    const char* name;
    long mtimes[3];  // seconds since the epoch; 0 means no file in that slot
    unsigned expected;
  } cases[] = {
      {"none present", {0, 0, 0}, 0},
      {"middle missing", {5000, 0, 6000}, 1},
      {"all present", {3000, 1000, 2000}, 1},
      {"highest oldest", {3000, 2000, 1000}, 2},
      {"equal times", {1000, 1000, 1000}, 0},
      {"lowest missing", {0, 1000, 1000}, 0},
  };
  for (const Case& c : cases) {
    // The child inherits the trace through the fork, so its own failure messages name the case.
    SCOPED_TRACE(c.name);
    isolated::Run([&] {
      isolated::TempDir dir;
      std::string path = dir.File("old.log");
      for (unsigned slot = 0; slot < 3; ++slot) {
        if (!c.mtimes[slot]) continue;
        std::string backup = Backup(path, slot);
        // The temporary stream is closed at the end of this statement, before the time is set; a
        // later flush would replace that time with the present one.
        std::ofstream(backup) << "old backup " << slot;
        // The pair is access time and modification time. Setting them by hand avoids depending on
        // how finely the file system tells apart files written moments from each other.
        struct timespec times[2] = {{c.mtimes[slot], 0}, {c.mtimes[slot], 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, backup.c_str(), times, 0), 0);
      }
      ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 300, 3));
      std::string message = "rotated" + std::string(300, '#');
      Log::WriteMessage("C", "F", message.c_str(), Log::Error);
      // Looking at every slot also shows that the message went into no other one.
      for (unsigned slot = 0; slot < 3; ++slot) {
        std::string saved = isolated::Exists(Backup(path, slot)) ? ReadAll(Backup(path, slot)) : "";
        EXPECT_EQ(saved.find(message) != std::string::npos, slot == c.expected) << "slot " << slot;
      }
    });
  }
}

TEST(LogConcurrency, EntriesOfThreadsNeverInterleave) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("threads.log");
    // The largest 32-bit limit rules out a rotation, so all entries remain in the one file that is
    // read below.
    ASSERT_TRUE(Log::CreateInstance(path.c_str(), Log::Debug, 0x7fffffff, 0));
    const int kThreads = 4, kEntries = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < kEntries; ++i) {
          std::string message = "thread " + std::to_string(t) + " entry " + std::to_string(i);
          Log::WriteMessage("Worker", "Run", message.c_str(), Log::Information);
        }
      });
    for (auto& thread : threads) thread.join();

    std::string text = ReadAll(path);
    // An entry matches only with its stamp, header, message and separator in one piece, so one
    // broken up by another thread would be missing from the count.
    std::regex entry(kStamp + R"( \[Information\] \[Worker::Run\(\)\]\nthread (\d) entry (\d+)\n-{30}\n)");
    // Holds "thread:entry" pairs without duplicates, so an entry written twice cannot make up for
    // a lost one; 4 times 300 gives 1200.
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
      seen.insert((*it)[1].str() + ":" + (*it)[2].str());
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEntries));
  });
}
