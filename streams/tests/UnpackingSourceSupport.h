#pragma once
// Shared pieces of the unpacking-source tests: a project file made from a
// table of streams, its streams read back through a direct source, and a
// source opened with its temporary folder inside the test's own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "CompoundTestSupport.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "streams/source/PureCompoundFileStreamSource.h"

namespace unpackingtest {

using Streams = std::map<std::string, std::string>;

using compoundtest::ReadAllFrom;
using compoundtest::WriteTo;

// Writes a new compound file holding exactly these streams.
inline void MakeProject(const std::string& path, const Streams& streams) {
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  for (const auto& [name, bytes] : streams) ASSERT_TRUE(compoundtest::WriteStream(file, name.c_str(), bytes));
  ASSERT_EQ(file.Close(), OvStreamE::Ok);
}

// Every stream of the file, the block file's free list left out; a file
// that does not open gives a single entry "<not open>".
inline Streams ReadProject(const std::string& path, const char* password = nullptr) {
  CompoundFile file;
  if (file.Open(path.c_str(), OvStreamE::ReadOnly) != OvStreamE::Ok) return {{"<not open>", ""}};
  if (password != nullptr && !file.SetPassword(password)) return {{"<wrong password>", ""}};
  Streams streams;
  unsigned long cursor = 0;
  for (const char* n = file.GetFirstDirName(&cursor); n != nullptr; n = file.GetNextDirName(&cursor)) {
    if (std::string(n) == "nordveil_block_file_free_list") continue;
    streams[n] = compoundtest::ReadStream(file, n);
  }
  return streams;
}

inline bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Points the per-user record of save temporaries (XDG_STATE_HOME) at a
// folder of the test, and back when done.
class RecordFolderOf {
public:
  explicit RecordFolderOf(const std::string& folder) {
    const char* before = std::getenv("XDG_STATE_HOME");
    had = before != nullptr;
    if (had) previous = before;
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~RecordFolderOf() {
    if (had)
      ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
  }
  RecordFolderOf(const RecordFolderOf&) = delete;
  RecordFolderOf& operator=(const RecordFolderOf&) = delete;

private:
  bool had = false;
  std::string previous;
};

// A project file in a folder of its own, with the base folder of the
// temporary folders beside it.
class ProjectFixture : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.File("project.otp");
    base = dir.File("base");
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
  }

  std::unique_ptr<CompoundFileStreamSource> OpenSource(const std::string& projectPath, bool readOnly = false) {
    auto source = std::make_unique<CompoundFileStreamSource>(
        projectPath.c_str(), CompoundFileStreamSource::GetTempFolderName(base.c_str(), projectPath.c_str()));
    EXPECT_EQ(source->Open(CompoundFileStreamSource::NewFolder, readOnly), CompoundFileStreamSource::NoError);
    return source;
  }

  std::string TempFolderOf(const std::string& projectPath) const {
    return CompoundFileStreamSource::GetTempFolderName(base.c_str(), projectPath.c_str()).str();
  }

  compoundtest::TempDir dir;
  std::string path;
  std::string base;
};

}  // namespace unpackingtest
