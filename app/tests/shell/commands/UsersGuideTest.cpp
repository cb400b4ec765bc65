// The Help command's user's guide for a program folder made by the test:
// the PDF goes to the desktop's default application for it; without it the user
// is told so and may read the guide's pages (the repository's own guide) in
// the help window, whose panes list its sections and find a searched word.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/mainframe/commands/UsersGuide.h"
#include "platform/classlib/AppModule.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HtmlHelpWindow.h"
#include "platform/html/HtmlView.h"
#include "platform/win/DefaultApplication.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGuideSource = fs::path(OZ_TEST_DATA_DIR) / ".." / ".." / ".." / "doc" / "guide";

class UsersGuideTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozguideXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    program = root / "prefix" / "bin";
    data = root / "prefix" / "share" / "ozmira";
    fs::create_directories(program);
    fs::create_directories(data);
    // The desktop's default application: it writes down what it was
    // given, or, with no program for PDF files, answers the desktop's way.
    previousLauncher = OvSetDefaultApplicationLauncher([this](const std::string& uri, std::string& error) {
      if (!pdfViewer) {
        error = "No application is registered as handling this file";
        return false;
      }
      opened.push_back(uri.rfind("file://", 0) == 0 ? uri.substr(7) : uri);
      return true;
    });
    OvSetAppName("Ozmira");
    OvHtmlHelpWindow::Install();
  }
  void TearDown() override {
    OvHtmlHelpWindow::Uninstall();
    OvSetAppName(nullptr);
    OvSetDefaultApplicationLauncher(previousLauncher);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  void InstallHtmlGuide() {
    fs::create_directories(data / "guide");
    for (const char* file : {"index.html", "guide.css"}) fs::copy_file(kGuideSource / file, data / "guide" / file);
  }
  void Open() {
    opened.clear();
    OpenUsersGuide(program.c_str(), nullptr);
  }
  std::vector<std::string> Opened() const { return opened; }

  ui::test::Driver driver;
  fs::path root, program, data;
  OvDefaultApplicationLauncher previousLauncher;
  std::vector<std::string> opened;
  bool pdfViewer = true;
};

TEST_F(UsersGuideTest, ThePdfGoesToTheDesktopViewerBesideOrBelowThePrefix) {
  for (const fs::path& where : {data, program}) {
    std::ofstream(where / "Ozmira.pdf") << "%PDF-1.4\n";
    Open();
    ASSERT_EQ(Opened(), std::vector<std::string>{(where / "Ozmira.pdf").string()});
  }
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(FindUsersGuide(program.c_str()).pdf, CString((program / "Ozmira.pdf").c_str())) << "beside the program first";
}

TEST_F(UsersGuideTest, WithoutThePdfTheUserIsToldAndMayReadTheHtmlGuide) {
  InstallHtmlGuide();
  driver.AnswerMessageBox(IDYES);
  Open();
  EXPECT_TRUE(Opened().empty()) << "no file that is not there is handed to the viewer";
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  const ui::test::MessageBoxRecord& box = driver.MessageBoxes().front();
  EXPECT_EQ(box.text,
            "The PDF of the user's guide (Ozmira.pdf) is not installed with the program.\n\n"
            "Do you want to read the guide in the help window instead?");
  EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_YESNO));

  // The help window shows the guide; its contents pane lists the guide's
  // sections and its search pane finds a word of its text.
  OvHtmlHelpWindow* window = OvHtmlHelpWindow::Installed();
  ASSERT_NE(window->Frame(), nullptr);
  EXPECT_EQ(window->Page(), "/index.html");
  CString title;
  window->Frame()->GetWindowText(title);
  EXPECT_EQ(title, CString("Ozmira User's Guide"));
  auto& tree = ui::test::Driver::Get<CTreeCtrl>(*window->Frame(), OvHtmlHelpWindow::kContentsTreeId);
  std::vector<std::string> chapters;
  const HTREEITEM top = tree.GetRootItem();
  ASSERT_NE(top, nullptr);
  for (HTREEITEM item = tree.GetChildItem(top); item != nullptr; item = tree.GetNextSiblingItem(item))
    chapters.push_back(tree.GetItemText(item).GetString());
  EXPECT_EQ(chapters, (std::vector<std::string>{"Starting Ozmira", "Creating a project from a table",
                                                "Fitting a model", "Reading the plots",
                                                "Predicting new observations", "Batch projects", "Making a report",
                                                "The command line", "Automation over D-Bus", "Files and folders"}));

  window->ShowPane(OvHtmlHelpWindow::kSearch);
  driver.Type(*window->Frame(), OvHtmlHelpWindow::kSearchEditId, "DModX");
  driver.Click(*window->Frame(), OvHtmlHelpWindow::kSearchButtonId);
  auto& found = ui::test::Driver::Get<CListBox>(*window->Frame(), OvHtmlHelpWindow::kSearchListId);
  ASSERT_GT(found.GetCount(), 0);
  CString first;
  found.GetText(0, first);
  EXPECT_EQ(first, CString("Distance to the model (DModX)"));
  found.ChooseEntry(0);
  driver.Idle();
  EXPECT_EQ(window->Anchor(), "plots-dmodx");
}

TEST_F(UsersGuideTest, WithoutAPdfViewerTheUserIsToldWhyAndMayReadTheHtmlGuide) {
  std::ofstream(data / "Ozmira.pdf") << "%PDF-1.4\n";
  InstallHtmlGuide();
  pdfViewer = false;
  driver.AnswerMessageBox(IDYES);
  Open();
  EXPECT_TRUE(Opened().empty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  const ui::test::MessageBoxRecord& box = driver.MessageBoxes().front();
  EXPECT_NE(box.text.find("could not be opened: No application is registered as handling this file"),
            std::string::npos)
      << box.text;
  EXPECT_NE(box.text.find((data / "Ozmira.pdf").string()), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("read the guide in the help window"), std::string::npos) << box.text;
  ASSERT_NE(OvHtmlHelpWindow::Installed()->Frame(), nullptr);
  EXPECT_EQ(OvHtmlHelpWindow::Installed()->Page(), "/index.html");
}

TEST_F(UsersGuideTest, DecliningTheHtmlGuideShowsNothing) {
  InstallHtmlGuide();
  driver.AnswerMessageBox(IDNO);
  Open();
  EXPECT_EQ(OvHtmlHelpWindow::Installed()->Frame(), nullptr);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(UsersGuideTest, NoGuideAtAllIsSaidPlainly) {
  Open();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  const ui::test::MessageBoxRecord& box = driver.MessageBoxes().front();
  EXPECT_NE(box.text.find("The user's guide is not installed"), std::string::npos) << box.text;
  EXPECT_EQ(box.text.find("could not be opened"), std::string::npos) << box.text;
  EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(OvHtmlHelpWindow::Installed()->Frame(), nullptr);
}

TEST(UsersGuidePagesTest, EverySectionOfTheGuideHasAnAnchorAndText) {
  // The panes jump to a section by its anchor; one without would open the
  // page at its top.
  OvHelpBook book;
  ASSERT_TRUE(book.Open((kGuideSource / "index.html").string()));
  ASSERT_GT(book.Sections().size(), 9u);
  for (const OvHelpSection& section : book.Sections()) {
    EXPECT_FALSE(section.anchor.empty()) << section.title;
    EXPECT_FALSE(section.text.empty()) << section.title;
  }
}

// F1 in a dialog: the guide's pages in the help window at the section of
// what the dialog does (found from its caption), the first page for a
// dialog no section tells of; without the pages, the Help command's PDF.
TEST_F(UsersGuideTest, FOneInADialogShowsTheGuidesSectionOfTheDialog) {
  InstallHtmlGuide();
  const struct {
    const char* caption;
    const char* anchor;
  } cases[] = {{"Change Model", "fit"},          {"Batch and Phase ID", "batch"}, {"Select Prediction Set", "predict"},
               {"Format Axes", "plots"},         {"Apply Template", "report"},    {"Ozmira Options", "files"},
               {"Lock Template", "report"},      {"Create Project", "create-page"},
               {"Import Data", "create"},        {"Contribution Plot", "plots-contrib"},
               {"Unknown dialog", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetGuideSectionForDialog(c.caption), CString(c.anchor)) << c.caption;
    OpenUsersGuideForDialog(program.c_str(), nullptr, c.caption);
    OvHtmlHelpWindow* window = OvHtmlHelpWindow::Installed();
    ASSERT_NE(window->Frame(), nullptr) << c.caption;
    EXPECT_EQ(window->Page(), "/index.html") << c.caption;
    EXPECT_EQ(window->Anchor(), c.anchor) << c.caption;
    // The view's address names the section, which the guide has: the
    // window opens the page there, not at its top.
    ASSERT_NE(window->View(), nullptr) << c.caption;
    const std::string shown = window->View()->GetLocationURL().GetString();
    const std::string fragment = *c.anchor ? std::string("#") + c.anchor : std::string();
    EXPECT_EQ(shown, "chm://help/index.html" + fragment) << c.caption;
    if (*c.anchor) {
      const std::vector<OvHelpSection>& sections = window->Book().Sections();
      EXPECT_TRUE(std::any_of(sections.begin(), sections.end(),
                              [&](const OvHelpSection& s) { return s.anchor == c.anchor; }))
          << c.caption << ": the guide has no section \"" << c.anchor << "\"";
    }
  }
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_TRUE(Opened().empty()) << "the pages, not the PDF";

  // Without the pages: the PDF, as the Help command opens it.
  fs::remove_all(data / "guide");
  std::ofstream(data / "Ozmira.pdf") << "%PDF-1.4\n";
  opened.clear();
  OpenUsersGuideForDialog(program.c_str(), nullptr, "Change Model");
  EXPECT_EQ(Opened(), std::vector<std::string>{(data / "Ozmira.pdf").string()});
}

}  // namespace
