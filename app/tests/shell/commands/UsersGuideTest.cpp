// The Help command's user's guide for a program folder made by the test:
// the PDF goes to the desktop's viewer as one argument; without it the user
// is told so and may read the guide's pages (the repository's own guide) in
// the help window, whose panes list its sections and find a searched word.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/mainframe/commands/UsersGuide.h"
#include "platform/classlib/AppModule.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HtmlHelpWindow.h"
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
    // A desktop viewer that writes down what it was given.
    fs::create_directories(root / "tools");
    std::ofstream(root / "tools" / "xdg-open")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OZ_TEST_OPEN_LOG\"\n";
    ::chmod((root / "tools" / "xdg-open").c_str(), 0755);
    // The desktop's answer to which program opens PDF files.
    std::ofstream(root / "tools" / "xdg-mime") << "#!/bin/sh\ncat \"$OZ_TEST_PDF_VIEWER\" 2>/dev/null\n";
    ::chmod((root / "tools" / "xdg-mime").c_str(), 0755);
    std::ofstream(root / "viewer") << "pdfviewer.desktop\n";
    ::setenv("OZ_TEST_PDF_VIEWER", (root / "viewer").c_str(), 1);
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((root / "tools").string() + ":" + savedPath).c_str(), 1);
    ::setenv("OZ_TEST_OPEN_LOG", (root / "opened").c_str(), 1);
    OvSetAppName("Ozmira");
    OvHtmlHelpWindow::Install();
  }
  void TearDown() override {
    OvHtmlHelpWindow::Uninstall();
    OvSetAppName(nullptr);
    ::setenv("PATH", savedPath.c_str(), 1);
    ::unsetenv("OZ_TEST_OPEN_LOG");
    ::unsetenv("OZ_TEST_PDF_VIEWER");
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  void InstallHtmlGuide() {
    fs::create_directories(data / "guide");
    for (const char* file : {"index.html", "guide.css"}) fs::copy_file(kGuideSource / file, data / "guide" / file);
  }
  void Open() {
    OpenUsersGuide(program.c_str(), nullptr);
    OvWaitForShellChildren();
  }
  std::vector<std::string> Opened() const {
    std::ifstream in(root / "opened", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    return args;
  }

  ui::test::Driver driver;
  fs::path root, program, data;
  std::string savedPath;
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
  std::filesystem::remove(root / "viewer");
  driver.AnswerMessageBox(IDYES);
  Open();
  EXPECT_TRUE(Opened().empty()) << "xdg-open is not started where nothing opens a PDF";
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  const ui::test::MessageBoxRecord& box = driver.MessageBoxes().front();
  EXPECT_NE(box.text.find("the desktop has no program for PDF files"), std::string::npos) << box.text;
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

}  // namespace
