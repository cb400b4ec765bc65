/*
 * Checks how a project made by a spectral filter is tied to its sibling files through their names.
 * The path function is tested alone with a table of names. The fixture then writes a small family
 * of wheat projects, and saving the filtered one under a new name has to carry the family along.
 * The two SaveAs tests differ only in the answer given when a sibling already exists at the
 * target.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ProjectSettings.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "spectral/SNVModel.h"

namespace {

using namespace projectobjecttest;

TEST(FilteredProjectPath, SuffixOfTheKindReplacesAnyOther) {
  // A known filter suffix is removed first, then the new kind's suffix goes in before the
  // extension. Kind 42 is unknown and adds none, so wheat_dydx.otp becomes wheat.otp. A path
  // without an extension gets .otp, another extension stays, and backslashes become slashes.
  const struct {
    int kind;
    const char* path;
    const char* expected;
  } cases[] = {
      {kFilterNone, "/data/wheat_SNV.otp", "/data/wheat.otp"},
      {kFilterMSC, "/data/wheat.otp", "/data/wheat_MSC.otp"},
      {kFilterSNV, "/data/wheat_Savitzky-Golay.otp", "/data/wheat_SNV.otp"},
      {kFilterDerivatives, "/data/wheat", "/data/wheat_dydx.otp"},
      {kFilterChained, "/data/wheat_EWMA.otp", "/data/wheat_Chained-Filters.otp"},
      {kFilterRowCenter, "C:\\data\\wheat_MSC.otp", "C:/data/wheat_Row-Center.otp"},
      {kFilterEWMA, "/data/wheat.tmp", "/data/wheat_EWMA.tmp"},
      {42, "/data/wheat_dydx.otp", "/data/wheat.otp"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFilteredProjectPath(c.kind, c.path), c.expected) << c.path << " " << c.kind;
}

class FilteredProjectsTest : public ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("wheat.otp")));
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("wheat_SNV.otp"), [](NCProject& p, CompoundFileStreamSource&) {
      p.SetTransformState(1);  // the project was transformed by its filter
      SNVModel snv;
      ASSERT_TRUE(p.SaveSpectralModel(&snv, NCProjectBase::SNVModelStream));
    }));
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("wheat_MSC.otp")));
    // This file is in the way when wheat_MSC.otp is to be copied. It holds plain text, so any
    // overwriting shows at once.
    std::ofstream(PathOf("bread_MSC.otp"), std::ios::binary) << "kept";
  }
};

TEST_F(FilteredProjectsTest, FilterChainIsReadAndSiblingsFollowSaveAs) {
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(PathOf("wheat_SNV.otp").c_str()));
  ASSERT_EQ(project.GetFilterSettings().filters.size(), 1u);
  EXPECT_EQ(project.GetFilterSettings().filters[0].type, kFilterSNV);
  EXPECT_TRUE(project.HasSpectralFilter());
  CString raw;
  EXPECT_TRUE(project.HasConnectedProject(&raw));
  // The expected path is made canonical, as the test folder may be reached through a symbolic
  // link.
  EXPECT_EQ(std::string(raw.GetString()), std::filesystem::canonical(PathOf("wheat.otp")).string());
  CString name("SNV:A");
  project.StripFilterPrefix(name);
  EXPECT_EQ(name, "A");
  CString other("snv:A");
  project.StripFilterPrefix(other);
  // The prefix is matched with its case, so a lower-case one stays.
  EXPECT_EQ(other, "snv:A");

  // Saving wheat_SNV as bread_SNV also takes wheat.otp to bread.otp. Only the MSC sibling meets an
  // existing file, hence a single question.
  ASSERT_TRUE(project.SaveAs(PathOf("bread_SNV.otp").c_str()));
  EXPECT_TRUE(FileBytes(PathOf("bread.otp")) == FileBytes(PathOf("wheat.otp"))) << "the raw-data project";
  EXPECT_EQ(FileBytes(PathOf("bread_MSC.otp")), "kept") << "an existing sibling is not replaced unasked";
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_NE(std::string(taskDialogs[0].mainInstruction.GetString()).find("bread_MSC.otp"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PathOf("bread_MSC.otp.tmp")));
  project.Close();
  // Counted after Close, which has to remove the folder the project was unpacked into.
  EXPECT_EQ(UnpackFolders(), 0);

  OzmiraProject copy(false);
  ASSERT_TRUE(copy.Open(PathOf("bread_SNV.otp").c_str()));
  EXPECT_EQ(copy.GetFilterSettings().filters.size(), 1u);
}

TEST_F(FilteredProjectsTest, SiblingIsReplacedWhenTheUserAgrees) {
  // Installing returns the former hooks, so an empty set is installed just to fetch them. The copy
  // changes only the dialog's answer and keeps the rest.
  CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks agreeing = hooks;
  agreeing.showTaskDialog = [](const TaskDialogRequest&) { return IDYES; };
  InstallCurrentObjectHooks(agreeing);
  {
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(PathOf("wheat_SNV.otp").c_str()));
    ASSERT_TRUE(project.SaveAs(PathOf("bread_SNV.otp").c_str()));
    project.Close();
  }
  // Restored only after the project is closed, so the whole save runs with the agreeing answer.
  InstallCurrentObjectHooks(hooks);
  EXPECT_TRUE(FileBytes(PathOf("bread_MSC.otp")) == FileBytes(PathOf("wheat_MSC.otp")));
}

}  // namespace
