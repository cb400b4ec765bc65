// The import front end: dialog filters, the file check, reading with its
// messages and silences, the throwing mode, and writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fileimport/ImportHelper.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/testing/ForeignLockHolder.h"
#include "utilities/Exception.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;
using importtest::FileBuffer;
using importtest::ScriptedImportUi;
using importtest::TempFolder;

// A filter is a run of strings, each ended by '\0', with an empty string after the last. Each step
// jumps over one text and its terminator, so "A\0*.a\0\0" gives two texts. An empty text in the
// middle would end the walk early.
std::vector<std::string> FilterTexts(const char* filter) {
  std::vector<std::string> texts;
  for (const char* p = filter; *p; p += std::strlen(p) + 1) texts.emplace_back(p);
  return texts;
}

// Labels stand at even places and their patterns at odd ones. Filter n, counted from 1, is
// therefore texts[2n-2] and texts[2n-1]: filter 18 is the text format at 34 and 35. The other
// tests pass these same filter numbers as file types, so a change in the order of the list changes
// what they read.
TEST(ImportHelperDialogs, OpenDialogListsAllFormatsAndSupportedFilesLast) {
  ScriptedImportUi ui;
  ImportDialogData ofn;
  ImportHelper::GetFileData(ofn, true);
  const std::vector<std::string> texts = FilterTexts(ofn.filter);
  ASSERT_EQ(texts.size(), 42u) << "21 pairs";
  EXPECT_EQ(texts[0], "All Files (*.*)");
  EXPECT_EQ(texts[1], "*.*");
  EXPECT_EQ(texts[2], "Brimrose Files (*.dat)");
  EXPECT_EQ(texts[8], "Bruker OPUS File (*.*)");
  EXPECT_EQ(texts[9], "*.*");
  EXPECT_EQ(texts[34], "Text Files (*.txt; *.dat)");
  EXPECT_EQ(texts[35], "*.txt;*.dat;*.tsv");
  EXPECT_EQ(texts[24], "Lotus 1-2-3 Files (*.wks; *.wk1)");
  EXPECT_EQ(texts[25], "*.wks;*.wk1;*.wrk;*.wr1");
  EXPECT_EQ(texts[40], "Supported Files");
  // rfind with position 0 can match just at the start, so this checks how the pattern list begins
  // without fixing its end.
  EXPECT_EQ(texts[41].rfind("*.dat;*.trn;*.pkg;*.xml;*.ch;*.uv;*.csv;*.dif;", 0), 0u);
  EXPECT_EQ(texts[41].find("*.*;"), std::string::npos) << "formats that take any name add nothing";
  EXPECT_NE(texts[41].find("*.uns;*.inp;*.0*;*.1*;"), std::string::npos);
  // Filter indexes count from 1, so 21 is the last pair, "Supported Files", at texts[40].
  EXPECT_EQ(ofn.filterIndex, 21);
  EXPECT_NE(ofn.file, nullptr);
  EXPECT_EQ(ofn.fileSize, 10240u);
  EXPECT_TRUE(ofn.flags & ImportDialogData::AllowMultiSelect);

  // The same structure is filled a second time. Without the last pair 20 filters remain, and the
  // default goes to the first, "All Files".
  ImportHelper::GetFileData(ofn, false);
  EXPECT_EQ(FilterTexts(ofn.filter).size(), 40u);
  EXPECT_EQ(ofn.filterIndex, 1);
}

TEST(ImportHelperDialogs, StoredDefaultFileTypeWithinTheFiltersIsUsed) {
  ScriptedImportUi ui;
  struct Case {
    int stored;
    bool supported;
    int index;
  };
  // A stored number counts when it lies between 1 and the number of filters shown. With 21 filters
  // 0 and 22 fall back to 21; with 20 filters 0 and 21 fall back to 1. So 21 is out of range in
  // one dialog while it is a filter of the other.
  for (const Case& c : std::vector<Case>{{0, true, 21}, {22, true, 21}, {0, false, 1}, {21, false, 1},
                                          {5, true, 5}, {20, false, 20}}) {
    SCOPED_TRACE(c.stored);
    // The number is stored as given, even out of range. The range is applied when GetFileData
    // reads it, since it depends on which filter list is shown.
    ImportHelper::UpdateDefaultFileType(c.stored);
    EXPECT_EQ(ui.profile["Settings/DefaultFileType"], c.stored);
    ImportDialogData ofn;
    ImportHelper::GetFileData(ofn, c.supported);
    EXPECT_EQ(ofn.filterIndex, c.index);
  }
}

TEST(ImportHelperDialogs, SaveDialogListsWritableFormats) {
  ScriptedImportUi ui;
  ImportDialogData ofn;
  // Set beforehand so that the check at the end can tell flags that are replaced from flags that
  // are added to.
  ofn.flags = ImportDialogData::AllowMultiSelect;
  ImportHelper::GetWriteFileData(ofn);
  // The place in this list, counted from 1, is the file type that WriteSpreadsheetFile takes. It
  // has nothing to do with the numbers of the open dialog, where text is 18 and not 3.
  EXPECT_EQ(FilterTexts(ofn.filter), (std::vector<std::string>{"DIF Files(OEM) (*.dif)", "*.dif",
                                                                "Matlab Files (*.mat)", "*.mat", "Text File (*.txt)",
                                                                "*.txt;*.dat;*.tsv"}));
  EXPECT_STREQ(ofn.defaultExtension, "dif");
  EXPECT_FALSE(ofn.flags & ImportDialogData::AllowMultiSelect) << "the flags are replaced";
}

// Without a window a long message is one line on stderr, and a question
// says the answer its default button gave.
TEST(ImportUserInterfaceWithoutWindow, ALongMessageIsOneLineAndAQuestionSaysItsAnswer) {
  // The real class is used here, not the scripted one, because its output without a window is what
  // is tested.
  ImportUserInterface ui;
  // With an OK button alone there is nothing to decide, so the line carries no answer. The line
  // break inside the message becomes a space and the one at its end is dropped.
  const struct {
    bool okCancel, cancelDefault;
    int answer;
    const char* line;
  } cases[] = {
      {true, false, IDOK, "Warning: first line second line \u2014 answered OK\n"},
      {true, true, IDCANCEL, "Warning: first line second line \u2014 answered Cancel\n"},
      {false, false, IDOK, "Warning: first line second line\n"},
  };
  for (const auto& c : cases) {
    // The capture has to begin before the call, and reading it back ends it, so each case starts
    // its own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui.InfoDialog(nullptr, "Warning", "first line\nsecond line\n", c.okCancel, c.cancelDefault), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

// The helper is not handed ui, yet its messages and questions arrive there, so ui has to exist
// before the helper is used. Members are built in the order declared and destroyed in reverse, so
// ui also outlives the helper. Each test gets a fresh set, and no message or stored setting in ui
// carries over.
class ImportHelperFiles : public ::testing::Test {
protected:
  ScriptedImportUi ui;
  TempFolder folder;
  ImportHelper helper;
};

TEST_F(ImportHelperFiles, FilterIndexesSelectReadableFormatsInOrder) {
  const std::string buffer = FileBuffer(folder.Write("a.txt", "1\n"));
  ImportHelper::ReadErrors error;
  // fileType goes in as a filter index and comes back as the format's position, which is one less
  // because "All Files" holds index 1: 18 becomes 17. An index of 0 or below gives position 1.
  for (const auto& [index, position] : std::vector<std::pair<int, int>>{{2, 1}, {18, 17}, {0, 1}, {-3, 1}, {7, 6}}) {
    int fileType = index;
    ASSERT_TRUE(helper.CheckFilesBeforeRead(buffer.c_str(), fileType, nullptr, error, true)) << index;
    EXPECT_EQ(fileType, position) << index;
    EXPECT_EQ(error, ImportHelper::NoError);
  }
  // Taking one off would give 20 here. The answer is 17, the text format, found from the file
  // a.txt.
  int detect = 21;  // "Supported Files" detects like "All Files"
  ASSERT_TRUE(helper.CheckFilesBeforeRead(buffer.c_str(), detect, nullptr, error, true));
  EXPECT_EQ(detect, 17);
}

TEST_F(ImportHelperFiles, FileCheckErrors) {
  fs::create_directory(folder.Path() / "sub");
  folder.Write("a.txt", "1\n");
  folder.Write("b.txt", "2\n");
  ImportHelper::ReadErrors error;

  // Filter 18 is the text format, which takes a single file.
  int fileType = 18;
  EXPECT_FALSE(helper.CheckFilesBeforeRead(FileBuffer(folder.Path(), {"a.txt", "b.txt"}).c_str(), fileType,
                                           nullptr, error, true));
  EXPECT_EQ(error, ImportHelper::OneFileAtATime);
  EXPECT_FALSE(helper.WasCancelledByUser()) << "a refusal the user did not ask for";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Text Files (*.txt; *.dat) can only be imported one at a time.\n\n Import will be aborted.");

  // The folder is tried in both places, since a check of the first name alone would miss the
  // second case. Two names with the text format would also break the one-file rule, but the folder
  // is what gets reported.
  for (const std::vector<std::string>& names : {std::vector<std::string>{"sub", "a.txt"},
                                                std::vector<std::string>{"a.txt", "sub"}}) {
    ui.messages.clear();
    fileType = 18;
    EXPECT_FALSE(helper.CheckFilesBeforeRead(FileBuffer(folder.Path(), names).c_str(), fileType, nullptr, error,
                                             true));
    EXPECT_EQ(error, ImportHelper::PathIsFolder);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Directories can not be imported.");
  }

  ui.messages.clear();
  fileType = 18;
  // Unlike a folder or too many files, a missing path gives an error code and no message, so
  // telling the user is left to the caller.
  EXPECT_FALSE(helper.CheckFilesBeforeRead(FileBuffer((folder.Path() / "none.txt").string()).c_str(), fileType,
                                           nullptr, error, true));
  EXPECT_EQ(error, ImportHelper::PathDoesNotExist);
  EXPECT_TRUE(ui.messages.empty());

  fileType = 1;  // detection: nothing takes a file without an extension match when the user cancels
  EXPECT_FALSE(helper.CheckFilesBeforeRead(FileBuffer(folder.Write("c.log", "x\n")).c_str(), fileType, nullptr,
                                           error, true));
  // This one code covers both a cancelled question and an unknown format. WasCancelledByUser is
  // what tells them apart.
  EXPECT_EQ(error, ImportHelper::CancelledOrUnknown);
  EXPECT_TRUE(helper.WasCancelledByUser()) << "the file type question was cancelled";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ImportHelperFiles, SeveralFilesOfAMultipleFileFormatAreOrderedByTheUser) {
  folder.Write("one.xml", "1");
  folder.Write("two.xml", "22");
  // The buffer is not const, and data() is passed below, because the check writes the user's order
  // back into it.
  std::string buffer = FileBuffer(folder.Path().string(), {"one.xml", "two.xml"});
  ImportHelper::ReadErrors error;
  const std::string one = (folder.Path() / "one.xml").string(), two = (folder.Path() / "two.xml").string();

  // Cancelling the order question stops the whole import and counts as the user's own choice.
  ui.sortOk = false;
  int fileType = 4;  // "Brookside Ver. 2.6 XML Files (*.xml)" takes several files
  EXPECT_FALSE(helper.CheckFilesBeforeRead(buffer.data(), fileType, nullptr, error, true));
  EXPECT_EQ(error, ImportHelper::CancelledOrUnknown);
  EXPECT_TRUE(helper.WasCancelledByUser());

  ui.sortOk = true;
  ui.sortedAnswer = {two, one};
  ui.sortDontShowAgain = true;
  fileType = 4;
  ASSERT_TRUE(helper.CheckFilesBeforeRead(buffer.data(), fileType, nullptr, error, true));
  EXPECT_FALSE(helper.WasCancelledByUser());
  EXPECT_EQ(fileType, 3);
  // The question gets full paths in the order of the buffer, although the buffer is built from the
  // folder and bare names.
  EXPECT_EQ(ui.sorted, (std::vector<std::string>{one, two}));
  // The same names in another order take the same room, so the buffer can be rewritten in place.
  EXPECT_EQ(buffer, FileBuffer(folder.Path().string(), {"two.xml", "one.xml"}));
  EXPECT_EQ(ui.profile["DontShowAgainMessages/DontShowSprSortFiles"], 1);

  // Not asked again; and an answer that is not a new order of the same
  // files never reaches the buffer.
  fileType = 4;
  ASSERT_TRUE(helper.CheckFilesBeforeRead(buffer.data(), fileType, nullptr, error, true));
  // The cancelled call and the answered one make two; the stored setting keeps the third from
  // asking.
  EXPECT_EQ(ui.sortCalls, 2);
  // Clearing the profile forgets the "don't show again" setting, so that the question can come up
  // once more.
  ui.profile.clear();
  ui.sortedAnswer = {one, one + "-much-longer-name"};
  const std::string before = buffer;
  // The import goes on with the order it had instead of failing. The assignment inside the call
  // works because in C++ it yields fileType itself, which the check can then change.
  ASSERT_TRUE(helper.CheckFilesBeforeRead(buffer.data(), fileType = 4, nullptr, error, true));
  EXPECT_EQ(buffer, before);
}

TEST_F(ImportHelperFiles, ReadsWithStoredOptionsAndHandsBackTheWizardsChoice) {
  const std::string buffer = FileBuffer(folder.Write("t.txt", "a;b\n1;2\n"));
  OvImportOpenOptions* stored = TextFile::GetImportOptions(";", false);
  MemorySpreadsheetData table;
  ASSERT_TRUE(helper.ReadSpreadsheetFile(buffer.c_str(), 18, &table, nullptr, stored, false));
  // Options from GetImportOptions are deleted whole. The structure further down lives on the
  // stack, so there FreeOpenOptions is used instead.
  SpreadsheetOpenOptions::DeleteOpenOptions(stored);
  EXPECT_EQ(table.GetNumberOfColumns(), 2);
  // Text takes the column first and then the row, both counted from 1, unlike the preview of the
  // wizard's page.
  EXPECT_EQ(table.Text(2, 2), "2");
  EXPECT_EQ(ui.wizardCalls, 0);

  ui.wizardDelimiter = ";";
  // A length of 0 with no bytes means that nothing is stored yet. The wizard then runs, and a
  // successful read fills the structure, whose bytes the caller has to free.
  OvImportOpenOptions empty{0, nullptr};
  MemorySpreadsheetData again;
  ASSERT_TRUE(helper.ReadSpreadsheetFile(buffer.c_str(), 18, &again, nullptr, &empty, false));
  EXPECT_EQ(ui.wizardCalls, 1);
  ASSERT_EQ(empty.length, 4);
  EXPECT_EQ(std::vector<unsigned char>(empty.bytes, empty.bytes + 4), (std::vector<unsigned char>{1, 0, ';', 0}))
      << "a private copy, still there after the reader closed";
  SpreadsheetOpenOptions::FreeOpenOptions(&empty);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ImportHelperFiles, CancellingIsSilent) {
  const std::string text = FileBuffer(folder.Write("t.txt", "a\n"));
  ui.wizardOk = false;
  OvImportOpenOptions empty{0, nullptr};
  MemorySpreadsheetData table;
  EXPECT_FALSE(helper.ReadSpreadsheetFile(text.c_str(), 18, &table, nullptr, &empty, false));
  // After a cancelled wizard the structure is still empty, so there is nothing to free and the
  // next read would ask again.
  EXPECT_EQ(empty.bytes, nullptr);
  EXPECT_TRUE(helper.WasCancelledByUser()) << "the wizard was cancelled";

  // Break during a CSV read.
  std::string big;
  while (big.size() < (3u << 20)) big += "1.5,2.5,3.5,text\n";
  // The text is grown to at least 3 MiB so that the read reports progress, since Break can take
  // effect only through a progress call.
  const std::string csv = FileBuffer(folder.Write("big.csv", big));
  ui.progressBreakAt = 1.0f;
  EXPECT_FALSE(helper.ReadSpreadsheetFile(csv.c_str(), 7, &table, nullptr, nullptr, false));
  EXPECT_GE(ui.progressCalls, 1);
  EXPECT_TRUE(helper.WasCancelledByUser()) << "Break was pressed";
  EXPECT_EQ(ui.progressText, "Loading data file...");
  EXPECT_TRUE(ui.messages.empty());

  helper.SetThrowExceptionOnError(true);
  // In the throwing mode a cancelled read no longer returns false. It has an exception type of its
  // own, so a caller can keep it apart from a real failure.
  EXPECT_THROW(helper.ReadSpreadsheetFile(csv.c_str(), 7, &table, nullptr, nullptr, false), CancelException);
}

// A named pipe waits in its open until a writer comes, and the readers open
// a file twice (once for its type, once to read it): it is refused by its
// kind, without being opened, whether the format is chosen, detected or
// was checked before.
TEST_F(ImportHelperFiles, ANamedPipeIsRefusedWithoutBeingOpened) {
  const std::string pipe = (folder.Path() / "table.csv").string();
  // No process ever writes to this pipe, so if a reader opened it the test would hang instead of
  // failing an expectation.
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  const std::string reason = "'" + pipe +
                             "' is not a regular file but a named pipe, a socket or a device, which can not be "
                             "imported. Save its contents to a file first.";
  // 1 detects the format, 7 is CSV and 18 is text. The name ends in .csv, so detection has an
  // extension to go by and still has to refuse the file.
  for (const int chosen : {1, 7, 18}) {
    ui.messages.clear();
    int fileType = chosen;
    ImportHelper::ReadErrors error = ImportHelper::NoError;
    EXPECT_FALSE(helper.CheckFilesBeforeRead(FileBuffer(pipe).c_str(), fileType, nullptr, error, true)) << chosen;
    EXPECT_EQ(ImportHelper::NotARegularFile, error) << chosen;
    ASSERT_EQ(1u, ui.messages.size()) << chosen;
    EXPECT_EQ(reason, ui.messages[0].text);
  }
  ui.messages.clear();
  MemorySpreadsheetData table;
  // This is the one read in these tests whose last argument is true, and no check is made first.
  // ReadSpreadsheetFile therefore has to refuse the pipe itself and can not lean on
  // CheckFilesBeforeRead.
  EXPECT_FALSE(helper.ReadSpreadsheetFile(FileBuffer(pipe).c_str(), 7, &table, nullptr, nullptr, true));
  ASSERT_EQ(1u, ui.messages.size());
  EXPECT_EQ(reason, ui.messages[0].text);
}

// A table another process holds with an exclusive lock may be half
// written: the read is refused with that reason, whether the format is
// chosen or detected. A shared lock is
// another reader's: the table is read under it.
TEST_F(ImportHelperFiles, ATableLockedExclusivelyByAnotherProcessIsNotRead) {
  const std::string csv = folder.Write("held.csv", "a,b\n1,2\n3,4\n");
  const std::string reason =
      "The file '" + csv + "' is locked by another program, which may be writing it. Close it there first.";
  // The kinds are listed one by one because a lock taken through one interface need not show up
  // through another. The five-byte case shows that a write lock on part of the file is enough to
  // refuse it.
  const struct {
    const char* what;
    ForeignLockHolder::Kind kind;
    bool refused;
  } cases[] = {{"lockf", ForeignLockHolder::Lockf, true},
               {"fcntl write lock on five bytes", ForeignLockHolder::RecordWriteInTheMiddle, true},
               {"exclusive flock", ForeignLockHolder::FlockExclusive, true},
               {"open file description write lock", ForeignLockHolder::DescriptionWrite, true},
               {"shared flock", ForeignLockHolder::FlockShared, false},
               {"fcntl read lock", ForeignLockHolder::RecordRead, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder is another process because record locks do not conflict within the process that
    // owns them. It lives for one turn of the loop, so the next kind starts on a file without the
    // previous lock.
    ForeignLockHolder holder(csv, c.kind);
    // Without this check the shared cases would pass even if no lock had been taken.
    ASSERT_TRUE(holder.Holds());
    for (const int chosen : {1, 7}) {
      ui.messages.clear();
      MemorySpreadsheetData table;
      EXPECT_EQ(helper.ReadSpreadsheetFile(FileBuffer(csv).c_str(), chosen, &table, nullptr, nullptr, false),
                !c.refused);
      if (!c.refused) {
        EXPECT_TRUE(ui.messages.empty());
        continue;
      }
      ASSERT_EQ(1u, ui.messages.size());
      EXPECT_EQ(reason, ui.messages[0].text);
    }
  }
  // With the holders gone the same file reads well, which shows that the lock, and not the
  // content, caused the refusals.
  ui.messages.clear();
  MemorySpreadsheetData table;
  EXPECT_TRUE(helper.ReadSpreadsheetFile(FileBuffer(csv).c_str(), 7, &table, nullptr, nullptr, false));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ImportHelperFiles, FailuresAreReportedWithTheReadersText) {
  MemorySpreadsheetData table;
  EXPECT_FALSE(helper.ReadSpreadsheetFile(FileBuffer(folder.Write("e.txt", "")).c_str(), 18, &table, nullptr,
                                          nullptr, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The selected file does not contain any data. Import will be aborted.");

  ui.messages.clear();
  // The length 3 is needed: without it the string would end at the '\0' and the file would hold a
  // single "a".
  EXPECT_FALSE(helper.ReadSpreadsheetFile(FileBuffer(folder.Write("b.txt", std::string("a\0b", 3))).c_str(), 18,
                                          &table, nullptr, nullptr, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The file could not be opened.");
  EXPECT_EQ(ui.messages[0].details.rfind("This file appears to be a binary file", 0), 0u);
  EXPECT_FALSE(helper.WasCancelledByUser()) << "a failure the caller reports";

  ui.messages.clear();
  const std::string badCsv = FileBuffer(folder.Write("bad.csv", "a,b\n#,c\n"));
  EXPECT_FALSE(helper.ReadSpreadsheetFile(badCsv.c_str(), 7, &table, nullptr, nullptr, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Data could not be read from the file. Import will be aborted.");
  EXPECT_EQ(ui.messages[0].details, "Failed to read file. Line 2, character 1: the character '#'.");

  // The two parts of the message box come back as two exceptions: the text as the outer one and
  // the details as its inner one. No message is shown as well.
  ui.messages.clear();
  helper.SetThrowExceptionOnError(true);
  try {
    helper.ReadSpreadsheetFile(badCsv.c_str(), 7, &table, nullptr, nullptr, false);
    // Reached only when the read returns normally, so a missing exception does not pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(std::string(error.Why()), "Data could not be read from the file. Import will be aborted.");
    ASSERT_NE(error.GetInnerException(), nullptr);
    EXPECT_EQ(std::string(error.GetInnerException()->Why()), "Failed to read file. Line 2, character 1: the character '#'.");
  }
  EXPECT_TRUE(ui.messages.empty());

  // Throwing is switched off first so that the next read can show what quiet mode does alone: it
  // still returns false, but says nothing.
  helper.SetThrowExceptionOnError(false);
  helper.SetVerboseMode(false, false);
  EXPECT_FALSE(helper.ReadSpreadsheetFile(badCsv.c_str(), 7, &table, nullptr, nullptr, false));
  EXPECT_TRUE(ui.messages.empty()) << "messages switched off";
}

// A save over a file that fails half-way leaves the old file as it was, and
// neither a failed nor a good save leaves anything else beside it.
TEST_F(ImportHelperFiles, AFailedSaveKeepsTheFileItWouldHaveReplaced) {
  const fs::path kept = folder.Write("kept.txt", "the table saved before\n");
  MemorySpreadsheetData table(2, 1);
  table.Set(1, 1, "two\nlines");  // a text file cannot hold it
  table.Set(2, 1, "1.5");
  // The first cell already fails, and the old text must still be there, so the target can not be
  // emptied before the new content is complete.
  EXPECT_FALSE(helper.WriteSpreadsheetFile(kept.c_str(), 3, &table, nullptr, nullptr));
  EXPECT_EQ(filetest::ReadAll(kept.string()), "the table saved before\n");
  table.Set(1, 1, "x");
  ASSERT_TRUE(helper.WriteSpreadsheetFile(kept.c_str(), 3, &table, nullptr, nullptr));
  // A tab stands between the columns and each row ends in "\r\n".
  EXPECT_EQ(filetest::ReadAll(kept.string()), "x\t1.5\r\n");
  // The listing would show a temporary file left behind by either save. With one name expected,
  // the unspecified order of a directory walk does not matter.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kept.txt"});
  // A file only its owner may read keeps that after it is saved over.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  // The content is the same as before; this save is about the mode, which a new file put in the
  // old one's place would not have by itself.
  ASSERT_TRUE(helper.WriteSpreadsheetFile(kept.c_str(), 3, &table, nullptr, nullptr));
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ImportHelperFiles, WritingPicksTheFormatAndTheExtension) {
  MemorySpreadsheetData table(2, 1);
  table.Set(1, 1, "x");
  table.Set(2, 1, "1.5");
  // Save filter 3 is "Text File (*.txt)".
  ASSERT_TRUE(helper.WriteSpreadsheetFile((folder.Path() / "table.csv").c_str(), 3, &table, nullptr, nullptr));
  // An extension that does not fit the chosen format is kept and the right one is added after it,
  // so table.csv becomes table.csv.txt. The comparison ignores case, which is why table.TXT below
  // keeps its name.
  EXPECT_EQ(filetest::ReadAll((folder.Path() / "table.csv.txt").string()), "x\t1.5\r\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "table.csv"));
  ASSERT_TRUE(helper.WriteSpreadsheetFile((folder.Path() / "table.TXT").c_str(), 3, &table, nullptr, nullptr));
  EXPECT_TRUE(fs::exists(folder.Path() / "table.TXT"));
  // File type 0 leaves the choice to the extension, and .dif is one that can be saved. The bare
  // file name, without its folder, goes into the header.
  ASSERT_TRUE(helper.WriteSpreadsheetFile((folder.Path() / "by-name.dif").c_str(), 0, &table, nullptr, nullptr));
  EXPECT_EQ(filetest::ReadAll((folder.Path() / "by-name.dif").string()).rfind("TABLE\r\n0,1\r\n\"by-name.dif\"", 0),
            0u);
  EXPECT_TRUE(ui.messages.empty());

  // Both ways to end up without a format: 4 lies past the three save filters, and .csv can be read
  // but is not among the formats for saving.
  EXPECT_FALSE(helper.WriteSpreadsheetFile((folder.Path() / "t.xyz").c_str(), 4, &table, nullptr, nullptr));
  EXPECT_FALSE(helper.WriteSpreadsheetFile((folder.Path() / "t.csv").c_str(), 0, &table, nullptr, nullptr));
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& message : ui.messages) {
    EXPECT_EQ(message.text, "File could not be written.");
    EXPECT_EQ(message.details,
              "Save not supported for the current file format\nor the file format could not be deduced.");
    EXPECT_EQ(message.title, "Save As");
  }

  ui.messages.clear();
  table.Set(1, 1, "two\nlines");
  // Here the format is known and the writing itself fails, so the text differs from the one for a
  // format that could not be found.
  EXPECT_FALSE(helper.WriteSpreadsheetFile((folder.Path() / "broken.txt").c_str(), 3, &table, nullptr, nullptr));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Data could not be written to the file.");
}

TEST_F(ImportHelperFiles, TheFileTypeQuestionCanBeAnswered) {
  // Text among the formats that may read a text file of an unknown
  // extension: Brookside, Brookside XML, CSV, DIF, the Excel, Galactic SPC,
  // JCAMP-DX, Lotus, MATLAB, Pemlo, NSAS and Text formats.
  ui.chosen = 12;
  MemorySpreadsheetData table;
  // The extension .log settles nothing, so detection has to ask, and the scripted answer lets the
  // read go on. The same question left unanswered ends the import in FileCheckErrors.
  ASSERT_TRUE(helper.ReadSpreadsheetFile(FileBuffer(folder.Write("t.log", "a\tb\n")).c_str(), 1, &table, nullptr,
                                         nullptr, false));
  EXPECT_EQ(ui.choices, 1);
  EXPECT_EQ(table.Text(2, 1), "b") << "the wizard's preset delimiter is the tab";
}

}  // namespace
