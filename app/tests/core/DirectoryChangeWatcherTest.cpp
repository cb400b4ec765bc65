/*
 * Drives a directory watcher against a real temporary folder and compares the callbacks it makes
 * with an exact, ordered list. File operations run on the test's thread, and the resulting
 * callbacks are logged by a recording handler once the posted messages are pumped or the watch is
 * stopped. Since the log is compared as a whole, an extra, missing or swapped event fails a test.
 * Wildcard matching is checked separately, without a folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/DirectoryChangeWatcher.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// One logged callback. newPath is filled only for a rename and is empty otherwise; the defaulted
// comparison is what lets Saw and the whole-vector checks match every field.
struct Event {
  int kind;
  std::string path, newPath;
  bool operator==(const Event&) const = default;
};

// The temporary folder gets a random name on each run, so full paths could not be written into the
// expected lists.
std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

// Logs what it receives, with the names only, and where it ran.
class RecordingHandler : public CDirectoryChangeHandler {
public:
  void FileAdded(const char* path) override { Log(Added, path); }
  void FileRemoved(const char* path) override { Log(Removed, path); }
  void FileRenamed(const char* from, const char* to) override { Log(Renamed, from, to); }
  void FileModified(const char* path) override { Log(Modified, path); }
  void WatchStarted(unsigned long error, const char* folder) override {
    startError = error;
    Log(Started, folder);
  }
  void WatchStopped(const char* folder) override { Log(Stopped, folder); }

  // The events vector has no lock, so logging relies on callbacks arriving on the test's own
  // thread; offThread records any that do not. The to argument is dereferenced and must not be
  // null: its default "" leaves newPath empty.
  void Log(int kind, const char* path, const char* to = "") {
    if (std::this_thread::get_id() != ui) offThread = true;
    events.push_back({kind, Name(path), *to ? Name(to) : std::string()});
  }
  bool Saw(const Event& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

  // Taken when the handler is constructed, so a handler has to be created on the thread that is to
  // receive its callbacks.
  std::thread::id ui = std::this_thread::get_id();
  std::vector<Event> events;
  // Starts at a value other than 0, so that a later check for 0 also proves WatchStarted was
  // called.
  unsigned long startError = 99;
  bool offThread = false;
};

class DirectoryChangeWatcherTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozwatch-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and folder can be set only after it has succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fs::create_directory(folder / "sub");
  }
  void TearDown() override { fs::remove_all(folder); }

  // The stream closes when the function returns, so the text has reached the file before the next
  // file operation of the test.
  static void Write(const fs::path& path, const char* text, bool append = false) {
    std::ofstream out(path, append ? std::ios::app : std::ios::trunc);
    out << text;
  }

  // Runs the UI thread's posted messages until the handler has seen the
  // event; the cap only ends a test that would otherwise hang.
  static bool DeliverUntil(RecordingHandler& handler, const Event& wanted) {
    for (int round = 0; round < 200 && !handler.Saw(wanted); ++round) {
      ui::Context::Get().WaitForCrossThreadPost(100);
      ui::Context::Get().PumpPosted();
    }
    return handler.Saw(wanted);
  }

  ui::test::Driver driver;
  fs::path folder;
};

TEST_F(DirectoryChangeWatcherTest, TemplateFilesReachTheHandlerOnTheUiThreadInOrder) {
  RecordingHandler handler;
  CDirectoryChangeWatcher watcher;
  // The subfolder "sub" already exists here, so the later event for c.oztemplate shows that the
  // watch covers the tree below the folder.
  ASSERT_EQ(watcher.Watch(folder.c_str(), &handler, "*.oztemplate", ""), 0u);
  EXPECT_TRUE(watcher.IsWatching(folder.c_str()));
  Write(folder / "a.oztemplate", "<html/>");
  Write(folder / "sub" / "c.oztemplate", "<html/>");
  // Neither this name nor the upper-case one below matches the pattern, so both writes must leave
  // no trace in the log.
  Write(folder / "a.txt", "x");
  Write(folder / "A.OZTEMPLATE", "x");
  // Only the new name matches the pattern, yet a rename with both names is expected, not an
  // addition. The append that follows creates nothing and so gives a single Modified.
  fs::rename(folder / "a.txt", folder / "b.oztemplate");
  Write(folder / "b.oztemplate", "more", true);
  fs::remove(folder / "b.oztemplate");
  // The removal is the last operation, so once it is seen the earlier events should already be in
  // the log and the full list can be compared.
  ASSERT_TRUE(DeliverUntil(handler, {CDirectoryChangeHandler::Removed, "b.oztemplate", ""}));

  const std::vector<Event> expected{
      {CDirectoryChangeHandler::Started, Name(folder.string()), ""},
      {CDirectoryChangeHandler::Added, "a.oztemplate", ""},
      {CDirectoryChangeHandler::Modified, "a.oztemplate", ""},
      {CDirectoryChangeHandler::Added, "c.oztemplate", ""},
      {CDirectoryChangeHandler::Modified, "c.oztemplate", ""},
      {CDirectoryChangeHandler::Renamed, "a.txt", "b.oztemplate"},
      {CDirectoryChangeHandler::Modified, "b.oztemplate", ""},
      {CDirectoryChangeHandler::Removed, "b.oztemplate", ""},
  };
  EXPECT_EQ(handler.events, expected);
  EXPECT_EQ(handler.startError, 0u);
  EXPECT_FALSE(handler.offThread);

  // A folder made inside the tree is watched too; a file written into it
  // before its watch exists is found when the watch is added.
  fs::create_directory(folder / "late");
  Write(folder / "late" / "d.oztemplate", "<html/>");
  EXPECT_TRUE(DeliverUntil(handler, {CDirectoryChangeHandler::Added, "d.oztemplate", ""}));
}

TEST_F(DirectoryChangeWatcherTest, BadFoldersAndHandlersAreRefusedWithTheirCodes) {
  RecordingHandler handler;
  CDirectoryChangeWatcher watcher;
  // An empty folder name and a null handler share one code, while a missing path and a plain file
  // share another. The code is the return value; the handler hears nothing of a refused watch.
  EXPECT_EQ(watcher.Watch("", &handler), 87u);
  EXPECT_EQ(watcher.Watch(folder.c_str(), nullptr), 87u);
  EXPECT_EQ(watcher.Watch((folder / "missing").c_str(), &handler), 161u);
  Write(folder / "plain", "x");
  EXPECT_EQ(watcher.Watch((folder / "plain").c_str(), &handler), 161u);
  EXPECT_FALSE(watcher.StopWatchingAll()) << "no watch ever started";
  EXPECT_TRUE(handler.events.empty());
}

TEST_F(DirectoryChangeWatcherTest, StoppingDeliversWhatIsPendingThenTheStop) {
  RecordingHandler handler;
  CDirectoryChangeWatcher watcher;
  ASSERT_EQ(watcher.Watch(folder.c_str(), &handler, "*.oztemplate", ""), 0u);
  // Watching the folder again replaces the watch: one stop, one new start.
  ASSERT_EQ(watcher.Watch(folder.c_str(), &handler, "*.oztemplate", ""), 0u);
  Write(folder / "x.oztemplate", "<html/>");
  fs::rename(folder / "x.oztemplate", folder / "y.oztemplate");
  // No messages are pumped between the writes and the comparison, so the stop itself has to
  // deliver the pending events, and then Stopped, before it returns.
  EXPECT_TRUE(watcher.StopWatchingAll());
  const std::string name = Name(folder.string());
  const std::vector<Event> expected{
      {CDirectoryChangeHandler::Started, name, ""},  {CDirectoryChangeHandler::Stopped, name, ""},
      {CDirectoryChangeHandler::Started, name, ""},  {CDirectoryChangeHandler::Added, "x.oztemplate", ""},
      {CDirectoryChangeHandler::Modified, "x.oztemplate", ""},
      {CDirectoryChangeHandler::Renamed, "x.oztemplate", "y.oztemplate"},
      {CDirectoryChangeHandler::Stopped, name, ""},
  };
  EXPECT_EQ(handler.events, expected);
  EXPECT_FALSE(watcher.IsWatching(folder.c_str()));
  // Nothing arrives after the stop.
  Write(folder / "z.oztemplate", "<html/>");
  // Gives a late message the chance to run; without pumping, the unchanged event count would prove
  // little.
  ui::Context::Get().PumpPosted();
  EXPECT_EQ(handler.events.size(), expected.size());
}

TEST_F(DirectoryChangeWatcherTest, AHandlerGoingAwayStopsItsWatches) {
  CDirectoryChangeWatcher watcher;
  {
    // The handler lives in an inner scope, so it is destroyed while its watch is active and the
    // watcher still exists. The watch must end without a call to StopWatchingAll.
    RecordingHandler handler;
    ASSERT_EQ(watcher.Watch(folder.c_str(), &handler, "*.oztemplate", ""), 0u);
  }
  EXPECT_FALSE(watcher.IsWatching(folder.c_str()));
}

// The pattern has to cover the whole text: "*.oz" fails on "a.oztemplate" because "template" is
// left over. A star also matches nothing, so "ab**" accepts "ab", while a question mark needs
// exactly one character, so "a?c" rejects "ac".
TEST(DirectoryPatternTest, WildcardsAreCaseSensitive) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  for (const Case& c : {Case{"*.oztemplate", "a.oztemplate", true}, Case{"*.oztemplate", "A.OZTEMPLATE", false},
                        Case{"*.oztemplate", ".oztemplate", true}, Case{"a?c", "abc", true}, Case{"a?c", "ac", false},
                        Case{"*ab*", "xxaxab", true}, Case{"ab**", "ab", true}, Case{"", "", true},
                        Case{"*.oz", "a.oztemplate", false}})
    EXPECT_EQ(DirectoryPatternMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

}  // namespace
