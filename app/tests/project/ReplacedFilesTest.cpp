// The filtered projects of a replaced project file, recorded before the
// rename that puts the new file in place: a process killed after that
// rename leaves them recorded, and the next open of the project, or of one
// of them, removes them; killed before it, the old files stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/project/OzmiraProject.h"
#include "app/project/ReplacedFiles.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "utilities/Exception.h"

namespace {

using namespace projectobjecttest;

class ReplacedFilesTest : public ProjectFolderTest {
protected:
  void WriteText(const std::string& name, const std::string& text) { std::ofstream(PathOf(name)) << text; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  std::string Record() const { return ReplacedFilesRecordOf(CString(PathOf("wheat.otp").c_str())).GetString(); }
};

// Each state a kill can leave: what the next look at the project does with
// the recorded sibling and the record.
TEST_F(ReplacedFilesTest, TheRecordIsFinishedOnlyWhenTheNewFileStands) {
  const struct {
    const char* what;
    bool renamed;    // the new file took the project's name
    bool cutShort;   // the record's writing was cut off
    bool siblingGoes;
  } cases[] = {
      {"killed after the rename", true, false, true},
      {"killed before the rename", false, false, false},
      {"killed while recording", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("wheat.otp", "the old project");
    WriteText("wheat_SNV.otp", "filtered from the old project");
    WriteText("wheat_MSC.otp", "filtered from the old project too");
    WriteText(".wheat.otp.new", "the new project");
    const CString target(PathOf("wheat.otp").c_str());
    ASSERT_TRUE(RecordFilesReplacedWith(CString(PathOf(".wheat.otp.new").c_str()), target,
                                        {CString(PathOf("wheat_SNV.otp").c_str()),
                                         CString(PathOf("wheat_MSC.otp").c_str())}));
    ASSERT_TRUE(std::filesystem::exists(Record()));
    if (c.cutShort) {
      // Everything but the end line.
      std::ifstream in(Record());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      ASSERT_GT(text.size(), 2u);
      std::ofstream(Record(), std::ios::trunc) << text.substr(0, text.size() - 2);
    }
    if (c.renamed) {
      ASSERT_EQ(0, std::rename(PathOf(".wheat.otp.new").c_str(), PathOf("wheat.otp").c_str()));
    }
    RemoveFilesReplacedBy(target);
    EXPECT_EQ(!c.siblingGoes, Exists("wheat_SNV.otp"));
    EXPECT_EQ(!c.siblingGoes, Exists("wheat_MSC.otp"));
    EXPECT_FALSE(std::filesystem::exists(Record())) << "the record goes in every case";
    EXPECT_TRUE(Exists("wheat.otp"));
    std::filesystem::remove(PathOf(".wheat.otp.new"));
  }
  // Without a record nothing is touched.
  WriteText("wheat_SNV.otp", "filtered from this project");
  RemoveFilesReplacedBy(CString(PathOf("wheat.otp").c_str()));
  EXPECT_TRUE(Exists("wheat_SNV.otp"));
}

// The road a user takes after the kill: opening the new project removes the
// old project's filtered file; opening that file itself removes it too, and
// it is not opened.
TEST_F(ReplacedFilesTest, OpeningTheProjectOrItsStaleFilteredFileRemovesIt) {
  for (const bool openTheSibling : {false, true}) {
    SCOPED_TRACE(openTheSibling ? "the filtered file opened" : "the project opened");
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("made.otp")));
    WriteText("wheat_SNV.otp", "filtered from the old project");
    const CString target(PathOf("wheat.otp").c_str());
    ASSERT_TRUE(RecordFilesReplacedWith(CString(PathOf("made.otp").c_str()), target,
                                        {CString(PathOf("wheat_SNV.otp").c_str())}));
    ASSERT_EQ(0, std::rename(PathOf("made.otp").c_str(), PathOf("wheat.otp").c_str()));
    {
      OzmiraProject project(false);
      bool opened = false;
      try {
        opened = project.Open(PathOf(openTheSibling ? "wheat_SNV.otp" : "wheat.otp").c_str());
      } catch (const Exception&) {
        opened = false;
      }
      EXPECT_EQ(!openTheSibling, opened);
      if (opened) project.Close();
    }
    EXPECT_FALSE(Exists("wheat_SNV.otp"));
    EXPECT_FALSE(std::filesystem::exists(Record()));
    std::filesystem::remove(PathOf("wheat.otp"));
  }
}

}  // namespace
