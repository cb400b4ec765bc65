/*
 * Opens, saves and closes project files through the application object and its one document, with
 * headless answers in place of a user. Most tests write a file with MakeProjectFile, open it with
 * OpenDocumentFile or OnOpenDocument, then judge the result by the project pointer, the file's
 * bytes, the recorded dialogs or text, and the number of unpack folders. That number stands for
 * open projects: it rises with a project opened and must return to 0 when the document is closed.
 * The document outlives its projects, so a pointer to it stays usable while one file replaces
 * another. The derived fixtures reuse the same setup for templates, recent files and raw data
 * projects; the text forms of the enumerations are tested without a fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/document/DocumentEnums.h"
#include "app/document/DocumentProjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/OzmiraApp.h"
#include "app/templates/TemplateConfiguration.h"
#include "utilities/Exception.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/shell/document/ProgramObjectFixture.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CFrameWnd.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/config/ConfigurationSection.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/Registry.h"
#include "platform/window/CRecentFileList.h"
#include "project/core/NCProject.h"
#include "project/version/ProjectVersion.h"
#include "spectral/SNVModel.h"

namespace {

using namespace projectobjecttest;

// Shared by the fixtures further down, which derive from it so that their tests run with the same
// headless answers and their own suite names.
class DocumentTest : public programobjecttest::ProgramObjectTest {
protected:
  const char* RegistryKey() const override { return "OzmiraDocumentTest"; }
  // The base SetUp runs first, and the message box handler is set last, so that HeadlessMessageBox
  // is the one in force whatever the two calls before it installed.
  void SetUp() override {
    ProgramObjectTest::SetUp();
    InstallHeadlessAnswers();
    // The fixture's scripted hooks stay: the headless message boxes answer
    // what the project object asks.
    OvSetMessageBoxHandler(&HeadlessMessageBox);
  }
  void RestoreAnswers() override { UninstallHeadlessAnswers(); }
  // Counts overlapping matches too, since the search resumes one character after the last hit:
  // "aa" is found twice in "aaa". An empty search text would match at each position and give the
  // length plus one.
  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
};

// The first check has to come before GetOrCreateCurrentDocument: with false, GetCurrentDocument
// only looks and makes nothing. A new document has neither project nor model data, and without a
// frame there is no view to return.
TEST_F(DocumentTest, TheOneDocumentIsMadeOnFirstAskAndReused) {
  EXPECT_EQ(nullptr, GetCurrentDocument(false));
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(document, GetCurrentDocument(false));
  EXPECT_EQ(CString("Untitled"), document->GetTitle());
  EXPECT_EQ(nullptr, GetCurrentProject(false));
  EXPECT_EQ(nullptr, GetCurrentModelData(false));
  EXPECT_EQ(nullptr, GetActiveView());
  EXPECT_EQ(nullptr, ShowReportPage());
}

// Two proofs that nothing was reopened: the same project pointer and a single unpack folder. The
// pointer alone would not do, as a new object can land at the address of a freed one.
TEST_F(DocumentTest, OpeningTheOpenProjectAgainKeepsTheSameProjectObject) {
  const std::string path = PathOf("fitted.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(nullptr, document) << Written();
  OzmiraProject* project = document->GetProject();
  ASSERT_NE(nullptr, project);
  EXPECT_EQ(1, UnpackFolders());
  EXPECT_EQ(document, app->OpenDocumentFile(path.c_str()));
  EXPECT_EQ(project, document->GetProject()) << "the project was opened again";
  EXPECT_EQ(1, UnpackFolders());
  // The recent-file list got the path once.
  EXPECT_EQ(CString(std::filesystem::canonical(path).c_str()), CString(OvGetCanonicalPath(document->GetPathName())));
  document->OnFileClose();
  EXPECT_EQ(nullptr, document->GetProject());
  EXPECT_EQ(0, UnpackFolders()) << "closing removes the unpack folder";
  EXPECT_EQ(document, GetCurrentDocument(false)) << "closing keeps the document";
}

// Three ways to fail: a file with the right extension but unreadable contents, a path where no
// file was made, and a readable file of another kind. The heading of the dialog is the same for
// all three; only its content tells the reason.
TEST_F(DocumentTest, FailedOpeningsLeaveTheDocumentEmptyWithTheReason) {
  struct Case {
    const char* name;
    bool make;
    const char* expected;
  };
  const std::string damaged = PathOf("damaged.otp");
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before a case opens it.
  std::ofstream(damaged, std::ios::binary) << std::string(3000, 'x');
  std::ofstream(PathOf("data.csv")) << "a,b\n1,2\n";
  const Case cases[] = {
      {"damaged.otp", false, "could not be opened"},
      {"missing.otp", false, "does not exist"},
      {"data.csv", false, "is not a valid project file"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the count of 1 below means one dialog per failed opening and
    // not a running total.
    taskDialogs.clear();
    const std::string path = PathOf(c.name);
    OzmiraDoc* document = GetOrCreateCurrentDocument();
    ASSERT_NE(nullptr, document);
    EXPECT_FALSE(document->OnOpenDocument(path.c_str())) << c.name;
    EXPECT_EQ(nullptr, document->GetProject()) << c.name;
    ASSERT_EQ(1u, taskDialogs.size()) << c.name;
    EXPECT_EQ(CString("The project could not be opened."), taskDialogs[0].mainInstruction);
    EXPECT_NE(-1, taskDialogs[0].content.Find(c.expected)) << taskDialogs[0].content.GetString();
  }
  EXPECT_EQ(0, UnpackFolders());
}

// One failed try, one wait of 1000 ms, a second failed try, then the refusal: hence one wait but a
// single dialog.
TEST_F(DocumentTest, AFileAnotherProgramHoldsIsTriedTwiceThenRefused) {
  const std::string path = PathOf("held.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  OvShareLock other;
  ASSERT_TRUE(other.Acquire(path, true, true, false, false));
  int waits = 0;
  unsigned waited = 0;
  // Replaces the real wait, so the test does not sleep. The callback refers to local variables, so
  // the previous one must be put back before they go out of scope.
  const auto previous = OzmiraDoc::SetRetryWait([&](unsigned ms) {
    ++waits;
    waited += ms;
  });
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  EXPECT_FALSE(document->OnOpenDocument(path.c_str()));
  EXPECT_EQ(1, waits);
  EXPECT_EQ(1000u, waited);
  ASSERT_EQ(1u, taskDialogs.size());
  EXPECT_EQ(CString(("The file '" + path + "' is being used by another program.").c_str()), taskDialogs[0].content);
  // Let go during the wait: the second try opens it.
  taskDialogs.clear();
  // Releasing the lock inside the wait places it exactly between the two tries, with no timing
  // involved. The returned callback is ignored here because previous already holds the one to
  // restore.
  OzmiraDoc::SetRetryWait([&](unsigned) { other.Release(); });
  EXPECT_TRUE(document->OnOpenDocument(path.c_str()));
  EXPECT_TRUE(taskDialogs.empty());
  OzmiraDoc::SetRetryWait(previous);
}

// Written() keeps its text through the whole test, so the count is cumulative: it reaches 1 at the
// first save and must still be 1 after the two silent ones.
TEST_F(DocumentTest, OlderFormatWarnsOncePerSaveUntilToldNotTo) {
  const std::string v4 = PathOf("v4.otp");
  streamEdit = [](CompoundFileStreamSource& s) { ClaimFormatVersion(s, 4); };
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(v4));
  const std::string v4b = PathOf("v4b.otp");
  streamEdit = [](CompoundFileStreamSource& s) { ClaimFormatVersion(s, 4); };
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(v4b));
  const std::string v5 = PathOf("v5.otp");
  // No stream edit is set for this file. The test relies on the one set for v4b not reaching it,
  // or it would claim format 4 as well.
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(v5));
  const std::string warning = "It will be saved with the format used by this version.";

  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(v4.c_str()));
  ASSERT_NE(nullptr, document) << Written();
  EXPECT_TRUE(document->OnSaveDocument(document->GetPathName()));
  EXPECT_EQ(1, Count(Written(), warning)) << Written();

  // Answered Save with don't-show-again: no more questions.
  app->WriteProfileInt("DontShowAgainMessages", "WarnOnSaveNewFormat", IDYES);
  // The one document now holds v4b, so the save below goes to that path although the variable was
  // set when v4 was opened.
  ASSERT_NE(nullptr, app->OpenDocumentFile(v4b.c_str()));
  EXPECT_TRUE(document->OnSaveDocument(document->GetPathName()));
  EXPECT_EQ(1, Count(Written(), warning));

  // Takes the remembered answer away again. Without this the last save would be silent because of
  // the stored IDYES, and would prove nothing about format 5.
  app->WriteProfileInt("DontShowAgainMessages", "WarnOnSaveNewFormat", -1);
  ASSERT_NE(nullptr, app->OpenDocumentFile(v5.c_str()));
  EXPECT_TRUE(document->OnSaveDocument(document->GetPathName()));
  EXPECT_EQ(1, Count(Written(), warning)) << "format 5 saves without a question";
}

TEST_F(DocumentTest, SaveAsOfTheFormatWarningAsksForANameAndCancelsWithoutOne) {
  const std::string v4 = PathOf("v4.otp");
  streamEdit = [](CompoundFileStreamSource& s) { ClaimFormatVersion(s, 4); };
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(v4));
  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(v4.c_str()));
  ASSERT_NE(nullptr, document);
  // The remembered IDNO stands for the Save As choice of the warning, so the save goes straight on
  // to asking for a name.
  app->WriteProfileInt("DontShowAgainMessages", "WarnOnSaveNewFormat", IDNO);
  const std::string before = FileBytes(v4);
  // Nobody to ask: Cancel, nothing written.
  EXPECT_FALSE(document->OnSaveDocument(document->GetPathName()));
  EXPECT_EQ(before, FileBytes(v4));
  // A name given: saved there.
  const std::string other = PathOf("renamed.otp");
  // With a name supplied, the same call on the same document succeeds and writes to the other
  // path. The callback refers to a local string, so the former asker is restored right after.
  const auto previous = OzmiraDoc::SetSaveAsNameAsker([&](const char*) { return CString(other.c_str()); });
  EXPECT_TRUE(document->OnSaveDocument(document->GetPathName()));
  OzmiraDoc::SetSaveAsNameAsker(previous);
  EXPECT_TRUE(std::filesystem::exists(other));
}

// A project that logs to its audit trail opens read-only; saving it under
// its own name is refused with the reason, and the file stays as it was.
TEST_F(DocumentTest, AnAuditedProjectIsNotSavedUnderItsOwnName) {
  const std::string path = PathOf("audited.otp");
  // Runs on the project while the file is being made. A failed assertion leaves only this lambda,
  // and the surrounding ASSERT_NO_FATAL_FAILURE then stops the test.
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, [](NCProject& p, CompoundFileStreamSource&) {
    std::unique_ptr<ConfigurationSection> settings(p.GetProjectSettings("AuditTrail"));
    ASSERT_NE(settings, nullptr);
    settings->WriteInt("LogEvents", 1);
  }));
  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(nullptr, document) << Written();
  const std::string before = FileBytes(path);
  // Built from the application's own name, so the expected text follows that name if it changes.
  const std::string reason = std::string("This project is protected by ") +
                             OvSystemInfo::GetApplicationName().GetString() +
                             "'s Audit Trail. To save it, save it under another name.";
  EXPECT_FALSE(document->OnSaveDocument(document->GetPathName()));
  EXPECT_EQ(1, Count(Written(), reason)) << Written();
  EXPECT_EQ(before, FileBytes(path));
}

// With no column chosen, the size of the dataset decides: 12 rows give index 2, 300 rows give 0.
// Where between the two the rule switches is not fixed by this test.
TEST_F(DocumentTest, ObservationLabelIndexFollowsTheSizeOfTheDataset) {
  // Each row gets two identifiers and three values. Row 3 is o3, n3 with 3, 9 % 7 = 2 and 15 % 11
  // = 4.
  auto partsOf = [](int rows) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= rows; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str()), CString(("n" + std::to_string(i)).c_str())});
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11)});
    }
    return projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
  };
  const std::string small = PathOf("small.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(small, nullptr, true, partsOf(12)));
  const std::string large = PathOf("large.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(large, nullptr, true, partsOf(300)));

  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(small.c_str()));
  ASSERT_NE(nullptr, document) << Written();
  ASSERT_EQ(2u, document->GetProject()->GetObservationIDLabels().size());
  EXPECT_EQ(2, OzmiraDoc::GetObservationLabelIndex(document));
  // A chosen column wins over the size rule, which would still give 2 for this dataset.
  document->GetObservationLabelSettings().idColumn = 1;
  EXPECT_EQ(1, OzmiraDoc::GetObservationLabelIndex(document));

  ASSERT_NE(nullptr, app->OpenDocumentFile(large.c_str())) << Written();
  // Back at -1, the 0 expected next comes from the size rule and not from the column chosen for
  // the small project.
  EXPECT_EQ(-1, document->GetObservationLabelSettings().idColumn) << "opening resets the label settings";
  EXPECT_EQ(0, OzmiraDoc::GetObservationLabelIndex(document));
  EXPECT_EQ(1, OzmiraDoc::GetVariableLabelIndex(document));
}

// The value -7 is one no parser yields here, so finding it afterwards shows that a refused text
// wrote nothing.
TEST(DocumentEnumsTest, TextFormsParseCaseSensitively) {
  int value = -7;
  EXPECT_TRUE(StringToPlotType("Scatter3D", value));
  EXPECT_EQ(5, value);
  value = -7;
  // Digits are accepted for some plot types only: "4" parses, while 5 can be reached by the name
  // Scatter3D but not as "5".
  EXPECT_FALSE(StringToPlotType("5", value));
  EXPECT_EQ(-7, value) << "a refused text leaves the output alone";
  EXPECT_TRUE(StringToPlotType("4", value));
  EXPECT_EQ(4, value);
  EXPECT_FALSE(StringToPlotType("scatter", value));

  // For the sort order an empty text is valid and means 0, and digits are taken up to 2. Project
  // types accept neither an empty text nor a digit such as "1".
  EXPECT_TRUE(StringToSortOrder("", value));
  EXPECT_EQ(0, value);
  EXPECT_TRUE(StringToSortOrder("2", value));
  EXPECT_EQ(2, value);
  EXPECT_TRUE(StringToSortOrder("Descending", value));
  EXPECT_EQ(2, value);
  value = -7;
  EXPECT_FALSE(StringToSortOrder("3", value));
  EXPECT_FALSE(StringToSortOrder("none", value));
  EXPECT_EQ(-7, value);

  EXPECT_TRUE(StringToProjectType("Batch", value));
  EXPECT_EQ(2, value);
  EXPECT_FALSE(StringToProjectType("1", value));
  EXPECT_FALSE(StringToProjectType("", value));

  const char* const sortNames[] = {"None", "Ascending", "Descending"};
  const char* const projectNames[] = {"Basic", "Spectra", "Batch"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CString(sortNames[i]), SortOrderToString(i));
    EXPECT_EQ(CString(projectNames[i]), ProjectTypeToString(i));
  }
  // Out of range in either direction gives an empty text. For plot types 7 is still a named value
  // and 8 is the first beyond the end.
  EXPECT_EQ(CString(), SortOrderToString(3));
  EXPECT_EQ(CString(), ProjectTypeToString(-1));
  EXPECT_EQ(CString("NotSet"), PlotTypeToString(7));
  EXPECT_EQ(CString(), PlotTypeToString(8));
}

}  // namespace

namespace {

using namespace projectobjecttest;

class TemplateFromProjectTest : public DocumentTest {};

TEST_F(TemplateFromProjectTest, TheOpenProjectFillsTheTemplateConfiguration) {
  // Compared with a default-constructed configuration after the first call, which shows that a
  // document without a project leaves every compared setting untouched.
  TemplateConfiguration configuration;
  UpdateTemplateConfigurationFromProject(configuration, GetOrCreateCurrentDocument());
  EXPECT_EQ(TemplateConfiguration(), configuration) << "nothing without a project";

  const std::string path = PathOf("fitted.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(nullptr, document);
  // Cleared by hand, so that the check below shows the update does not switch it on for a PCA
  // model.
  configuration.useOPLS = false;
  UpdateTemplateConfigurationFromProject(configuration, document);
  EXPECT_EQ(document->GetProject()->GetObservationIDLabels(), configuration.GetIdVariables());
  EXPECT_TRUE(configuration.GetQualitativeVariables().empty());
  EXPECT_TRUE(configuration.GetExcludedVariables().empty());
  EXPECT_FALSE(configuration.useOPLS) << "a PCA model does not ask for OPLS";
  EXPECT_TRUE(configuration.filterSettings.filters.empty());
  EXPECT_EQ(0, configuration.scaling.kind) << "the default workset scales to unit variance";
}

}  // namespace

namespace {

using namespace projectobjecttest;

class RecentProjectTest : public DocumentTest {};

TEST_F(RecentProjectTest, TheOpenProjectFromTheRecentFilesIsNotOpenedAgain) {
  const std::string path = PathOf("fitted.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  // A size of 0 makes no recent-file list in MFC, so the next line supplies one of 16 entries. It
  // has to exist before the project is opened, or the path would have nowhere to go.
  app->LoadStdProfileSettings(0);
  app->m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16, 30);
  auto* document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(nullptr, document);
  // Opening added the path to the recent files.
  ASSERT_EQ(CString(document->GetPathName()), (*app->m_pRecentFileList)[0]);
  OzmiraProject* project = document->GetProject();
  // The first menu command stands for entry 0, the path just opened. The command succeeds, yet
  // project and unpack folder stay the same.
  EXPECT_TRUE(app->OnOpenRecentFile(ID_FILE_MRU_FILE1));
  EXPECT_EQ(project, document->GetProject());
  EXPECT_EQ(1, UnpackFolders());
  // Closed, the entry opens it again.
  document->OnFileClose();
  EXPECT_TRUE(app->OnOpenRecentFile(ID_FILE_MRU_FILE1));
  EXPECT_NE(nullptr, document->GetProject());
}

}  // namespace

namespace {

using namespace projectobjecttest;

class RawDataProjectTest : public DocumentTest {
protected:
  // A project file whose dataset went through an SNV filter.
  void MakeFilteredFile(const std::string& path) {
    MakeProjectFile(path, [](NCProject& p, CompoundFileStreamSource&) {
      // The values in the file are not transformed here. The state and the stored SNV model are
      // what mark the project as filtered, and a default-constructed model is enough for that.
      p.SetTransformState(1);
      SNVModel snv;
      ASSERT_TRUE(p.SaveSpectralModel(&snv, NCProjectBase::SNVModelStream));
    });
  }
  // Null when the opening fails, so callers check the result before using it.
  OzmiraDoc* Open(const std::string& path) { return dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str())); }
};

// The raw project is found by name in the same folder: wheat_SNV.otp without its filter suffix
// gives wheat.otp. Asking for the connected paths comes before the first GetRawDataProject, which
// is what opens the second project.
TEST_F(RawDataProjectTest, TheFilteredProjectFindsItsRawDataProjectBesideIt) {
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("wheat.otp")));
  ASSERT_NO_FATAL_FAILURE(MakeFilteredFile(PathOf("wheat_SNV.otp")));
  OzmiraDoc* document = Open(PathOf("wheat_SNV.otp"));
  ASSERT_NE(nullptr, document) << Written();
  EXPECT_EQ(nullptr, document->GetSecondaryProject()) << "opened on first use only";
  const std::vector<CString> paths = OzmiraDoc::GetConnectedProjectPaths(document);
  ASSERT_EQ(1u, paths.size());
  // Both sides are compared as canonical paths, since the test folder may be reached through a
  // symbolic link.
  EXPECT_EQ(std::filesystem::canonical(PathOf("wheat.otp")).string(), std::string(paths[0].GetString()));
  OzmiraProject* raw = OzmiraDoc::GetRawDataProject(document);
  ASSERT_NE(nullptr, raw);
  EXPECT_TRUE(raw->IsSecondary());
  EXPECT_FALSE(raw->HasSpectralFilter());
  EXPECT_EQ(raw, OzmiraDoc::GetRawDataProject(document)) << "kept, not opened twice";
  // One folder for the filtered project and one for the raw project. The document owns both, so
  // closing it must bring the count to 0.
  EXPECT_EQ(2, UnpackFolders());
  document->OnFileClose();
  EXPECT_EQ(nullptr, document->GetSecondaryProject());
  EXPECT_EQ(0, UnpackFolders()) << "both projects closed";
}

TEST_F(RawDataProjectTest, AMissingOrFilteredRawDataProjectIsRefusedAndNothingStaysOpen) {
  ASSERT_NO_FATAL_FAILURE(MakeFilteredFile(PathOf("corn_SNV.otp")));
  OzmiraDoc* document = Open(PathOf("corn_SNV.otp"));
  ASSERT_NE(nullptr, document) << Written();
  // At this point corn.otp has not been made yet, so the lookup fails on the missing file.
  EXPECT_EQ("The raw data project does not exist.", RaisedText([&] { OzmiraDoc::GetRawDataProject(document); }));
  EXPECT_EQ(nullptr, document->GetSecondaryProject());

  // A "raw" project that carries a filter of its own.
  ASSERT_NO_FATAL_FAILURE(MakeFilteredFile(PathOf("corn.otp")));
  EXPECT_EQ("The raw data project is not a raw data project.",
            RaisedText([&] { OzmiraDoc::GetRawDataProject(document); }));
  EXPECT_EQ(nullptr, document->GetSecondaryProject());
  // The one folder left belongs to corn_SNV.otp, which stays open through both refusals.
  EXPECT_EQ(1, UnpackFolders()) << "the refused raw project is closed again";
}

}  // namespace
