// A project file shared with other processes: readers beside readers, a
// writer alone, and a save whose new file another process tries to open
// between its rename into place and the source's reopening of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "UnpackingSourceSupport.h"
#include "platform/win/ShareLock.h"

using namespace compoundtest;
using namespace unpackingtest;
using Source = CompoundFileStreamSource;

namespace {

// What another process finds when it opens path for reading (others may
// read) or for writing (alone) at this moment: 'o' opened, 'r' refused by
// a holder's share, 'f' not opened for another reason.
char OtherProcessOpens(const std::string& path, bool write) {
  int answer[2];
  if (::pipe(answer) != 0) return '?';
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    OvShareLock lock;
    const bool opened = lock.Acquire(path, true, write, write, true);
    const char c = opened ? 'o' : lock.WasRefused() ? 'r' : 'f';
    if (::write(answer[1], &c, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  ::close(answer[1]);
  char c = '?';
  if (::read(answer[0], &c, 1) != 1) c = '?';
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return c;
}

class SharedProject : public ProjectFixture {
protected:
  void TearDown() override { Source::AfterRenameHook() = nullptr; }
};

}  // namespace

TEST_F(SharedProject, ReadersShareTheFileAndAWriterHasItAlone) {
  MakeProject(path, {{"a", Pattern(3000, 1)}});
  struct Case {
    bool holderReadOnly;
    char reader, writer;
  } cases[] = {
      {true, 'o', 'r'},   // a reader lets readers in, keeps writers out
      {false, 'r', 'r'},  // a writer keeps everyone out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holderReadOnly ? "held by a reader" : "held by a writer");
    auto source = OpenSource(path, c.holderReadOnly);
    EXPECT_EQ(OtherProcessOpens(path, false), c.reader);
    EXPECT_EQ(OtherProcessOpens(path, true), c.writer);
    EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
    EXPECT_EQ(OtherProcessOpens(path, true), 'o') << "free once closed";
  }
}

TEST_F(SharedProject, AReaderAtTheMomentAfterTheRenameIsRefusedAndTheSaveReopensItsFile) {
  MakeProject(path, {{"model", Pattern(4000, 1)}, {"kept", "kept"}});
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("model"), Pattern(2500, 7)));
  char atRename = 0;
  std::string renamedOnto;
  Source::AfterRenameHook() = [&](const std::string& target) {
    renamedOnto = target;
    // The new file stands at the project's name, not yet reopened: another
    // process that opens it now must be refused, not take it.
    atRename = OtherProcessOpens(target, false);
  };
  EXPECT_EQ(source->CopyToBlockFile(false), Source::NoError) << source->GetLastErrorText().GetString();
  Source::AfterRenameHook() = nullptr;
  EXPECT_EQ(renamedOnto, path);
  EXPECT_EQ(atRename, 'r');
  // The source holds its saved file and goes on working on it.
  EXPECT_FALSE(source->IsDirty());
  EXPECT_EQ(OtherProcessOpens(path, false), 'r');
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(2500, 7));
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), (Streams{{"model", Pattern(2500, 7)}, {"kept", "kept"}}));
}

TEST_F(SharedProject, AReservationIsTakenOverByTheNextOpenOfTheFileInThisProcessOnly) {
  MakeProject(path, {{"a", "a"}});
  {
    OvShareLock reserved;
    ASSERT_TRUE(reserved.Reserve(path));
    EXPECT_EQ(OtherProcessOpens(path, false), 'r') << "held against everyone else";
    OvShareLock taken;
    ASSERT_TRUE(taken.Acquire(path, true, false, false, true)) << "this process takes it over";
    reserved.Release();
    // Now held as a reader's: other readers come in, writers stay out.
    EXPECT_EQ(OtherProcessOpens(path, false), 'o');
    EXPECT_EQ(OtherProcessOpens(path, true), 'r');
  }
  {
    OvShareLock reserved;
    ASSERT_TRUE(reserved.Reserve(path));
  }
  EXPECT_EQ(OtherProcessOpens(path, true), 'o') << "a reservation nobody took goes with its object";
}

// Save As, as the program does it: the new file is renamed into place, the
// old project closed and the new one opened. Another process that opened
// the new file in between would make the Save As, landed, end with a
// project that cannot be opened; the new file is held from before its
// rename until the open takes it over.
TEST_F(SharedProject, TheNewFileOfASaveAsIsHeldFromItsRenameUntilTheSourceOpensIt) {
  MakeProject(path, {{"model", Pattern(4000, 1)}});
  const std::string copy = dir.File("copy.otp");
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("model"), Pattern(2500, 3)));
  char atRename = 0;
  Source::AfterRenameHook() = [&](const std::string& target) { atRename = OtherProcessOpens(target, false); };
  ASSERT_EQ(source->SaveAs(copy.c_str()), Source::NoError) << source->GetLastErrorText().GetString();
  Source::AfterRenameHook() = nullptr;
  EXPECT_EQ(atRename, 'r') << "refused at the moment after the rename";
  EXPECT_EQ(OtherProcessOpens(copy, false), 'r') << "still held before the source opens it";
  EXPECT_EQ(OtherProcessOpens(path, false), 'r') << "the old project is still open";

  ASSERT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(OtherProcessOpens(copy, true), 'r') << "held through the close of the old project";
  EXPECT_EQ(OtherProcessOpens(path, true), 'o') << "the old project is free";
  source->SetCompoundFileName(copy.c_str());
  source->SetDirectoryName(Source::GetTempFolderName(base.c_str(), copy.c_str()).GetString());
  ASSERT_EQ(source->Open(Source::NewFolder, false), Source::NoError) << source->GetLastErrorText().GetString();
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(2500, 3));
  EXPECT_EQ(OtherProcessOpens(copy, false), 'r') << "held as the open project";
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(OtherProcessOpens(copy, true), 'o') << "free once closed: the hold went with the open";
}

TEST_F(SharedProject, AHeldSaveAsFileThatTheSourceDoesNotOpenIsLetGoByTheNextOpen) {
  MakeProject(path, {{"model", Pattern(100, 1)}});
  const std::string copy = dir.File("copy.otp");
  auto source = OpenSource(path);
  ASSERT_EQ(source->SaveAs(copy.c_str()), Source::NoError) << source->GetLastErrorText().GetString();
  EXPECT_EQ(OtherProcessOpens(copy, false), 'r');
  // The caller went back to the old project instead.
  ASSERT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  ASSERT_EQ(source->Open(Source::NewFolder, false), Source::NoError) << source->GetLastErrorText().GetString();
  EXPECT_EQ(OtherProcessOpens(copy, true), 'o');
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

namespace {

// Two processes that open path at the same moment, each with the share
// given: both wait on one pipe and are let go together when it closes;
// each tells what it got ('o' opened, 'r' refused by a share, 'f' failed)
// and holds it until the other has answered, so that the one that lost
// meets the winner's share, not a file let go again.
std::string TwoOpenersReleasedTogether(const std::string& path, const bool shares[2][4]) {
  int barrier[2], answers[2], done[2];
  if (::pipe(barrier) != 0 || ::pipe(answers) != 0 || ::pipe(done) != 0) return "no pipes";
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    if (children[i] == 0) {
      ::close(barrier[1]);
      ::close(answers[0]);
      ::close(done[1]);
      char c = 0;
      if (::read(barrier[0], &c, 1) != 0) ::_exit(2);
      OvShareLock lock;
      const bool opened = lock.Acquire(path, shares[i][0], shares[i][1], shares[i][2], shares[i][3]);
      c = opened ? 'o' : lock.WasRefused() ? 'r' : 'f';
      if (::write(answers[1], &c, 1) != 1) ::_exit(2);
      if (::read(done[0], &c, 1) != 0) ::_exit(2);
      ::_exit(0);
    }
  }
  ::close(barrier[0]);
  ::close(answers[1]);
  ::close(done[0]);
  ::close(barrier[1]);  // both go
  std::string got;
  char c = 0;
  while (got.size() < 2 && ::read(answers[0], &c, 1) == 1) got += c;
  ::close(answers[0]);
  ::close(done[1]);
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  return got;
}

}  // namespace

// Two programs that want the project alone and start at the same moment:
// one always has it, the other is refused by its share. Announcing first
// and checking afterwards, two at once could each meet the other's
// announcement, and both give up; a retry after the same wait met the same
// tie again.
TEST_F(SharedProject, OfTwoWritersReleasedTogetherOneAlwaysHasTheFile) {
  MakeProject(path, {{"a", "a"}});
  // A writer's share, and the check of the document before it opens a
  // project to change it (read, others kept out).
  const bool writer[4] = {true, true, true, true};
  const bool check[4] = {true, false, true, true};
  const struct {
    const char* what;
    const bool* first;
    const bool* second;
  } pairs[] = {{"two writers", writer, writer}, {"two checks", check, check}, {"a writer and a check", writer, check}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.what);
    const bool shares[2][4] = {{pair.first[0], pair.first[1], pair.first[2], pair.first[3]},
                               {pair.second[0], pair.second[1], pair.second[2], pair.second[3]}};
    int ties = 0;
    for (int round = 0; round < 150; ++round) {
      const std::string got = TwoOpenersReleasedTogether(path, shares);
      ASSERT_EQ(got.size(), 2u) << got;
      const auto opened = std::count(got.begin(), got.end(), 'o');
      EXPECT_EQ(std::count(got.begin(), got.end(), 'f'), 0) << "round " << round;
      EXPECT_EQ(opened, 1) << "round " << round << ": " << got;
      ties += opened == 0;
    }
    EXPECT_EQ(ties, 0);
  }
}
