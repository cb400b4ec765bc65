// The record of a save's temporary files: what a writer that was stopped
// leaves is removed by the next open of a file it was for, and nothing
// else: not a user's file that has taken the name, not the file of a
// writer still at work, not the temporaries of another file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UnpackingSourceSupport.h"
#include "streams/compound/SaveTemporary.h"

using compoundtest::ReadAll;
using compoundtest::TempDir;
using compoundtest::WriteAll;

namespace {

// Plays saves that are cut off halfway and checks which files the next open clears away. A forked
// child makes the temporaries and ends without finishing them; the parent then calls
// RemoveLeftoversOf for one file and compares the folder with the expected names. Child and parent
// share nothing but the disk, so what the parent removes it can know only from the records in the
// "state" folder, which this listing leaves out. The names are sorted because a directory is read
// in no fixed order.
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (name != "state") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A temporary of the stopped child: never finished, as the child is
// stopped before it could finish it.
SaveTemporary& Stopped() { return *new SaveTemporary; }

// Runs work in a child that ends without finishing its temporaries, as a
// killed save does; the child's exit status.
int InStoppedChild(const std::function<bool()>& work) {
  // The child works on a copy of this process, so its SaveTemporary objects never exist in the
  // parent, which has nothing to finish or destroy.
  const pid_t pid = ::fork();
  // _exit runs no destructors of statics and no exit handlers, so nothing tidies up on the way
  // out.
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which the callers' comparison with 0 rejects just like a
  // failed step.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WriteBytes(int fd, const std::string& bytes) {
  // A short write counts as failure. The descriptor is closed either way, so the caller must not
  // use it again.
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

struct LeftoverCase {
  const char* what;
  // In the stopped child: makes the temporaries of a save of project.
  std::function<bool(const std::string& dir)> save;
  // In the test afterwards, before the open.
  std::function<void(const std::string& dir)> meanwhile;
  const char* opened;  // the file whose open clears
  std::vector<std::string> left;
};

TEST(SaveTemporary, TheNextOpenRemovesWhatAStoppedSaveMadeForTheFileAndNothingElse) {
  const LeftoverCase cases[] = {
      {"a copy beside the target", [](const std::string& dir) {
         SaveTemporary& copy = Stopped();
         // The list names the files whose open may clear this copy: the target and the project,
         // which is why the next case can open either.
         const int fd = copy.CreateBeside(dir, "copy.otp", {dir + "/copy.otp", dir + "/project.otp"});
         return fd >= 0 && WriteBytes(fd, "half a project");
       },
       nullptr, "copy.otp", {"project.otp"}},
      {"the same, cleared by the project's open", [](const std::string& dir) {
         SaveTemporary& copy = Stopped();
         const int fd = copy.CreateBeside(dir, "copy.otp", {dir + "/copy.otp", dir + "/project.otp"});
         return fd >= 0 && WriteBytes(fd, "half a project");
       },
       nullptr, "project.otp", {"project.otp"}},
      {"another file's open leaves it", [](const std::string& dir) {
         SaveTemporary& copy = Stopped();
         // Only copy.otp is listed here, so opening project.otp must not touch the copy.
         const int fd = copy.CreateBeside(dir, "copy.otp", {dir + "/copy.otp"});
         return fd >= 0 && WriteBytes(fd, "half a project");
       },
       nullptr, "project.otp", {"<the copy>", "project.otp"}},
      {"a user's file that took the name stays", [](const std::string& dir) {
         SaveTemporary& copy = Stopped();
         const int fd = copy.CreateBeside(dir, "project.otp", {dir + "/project.otp"});
         return fd >= 0 && WriteBytes(fd, "half a project");
       },
       [](const std::string& dir) {
         // The temporary's name was chosen in the child and is unknown here, so it is found as the
         // one that is not project.otp. Unlinking first puts a new file at the name, not the old
         // one with other contents.
         for (const std::string& name : FilesOf(dir))
           if (name != "project.otp") {
             ::unlink((dir + "/" + name).c_str());
             WriteAll(dir + "/" + name, "the user's own");
           }
       },
       "project.otp", {"<the copy>", "project.otp"}},
      {"a copy being enciphered, with the enciphering step's own copy", [](const std::string& dir) {
         SaveTemporary& copy = Stopped();
         SaveTemporary& converted = Stopped();
         const int fd = copy.CreateBeside(dir, "project.otp", {dir + "/project.otp"});
         if (fd < 0 || !WriteBytes(fd, "half a project")) return false;
         // The inner copy is made for the first copy's path, not for project.otp, so clearing the
         // project has to follow the chain from project to copy to inner copy.
         const int inner = converted.CreateBeside(dir, copy.Path().substr(dir.size() + 1), {copy.Path()});
         return inner >= 0 && WriteBytes(inner, "half a copy");
       },
       nullptr, "project.otp", {"project.otp"}},
      {"a compaction's name holding the renamed copy", [](const std::string& dir) {
         SaveTemporary& claim = Stopped();
         SaveTemporary& copy = Stopped();
         const int fd = claim.CreateAt(dir + "/tarvoptmpA.otp", {dir + "/project.otp"});
         if (fd < 0) return false;
         ::close(fd);
         const int inner = copy.CreateBeside(dir, "tarvoptmpA.otp", {dir + "/tarvoptmpA.otp", dir + "/project.otp"});
         if (inner < 0 || !WriteBytes(inner, "the compacted copy")) return false;
         // Noted before the rename, so the copy never stands at the claimed name unannounced.
         // Afterwards the file there is no longer the one CreateAt made.
         SaveTemporary::NoteReplacement(claim.Path(), copy.Path());
         return ::rename(copy.Path().c_str(), claim.Path().c_str()) == 0;
       },
       nullptr, "project.otp", {"project.otp"}},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    unpackingtest::RecordFolderOf records(dir.File("state"));
    WriteAll(dir.File("project.otp"), "");
    ASSERT_EQ(InStoppedChild([&] { return c.save(dir.Path()); }), 0);
    const std::vector<std::string> made = FilesOf(dir.Path());
    // project.otp alone makes one, so more than one proves that there is something to remove and
    // the case cannot pass idly.
    ASSERT_GT(made.size(), 1u) << "the stopped save left its files";
    if (c.meanwhile) c.meanwhile(dir.Path());
    const std::vector<std::string> before = FilesOf(dir.Path());
    SaveTemporary::RemoveLeftoversOf(dir.File(c.opened));
    std::vector<std::string> expected;
    for (const std::string& name : c.left) {
      if (name != "<the copy>") {
        expected.push_back(name);
        continue;
      }
      // The placeholder becomes every name present just before the open, except the project's.
      for (const std::string& other : before)
        if (other != "project.otp") expected.push_back(other);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesOf(dir.Path()), expected);
    // The name alone would not show whose file survived, so the contents are compared too.
    if (c.meanwhile) {
      for (const std::string& name : FilesOf(dir.Path())) {
        if (name != "project.otp") {
          EXPECT_EQ(ReadAll(dir.File(name)), "the user's own");
        }
      }
    }
  }
}

TEST(SaveTemporary, AWriterStillAtWorkKeepsItsFileAndAFinishedOneLeavesNothing) {
  TempDir dir;
  unpackingtest::RecordFolderOf records(dir.File("state"));
  {
    SaveTemporary copy;
    const int fd = copy.CreateBeside(dir.Path(), "project.otp", {dir.File("project.otp")});
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteBytes(fd, "being written"));
    // Same call as in the cases above, but the writer is alive in this process and has not
    // finished.
    SaveTemporary::RemoveLeftoversOf(dir.File("project.otp"));
    EXPECT_EQ(ReadAll(copy.Path()), "being written") << "its record is held";
    const std::string name = copy.Path();
    copy.Finish();
    EXPECT_FALSE(unpackingtest::Exists(name)) << "abandoned, the copy goes";
  }
  EXPECT_EQ(FilesOf(dir.Path()), std::vector<std::string>{});
  // is_empty throws if the folder is missing, so this also shows that the records were kept there.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("state/ozmira/save-temporaries"))) << "no record is left";
}

}  // namespace
