// File New over an open project whose changes the user saves: the windows
// that show the project's results go before the project does, so nothing
// left on the screen reads a project that is gone, and the file saved
// keeps what was added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/childframe/OzmiraChildFrame.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/templates/TemplatesFolder.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "plot/factory/PlotFactory.h"
#include "project/core/NCProject.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

class NewProjectAfterSaveTest : public MainFrameProjectFixture {
protected:
  NewProjectAfterSaveTest() : MainFrameProjectFixture("OzmiraNewProjectAfterSaveTest") {}

  void SetUp() override {
    MainFrameProjectFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
    ASSERT_TRUE(GetPlotFactory()->InitializeTools(nullptr, nullptr));
    templates = folder + "/templates";
    std::filesystem::create_directories(templates);
    SetTemplatesFolder(templates.c_str());
    // The document owns the project from here on, as in the program: the
    // fixture's own project object lets the file go, and the shell's
    // current objects are the document's.
    ASSERT_TRUE(program->Close());
    program.reset();
    InstallShellObjectHooks();
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getProjectTempFolder = [this] { return CString(unpack.c_str()); };
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      dialogs.push_back(request);
      return request.defaultButton;
    };
    InstallCurrentObjectHooks(hooks);
    document = dynamic_cast<OzmiraDoc*>(app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetProject(), nullptr);
  }
  void BeforeFrameDestroyed() override {
    if (OzmiraDoc* open = GetCurrentDocument(false)) open->DeleteContents();
    UninstallShellObjectHooks();
    SetTemplatesFolder(nullptr);
  }

  std::string WriteCsv(const char* name, const std::vector<std::string>& lines) {
    const std::string file = folder + "/" + name;
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    return file;
  }

  // The Add command with the file chosen in its dialog; answers to the
  // questions it asks, in their order.
  void AddPredictionSet(const std::string& file, const std::vector<int>& answers) {
    driver.ScriptFileDialog({CString(file.c_str())});
    for (int answer : answers) driver.AnswerMessageBox(answer);
    frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  }

  template <class View>
  std::vector<View*> ViewsOf() const {
    std::vector<View*> views;
    for (CMDIChildWnd* child : frame->GetMDIChildren())
      if (auto* view = dynamic_cast<View*>(child->GetDlgItem(AFX_IDW_PANE_FIRST))) views.push_back(view);
    return views;
  }

  OzmiraDoc* document = nullptr;
  std::string templates;
};

// Two prediction sets (one with its columns in another order, one without
// a column of the model), the scores plot, a list made from it with a cell
// clicked, a generic template saved from the report, then File New and Yes
// to saving: the project is saved, the create-project page shows, no plot
// or list of the old project is left (the list read the closed project's
// column names when the workspace was laid out again), and the saved file
// holds both sets.
TEST_F(NewProjectAfterSaveTest, SavingOnFileNewClosesTheResultWindowsBeforeTheProject) {
  AddPredictionSet(WriteCsv("reordered.csv", {"Obs,C,A,E,B,D", "r1,3,1,7.5,1,1", "r2,4,2,1,4,2", "r3,9,3,8.5,2,0"}),
                   {IDNO});
  AddPredictionSet(WriteCsv("missing.csv", {"Obs,A,B,D,E", "m1,1,1,1,7.5", "m2,2,4,2,1", "m3,3,2,0,8.5"}),
                   {IDNO});
  std::string boxes;
  for (const auto& box : driver.MessageBoxes()) boxes += box.text + "\n";
  ASSERT_EQ(document->GetProject()->GetProject()->GetNumDataSets(), 3) << boxes;
  EXPECT_EQ(driver.MessageBoxes().size(), 2u) << boxes;

  // Scores, and Create › List from the plot's window.
  frame->SetWorkspaceMode(3, 0);
  frame->SendMessage(WM_COMMAND, 32891, 0);
  ASSERT_EQ(ViewsOf<OzmiraPlotView>().size(), 1u);
  CWnd* plotFrame = ViewsOf<OzmiraPlotView>().front()->GetParent();
  plotFrame->SendMessage(WM_COMMAND, OzmiraChildFrame::kCreateList, 0);
  const std::vector<OzmiraListView*> lists = ViewsOf<OzmiraListView>();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_NE(dynamic_cast<OzmiraGeneralListInterface*>(lists.front()->GetListInterface()), nullptr);
  // A small main window, whose list shows its first rows only (the
  // program's holds a screenful of the 150 iris flowers); a click on a cell
  // of its second row.
  driver.Resize(*frame, 560, 300);
  // Drawn once, as the screen draws it: the worksheet lays its cells out.
  ASSERT_TRUE(driver.RenderPng(*lists.front(), folder + "/list.png"));
  driver.PressMouse(*lists.front(), CPoint(120, 30));
  driver.ReleaseMouse(*lists.front(), CPoint(120, 30));
  driver.Idle();
  const HWND listFrame = lists.front()->GetParent()->GetSafeHwnd();

  // Report › Templates › Save template › Generic, under the title offered.
  frame->SetWorkspaceMode(2, 0);
  driver.Idle();
  driver.ScriptModal(0, [](CDialog& d) {
    dynamic_cast<CXTPTaskDialog&>(d).ClickButton(TemplateCommands::kGenericChoice);
  });
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [this](CDialog& d) { driver.Click(d, IDOK); });
  frame->SendMessage(WM_COMMAND, TemplateCommands::kSaveTemplate, 0);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  EXPECT_TRUE(std::filesystem::exists(templates + "/Models_pca_.oztemplate")) << "no generic template saved";

  // File New; "Save changes to ...?" Yes.
  ASSERT_TRUE(document->IsModified());
  const std::size_t asked = driver.MessageBoxes().size();
  driver.AnswerMessageBox(IDYES);
  // Ctrl+N: the program's application object takes ID_FILE_NEW to this.
  app.OnFileNew();
  ASSERT_GT(driver.MessageBoxes().size(), asked) << "no question whether to save";
  EXPECT_NE(driver.MessageBoxes()[asked].text.find("Save changes to"), std::string::npos)
      << driver.MessageBoxes()[asked].text;

  // Gone with the project, not on a close posted for later.
  EXPECT_EQ(CWnd::FromHandle(listFrame), nullptr) << "the list's window outlived its project";
  // The workspace laid out again before anything posted is handled, as
  // the screen does when the page's smaller ribbon gives the windows more
  // room: a list of the old project left open fetches the cells that come
  // into view from the project.
  driver.Resize(*frame, 1200, 900);
  driver.Idle();
  EXPECT_EQ(document->GetProject(), nullptr);
  EXPECT_TRUE(ViewsOf<OzmiraListView>().empty()) << "a list of the closed project is still open";
  EXPECT_TRUE(ViewsOf<OzmiraPlotView>().empty()) << "a plot of the closed project is still open";
  EXPECT_NE(FindViewOfClass(RUNTIME_CLASS(CreateProjectView), document), nullptr) << "no create-project page";

  OzmiraProject reopened;
  ASSERT_TRUE(reopened.Open(path.c_str()));
  NCProject* saved = reopened.GetProject();
  ASSERT_EQ(saved->GetNumDataSets(), 3);
  std::vector<std::string> names;
  for (int set = 2; set <= 3; ++set) names.push_back(reopened.GetDataSetName(set, false).GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"reordered", "missing"}));
  reopened.Close();
}

}  // namespace
