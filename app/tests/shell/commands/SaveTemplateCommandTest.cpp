// Save Template and Send Report by E-Mail on the report of an open PLS
// project: the kind chosen in the task dialog, the title asked for, the
// file written with its configuration; the report handed to the mail
// program as a web archive.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/report/ReportView.h"
#include "app/shell/mail/MailMessage.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplatesFolder.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CDialog.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, so the text
// searches of the callers fail instead of crashing.
std::string SttRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Points the templates folder at a directory of the test and shows the report in a view inside a
// plain parent window. The view is declared after its parent and so is destroyed before it.
class SaveTemplateCommandTest : public opendocumenttest::OpenDocumentTest {
protected:
  void SetUp() override {
    OpenDocumentTest::SetUp();
    if (HasFatalFailure()) return;
    templates = fs::path(folder) / "templates";
    fs::create_directories(templates);
    SetTemplatesFolder(templates.c_str());
    ASSERT_TRUE(target.Create(nullptr, "target", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 1));
    // There is no frame here to start the view, so the test makes the initial update itself and
    // then fills the view with Refresh.
    view.OnInitialUpdate();
    view.Refresh();
  }
  void TearDown() override {
    // The templates folder is a setting shared by the whole process; null takes the test's
    // directory out of it again.
    SetTemplatesFolder(nullptr);
    OpenDocumentTest::TearDown();
  }

  fs::path templates;
  CWnd target;
  ReportView view;
};

TEST_F(SaveTemplateCommandTest, DatasetSpecificTemplateIsSavedUnderTheTitleGiven) {
  std::vector<std::string> links;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    // The link texts are copied before the click, while the dialog is there to be asked. They are
    // checked at the end of the test.
    for (const auto& item : task.ComputeLayout().commandLinks) links.push_back(item.text.GetString());
    EXPECT_TRUE(task.IsButtonEnabled(TemplateCommands::kDatasetChoice));
    task.ClickButton(TemplateCommands::kDatasetChoice);
  });
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&](CDialog& d) {
    driver.ReplaceText(d, OvInputDialog::kEditId, "Strength");
    driver.Click(d, IDOK);
  });
  // The message bar tells where the file went: its name carries the
  // objective's marker, which the user did not type.
  std::vector<std::string> told;
  const CurrentObjectHooks before = InstallCurrentObjectHooks(CurrentObjectHooks{});
  CurrentObjectHooks hooks = before;
  // The lambda writes to a local vector, so it must not stay installed after this function. That
  // is why the earlier hooks come back right after the save, before an ASSERT can return.
  hooks.setMessageBarText = [&told](const char* text) { told.emplace_back(text); };
  InstallCurrentObjectHooks(hooks);
  const CString path = TemplateCommands::SaveReportAsTemplate(document, &view);
  InstallCurrentObjectHooks(before);
  ASSERT_FALSE(path.IsEmpty()) << Written();
  // The title "Strength" becomes "Strength_pls_.oztemplate": the title, the marker and the
  // extension.
  EXPECT_EQ(fs::path(path.GetString()), templates / "Strength_pls_.oztemplate");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "The template was saved as " + (templates / "Strength_pls_.oztemplate").string());
  ASSERT_TRUE(fs::exists(templates / "Strength_pls_.oztemplate"));
  EXPECT_NE(SttRead(templates / "Strength_pls_.oztemplate").find("Configuration"), std::string::npos);
  // The template makes the project's PLS model again: it names the model's
  // responses, and the table of new data fits it by its columns alone (the
  // primary identifier's name "Primary ID" is no column of it).
  TemplateConfiguration saved;
  // Loading reports two things: the return value tells whether the file could be read, and found
  // whether it held a configuration. Both are needed before the contents mean anything.
  bool found = false;
  ASSERT_TRUE(saved.LoadFromFile(path, false, found));
  ASSERT_TRUE(found);
  EXPECT_EQ(saved.GetYVariables(), (std::vector<CString>{"Pulse", "Waist", "Weight"}));
  EXPECT_TRUE(saved.IsPLS());
  EXPECT_TRUE(saved.FitsColumns({"Chins", "Situps", "Jumps", "Weight", "Waist", "Pulse"}));
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[1].rfind("Dataset specific PLS/OPLS template", 0), 0u) << links[1];
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(SaveTemplateCommandTest, CancelSavesNothing) {
  // No input dialog is scripted, as cancelling the first dialog must end the command before a
  // title is asked for. The cast to a reference throws if another kind of dialog appears.
  driver.ScriptModal(0, [&](CDialog& d) { dynamic_cast<CXTPTaskDialog&>(d).ClickButton(IDCANCEL); });
  EXPECT_TRUE(TemplateCommands::SaveReportAsTemplate(document, &view).IsEmpty());
  EXPECT_TRUE(fs::is_empty(templates));
}

TEST_F(SaveTemplateCommandTest, ReportGoesToTheMailProgramAsAWebArchive) {
  const fs::path bin = fs::path(folder) / "bin", log = fs::path(folder) / "mail-arguments";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-email") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OZ_TEST_MAIL_LOG\"\n";
  ::chmod((bin / "xdg-email").c_str(), 0755);
  // Copied into a string, since the pointer from getenv may become invalid once setenv changes the
  // variable. An unset PATH becomes an empty one.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  ::setenv("OZ_TEST_MAIL_LOG", log.c_str(), 1);
  // Done after PATH has changed, so that the mail program is looked for again and the script is
  // found. The second reset, after PATH is restored, keeps the script from being remembered.
  ResetMailAvailability();
  TemplateCommands::MailReport(document, view);
  ::setenv("PATH", savedPath.c_str(), 1);
  ::unsetenv("OZ_TEST_MAIL_LOG");
  ResetMailAvailability();

  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> args;
  for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
  std::vector<std::string> attached;
  std::string subject;
  // Options and values are separate arguments, so each value is the entry after its option. The
  // bound i + 1 leaves out a last option that has no value.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--attach") attached.push_back(args[i + 1]);
    if (args[i] == "--subject") subject = args[i + 1];
  }
  EXPECT_EQ(subject, "pls report");
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(fs::path(attached[0]).extension(), ".mht");
  ASSERT_TRUE(fs::exists(attached[0]));
  EXPECT_EQ(SttRead(attached[0]).rfind("MIME-Version: 1.0", 0), 0u);

  // A title longer than a subject may be: the subject is cut, the file
  // still made.
  document->SetTitle(std::string(300, 'r').c_str());
  ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  ::setenv("OZ_TEST_MAIL_LOG", log.c_str(), 1);
  ResetMailAvailability();
  TemplateCommands::MailReport(document, view);
  ::setenv("PATH", savedPath.c_str(), 1);
  ::unsetenv("OZ_TEST_MAIL_LOG");
  ResetMailAvailability();
  // The script opens its log with ">", which empties it first, so this holds the arguments of the
  // second mail alone.
  std::ifstream again(log, std::ios::binary);
  args.clear();
  for (std::string a; std::getline(again, a, '\0');) args.push_back(a);
  subject.clear();
  attached.clear();
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--attach") attached.push_back(args[i + 1]);
    if (args[i] == "--subject") subject = args[i + 1];
  }
  // Of the 300 characters in the title, 259 are expected to remain.
  EXPECT_EQ(subject, std::string(259, 'r'));
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_TRUE(fs::exists(attached[0]));
}

TEST(SelectionPlaceholderTest, PlotsOfSelectedPointsAreFound) {
  // The first and third cases differ in ProjectID alone, which shows that PlotUniqueID by itself
  // does not make a selection. The last case is plain text instead of an element.
  const struct {
    const char* data;
    bool selection;
  } cases[] = {{"<Plot PlotUniqueID='3' ProjectID='1'></Plot>", true},
               {"<List PlotUniqueID='3' ProjectID='1'></List>", true},
               {"<Plot PlotUniqueID='3'></Plot>", false},
               {"Q2", false}};
  for (const auto& c : cases) {
    // The data attribute is enclosed in double quotes, which is why the elements inside it use
    // single ones.
    const std::string page = std::string("<html><body><span class=\"OvPlaceholder\" data=\"") + c.data +
                             "\">x</span></body></html>";
    std::unique_ptr<HtmlDocument> report = ParseHtmlDocument(page);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(ReportHasSelectionPlaceholder(*report), c.selection) << c.data;
  }
}

}  // namespace
