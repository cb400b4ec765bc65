// Project files crafted to do harm, and what interrupted saves leave behind:
// a free list that names another stream's blocks, a chain that loops under
// a huge size, a link planted in the temporary folder, and the files of
// killed compactions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "UnpackingSourceSupport.h"
#include "streams/compound/BlockFile.h"
#include "utilities/Exception.h"

using compoundtest::BlockAt;
using compoundtest::Chain;
using compoundtest::FindSlot;
using compoundtest::Pattern;
using compoundtest::PutU32;
using compoundtest::ReadAll;
using compoundtest::U32;
using compoundtest::WriteAll;
using unpackingtest::Exists;
using unpackingtest::MakeProject;
using unpackingtest::ReadAllFrom;
using unpackingtest::ReadProject;
using unpackingtest::Streams;
using unpackingtest::WriteTo;
using Source = CompoundFileStreamSource;

namespace {

// Offsets within a directory slot, to be added to what FindSlot returns. Both fields are four
// bytes, lowest byte first: the first block is at 309 to 312 and the size at 313 to 316, which
// ends the 317-byte slot.
constexpr std::uint32_t kFirstBlockField = 309;
constexpr std::uint32_t kSizeField = 313;

class HostileProject : public unpackingtest::ProjectFixture {
protected:
  // Names in the project's folder other than the project and the base folder.
  std::vector<std::string> Leftovers() const {
    // The iterator gives names in no fixed order, so callers sort the result before comparing it
    // with a list.
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = item.path().filename().string();
      if (name != "project.otp" && name != "base") names.push_back(name);
    }
    return names;
  }
};

// The free list is itself a stream with a directory slot. Once its first block is that of "keep",
// releasing the list's old blocks would release the data of "keep", and the next stream written
// could land on it.
TEST_F(HostileProject, FreeListNamingAnotherStreamsBlocksFreesNothingOfIt) {
  const std::string keep = Pattern(3000, 1);
  MakeProject(path, {{"keep", keep}});
  std::string raw = ReadAll(path);
  const std::size_t freeList = FindSlot(raw, BlockFile::FreeListName);
  const std::size_t kept = FindSlot(raw, "keep");
  // Without this check a missing slot would go unnoticed: npos + 309 wraps round to 308, and the
  // patch would hit unrelated bytes.
  ASSERT_NE(freeList, std::string::npos);
  PutU32(raw, freeList + kFirstBlockField, U32(raw, kept + kFirstBlockField));
  WriteAll(path, raw);
  ASSERT_EQ(ReadProject(path), (Streams{{"keep", keep}})) << "the damage does not show on reading";

  // At 50 KiB the stream needs more than fifty blocks, enough to run into those of "keep" if they
  // were taken for free. The first session creates it; the second replaces it, working with the
  // list that the first one stored.
  const std::string added = Pattern(50 * 1024, 2);
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(compoundtest::WriteStream(file, "added", added));
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
    EXPECT_EQ(ReadProject(path), (Streams{{"added", added}, {"keep", keep}}));
  }
}

TEST_F(HostileProject, LoopingChainUnderAHugeSizeIsRefusedAndNothingLargeIsWritten) {
  MakeProject(path, {{"loop", Pattern(3000, 1)}, {"other", "other"}});
  std::string raw = ReadAll(path);
  const std::size_t loop = FindSlot(raw, "loop");
  const auto chain = Chain(raw, U32(raw, loop + kFirstBlockField));
  // 3000 bytes take three blocks; the next line relies on chain[2] being the last.
  ASSERT_EQ(chain.size(), 3u);
  // Bytes 15 to 18 of a block hold the number of the next one, and 0 ends the chain. The last
  // block now leads back to the first, so a reader that waits for 0 never stops.
  PutU32(raw, BlockAt(chain[2]) + 15, chain[0]);
  // The size claims 4 GiB less one byte, so a reader that only counts bytes would go round the
  // three blocks for nearly that long.
  PutU32(raw, loop + kSizeField, 0xFFFFFFFFu);
  WriteAll(path, raw);

  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    // The unique_ptr deletes the stream should one be handed out after all.
    EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("loop", "rb")), nullptr);
    // Refusing one stream is no error of the file, whose other streams stay usable.
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
  }
  auto source = OpenSource(path);
  EXPECT_EQ(std::unique_ptr<std::istream>(source->GetIStream("loop")), nullptr);
  EXPECT_EQ(std::unique_ptr<std::iostream>(source->GetIOStream("loop")), nullptr);
  EXPECT_EQ(ReadAllFrom(source->GetIStream("other")), "other");
  // Of the two streams only "other" may be unpacked, and its content is five bytes long, hence the
  // limit below.
  std::uintmax_t written = 0;
  for (const auto& item : std::filesystem::directory_iterator(TempFolderOf(path)))
    written += std::filesystem::file_size(item.path());
  EXPECT_LE(written, 5u);
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadAll(path), raw) << "the damaged stream is left as it is";
}

TEST_F(HostileProject, LinkPlantedInTheTemporaryFolderIsNeverWrittenThrough) {
  MakeProject(path, {{"a", "stream a"}, {"b", "stream b"}});
  const std::string target = dir.File("target");
  WriteAll(target, "the link's target");
  // Opened before the links are made, so they appear in a folder the source is already using.
  auto source = OpenSource(path);
  const std::string folder = TempFolderOf(path);
  ASSERT_EQ(::symlink(target.c_str(), (folder + "/a").c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), (folder + "/b").c_str()), 0);

  // "a" tries the way in by reading and "b" the two ways in by writing; the target is compared
  // after all three.
  EXPECT_EQ(std::unique_ptr<std::istream>(source->GetIStream("a")), nullptr) << "extraction refuses the link";
  EXPECT_EQ(std::unique_ptr<std::ostream>(source->GetOStream("b")), nullptr) << "so does writing";
  EXPECT_EQ(std::unique_ptr<std::iostream>(source->GetIOStream("b")), nullptr);
  EXPECT_EQ(ReadAll(target), "the link's target");

  // A stale plain copy is replaced by a fresh one of the user's alone.
  ::unlink((folder + "/a").c_str());
  WriteAll(folder + "/a", "stale");
  ::unlink((folder + "/a").c_str());
  EXPECT_EQ(ReadAllFrom(source->GetIStream("a")), "stream a");
  struct stat st {};
  // lstat describes the entry itself, where stat would follow a link and report on its target.
  // Mode 0600 lets only the owner read and write.
  ASSERT_EQ(::lstat((folder + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The test leaves the link "b" in the folder, so the check after this also covers what closing
  // does with it.
  source->Close(Source::DiscardChanges, false);
  EXPECT_EQ(ReadAll(target), "the link's target");
}

// A child that compacts the project under a file-size limit smaller than
// the compacted copy: the kernel kills it in the middle of writing.
int CompactUntilKilled(const std::string& path, const std::string& base) {
  // The limits and the kill apply to the child alone. The child leaves through _exit on each path,
  // so it never runs the parent's test teardown or exit handlers.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // No core files, since this function is called many times.
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // The limit holds for each file by itself: an unpacked stream of 5000 bytes fits in 16 KiB, a
    // compacted copy of about 40000 does not. Crossing it raises SIGXFSZ, which kills only under
    // its default action; were it ignored, the write would merely fail.
    rlimit small{16 * 1024, 16 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::signal(SIGXFSZ, SIG_DFL);
    const std::string folder = Source::GetTempFolderName(base.c_str(), path.c_str()).str();
    {
      // From the second round on, the folder of the previous killed child is still there and has
      // to go before a new one is asked for.
      Source leftover(path.c_str(), folder.c_str());
      leftover.DeleteDirectory();
    }
    Source source(path.c_str(), folder.c_str());
    if (source.Open(Source::NewFolder, false) != Source::NoError) _exit(2);
    try {
      source.CompactCompoundFile();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal gives a positive number and an exit a negative one or 0, so the two cannot be
  // confused: -2 means that opening failed, -3 that compacting threw, 0 that it ran to its end.
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST_F(HostileProject, InterruptedCompactionsLeaveNothingTheNextOpenDoesNotClear) {
  // Lies in the project's folder, which is why "state" is among the expected names below.
  unpackingtest::RecordFolderOf records(dir.File("state"));
  Streams streams;
  // Eight streams of 5000 bytes make 40000, well over the child's limit of 16384. Each has its own
  // seed, so contents that changed places would show.
  for (int i = 0; i < 8; ++i) streams["s" + std::to_string(i)] = Pattern(5000, i);
  MakeProject(path, streams);
  // A user's files with names like those compactions and saves make: they
  // stay, whatever the program does, and a compaction passes the names by.
  const std::vector<std::string> users{".project.otp.Ab12Cd", ".project.otp.keep", "tarvoptmpA.otp",
                                       "tarvoptmpC.otp", "tarvoptmpZ.otp"};
  for (const std::string& name : users) WriteAll(dir.File(name), "a user's file " + name);

  for (int round = 0; round < 25; ++round)
    ASSERT_EQ(CompactUntilKilled(path, base), SIGXFSZ) << "round " << round;
  EXPECT_GT(Leftovers().size(), users.size()) << "the killed compaction left its files";

  {
    // The folder of the killed session goes first, as the program does.
    Source leftover(path.c_str(), TempFolderOf(path).c_str());
    // This must come before OpenSource, which works with the same folder.
    ASSERT_TRUE(leftover.DeleteDirectory());
  }
  auto source = OpenSource(path);
  // Listed before this session compacts, so what is gone by now was cleared by opening, not by a
  // later compaction.
  std::vector<std::string> left = Leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".project.otp.Ab12Cd", ".project.otp.keep", "state", "tarvoptmpA.otp",
                                            "tarvoptmpC.otp", "tarvoptmpZ.otp"}));
  // Runs in this process without the size limit, so it finishes, and must leave no file of its own
  // behind.
  source->CompactCompoundFile();
  left = Leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".project.otp.Ab12Cd", ".project.otp.keep", "state", "tarvoptmpA.otp",
                                            "tarvoptmpC.otp", "tarvoptmpZ.otp"}));
  // Each file holds its own name, so one that was overwritten or swapped shows here even though
  // its name is still listed.
  for (const std::string& name : users) EXPECT_EQ(ReadAll(dir.File(name)), "a user's file " + name);
  EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
  EXPECT_EQ(ReadProject(path), streams);
}

}  // namespace
