// A project made on the create-project page (its group objective), its
// model changed with Change Model (OPLS-DA unticked, a PLS-DA model made),
// then the program closed: with No to "Save changes?" nothing more is said
// and the file stays as it was, byte for byte and in its time; with Yes it
// is saved and opens again with the new model. And a project saved under a
// new name: its stored report names the new file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dialogs/ChangeModelDialog.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/report/ReportView.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/tests/TwoClassTable.h"
#include "app/tests/shell/document/ProgramObjectFixture.h"
#include "platform/html/HtmlDocument.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"
#include "winframework/usercomm/StandardUserComm.h"

namespace {

namespace fs = std::filesystem;

std::string ClosingTestFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CreatePageProjectClosingTest : public programobjecttest::ProgramObjectTest {
protected:
  const char* RegistryKey() const override { return "OzmiraCreatePageClosingTest"; }
  void SetUp() override {
    ProgramObjectTest::SetUp();
    // The driver answers the questions the application object would
    // otherwise answer by their defaults.
    driver = std::make_unique<ui::test::Driver>();
    // Messages of the numeric layers go to the screen's message boxes, as
    // in the program with a window.
    previousUser = UserComm::SetUserComm(new StandardUserComm);
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [](bool secondary) {
      OzmiraDoc* open = GetCurrentDocument(false);
      return secondary || open == nullptr ? nullptr : open->GetProject();
    };
    InstallCurrentObjectHooks(hooks);
    // Eight measurements and a class column of two classes.
    table = PathOf("own.csv");
    WriteTwoClassTable(table);
  }
  void TearDown() override {
    InstallCurrentObjectHooks(CurrentObjectHooks());
    if (OzmiraDoc* open = GetCurrentDocument(false)) open->DeleteContents();
    driver.reset();
    ProgramObjectTest::TearDown();
    delete UserComm::SetUserComm(previousUser);
  }

  // The page's group objective (the class column, as the dialog offers
  // it) and Finish: the document opens the project made.
  void MakeOnThePage(const char* name) {
    OzmiraDoc* document = GetOrCreateCurrentDocument();
    ASSERT_NE(document, nullptr);
    CreateProjectView page(document);
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString(table.c_str())}, -1, 0));
    driver->ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) { driver->Click(d, IDOK); });
    ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
    page.SetElementValue("DestinationFolderEdit", folder.c_str());
    page.SetElementValue("ProjectNameEdit", name);
    ASSERT_TRUE(page.OnCreateProject()) << Boxes();
    project = PathOf((std::string(name) + ".otp").c_str());
    ASSERT_TRUE(fs::exists(project));
    ASSERT_NE(GetCurrentDocument(false), nullptr);
    ASSERT_NE(GetCurrentDocument(false)->GetProject(), nullptr) << Boxes();
    ASSERT_EQ(ActiveTypeName(), "OPLS-DA");
  }
  // Change Model with OPLS/OPLS-DA unticked and OK.
  void ChangeToPlsDa() {
    bool shown = false;
    driver->ScriptModal(ChangeModelDialog::kTemplateId, [&](CDialog& d) {
      shown = true;
      driver->Click(d, ChangeModelDialog::kOplsId);
      driver->Click(d, IDOK);
    });
    ModelCommands commands;
    ASSERT_TRUE(commands.OnCmdMsg(ModelCommands::kChangeModel, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(shown);
    ASSERT_EQ(ActiveTypeName(), "PLS-DA") << Boxes();
  }
  // The main window closes: the question, then the program's end, which
  // closes the project.
  void CloseAnswering(int answer) {
    OzmiraDoc* document = GetCurrentDocument(false);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->IsModified()) << "the model was changed";
    boxesBefore = driver->MessageBoxes().size();
    driver->AnswerMessageBox(answer);
    ASSERT_TRUE(document->SaveModified());
    document->DeleteContents();
  }
  std::string ActiveTypeName() {
    OzmiraDoc* document = GetCurrentDocument(false);
    std::shared_ptr<OzmiraModel> model =
        document && document->GetProject() ? document->GetProject()->GetActiveModel() : nullptr;
    return model ? model->GetModelTypeName().GetString() : "no model";
  }
  std::string Boxes(std::size_t from = 0) const {
    std::string text;
    for (std::size_t i = from; i < driver->MessageBoxes().size(); ++i) text += driver->MessageBoxes()[i].text + "\n";
    return text;
  }

  std::unique_ptr<ui::test::Driver> driver;
  UserComm* previousUser = nullptr;
  std::string table, project;
  std::size_t boxesBefore = 0;
};

TEST_F(CreatePageProjectClosingTest, NoLeavesTheFileAsItWasAndSaysNothingMore) {
  ASSERT_NO_FATAL_FAILURE(MakeOnThePage("own"));
  ASSERT_NO_FATAL_FAILURE(ChangeToPlsDa());
  const std::string bytes = ClosingTestFileBytes(project);
  const fs::file_time_type time = fs::last_write_time(project);
  ASSERT_NO_FATAL_FAILURE(CloseAnswering(IDNO));
  ASSERT_GT(driver->MessageBoxes().size(), boxesBefore);
  EXPECT_EQ(driver->MessageBoxes()[boxesBefore].text, "Save changes to " + project + "?");
  EXPECT_EQ(driver->MessageBoxes().size(), boxesBefore + 1) << "after No: " << Boxes(boxesBefore + 1);
  EXPECT_TRUE(ClosingTestFileBytes(project) == bytes) << "the file changed";
  EXPECT_EQ(fs::last_write_time(project), time);
  OzmiraProject reopened(false);
  ASSERT_TRUE(reopened.Open(project.c_str()));
  ASSERT_NE(reopened.GetActiveModel(), nullptr);
  EXPECT_EQ(reopened.GetActiveModel()->GetModelTypeName(), "OPLS-DA");
  reopened.Close();
}

TEST_F(CreatePageProjectClosingTest, YesSavesTheFileWhichOpensWithTheNewModel) {
  ASSERT_NO_FATAL_FAILURE(MakeOnThePage("own"));
  ASSERT_NO_FATAL_FAILURE(ChangeToPlsDa());
  const std::string bytes = ClosingTestFileBytes(project);
  ASSERT_NO_FATAL_FAILURE(CloseAnswering(IDYES));
  EXPECT_EQ(driver->MessageBoxes().size(), boxesBefore + 1) << "after Yes: " << Boxes(boxesBefore + 1);
  EXPECT_FALSE(ClosingTestFileBytes(project) == bytes) << "nothing was saved";
  OzmiraProject reopened(false);
  ASSERT_TRUE(reopened.Open(project.c_str()));
  ASSERT_NE(reopened.GetActiveModel(), nullptr);
  EXPECT_EQ(reopened.GetActiveModel()->GetModelTypeName(), "PLS-DA");
  reopened.Close();
  EXPECT_EQ(driver->MessageBoxes().size(), boxesBefore + 1) << Boxes(boxesBefore + 1);
}

// Save As under a new name: the report the new file keeps names the new
// file, as the page shown does, also once the project is opened again. It
// was stored before the name changed and kept saying "... in own".
TEST_F(CreatePageProjectClosingTest, TheReportSavedUnderANewNameNamesTheNewFile) {
  ASSERT_NO_FATAL_FAILURE(MakeOnThePage("own"));
  OzmiraDoc* document = GetCurrentDocument(false);
  // The report window of the program's document.
  CWnd frameWindow;
  ReportView view;
  ASSERT_TRUE(frameWindow.Create(nullptr, "report frame", 0, CRect(0, 0, 800, 600), nullptr, 0));
  ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frameWindow, 1));
  document->AddView(&view);
  view.OnInitialUpdate();
  view.Refresh();
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  const auto shown = [&view] { return view.GetHtmlDocument()->Serialize(); };
  ASSERT_NE(shown().find(" in own"), std::string::npos) << shown().substr(0, 3000);

  const std::string renamed = PathOf("my_groups.otp");
  const OzmiraDoc::SaveAsNameAsker kept =
      OzmiraDoc::SetSaveAsNameAsker([&renamed](const char*) { return CString(renamed.c_str()); });
  document->OnFileSaveAs();
  OzmiraDoc::SetSaveAsNameAsker(kept);
  EXPECT_EQ(std::string(document->GetPathName().GetString()), renamed);
  EXPECT_NE(shown().find(" in my_groups"), std::string::npos) << "the page shown";
  EXPECT_EQ(Boxes(), "") << "nothing asked or told";
  document->DeleteContents();
  document->RemoveView(&view);

  OzmiraProject reopened(false);
  ASSERT_TRUE(reopened.Open(renamed.c_str()));
  const std::string stored = ReadModelReport(reopened.GetProject(), reopened.GetActiveModelNumber()).GetString();
  reopened.Close();
  EXPECT_NE(stored.find(" in my_groups"), std::string::npos) << stored.substr(0, 3000);
  EXPECT_EQ(stored.find(" in own"), std::string::npos) << "the stored report names the old file";
}

}  // namespace
