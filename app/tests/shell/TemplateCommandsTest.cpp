// The template and mail commands of the main window, driven through the
// frame's command routing with a scripted selection dialog: what Restore,
// Delete and Send offer, what they remove or hand to the mail program.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/mail/MailMessage.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/templates/TemplateRegistry.h"
#include "app/tests/templates/TemplateTestSupport.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/DefaultApplication.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/win/Shell.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Builds the smallest page these tests need. The attributes go straight behind Version="1" inside
// the tag, so a caller has to begin them with a space, as in " Password=\"abc\"". An empty
// application leaves the TemplateSettings element out altogether.
std::string TctPage(const std::string& attributes = "", const std::string& application = "") {
  const std::string settings =
      application.empty() ? "" : "<TemplateSettings Application=\"" + application + "\"/>";
  return "<html><head>\n<!--NOCRYPT<Configuration Version=\"1\"" + attributes + ">" + settings +
         "</Configuration>-->\n</head><body></body></html>\n";
}

// Each test starts from four templates: an unlocked PLS default, a PCA default locked by its
// Password attribute, the custom Yield template, and an OPLS default for the application Tablets
// in a subfolder. The counts expected below follow from this set, so another file here changes
// them.
class TemplateCommandsTest : public TemplateFolderTest {
protected:
  void SetUp() override {
    TemplateFolderTest::SetUp();
    OvSetAppName("Ozmira");
    WriteFile(templates / "default_pls_.oztemplate", TctPage());
    WriteFile(templates / "default_pca_.oztemplate", TctPage(" Password=\"abc\""));
    WriteFile(templates / "Yield_pls_.oztemplate", TctPage());
    WriteFile(templates / "Tablets" / "default_opls_.oztemplate", TctPage("", "Tablets"));
    // The registry is reached through a global handler and outlives a single test, so it is read
    // again once the files are written, and again in TearDown.
    GetTemplateChangeHandler().registry.Reload();
  }
  void TearDown() override {
    GetTemplateChangeHandler().registry.Reload();
    OvSetAppName(nullptr);
    TemplateFolderTest::TearDown();
  }

  void Run(UINT id) { RouteTemplateAndFilterCommands(id, CN_COMMAND, nullptr, nullptr); }

  // The next selection dialog: its rows are kept, rows are checked, OK.
  void ScriptSelection(std::vector<int> check) {
    // The script runs later, when the command opens its dialog, so the rows to check are captured
    // by value; a reference to the parameter would be dangling by then. Clearing the list first
    // keeps rows of an earlier dialog out of it.
    driver.ScriptModal(GuiDialogIds::kSelectItems, [this, check](CDialog& d) {
      auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
      offered.clear();
      for (int i = 0; i < list.GetItemCount(); ++i) offered.push_back(list.GetItemText(i, 0).GetString());
      for (int row : check) driver.ClickListCheckBox(list, row);
      driver.Click(d, IDOK);
    });
  }
  int Row(const std::string& text) const {
    for (size_t i = 0; i < offered.size(); ++i)
      if (offered[i] == text) return static_cast<int>(i);
    return -1;
  }

  ui::test::Driver driver;
  std::vector<std::string> offered;
};

TEST_F(TemplateCommandsTest, RestoreOffersOnlyUnlockedDefaultTemplates) {
  std::vector<CString> names, paths;
  TemplateCommands::GetRestorableTemplates(names, paths);
  // Two of the four qualify: the PLS and OPLS defaults. PCA is a default but locked, and Yield is
  // unlocked but no default.
  ASSERT_EQ(names.size(), 2u);
  // Find the PLS default among the rows offered and restore it.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [this](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      offered.push_back(list.GetItemText(i, 0).GetString());
      if (offered.back() == "PLS") driver.ClickListCheckBox(list, i);
    }
    driver.Click(d, IDOK);
  });
  // Dialog script and answer are both set before Run, because the command goes through its dialog
  // and its question before Run returns.
  driver.AnswerMessageBox(IDYES);
  Run(TemplateCommands::kRestore);
  // Sorting makes the comparison independent of the order of the rows in the dialog.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"OPLS (Tablets)", "PLS"}));
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Are you sure you want to restore the PLS template?");
  EXPECT_FALSE(fs::exists(templates / "default_pls_.oztemplate"));
  EXPECT_TRUE(fs::exists(templates / "default_pca_.oztemplate")) << "locked";
  EXPECT_TRUE(fs::exists(templates / "Yield_pls_.oztemplate"));
  // The test does not reload the registry after the command, so the entry must have been dropped
  // by the restore itself.
  EXPECT_FALSE(GetTemplateChangeHandler().registry.Contains((templates / "default_pls_.oztemplate").c_str()));
}

TEST_F(TemplateCommandsTest, DeleteOffersUnlockedTemplatesAndAsksOnce) {
  ScriptSelection({});
  driver.AnswerMessageBox(IDNO);
  Run(TemplateCommands::kDelete);
  // Four files less the locked PCA default make three; unlike Restore, Delete offers the custom
  // template as well.
  EXPECT_EQ(offered.size(), 3u) << "the locked one is not offered";
  for (const std::string& name : offered) EXPECT_EQ(name.find("locked"), std::string::npos) << name;

  // Two chosen, the question answered No: nothing goes.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [this](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    driver.ClickListCheckBox(list, 0);
    driver.ClickListCheckBox(list, 1);
    driver.Click(d, IDOK);
  });
  driver.AnswerMessageBox(IDNO);
  Run(TemplateCommands::kDelete);
  ASSERT_FALSE(driver.MessageBoxes().empty());
  // A result of 0 from rfind with start position 0 means that the text begins with the question;
  // what follows it is not compared.
  EXPECT_EQ(driver.MessageBoxes().back().text.rfind("Are you sure you want to delete the following templates?", 0), 0u);
  int left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(templates))
    if (entry.path().extension() == ".oztemplate") ++left;
  // The walk is recursive, so it counts the three files in the folder itself and the one under
  // Tablets.
  EXPECT_EQ(left, 4);
}

TEST_F(TemplateCommandsTest, NothingToRestoreOrDeleteIsSaid) {
  fs::remove(templates / "default_pls_.oztemplate");
  fs::remove_all(templates / "Tablets");
  fs::remove(templates / "Yield_pls_.oztemplate");
  // The files were removed behind the registry's back, so it has to be reloaded before the
  // commands run. What remains is the locked PCA default, which neither command offers.
  GetTemplateChangeHandler().registry.Reload();
  Run(TemplateCommands::kRestore);
  Run(TemplateCommands::kDelete);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "There are no templates to restore.");
  EXPECT_EQ(driver.MessageBoxes()[1].text, "There are no custom templates to delete.");
  // No selection dialog was scripted, so this also checks that the commands stop at their message
  // and do not open an empty list.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(TemplateCommandsTest, MailedTemplatesAreEachTheirOwnAttachment) {
  const fs::path bin = root / "bin", log = root / "mail-arguments";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-email") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OZ_TEST_MAIL_LOG\"\n";
  ::chmod((bin / "xdg-email").c_str(), 0755);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  ::setenv("OZ_TEST_MAIL_LOG", log.c_str(), 1);
  // Reset after each change of PATH, here and once the old one is back, so that an earlier finding
  // about the mail program does not carry over.
  ResetMailAvailability();

  driver.ScriptModal(GuiDialogIds::kSelectItems, [this](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    EXPECT_EQ(list.GetItemCount(), 4) << "locked templates are mailed too";
    driver.ClickListCheckBox(list, 0);
    driver.ClickListCheckBox(list, 3);
    driver.Click(d, IDOK);
  });
  Run(TemplateCommands::kSendTemplates);
  ::setenv("PATH", savedPath.c_str(), 1);
  ::unsetenv("OZ_TEST_MAIL_LOG");
  ResetMailAvailability();

  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> args;
  for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
  int attachments = 0;
  std::string subject;
  // Stopping one short of the end keeps args[i + 1] valid, even if an option came last without its
  // value.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--attach") {
      ++attachments;
      EXPECT_TRUE(fs::exists(args[i + 1])) << args[i + 1];
    }
    if (args[i] == "--subject") subject = args[i + 1];
  }
  // Two rows were ticked, so two --attach options are due; paths joined into one argument would
  // count as one and fail the exists check.
  EXPECT_EQ(attachments, 2);
  EXPECT_EQ(subject, "Ozmira Report Templates");
}

// The folder reaches the desktop as one address, without the quotes it is
// given in; where nothing opens it, the user is told which folder and why.
TEST_F(TemplateCommandsTest, TemplatesFolderGoesToTheDesktopOrSaysWhyNot) {
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"a file manager answers", true}, {"none answers", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const bool opens = c.opens;
    const OvDefaultApplicationLauncher before =
        OvSetDefaultApplicationLauncher([&asked, opens](const std::string& uri, std::string& error) {
          asked.push_back(uri);
          if (!opens) error = "No application is registered for folders.";
          return opens;
        });
    // Message boxes add up over both cases, so each case compares with the count before its own
    // run.
    const std::size_t shown = driver.MessageBoxes().size();
    Run(TemplateCommands::kTemplatesFolder);
    // The former launcher goes back before the first ASSERT. A failing ASSERT leaves the test at
    // once, and the lambda would stay installed with a reference to a list that is gone.
    OvSetDefaultApplicationLauncher(before);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("file://" + templates.string(), 0), 0u) << asked[0];
    EXPECT_EQ(asked[0].find('"'), std::string::npos) << "the quotes the folder is given in are not part of it";
    if (opens) {
      EXPECT_EQ(driver.MessageBoxes().size(), shown);
    } else {
      ASSERT_EQ(driver.MessageBoxes().size(), shown + 1);
      EXPECT_EQ(driver.MessageBoxes().back().text, "The templates folder could not be opened:\n" +
                                                   std::string(GetTemplatesFolder().GetString()) +
                                                   "\n\nNo application is registered for folders.");
    }
  }
}

// Works on paths alone; no such files exist. The cases cover capitals in the name, names contained
// in one another (pls in plsda in oplsda), an ending without the last underscore, and a default
// without an objective, which gives an empty text.
TEST(TemplateObjectiveTest, ObjectiveComesFromThePath) {
  const struct {
    const char* path;
    const char* objective;
  } cases[] = {{"/t/default_pca_.oztemplate", "PCA"},     {"/t/Default_PLSDA_.oztemplate", "PLS-DA"},
               {"/t/default_oplsda_.oztemplate", "OPLS-DA"}, {"/t/default_batch.oztemplate", "Batch"},
               {"/t/default_opls_.oztemplate", "OPLS"},   {"/t/default.oztemplate", ""}};
  for (const auto& c : cases) EXPECT_EQ(TemplateCommands::GetDefaultTemplateObjective(c.path), c.objective) << c.path;
}

}  // namespace
