// The unpacking stream source: its temporary folder, opening, lazy copies of
// the streams, names, deletion and sizes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "UnpackingSourceSupport.h"

using namespace compoundtest;
using namespace unpackingtest;
using Source = CompoundFileStreamSource;

namespace {

// The source keeps the position of the enumeration, not the caller, so two enumerations of one
// source cannot be interleaved. Names are copied at once, which makes the list independent of how
// long a returned pointer stays valid.
std::vector<std::string> Enumerate(const Source& source) {
  std::vector<std::string> names;
  for (const char* n = source.GetFirstStreamName(); n != nullptr; n = source.GetNextStreamName())
    names.emplace_back(n);
  return names;
}

// Lists one level: subfolders and links appear by name, their contents do not. directory_iterator
// throws if the folder is missing, so call this while the folder exists.
std::set<std::string> FolderFiles(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    names.insert(item.path().filename().string());
  return names;
}

// Each test gets a fresh instance, and so a project path and base folder of its own; the class
// adds nothing but the name of the test suite.
class UnpackingSource : public ProjectFixture {};

}  // namespace

TEST(UnpackingSourceNames, TempFolderNameIsBaseAndDigestOfThePathAsGiven) {
  // md5("abc") is a test value of RFC 1321; md5("ABC") from python's hashlib.
  const std::string abc = "900150983cd24fb0d6963f7d28e17f72";
  const std::string ABC = "902fbdd2b1df0c4f70b4a5d23525e932";
  // Backslashes in the base become slashes, and a slash is put before _SP_ unless the base ends in
  // a separator or a colon: C: gives C:_SP_ and then the digest. The project path enters the
  // digest in its own case, so abc and ABC get different folders.
  struct Case {
    const char* base;
    const char* project;
    std::string expected;
  } cases[] = {
      {"/tmp/u", "abc", "/tmp/u/_SP_" + abc},
      {"/tmp/u/", "abc", "/tmp/u/_SP_" + abc},
      {"\\tmp\\u\\", "abc", "/tmp/u/_SP_" + abc},
      {"\\tmp\\u", "abc", "/tmp/u/_SP_" + abc},
      {"C:", "abc", "C:_SP_" + abc},
      {"/tmp/u", "ABC", "/tmp/u/_SP_" + ABC},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(Source::GetTempFolderName(c.base, c.project).GetString()), c.expected)
        << c.base << " " << c.project;
  // No canonical form is taken: two spellings of one file are two folders.
  EXPECT_NE(Source::GetTempFolderName("/b", "/x/p.otp").str(), Source::GetTempFolderName("/b", "/x/./p.otp").str());
  // The same pair must give the same name on each call, as TempFolderOf in the fixture computes it
  // again to find the folder a source was given.
  EXPECT_EQ(Source::GetTempFolderName("/b", "/x/p.otp").str(), Source::GetTempFolderName("/b", "/x/p.otp").str());
}

TEST(UnpackingSourceNames, MarkerOfFailedDeletionIsFoundWithOrWithoutTrailingSeparator) {
  TempDir dir;
  EXPECT_FALSE(Source::PreviousDeleteOfTempDirUnsuccessfull(dir.Path().c_str()));
  WriteAll(dir.File("CouldNotDelete"), "");
  EXPECT_TRUE(Source::PreviousDeleteOfTempDirUnsuccessfull(dir.Path().c_str()));
  EXPECT_TRUE(Source::PreviousDeleteOfTempDirUnsuccessfull((dir.Path() + "/").c_str()));
}

TEST(UnpackingSourceNames, UserBaseFolderIsPrivateAndRefusesWhatIsNotOwnFolder) {
  TempDir dir;
  const char* old = std::getenv("TMPDIR");
  // The value is copied before setenv, which may invalidate the pointer from getenv; afterwards
  // old serves only to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", dir.Path().c_str(), 1);
  const std::string expected = dir.Path() + "/ozmira-" + std::to_string(::geteuid());

  const std::string made = Source::GetUserTempBaseFolder().str();
  EXPECT_EQ(made, expected);
  // lstat looks at the name itself, so a link in this place would not pass with the mode of its
  // target.
  struct stat st {};
  ASSERT_EQ(::lstat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder left open to others is closed again.
  ASSERT_EQ(::chmod(made.c_str(), 0755), 0);
  EXPECT_EQ(Source::GetUserTempBaseFolder().str(), expected);
  ASSERT_EQ(::lstat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link at the name, wherever it points, is not used.
  ASSERT_EQ(::rmdir(made.c_str()), 0);
  // The target is a private folder of the same user, so the refusal comes from the link and not
  // from where it leads.
  ASSERT_EQ(::mkdir(dir.File("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), made.c_str()), 0);
  EXPECT_TRUE(Source::GetUserTempBaseFolder().IsEmpty());

  if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
}

TEST_F(UnpackingSource, OpenCreatesPrivateFolderAndStoresCanonicalNames) {
  MakeProject(path, {{"a", "1"}});
  // The extra ./ names the same file but gives another digest, so the folder belongs to this
  // spelling while the names reported after Open are canonical.
  const std::string spelled = dir.Path() + "/./project.otp";
  const std::string folder = TempFolderOf(spelled);
  Source source(spelled.c_str(), folder.c_str());
  // The mode reads 3 before a successful Open; a failed Open leaves it at 3 as well, as the next
  // test checks.
  EXPECT_EQ(source.GetOpenMode(), 3);
  EXPECT_FALSE(IsFolder(folder)) << "construction touches nothing";
  ASSERT_EQ(source.Open(Source::NewFolder, false), Source::NoError);
  EXPECT_EQ(source.GetOpenMode(), Source::NewFolder);
  ASSERT_TRUE(IsFolder(folder));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(std::string(source.GetCompoundFileName()), std::filesystem::canonical(path).string());
  EXPECT_EQ(std::string(source.GetStreamFileName()), std::filesystem::canonical(path).string());
  EXPECT_EQ(std::string(source.GetDirectoryName()), std::filesystem::canonical(folder).string() + "/");
  EXPECT_EQ(source.GetStreamSource("a"), nullptr);
  EXPECT_EQ(source.Close(Source::KeepChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, OpenReportsEachFailureAndKeepsReadOnlyFlag) {
  MakeProject(path, {{"a", "1"}});
  WriteAll(dir.File("notcompound.otp"), "this is not a block file");

  {
    // A folder left over is neither used nor touched.
    const std::string folder = TempFolderOf(path);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    WriteAll(folder + "/left", "over");
    Source source(path.c_str(), folder.c_str());
    // NewFolder treats an existing folder as an error and leaves its content alone. The read-only
    // flag is taken over although the open fails.
    EXPECT_EQ(source.Open(Source::NewFolder, true), Source::TempFolderExists);
    EXPECT_TRUE(source.IsReadOnly());
    EXPECT_EQ(ReadAll(folder + "/left"), "over");
    EXPECT_EQ(source.GetOpenMode(), 3);
    // The folder as it is, in ExistingFolder mode.
    EXPECT_EQ(source.Open(Source::ExistingFolder, false), Source::NoError);
    // left is a file in the folder and not a stream of the project, yet it is served as one: the
    // folder is looked at as well as the file.
    EXPECT_EQ(ReadAllFrom(source.GetIStream("left")), "over");
    EXPECT_EQ(ReadAllFrom(source.GetIStream("a")), "1");
    EXPECT_TRUE(source.DeleteDirectory());
    EXPECT_FALSE(Exists(folder));
  }
  {
    const std::string other = dir.File("other.otp");
    MakeProject(other, {{"a", "1"}});
    Source source(other.c_str(), TempFolderOf(other).c_str());
    EXPECT_EQ(source.Open(Source::ExistingFolder, false), Source::TempFolderMissing);
  }
  {
    const std::string bad = dir.File("notcompound.otp");
    Source source(bad.c_str(), TempFolderOf(bad).c_str());
    EXPECT_EQ(source.Open(Source::NewFolder, false), Source::CompoundFileUnavailable);
    EXPECT_EQ(ReadAll(bad), "this is not a block file");
  }
}

// A file that does not open says why, in either mode, and the folder the
// failed open made is gone so that the next attempt is not refused for it.
TEST_F(UnpackingSource, FileThatDoesNotOpenGivesItsReason) {
  // 3000 bytes of content make the file longer than 2048 bytes, so cutting it at 1500 or 1000
  // really shortens it.
  MakeProject(path, {{"a", Pattern(3000, 1)}});
  const std::string whole = ReadAll(path);
  ASSERT_GT(whole.size(), 2048u);
  struct Case {
    const char* name;
    std::string bytes;  // empty with missing: no file at all
    bool missing;
    const char* reason;  // a part of the text
  };
  // The last case lies in a folder that does not exist. A read-write open creates a missing file,
  // as MakeProject relies on, so a missing name in an existing folder would not fail in both
  // modes.
  const Case cases[] = {
      {"truncated.otp", whole.substr(0, 1500), false, "cut short"},
      {"halfblock.otp", whole.substr(0, 1000), false, "cut short"},
      {"zeros.otp", std::string(8192, '\0'), false, "not a project file"},
      {"text.otp", std::string(2048, 'x'), false, "not a project file"},
      {"missing/none.otp", "", true, "No such file"},
  };
  for (const Case& c : cases) {
    for (const bool readOnly : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (readOnly ? " read-only" : " read-write"));
      const std::string file = dir.File(c.name);
      if (!c.missing) WriteAll(file, c.bytes);
      Source source(file.c_str(), TempFolderOf(file).c_str());
      EXPECT_EQ(source.Open(Source::NewFolder, readOnly), Source::CompoundFileUnavailable);
      const std::string text = source.GetLastErrorText().GetString();
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
      EXPECT_NE(text.find(file), std::string::npos) << text;
      EXPECT_FALSE(Exists(TempFolderOf(file)));
      if (!c.missing) {
        EXPECT_EQ(ReadAll(file), c.bytes) << "the file is left as it was";
      }
    }
  }

  // A good open clears the reason of the one before.
  Source source(path.c_str(), TempFolderOf(path).c_str());
  ASSERT_EQ(source.Open(Source::ExistingFolder, true), Source::TempFolderMissing);
  EXPECT_NE(std::string(source.GetLastErrorText().GetString()).find("missing"), std::string::npos);
  ASSERT_EQ(source.Open(Source::NewFolder, true), Source::NoError);
  EXPECT_TRUE(source.GetLastErrorText().IsEmpty());
  EXPECT_EQ(source.Close(Source::DiscardChanges, false), Source::NoError);
  EXPECT_TRUE(source.DeleteDirectory());
}

TEST_F(UnpackingSource, StreamIsExtractedOnceOnFirstReadIntoTheDigestFolder) {
  MakeProject(path, {{"model", Pattern(2500, 3)}, {"data", "d"}});
  auto source = OpenSource(path);
  const std::string folder = TempFolderOf(path);
  EXPECT_EQ(folder.substr(folder.rfind('/') + 1).substr(0, 4), "_SP_");
  EXPECT_TRUE(FolderFiles(folder).empty()) << "nothing is copied before it is used";

  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(2500, 3));
  EXPECT_EQ(FolderFiles(folder), std::set<std::string>{"model"});
  // Extraction puts a copy in the folder but changes no content, so there is nothing to save.
  EXPECT_FALSE(source->IsDirty());

  // The second read takes the folder's copy: a change made to it shows.
  WriteAll(folder + "/model", "changed copy");
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), "changed copy");
  // Another spelling of the name reads the same copy and makes no second.
  EXPECT_EQ(ReadAllFrom(source->GetIStream("MODEL")), "changed copy");
  EXPECT_EQ(FolderFiles(folder), std::set<std::string>{"model"});
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

// Reading in place copies nothing into the folder; what was changed or
// deleted there still decides what a reader sees and what a save stores.
TEST_F(UnpackingSource, StreamsReadFromTheFileInPlaceUntilChanged) {
  MakeProject(path, {{"model", Pattern(25000, 3)}, {"a", "alpha"}, {"gone", "g"}});
  auto source = OpenSource(path);
  // Set before the first read: by default that read would extract model, and the folder would not
  // stay empty.
  source->SetReadsFromFile(true);
  const std::string folder = TempFolderOf(path);

  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(25000, 3));
  EXPECT_EQ(ReadAllFrom(source->GetIStream("MODEL")), Pattern(25000, 3));
  EXPECT_TRUE(FolderFiles(folder).empty()) << "a stream only read stays where it is";
  EXPECT_FALSE(source->IsDirty());
  EXPECT_EQ(source->GetIStream("missing"), nullptr);

  {
    // The scope destroys the stream before the checks, so its buffer has reached the copy in the
    // folder. Writing AL over alpha gives ALpha, which shows that the copy started with the full
    // content and the write at position 0.
    std::unique_ptr<std::iostream> s(source->GetIOStream("a"));
    ASSERT_TRUE(s);
    s->write("AL", 2);
  }
  EXPECT_EQ(FolderFiles(folder), std::set<std::string>{"a"}) << "a writer changes its own copy";
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "ALpha");
  // gone has no copy in the folder, so the source must remember the deletion by itself; otherwise
  // the next read would find the stream in the file again.
  source->DeleteSource("gone");
  EXPECT_EQ(source->GetIStream("gone"), nullptr);

  // The save combines model from the project file with a from the folder, and leaves gone out. As
  // model has no copy in the folder, it must survive the save of the very file it is read from and
  // be readable in place afterwards.
  ASSERT_EQ(source->CopyToBlockFile(false), Source::NoError);
  const Streams saved = {{"model", Pattern(25000, 3)}, {"a", "ALpha"}};
  EXPECT_EQ(ReadProject(path), saved);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("model")), Pattern(25000, 3)) << "read again after the save";
  const std::string other = dir.File("other.otp");
  ASSERT_EQ(source->SaveAs(other.c_str()), Source::NoError);
  EXPECT_EQ(ReadProject(other), saved);
  EXPECT_EQ(FolderFiles(folder), std::set<std::string>{"a"});
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), saved);
}

TEST_F(UnpackingSource, WritersMarkDirtyExceptScratchStreams) {
  MakeProject(path, {{"a", "alpha"}});
  auto source = OpenSource(path);
  // Scratch writers use the source's folder but leave the dirty flag alone, so such work asks for
  // no save.
  ASSERT_TRUE(WriteTo(source->GetTempOStream("scratch"), "s"));
  EXPECT_FALSE(source->IsDirty());
  {
    // Opening a for reading and writing fills the copy from the file first; the scratch variant
    // does so without setting the flag.
    std::unique_ptr<std::iostream> s(source->GetTempIOStream("a"));
    ASSERT_TRUE(s);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(*s)), std::istreambuf_iterator<char>()), "alpha");
  }
  EXPECT_FALSE(source->IsDirty());
  {
    // Reading and writing keeps what is not overwritten.
    std::unique_ptr<std::iostream> s(source->GetIOStream("a"));
    ASSERT_TRUE(s);
    s->write("AL", 2);
  }
  EXPECT_TRUE(source->IsDirty());
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "ALpha");
  EXPECT_EQ(source->GetIOStream("missing"), nullptr);
  source->SetIsDirty(false);
  ASSERT_TRUE(WriteTo(source->GetOStream("new"), "n"));
  EXPECT_TRUE(source->IsDirty());
  EXPECT_TRUE(source->StreamExists("new"));
  EXPECT_EQ(source->GetStreamSize("new"), 1u);
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, DeletedStreamIsGoneForTheSourceButStaysInTheFileUntilSaved) {
  MakeProject(path, {{"a", "alpha"}, {"b", Pattern(3000, 2)}});
  auto source = OpenSource(path);
  EXPECT_EQ(source->GetStreamSize("b"), 3000u) << "recorded size of the stream in the file";
  // This read puts a copy of a in the folder, while b stays in the file alone. The two deletions
  // therefore cover both states, and the first also passes the name in another case.
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "alpha");
  source->DeleteSource("A");
  source->DeleteSource("b");
  EXPECT_TRUE(source->IsDirty());
  for (const char* name : {"a", "b"}) {
    EXPECT_FALSE(source->StreamExists(name)) << name;
    EXPECT_EQ(source->GetIStream(name), nullptr) << name;
    EXPECT_EQ(source->GetIOStream(name), nullptr) << name << ": a deleted stream is not brought back";
    EXPECT_EQ(source->GetStreamSize(name), 0u) << name;
  }
  EXPECT_TRUE(Enumerate(*source).empty());
  EXPECT_FALSE(Exists(TempFolderOf(path) + "/a"));
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    EXPECT_TRUE(file.Exists("a"));
    EXPECT_TRUE(file.Exists("b"));
  }
  // Writing the name makes a new stream of it.
  ASSERT_TRUE(WriteTo(source->GetOStream("b"), "again"));
  EXPECT_TRUE(source->StreamExists("b"));
  EXPECT_EQ(ReadAllFrom(source->GetIStream("b")), "again");
  EXPECT_EQ(Enumerate(*source), std::vector<std::string>{"b"});
  // Deleting what does not exist changes nothing.
  source->SetIsDirty(false);
  // The flag stands for a real deletion and not for the call, so a name that is not there asks for
  // no save.
  source->DeleteSource("none");
  EXPECT_FALSE(source->IsDirty());
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, EnumerationListsFolderAndFileOnceIgnoringCaseAndHidesTheFreeList) {
  MakeProject(path, {{"Model", "m"}, {"data", "d"}, {"gone", "g"}});
  {
    // Give the file a free list: a stream deleted in a writable session.
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(file.DeleteCFFile("gone"));
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
    CompoundFile check;
    ASSERT_EQ(check.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    ASSERT_TRUE(check.Exists("nordveil_block_file_free_list"));
  }
  auto source = OpenSource(path);
  // model and Model are one stream, now with a folder copy under another spelling. The file holds
  // Model, data and the free list, the folder model and extra, and merging leaves three names.
  ASSERT_TRUE(WriteTo(source->GetOStream("model"), "folder copy"));
  ASSERT_TRUE(WriteTo(source->GetOStream("extra"), "x"));
  const std::vector<std::string> names = Enumerate(*source);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "data");
  EXPECT_EQ(names[1], "extra");
  // Either spelling is accepted; the position shows that names are sorted across folder and file.
  EXPECT_STRCASEEQ(names[2].c_str(), "model");
  EXPECT_EQ(source->GetNextStreamName(), nullptr) << "stays at its end";
  EXPECT_EQ(ReadAllFrom(source->GetIStream("Model")), "folder copy");
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);

  const std::string empty = dir.File("empty.otp");
  MakeProject(empty, {});
  auto none = OpenSource(empty);
  EXPECT_EQ(none->GetFirstStreamName(), nullptr);
  EXPECT_EQ(none->GetNextStreamName(), nullptr);
  EXPECT_EQ(none->Close(Source::DiscardChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, NamesThatAreNotPlainFileNamesNeverReachTheFileSystem) {
  MakeProject(path, {{"a", "1"}});
  auto source = OpenSource(path);
  // 300 characters exceed the 255 bytes that common Linux file systems allow for one name.
  const std::string longName(300, 'n');
  // Separators of both kinds, a colon, the two dot names and the empty name could lead out of the
  // folder or name no file in it. The calls below refuse them in their usual way: null, false or
  // 0.
  for (const std::string& name :
       {std::string("../escape"), std::string("sub/name"), std::string("back\\slash"), std::string("c:drive"),
        std::string("."), std::string(".."), std::string(""), longName}) {
    EXPECT_EQ(source->GetOStream(name.c_str()), nullptr) << name;
    EXPECT_EQ(source->GetIOStream(name.c_str()), nullptr) << name;
    EXPECT_EQ(source->GetIStream(name.c_str()), nullptr) << name;
    EXPECT_FALSE(source->StreamExists(name.c_str())) << name;
    EXPECT_EQ(source->GetStreamSize(name.c_str()), 0u) << name;
    source->DeleteSource(name.c_str());
  }
  EXPECT_EQ(source->GetOStream(nullptr), nullptr);
  EXPECT_FALSE(Exists(dir.File("escape")));
  // The temporary folder lies directly in base, so ../escape would land here; the check before it
  // looks one level higher.
  EXPECT_FALSE(Exists(base + "/escape"));
  EXPECT_FALSE(source->IsDirty());
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, StreamThatCannotBeReadIsReportedAndLeftInTheFile) {
  // An enciphered project opened without its password: its streams cannot
  // be read. No partial copy may stand in for them, and nothing in the file
  // changes.
  MakeProject(path, {{"secret", Pattern(5000, 8)}});
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("pw"), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  const std::string before = ReadAll(path);
  auto source = OpenSource(path);
  EXPECT_TRUE(source->StreamExists("secret"));
  EXPECT_FALSE(source->ExtractAllFiles());
  EXPECT_FALSE(Exists(TempFolderOf(path) + "/secret"));
  EXPECT_EQ(source->GetIStream("secret"), nullptr);
  // A writer on an empty or partial copy could have that copy stored over the real stream by Close
  // with KeepChanges, so null is returned and no copy is left.
  EXPECT_EQ(source->GetIOStream("secret"), nullptr);
  EXPECT_FALSE(Exists(TempFolderOf(path) + "/secret"));
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(ReadProject(path, "pw"), (Streams{{"secret", Pattern(5000, 8)}}));
}

TEST_F(UnpackingSource, ExtractAllFilesCopiesEveryStreamAndFailsOnFolderOnlyOnes) {
  MakeProject(path, {{"a", "1"}, {"b", Pattern(1003, 1)}});
  auto source = OpenSource(path);
  EXPECT_TRUE(source->ExtractAllFiles());
  EXPECT_EQ(FolderFiles(TempFolderOf(path)), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(ReadAll(TempFolderOf(path) + "/b"), Pattern(1003, 1));
  ASSERT_TRUE(WriteTo(source->GetOStream("only-here"), "x"));
  // only-here has no counterpart in the file to copy from, which makes the result false although a
  // and b are already in the folder.
  EXPECT_FALSE(source->ExtractAllFiles());
  EXPECT_EQ(ReadAllFrom(source->GetIStream("only-here")), "x") << "left as it was";
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}

TEST_F(UnpackingSource, DeleteDirectoryRemovesLinksWithoutFollowingThem) {
  MakeProject(path, {{"a", "1"}});
  const std::string outside = dir.File("outside");
  ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
  WriteAll(outside + "/keep", "k");
  auto source = OpenSource(path);
  const std::string folder = TempFolderOf(path);
  // One link directly in the folder and one in a subfolder check that the top level and the
  // recursion both remove the link and not the files behind it.
  ASSERT_EQ(::symlink(outside.c_str(), (folder + "/link").c_str()), 0);
  ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (folder + "/sub/link").c_str()), 0);
  WriteAll(folder + "/sub/file", "f");
  EXPECT_TRUE(source->CleanUp());
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ(ReadAll(outside + "/keep"), "k");
  EXPECT_TRUE(source->DeleteDirectory()) << "a missing folder counts as deleted";

  // A link put in the folder's place is removed, not its target.
  ASSERT_EQ(::symlink(outside.c_str(), folder.c_str()), 0);
  // A source that was never opened can delete too, since the folder name is given to the
  // constructor.
  Source again(path.c_str(), folder.c_str());
  EXPECT_TRUE(again.DeleteDirectory());
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ(ReadAll(outside + "/keep"), "k");
}

TEST_F(UnpackingSource, FailedFolderDeletionLeavesMarkerAndKeepsFileOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  MakeProject(path, {{"a", "1"}});
  auto source = OpenSource(path);
  const std::string folder = TempFolderOf(path);
  // Removing an entry needs write permission on its parent. With base at 0500 the folder cannot be
  // removed, but it is itself still 0700, so the marker can be written into it.
  ASSERT_EQ(::chmod(base.c_str(), 0500), 0);
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::TempFolderNotDeleted);
  ::chmod(base.c_str(), 0700);
  EXPECT_TRUE(Source::PreviousDeleteOfTempDirUnsuccessfull(folder.c_str()));
  // Nothing was changed, yet the failed Close leaves the flag set and the project open, so the
  // caller can close again once the permissions are back, as the last line does.
  EXPECT_TRUE(source->IsDirty());
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "1") << "the file is still open";
  EXPECT_EQ(source->Close(Source::DiscardChanges, false), Source::NoError);
}
