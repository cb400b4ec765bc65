// Saving the unpacking source back into its compound file, closing, Save As
// and compaction.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "UnpackingSourceSupport.h"
#include "platform/win/ShareLock.h"
#include "streams/compound/CompoundFileServer.h"
#include "utilities/Exception.h"

using namespace compoundtest;
using namespace unpackingtest;
using Source = CompoundFileStreamSource;

namespace {

// An empty subclass, so these tests get a suite name of their own. The project path and the
// helpers that open a source and name its folder come from the base fixture.
class SaveCompact : public ProjectFixture {};

// The one-argument form of file_size throws on a missing file, so a lost project ends the test as
// a failure instead of giving a size to compare.
std::uintmax_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

}  // namespace

// Puts an edit, a deletion and a scratch stream through one save, then reads the file through a
// second source while the first is still open, and once more after the close.
TEST_F(SaveCompact, SaveBringsChangesDeletionsButNoScratchStreamsIntoTheFile) {
  MakeProject(path, {{"model", Pattern(4000, 1)}, {"old", "to be deleted"}, {"kept", Pattern(1500, 2)}});
  auto source = OpenSource(path);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(4000, 1));
  EXPECT_EQ(ReadAllFrom(source->GetIStream("kept")), Pattern(1500, 2));
  // The new bytes are fewer than the old 4000, so a save that left the old tail in place would
  // show in the comparisons below.
  ASSERT_TRUE(WriteTo(source->GetOStream("model"), Pattern(2100, 9)));
  source->DeleteSource("old");
  ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), "work"));
  ASSERT_TRUE(source->IsDirty());

  // With false the save applies what changed: the new model goes in, old goes out, and scratch
  // stays in the folder.
  ASSERT_EQ(source->CopyToBlockFile(false), Source::NoError) << source->GetLastErrorText().GetString();
  EXPECT_FALSE(source->IsDirty());
  {
    // A direct source on the saved file sees the new bytes at once.
    PureCompoundFileStreamSource direct;
    ASSERT_TRUE(direct.Open(path.c_str(), true));
    EXPECT_EQ(ReadAllFrom(direct.GetIStream("model")), Pattern(2100, 9));
    EXPECT_EQ(ReadAllFrom(direct.GetIStream("kept")), Pattern(1500, 2));
    // The deleted stream and the scratch stream are looked for by name, since reading the good
    // streams would not reveal an extra one.
    EXPECT_FALSE(direct.StreamExists("old"));
    EXPECT_FALSE(direct.StreamExists("scratch"));
  }
  // The source goes on working on the saved file.
  EXPECT_EQ(ReadAllFrom(source->GetIStream("scratch")), "work");
  // A change made after the first save makes the source dirty again, so the Close below has
  // something to store.
  ASSERT_TRUE(WriteTo(source->GetOStream("later"), "l"));
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_FALSE(Exists(TempFolderOf(path)));
  // The whole map is compared, so a leftover old or scratch stream fails here as surely as a
  // missing one.
  EXPECT_EQ(ReadProject(path),
            (Streams{{"model", Pattern(2100, 9)}, {"kept", Pattern(1500, 2)}, {"later", "l"}}));
}

// Runs the same four steps (edit a, delete b, write scratch, change the folder copy of read) in
// both save modes, with and without a second handle on the file. Stream c is not touched, so its
// presence in the four results shows that a stream without a folder copy is carried over.
TEST_F(SaveCompact, AllFilesModeCopiesEveryFolderFileAndKeepsDeletedStreams) {
  // A file that another handle also uses is saved in place rather than
  // replaced; both ways give the same streams.
  struct Case {
    // Passed to CopyToBlockFile. When true, the folder's files are stored as they are: scratch
    // goes in, read takes its altered bytes, and the deletion of b is not carried out.
    bool allFiles;
    // When true, a second read-only handle stays open during the save.
    bool shared;
    Streams expected;
  } cases[] = {
      {false, false, {{"a", "A2"}, {"c", "c"}, {"read", "r"}}},
      {false, true, {{"a", "A2"}, {"c", "c"}, {"read", "r"}}},
      {true, false, {{"a", "A2"}, {"b", "b"}, {"c", "c"}, {"read", "changed behind"}, {"scratch", "s"}}},
      {true, true, {{"a", "A2"}, {"b", "b"}, {"c", "c"}, {"read", "changed behind"}, {"scratch", "s"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.allFiles ? "all files" : "changed files") + (c.shared ? ", shared" : ""));
    MakeProject(path, {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"read", "r"}});
    auto source = OpenSource(path);
    CompoundFile other;
    if (c.shared) {
      // Opened before the save and closed after it, so the file is in use by two handles at the
      // moment that matters.
      ASSERT_EQ(other.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    }
    ASSERT_TRUE(WriteTo(source->GetOStream("a"), "A2"));
    source->DeleteSource("b");
    ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), "s"));
    // A stream only read is known to equal the file's: its copy is not
    // stored again (here it was changed behind the source's back to show it).
    EXPECT_EQ(ReadAllFrom(source->GetIStream("read")), "r");
    // Written straight into the folder, past the source, which therefore has no note of a change.
    // The stored result tells whether the copy was taken: "r" if not, "changed behind" if so.
    WriteAll(TempFolderOf(path) + "/read", "changed behind");
    ASSERT_EQ(source->CopyToBlockFile(c.allFiles), Source::NoError) << source->GetLastErrorText().GetString();
    EXPECT_FALSE(source->IsDirty());
    other.Close();
    EXPECT_EQ(ReadProject(path), c.expected);
    EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
    // The next case builds its project under the same path, so the file of this one is removed
    // first.
    ASSERT_EQ(::unlink(path.c_str()), 0);
  }
}

// A refused save must lose nothing: the source stays dirty, the folder stays, and the file keeps
// its bytes.
TEST_F(SaveCompact, ReadOnlySourceRefusesToSaveAndStaysDirty) {
  MakeProject(path, {{"a", "a"}});
  const std::string before = ReadAll(path);
  auto source = OpenSource(path, true);
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "changed"));
  EXPECT_EQ(source->CopyToBlockFile(false), Source::CompoundFileUnavailable);
  EXPECT_TRUE(source->IsDirty());
  // Close with KeepChanges has to save first, so it fails for the same reason as the direct save.
  // The source stays open after that, which is why a second Close with DiscardChanges can still
  // succeed.
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::CompoundFileUnavailable);
  EXPECT_TRUE(IsFolder(TempFolderOf(path))) << "nothing removed after a refused save";
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(ReadAll(path), before);
  // Compaction of a read-only project does nothing.
  auto again = OpenSource(path, true);
  // Unlike a save, compaction of a read-only source gives no error, so a caller can't tell from an
  // exception that nothing was done.
  EXPECT_NO_THROW(again->CompactCompoundFile());
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(again->Close(Source::DiscardChanges, false), Source::NoError);
}

// Reading unpacks a stream into the folder but is no change, so even a Close that keeps changes
// must leave the file alone.
TEST_F(SaveCompact, CloseOfCleanSourceCopiesNothingAndReleasesTheFile) {
  MakeProject(path, {{"a", Pattern(3000, 5)}});
  const std::string before = ReadAll(path);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  auto source = OpenSource(path);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), Pattern(3000, 5));
  // The server is registered while the source has the file open. Finding none after the Close
  // shows that the source gave up the last reference.
  EXPECT_NE(CompoundFileServer::Find(path.c_str()), nullptr);
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(CompoundFileServer::Find(path.c_str()), nullptr);
  EXPECT_FALSE(Exists(TempFolderOf(path)));
  EXPECT_EQ(ReadAll(path), before);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // Equal bytes alone would not prove this, because a save that replaced the file with an
  // identical one would also pass. A replacement would have another inode number.
  EXPECT_EQ(after.st_ino, st.st_ino) << "the file was not rewritten";
  // Ready for another Open.
  EXPECT_EQ(source->Open(Source::NewFolder, false), Source::NoError);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), Pattern(3000, 5));
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

// Opens the project through a symbolic link and saves it. A save that renames a new file into
// place could turn the link into a plain file or lose the mode bits, so both are checked.
TEST_F(SaveCompact, SavingKeepsPermissionsAndALinkToTheProject) {
  MakeProject(path, {{"a", "a"}});
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::string link = dir.File("link.otp");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  auto source = OpenSource(link);
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "new"));
  ASSERT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  struct stat st {};
  // lstat looks at the link itself, while the stat further down follows it to the project file.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and keeps the permission and set-id bits, so
  // the value can be compared with the 0640 set above.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadProject(path), (Streams{{"a", "new"}}));
  // Nothing is left beside the project.
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
    names.insert(item.path().filename().string());
  // An exact set, so a temporary file of the save would show up whatever its name.
  EXPECT_EQ(names, (std::set<std::string>{"base", "link.otp", "project.otp"}));
}

// Damages one stream and changes another. The save has to read the damaged one as well, because a
// file with no other user is saved by writing a new one that holds the untouched streams too.
TEST_F(SaveCompact, SaveThatCannotReadAStoredStreamSavesNothingAndDeletesNothing) {
  MakeProject(path, {{"a", "a"}, {"broken", Pattern(3000, 3)}});
  {
    // The stream's recorded size claims more than its chain holds.
    std::string bytes = ReadAll(path);
    const std::size_t slot = FindSlot(bytes, "broken");
    ASSERT_NE(slot, std::string::npos);
    // The stream holds 3000 bytes, so a recorded size of 9000 makes reading it to its end fail.
    PutU32(bytes, slot + 313, 9000);
    WriteAll(path, bytes);
  }
  const std::string before = ReadAll(path);
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "changed"));
  EXPECT_NE(source->CopyToBlockFile(false), Source::NoError);
  EXPECT_FALSE(source->GetLastErrorText().IsEmpty());
  EXPECT_TRUE(source->IsDirty());
  EXPECT_EQ(ReadAll(path), before) << "the project file is as it was";
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "changed") << "the change is still in the folder";
  // Save As reads the stored streams too and fails at the same place. It must not leave a partly
  // written target behind.
  EXPECT_NE(source->SaveAs(dir.File("copy.otp").c_str()), Source::NoError);
  EXPECT_FALSE(Exists(dir.File("copy.otp")));
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(ReadAll(path), before);
}

// Save As takes in the unsaved state of the source but leaves the source on its old file, with its
// changes still pending there.
TEST_F(SaveCompact, SaveAsWritesAFileThatReopensEqualAndLeavesTheSourceOnItsOwn) {
  MakeProject(path, {{"a", Pattern(2000, 1)}, {"b", "b"}, {"gone", "g"}});
  const std::string copy = dir.File("copy.otp");
  WriteAll(copy, "an older file of that name");
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("b"), "B2"));
  source->DeleteSource("gone");
  ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), "s"));
  const std::string before = ReadAll(path);

  ASSERT_EQ(source->SaveAs(copy.c_str()), Source::NoError) << source->GetLastErrorText().GetString();
  // The edit of b and the deletion of gone are in the copy, and so is scratch, which an ordinary
  // save of changes leaves out.
  EXPECT_EQ(ReadProject(copy), (Streams{{"a", Pattern(2000, 1)}, {"b", "B2"}, {"scratch", "s"}}));
  // The changes are stored in the copy but not in the source's own file, so as far as that file
  // goes they are still unsaved.
  EXPECT_TRUE(source->IsDirty());
  // The source reports its file by the resolved path, so the expected name is made canonical as
  // well. A test folder reached through a link would otherwise fail the comparison.
  EXPECT_EQ(std::string(source->GetCompoundFileName()), std::filesystem::canonical(path).string());
  EXPECT_EQ(ReadAll(path), before);

  // What the application does next: reopen the source on the new file.
  ASSERT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  // File name and folder name are set together, between Close and Open, since the folder belongs
  // to one project file. With the old folder name the source would unpack the copy into the folder
  // of the first project.
  source->SetCompoundFileName(copy.c_str());
  source->SetDirectoryName(TempFolderOf(copy).c_str());
  ASSERT_EQ(source->Open(Source::NewFolder, false), Source::NoError);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("b")), "B2");
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

// Writing a new file over the open project would destroy what the source still reads from, so the
// target must be recognised as the same file under six spellings.
TEST_F(SaveCompact, SaveAsOntoTheOpenFileIsRefusedWhateverItsSpelling) {
  MakeProject(path, {{"a", "a"}});
  const std::string link = dir.File("link.otp");
  const std::string hard = dir.File("hard.otp");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  // A hard link has no target to resolve, so its canonical path differs from the project's. It can
  // be recognised by the identity of the file, but not by comparing names.
  ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
  const std::string relative = std::filesystem::relative(path).string();
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "unsaved"));
  const std::string before = ReadAll(path);
  for (const std::string& spelling :
       {path, dir.Path() + "/./project.otp", dir.Path() + "/base/../project.otp", link, hard, relative}) {
    EXPECT_EQ(source->SaveAs(spelling.c_str()), Source::CompoundFileUnavailable) << spelling;
    // The result code is shared with other refusals, so the text is checked to make sure that the
    // reason given is the open file.
    EXPECT_NE(std::string(source->GetLastErrorText().GetString()).find("open"), std::string::npos) << spelling;
    EXPECT_EQ(ReadAll(path), before) << spelling;
  }
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "unsaved");
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

// Handles on one file have to share one server whatever path they were opened by. Otherwise a save
// through one would go unnoticed by another.
TEST_F(SaveCompact, TwoSpellingsOfOnePathShareOneServer) {
  MakeProject(path, {{"a", "a"}});
  const std::string link = dir.File("link.otp");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  const std::string relative = std::filesystem::relative(path).string();
  // Makes sure that the spelling really is relative; an absolute one would make this case the same
  // as the plain path.
  ASSERT_NE(relative.front(), '/');
  auto source = OpenSource(relative);
  CompoundFileServer* server = CompoundFileServer::Find(path.c_str());
  ASSERT_NE(server, nullptr);
  // The direct source lives for one pass of the loop, so the count goes from 1 to 2 and back to 1
  // each time.
  for (const std::string& spelling : {path, dir.Path() + "/./project.otp", link, relative}) {
    PureCompoundFileStreamSource direct;
    ASSERT_TRUE(direct.Open(spelling.c_str(), false)) << spelling;
    EXPECT_EQ(CompoundFileServer::Find(spelling.c_str()), server) << spelling;
    // One reference is held by the unpacking source and one by the direct source of this pass.
    EXPECT_EQ(server->GetReferenceCount(), 2) << spelling;
  }
  EXPECT_EQ(server->GetReferenceCount(), 1);

  // While another handle uses the file, saving writes into it where it is,
  // so that the other handle sees the change.
  PureCompoundFileStreamSource direct;
  ASSERT_TRUE(direct.Open(link.c_str(), true));
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "shared change"));
  ASSERT_EQ(source->CopyToBlockFile(false), Source::NoError);
  EXPECT_EQ(ReadAllFrom(direct.GetIStream("a")), "shared change");
  // Compaction would leave the other handle on a replaced file.
  EXPECT_THROW(source->CompactCompoundFile(), Exception);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "shared change");
  direct.Close();
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), (Streams{{"a", "shared change"}}));
}

// Compacts a file with known holes and compares the sizes before and after with the unused space
// reported beforehand.
TEST_F(SaveCompact, CompactionShrinksByUnusedSpaceAndKeepsEveryStream) {
  Streams streams;
  // Sizes run from 2500 bytes for s0 to 10200 for s11, and each stream has its own pattern, so
  // blocks mixed up between streams would show.
  for (int i = 0; i < 12; ++i) streams["s" + std::to_string(i)] = Pattern(2500 + 700 * i, i);
  MakeProject(path, streams);
  {
    // Streams deleted in the file itself leave their blocks unused (a save
    // of the source writes a new file, which has none).
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // Deletes s0, s2 and so on up to s10, so that the holes lie between streams that stay rather
    // than at the end of the file.
    for (int i = 0; i < 12; i += 2) ASSERT_TRUE(file.DeleteCFFile(("s" + std::to_string(i)).c_str()));
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  for (int i = 0; i < 12; i += 2) streams.erase("s" + std::to_string(i));
  ASSERT_EQ(ReadProject(path), streams);

  // A name that another compaction holds is left alone.
  WriteAll(dir.File("tarvoptmpA.otp"), "someone else's");
  OvShareLock held;
  // The lock stands for a compaction under way. It has to be held until after the compaction
  // below, which must pass over this name and go on to the next.
  ASSERT_TRUE(held.Acquire(dir.File("tarvoptmpA.otp"), true, true, true, true));
  auto source = OpenSource(path);
  const std::uintmax_t before = SizeOf(path);
  // Taken while the source has no pending changes, so it counts the holes in the file itself and
  // can be compared with the change in file size.
  const std::uint32_t unused = source->GetUnUsedFileSpace();
  EXPECT_GT(unused, 0u);
  source->CompactCompoundFile();
  const std::uintmax_t after = SizeOf(path);
  EXPECT_LT(after, before);
  // The reported space is an exact figure, not an estimate: the file shrinks by just that many
  // bytes.
  EXPECT_EQ(after, before - unused);
  EXPECT_EQ(source->GetUnUsedFileSpace(), 0u);
  EXPECT_EQ(ReadAll(dir.File("tarvoptmpA.otp")), "someone else's") << "a taken name is left alone";
  EXPECT_FALSE(Exists(dir.File("tarvoptmpB.otp"))) << "the next name was used and renamed";
  // The source is open again on the compacted file, with a new folder.
  EXPECT_EQ(source->GetOpenMode(), Source::NewFolder);
  EXPECT_TRUE(IsFolder(TempFolderOf(path)));
  for (const auto& [name, bytes] : streams) EXPECT_EQ(ReadAllFrom(source->GetIStream(name.c_str())), bytes) << name;
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), streams);
}

// The reported space looks ahead to the next save: blocks that pending deletions and rewrites will
// free count as unused already.
TEST_F(SaveCompact, UnusedSpaceCountsChangesNotYetSaved) {
  MakeProject(path, {{"a", Pattern(5000, 1)}, {"b", Pattern(5000, 2)}});
  auto source = OpenSource(path);
  const std::uint32_t clean = source->GetUnUsedFileSpace();
  source->DeleteSource("a");
  // 5000 bytes need five blocks of 1024 (four hold 4096), so deleting the stream adds 5120. The
  // difference from the clean value is tested, so the test does not depend on what a new file
  // starts with.
  EXPECT_EQ(source->GetUnUsedFileSpace(), clean + 5 * 1024) << "five data blocks of the deleted stream";
  ASSERT_TRUE(WriteTo(source->GetOStream("b"), Pattern(1000, 3)));
  // The old b took five blocks and the new 1000 bytes take one, so four more become free: 5 + 4 =
  // 9.
  EXPECT_EQ(source->GetUnUsedFileSpace(), clean + 9 * 1024) << "the new copy of b needs one block, not five";
  ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), Pattern(9000, 3)));
  // If scratch were counted, its 9000 bytes would use up about as much as the two changes have
  // freed, so the mistake could not be missed.
  EXPECT_EQ(source->GetUnUsedFileSpace(), clean + 9 * 1024) << "scratch streams are not stored";
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

// Occupies the 25 names from A to Y, so compaction has to give up, and checks that the source is
// still usable afterwards with its unsaved change.
TEST_F(SaveCompact, CompactionWithEveryTemporaryNameTakenChangesNothing) {
  MakeProject(path, {{"a", "a"}});
  // Every name held by a compaction under way.
  std::vector<std::unique_ptr<OvShareLock>> held;
  for (char c = 'A'; c <= 'Y'; ++c) {
    WriteAll(dir.File(std::string("tarvoptmp") + c + ".otp"), "x");
    // The locks are kept in a vector that outlives the loop, so they are still held when
    // compaction looks for a name.
    held.push_back(std::make_unique<OvShareLock>());
    ASSERT_TRUE(held.back()->Acquire(dir.File(std::string("tarvoptmp") + c + ".otp"), true, true, true, true));
  }
  auto source = OpenSource(path);
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "unsaved"));
  const std::string before = ReadAll(path);
  try {
    source->CompactCompoundFile();
    // Reached if compaction returns normally. Without it the test would pass even when nothing was
    // thrown.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why().GetString(), "Temporary file name could not be generated.");
  }
  // The search ends at Y. Z was left free above to show that it is not tried.
  EXPECT_FALSE(Exists(dir.File("tarvoptmpZ.otp")));
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "unsaved");
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  // The change written before the failed compaction is stored by this Close, so the failure cost
  // the source neither its folder nor its file.
  EXPECT_EQ(ReadProject(path), (Streams{{"a", "unsaved"}}));
}

// Takes one enciphered project through the three operations that write a file, then checks that
// both resulting files still need the password and show no plain bytes.
TEST_F(SaveCompact, EncipheredProjectStaysEncipheredThroughSaveSaveAsAndCompaction) {
  const std::string secret = Pattern(4000, 6);
  MakeProject(path, {{"a", secret}, {"b", "b"}});
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("pass word"), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  auto source = OpenSource(path);
  // A wrong password is reported by the result and does not prevent the right one from being
  // accepted next.
  EXPECT_FALSE(source->SetPassword("wrong"));
  ASSERT_TRUE(source->SetPassword("pass word"));
  const std::string changed = Pattern(3000, 7);
  ASSERT_TRUE(WriteTo(source->GetOStream("b"), changed));
  ASSERT_EQ(source->CopyToBlockFile(false), Source::NoError) << source->GetLastErrorText().GetString();
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), secret);

  const std::string copy = dir.File("copy.otp");
  // Comes before the deletion of a, so the copy keeps a while the project loses it. That is the
  // difference between the two expected sets below.
  ASSERT_EQ(source->SaveAs(copy.c_str()), Source::NoError) << source->GetLastErrorText().GetString();
  source->DeleteSource("a");
  source->CompactCompoundFile();
  // Written after the compaction has reopened the source. Storing it in the enciphered file needs
  // the password to have outlived that reopening.
  ASSERT_TRUE(WriteTo(source->GetOStream("c"), "c"));
  ASSERT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);

  struct Case {
    std::string file;
    Streams expected;
  } cases[] = {
      {path, {{"b", changed}, {"c", "c"}}},
      {copy, {{"a", secret}, {"b", changed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CompoundFile file;
    ASSERT_EQ(file.Open(c.file.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    EXPECT_TRUE(file.IsEncrypted());
    EXPECT_FALSE(file.SetPassword("wrong"));
    file.Close();
    EXPECT_EQ(ReadProject(c.file, "pass word"), c.expected);
    const std::string raw = ReadAll(c.file);
    for (const auto& [name, bytes] : c.expected) {
      // Short streams are skipped: a single byte such as "c" will turn up in enciphered data by
      // chance, but a run of 64 pattern bytes will not.
      if (bytes.size() > 100) {
        EXPECT_EQ(raw.find(bytes.substr(0, 64)), std::string::npos) << name << " stored plain";
      }
    }
  }
}

// The source can read the streams here without having been given the password itself. It must then
// refuse to write a new file rather than write one that is not enciphered.
TEST_F(SaveCompact, EncipheredProjectWithoutPasswordGivenToSourceIsNotSavedAsPlainFile) {
  MakeProject(path, {{"a", "a"}});
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("pw"), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  auto source = OpenSource(path);
  {
    // The password given through another handle opens the streams.
    CompoundFile other;
    ASSERT_EQ(other.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(other.SetPassword("pw"));
  }
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "a");
  // Save As has to encipher a new file, for which the source has no password, so it is refused and
  // no target appears.
  EXPECT_EQ(source->SaveAs(dir.File("copy.otp").c_str()), Source::CompoundFileUnavailable);
  EXPECT_FALSE(Exists(dir.File("copy.otp")));
  // Saving still works, in the file itself.
  ASSERT_TRUE(WriteTo(source->GetOStream("a"), "A"));
  ASSERT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path, "pw"), (Streams{{"a", "A"}}));
}

// A file being made takes its new streams at once; the folder keeps only what
// is changed in place or scratch, and the save goes into the same file.
TEST_F(SaveCompact, SourceWritingToTheFileKeepsNewStreamsOutOfTheFolder) {
  MakeProject(path, {{"old", "to be deleted"}, {"edited", "abc"}});
  auto source = OpenSource(path);
  // A copy in the folder of a stream that is then written anew does not stand for it.
  EXPECT_EQ(ReadAllFrom(source->GetIStream("edited")), "abc");
  // Asserted first, so that the missing file further down shows that the copy was removed and not
  // that it was never there.
  ASSERT_TRUE(Exists(TempFolderOf(path) + "/edited"));
  source->SetWritesToFile(true);
  ASSERT_TRUE(WriteTo(source->GetOStream("model"), Pattern(5000, 3)));
  ASSERT_TRUE(WriteTo(source->GetOStream("edited"), "new"));
  EXPECT_FALSE(Exists(TempFolderOf(path) + "/model"));
  EXPECT_FALSE(Exists(TempFolderOf(path) + "/edited"));
  {
    // In the file before any save.
    PureCompoundFileStreamSource direct;
    ASSERT_TRUE(direct.Open(path.c_str(), true));
    EXPECT_EQ(ReadAllFrom(direct.GetIStream("model")), Pattern(5000, 3));
    EXPECT_EQ(ReadAllFrom(direct.GetIStream("edited")), "new");
  }
  // The new streams are in the file already, but the source still counts as changed until a save
  // has been made.
  EXPECT_TRUE(source->IsDirty());
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(5000, 3));
  // Changing a stream in place works on a copy in the folder, even for a stream that went straight
  // into the file, so this edit waits for the save.
  std::iostream* changed = source->GetIOStream("model");
  ASSERT_NE(changed, nullptr);
  changed->seekp(0);
  changed->write("XY", 2);
  // The caller owns the stream. Deleting it ends the edit, which has to happen before the save
  // below.
  delete changed;
  source->DeleteSource("old");
  ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), "work"));

  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(source->CopyToBlockFile(false), Source::NoError) << source->GetLastErrorText().GetString();
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "saved into the file being made, not a new one";
  EXPECT_FALSE(source->IsDirty());

  // Afterwards new streams wait in the folder for the next save.
  source->SetWritesToFile(false);
  ASSERT_TRUE(WriteTo(source->GetOStream("later"), "l"));
  EXPECT_TRUE(Exists(TempFolderOf(path) + "/later"));
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  // Two bytes were written at the start, so the other 4998 must be those of the first version. A
  // save that took the edit for a whole new stream would leave just "XY".
  const std::string model = "XY" + Pattern(5000, 3).substr(2);
  EXPECT_EQ(ReadProject(path), (Streams{{"edited", "new"}, {"model", model}, {"later", "l"}}));
}

// Asking a read-only source to write to its file must not get around the read-only opening.
TEST_F(SaveCompact, ReadOnlySourceWritesNothingToTheFileWhenAskedTo) {
  MakeProject(path, {{"kept", "k"}});
  auto source = OpenSource(path, true);
  source->SetWritesToFile(true);
  // The test accepts either answer, a null pointer or a stream. What counts is that the bytes
  // don't reach the project file.
  std::ostream* stream = source->GetOStream("model");
  // A read-only source's streams stay in the folder, as before.
  if (stream != nullptr) WriteTo(stream, "m");
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), (Streams{{"kept", "k"}}));
}
