// The create-project page without a window: the page from the program's
// resources on the libxml2 document, the data summary of a loaded file, the
// destination checks and the page's own commands.
#include <gtest/gtest.h>

#include "platform/win/Registry.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CWinApp.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "utilities/files/OvPath.h"
#include "winframework/dialogs/OvFileDialog.h"
#include "app/tests/core/FileSizeLimit.h"
#include "platform/testing/ForeignLockHolder.h"
#include "app/tests/project/ImportRoadsSupport.h"
#include "dataset/testing/UserCommScope.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveButtons.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/report/CDHTMLView.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/toolkit/TaskDialog.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/TextFile.h"
#include "fileimport/database/OdbcQuery.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "platform/window/UiContext.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

class CreateProjectPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozpage-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Write(const char* name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Five named rows of three numbers and a column of two kinds.
  std::string WriteNamedRowsWithAKind() {
    std::string text = "Name,a,b,c,kind\n";
    for (int r = 1; r <= 5; ++r)
      text += "o" + std::to_string(r) + "," + std::to_string(r * 1.5 + r % 3) + "," + std::to_string(r * r % 7) +
              "," + std::to_string(10 - r) + "," + (r % 2 ? "x" : "y") + "\n";
    return Write("five.csv", text);
  }

  // The table chosen in the page's file dialog is refused as open in
  // another program (one message box, nothing read); after letGo the same
  // choice reads it.
  static void ExpectChoiceRefusedThenRead(ui::test::Driver& driver, CreateProjectView& page, const std::string& table,
                                          const std::function<void()>& letGo) {
    driver.ScriptFileDialog({CString(table.c_str())});
    EXPECT_FALSE(page.OnBrowseInputFile());
    ASSERT_EQ(1u, driver.MessageBoxes().size());
    EXPECT_EQ("The file is already opened in another program. Please close the file and try again.",
              driver.MessageBoxes().back().text);
    EXPECT_EQ(nullptr, page.GetFirstLoadedSheetPtr());
    letGo();
    driver.ScriptFileDialog({CString(table.c_str())});
    EXPECT_TRUE(page.OnBrowseInputFile());
    EXPECT_NE(nullptr, page.GetFirstLoadedSheetPtr());
    EXPECT_EQ(1u, driver.MessageBoxes().size());
  }

  std::string folder;
};

// Runs a command; its standard output and exit status.
int Capture(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TEST(CreateProjectPageIds, SlotIdsAndBack) {
  EXPECT_EQ(CreateProjectView::MakeElementId(0, "InputFileEdit"), "InputFileEdit");
  EXPECT_EQ(CreateProjectView::MakeElementId(1, "InputFileEdit"), "InputFileEdit2");
  EXPECT_EQ(CreateProjectView::MakeElementId(2, "ImportSummary"), "ImportSummary3");
  EXPECT_EQ(CreateProjectView::ElementSlot("InputFileEdit", "InputFileEdit"), 0);
  EXPECT_EQ(CreateProjectView::ElementSlot("InputFileEdit3", "InputFileEdit"), 2);
  EXPECT_EQ(HtmlEscape("<a href='app:x'>&\"</a>"), "&lt;a href=&#39;app:x&#39;&gt;&amp;&quot;&lt;/a&gt;");
}

TEST_F(CreateProjectPageTest, ASmallFileGetsTheRedSizeItemsAndAHeaderStaysText) {
  // Two data columns (one headed with markup) and three data rows.
  const std::string data = Write("two.csv", "Name,<img src=x onerror=alert(1)>,b\no1,1.5,7\no2,0.2,3\no3,4.1,5.5\n");
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_NE(page.GetElement("ImportSummary"), nullptr) << "the page is resource 134";
  ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
  ASSERT_EQ(page.CountLoadedInputs(), 1);

  const std::string summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("<li style=\"color: red\">Only 2 columns containing data</li>"), std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("rows containing data"), std::string::npos) << "three rows are enough: " << summary;
  EXPECT_NE(summary.find("View spreadsheet and make corrections"), std::string::npos) << summary;
  EXPECT_TRUE(page.IsElementShown("ImportSummary"));
  EXPECT_EQ(page.GetElementValue("InputFileEdit"), data.c_str());
  EXPECT_EQ(page.GetElementValue("ProjectNameEdit"), "two") << "the name proposed from the file";

#ifdef OZ_XMLLINT
  // Walk the saved page: the header is text of the summary, not an element.
  const std::string saved = Write("page.htm", page.SavePage());
  std::string out;
  ASSERT_EQ(Capture(std::string(OZ_XMLLINT) + " --html --xpath 'count(//img[@onerror])' " + Quoted(saved) +
                        " 2>/dev/null",
                    out),
            0);
  EXPECT_EQ(out.substr(0, out.find_last_not_of('\n') + 1), "0");
  ASSERT_EQ(Capture(std::string(OZ_XMLLINT) + " --html --xpath 'count(//*[@id=\"ImportSummary\"]//img)' " +
                        Quoted(saved) + " 2>/dev/null",
                    out),
            0);
  EXPECT_EQ(out.substr(0, out.find_last_not_of('\n') + 1), "0");
  ASSERT_EQ(Capture(std::string(OZ_XMLLINT) + " --html --xpath 'string(//*[@id=\"ImportSummary\"])' " +
                        Quoted(saved) + " 2>/dev/null",
                    out),
            0);
  EXPECT_NE(out.find("<img src=x onerror=alert(1)>"), std::string::npos) << out;
#else
  GTEST_SKIP() << "xmllint is not installed";
#endif
}

TEST_F(CreateProjectPageTest, ADataFileSummaryNamesItsColumns) {
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(WriteNamedRowsWithAKind().c_str())}, -1, 0));
  const std::string summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("1 row with variable names (a, b, c and 1 more)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("with categorical data (kind)) </li>"), std::string::npos) << summary;
  EXPECT_NE(summary.find("1 column with observation names (Name)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Does this seem correct?"), std::string::npos) << summary;
  page.OnClearInputFile();
  EXPECT_EQ(page.CountLoadedInputs(), 0);
  EXPECT_EQ(page.GetElementHtml("ImportSummary"), "");
}

// "Edit" and "Clear" stand beside the data file only when there is
// something to edit or clear: none on a new page, both with data, "Clear"
// alone for a file that does not exist, none again after Clear.
TEST_F(CreateProjectPageTest, TheEditAndClearButtonsFollowTheSlotsData) {
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  const auto shown = [&page] {
    return std::make_pair(page.IsElementShown("InputFileSpreadsheet"), page.IsElementShown("ClearInputFile"));
  };
  EXPECT_EQ(shown(), std::make_pair(false, false));
  ASSERT_TRUE(page.LoadInputFiles({CString(WriteNamedRowsWithAKind().c_str())}, -1, 0));
  EXPECT_EQ(shown(), std::make_pair(true, true));
  page.OnClearInputFile();
  EXPECT_EQ(shown(), std::make_pair(false, false));
  EXPECT_FALSE(page.LoadInputFiles({CString((folder + "/gone.csv").c_str())}, -1, 0));
  EXPECT_EQ(shown(), std::make_pair(false, true));
  page.OnClearInputFile();
  EXPECT_EQ(shown(), std::make_pair(false, false));
}

TEST_F(CreateProjectPageTest, TheDestinationChecksAndTheirCommands) {
  const std::string data = Write("five.csv", "a,b,c\n1,2,3\n4,5,6\n7,8,1\n2,2,2\n");
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  page.SetPresetProjectPath((folder + "/proj.otp").c_str());
  ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
  EXPECT_EQ(page.GetProjectPath(), (folder + "/proj.otp").c_str()) << "the extension is not doubled";
  EXPECT_TRUE(page.ValidateDestination());

  page.SetElementValue("ProjectNameEdit", "a:b");
  EXPECT_TRUE(page.FireElementEvent("ProjectNameEdit", "change"));
  EXPECT_FALSE(page.ValidateDestination());
  EXPECT_NE(std::string(page.GetElementHtml("ProjectNameInfo")).find("A file name may not contain"),
            std::string::npos);
  // The page's own link removes the characters.
  page.FollowLink("app:RemoveIllegalChars");
  EXPECT_EQ(page.GetElementValue("ProjectNameEdit"), "ab");
  EXPECT_TRUE(page.ValidateDestination());

  Write("ab.otp", "old");
  EXPECT_TRUE(page.ValidateDestination()) << "an existing file is only noted";
  EXPECT_EQ(page.GetElementHtml("ProjectNameInfo"), "A file with the same name already exists.");

  page.SetElementValue("DestinationFolderEdit", (folder + "/new/sub").c_str());
  EXPECT_FALSE(page.ValidateDestination());
  EXPECT_NE(std::string(page.GetElementHtml("ProjectFolderInfo")).find("The folder does not exist."),
            std::string::npos);
  page.FollowLink("APP:CreateFolder");
  EXPECT_TRUE(fs::is_directory(folder + "/new/sub"));
  EXPECT_EQ(page.GetElementHtml("ProjectFolderInfo"), "The folder was created.");
}

// Every "app:" link the page can show (its own and those its summaries
// write) names a command of the page's map, and the page handles each.
TEST_F(CreateProjectPageTest, EveryAppLinkOfThePageRunsAHandledCommand) {
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(WriteNamedRowsWithAKind().c_str())}, -1, 0));
  // The summaries' links: a transposed table, a folder that is missing and
  // a name that cannot be a file's.
  page.GetFirstLoadedSheet()->mTransposed = true;
  page.RefreshImportSummary(0);
  page.SetElementValue("DestinationFolderEdit", (folder + "/missing").c_str());
  page.SetElementValue("ProjectNameEdit", "a:b");
  page.ValidateDestination();
  // Every link as the page holds it, with the names that stand for no
  // command ("app:info" of the help buttons) left aside.
  const std::string html = page.SavePage();
  std::vector<std::string> names;
  for (std::size_t at = 0; (at = html.find("href=\"", at)) != std::string::npos; ++at) {
    const std::size_t start = at + 6, end = html.find('"', start);
    std::string address = html.substr(start, end - start);
    std::string prefix = address.substr(0, 4);
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (prefix != "app:" || address.substr(4) == "info") continue;
    if (std::find(names.begin(), names.end(), address.substr(4)) == names.end()) names.push_back(address.substr(4));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CreateFolder", "EmptySpreadsheet", "ImportDatabase",
                                             "RemoveIllegalChars", "SelectApplication", "TemplateSettings",
                                             "Transpose"}));
  for (const std::string& name : names) {
    const auto command = page.GetAppCommands().find(CString(name.c_str()));
    ASSERT_NE(command, page.GetAppCommands().end()) << name;
    if (name == "ImportDatabase") continue;  // its dialog: ATableFromADatabaseTakesTheRoadOfAReadFile
    EXPECT_TRUE(page.RunCommand(command->second)) << name;
  }
  EXPECT_TRUE(page.GetAppCommands().count("ImportDatabase"));
  EXPECT_FALSE(page.RunCommand(1)) << "an id that is no command of the page";
  // The "undo" link turned the table back.
  EXPECT_FALSE(page.GetFirstLoadedSheet()->mTransposed);
}


// Edit Copy, Cut and Paste of a page's view go to the page's engine, each
// enabled exactly when the engine can run it on what is selected; File
// Print prints the page as the engine does.
TEST(DhtmlViewCommands, EditAndPrintGoToThePagesEngineAndAreEnabledAsItSays) {
  enum : UINT { kCopy = 57634, kCut = 57635, kPaste = 57637, kPrint = 57607 };
  CreateProjectView view(nullptr);
  const auto state = [&view](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(view.OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) << id;
    return ui.GetEnabledState();
  };
  const auto run = [&view](UINT id) {
    EXPECT_TRUE(view.OnCmdMsg(id, static_cast<int>(CN_COMMAND), nullptr, nullptr)) << id;
  };
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("Text", "on the clipboard");
  for (UINT id : {kCopy, kCut, kPaste}) EXPECT_EQ(state(id), 0) << id << " without a page";

  enum Selection { None, Caret, Contents };
  const struct {
    const char* name;
    bool editable;
    Selection selection;
    int copy, cut, paste;
  } cases[] = {
      {"nothing selected", false, None, 0, 0, 0},
      {"a caret in a page that cannot be edited", false, Caret, 0, 0, 0},
      {"text of a page that cannot be edited", false, Contents, 1, 0, 0},
      {"nothing selected in an editable page", true, None, 0, 0, 0},
      {"a caret in an editable page", true, Caret, 0, 0, 1},
      {"text of an editable page", true, Contents, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(view.LoadHTML("<html><body><p id=\"t\">copy me</p><p id=\"u\">other</p></body></html>"));
    view.SetDesignMode(c.editable);
    HtmlDocument& document = *view.GetHtmlDocument();
    HtmlElementPtr text = view.GetElement("t");
    ASSERT_TRUE(text);
    if (c.selection == Caret) document.SetCaret(*text, true);
    if (c.selection == Contents) document.SelectContents(*text);
    EXPECT_EQ(state(kCopy), c.copy);
    EXPECT_EQ(state(kCut), c.cut);
    EXPECT_EQ(state(kPaste), c.paste);
  }

  // Copy leaves the page as it was; cut takes the text out of it.
  for (const bool editable : {false, true}) {
    ASSERT_TRUE(view.LoadHTML("<html><body><p id=\"t\">copy me</p><p id=\"u\">other</p></body></html>"));
    view.SetDesignMode(editable);
    view.GetHtmlDocument()->SelectContents(*view.GetElement("t"));
    clipboard.Clear();
    run(editable ? kCut : kCopy);
    std::string copied;
    EXPECT_TRUE(clipboard.GetData("Text", copied)) << editable;
    EXPECT_EQ(copied, "copy me") << editable;
    EXPECT_EQ(std::string(view.GetElementHtml("t").GetString()), editable ? "" : "copy me") << editable;
  }
  // Paste puts the clipboard's text at the caret as text, markup and all.
  clipboard.Clear();
  clipboard.SetData("Text", " a<b>");
  view.GetHtmlDocument()->SetCaret(*view.GetElement("u"), true);
  run(kPaste);
  EXPECT_EQ(HtmlUtf8FromWide(view.GetElement("u")->InnerText()), "other a<b>");
  // A page that cannot be edited takes no paste.
  view.SetDesignMode(false);
  view.GetHtmlDocument()->SetCaret(*view.GetElement("u"), true);
  run(kPaste);
  EXPECT_EQ(HtmlUtf8FromWide(view.GetElement("u")->InnerText()), "other a<b>");

  // Print hands the view's page to the engine's printing.
  static HtmlView* printed = nullptr;
  HtmlView::SetPrintHandler([](HtmlView& shown) { printed = &shown; });
  run(kPrint);
  HtmlView::SetPrintHandler(nullptr);
  EXPECT_EQ(printed, &view);
}

// The objective summary says what the template does to the data, and the
// chosen objective's button is the marked one.
TEST_F(CreateProjectPageTest, TheObjectiveSummaryNamesTheTemplatesSettingsAndTheButtonIsMarked) {
  const std::string data = Write("five.csv", "Name,a,b,c\no1,1,2,3\no2,4,5,6\no3,7,8,1\no4,2,2,2\n");
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
  EXPECT_EQ(page.m_selectedObjective, "ObjectivePCA") << "new data starts with the overview";
  auto attribute = [&page](const char* id, const wchar_t* name) {
    std::wstring value;
    if (auto element = page.GetElement(id)) element->GetAttribute(name, value);
    return value;
  };
  EXPECT_EQ(attribute("ObjectivePCA", L"class"), L"objective_button_selected");
  EXPECT_EQ(attribute("ObjectivePCA", L"src"), attribute("ObjectivePCA", L"data-checked"));
  EXPECT_EQ(attribute("ObjectivePLS", L"class"), L"objective_button");
  EXPECT_EQ(attribute("ObjectivePLS", L"src"), attribute("ObjectivePLS", L"data-plain"));

  struct Case {
    const char* what;
    std::function<void(TemplateConfiguration&)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"scaling", [](TemplateConfiguration& c) { c.scaling.kind = ScalingSettings::Pareto; },
       ", scaling = <strong>"},
      {"transformation", [](TemplateConfiguration& c) { c.transform.kind = TransformSettings::Automatic; },
       ", transformation = <strong>"},
      {"filter", [](TemplateConfiguration& c) { c.filterSettings = MakeFilterSettings(kFilterSNV); },
       "Summary: Filter: <strong>"},
      // The filter's second project, named as creating it names it.
      {"filtered project", [](TemplateConfiguration& c) { c.filterSettings = MakeFilterSettings(kFilterSNV); },
       "the project named below keeps the data unfiltered, and the filtered data go into a project of the same "
       "name ending in <strong>_SNV</strong>, which is the one opened."},
  };
  for (const Case& c : cases) {
    TemplateConfiguration configuration = page.m_templateConfig;
    c.change(configuration);
    page.m_templateConfig = configuration;
    UpdateObjectiveSummary(page);
    const std::string summary = page.GetElementHtml("ObjectiveSummary").GetString();
    EXPECT_NE(summary.find(c.expected), std::string::npos) << c.what << ": " << summary;
    EXPECT_EQ(summary.find("second project") != std::string::npos,
              !page.m_templateConfig.filterSettings.filters.empty())
        << c.what << ": " << summary;
  }
}

// The proposed project name follows the user's "FileNameFormat" setting
// (the file's title by default); a file that is not there is named on the
// page and stays in the field.
TEST_F(CreateProjectPageTest, TheNameProposedFollowsTheFileNameFormatAndAMissingFileIsNamed) {
  OvRegistryStore::SetFolder(folder + "/config");
  CWinApp app("Ozmira");
  app.SetRegistryKey("OzmiraCreatePageTest");
  const std::string data = WriteNamedRowsWithAKind();
  const struct {
    const char* format;  // null: not set
    const char* name;
  } cases[] = {{nullptr, "five"}, {"$(InputFileTitle) model", "five model"}, {"  ", "five"}};
  for (const auto& c : cases) {
    app.WriteProfileString("Settings", "FileNameFormat", c.format);
    CreateProjectView page(nullptr);
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
    EXPECT_EQ(page.GetElementValue("ProjectNameEdit"), c.name) << (c.format ? c.format : "(not set)");
  }
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  const std::string gone = folder + "/gone.csv";
  page.SetElementValue("InputFileEdit", gone.c_str());
  EXPECT_TRUE(page.FireElementEvent("InputFileEdit", "change"));
  EXPECT_EQ(page.CountLoadedInputs(), 0);
  const std::string summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("The file '" + gone + "' does not exist."), std::string::npos) << summary;
  EXPECT_EQ(page.GetElementValue("InputFileEdit"), gone.c_str());
  OvRegistryStore::SetFolder("");
}

// An application's page: its name beside "(change)", one button per
// template in place of the fixed objectives.
TEST_F(CreateProjectPageTest, AnApplicationsPageShowsItsTemplatesAsObjectives) {
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  const CString savedFolder = registry.folder;
  registry.folder = (fs::path(OZ_TEST_DATA_DIR) / "packages").c_str();
  ASSERT_TRUE(registry.Reload());
  ASSERT_FALSE(registry.packages.empty());
  const ApplicationPackage& package = registry.packages.front();
  CreateProjectView page(nullptr);
  page.SelectApplication(package.id);
  EXPECT_EQ(page.GetElementHtml("SelectedApplication"), package.GetName());
  EXPECT_TRUE(page.IsElementShown("SelectedApplicationBlock"));
  EXPECT_FALSE(page.IsElementShown("DefaultApplicationObjectiveBlock"));
  EXPECT_TRUE(page.IsElementShown("CustomApplicationObjectivesBlock"));
  for (std::size_t n = 0; n < package.templates.size(); ++n)
    EXPECT_NE(page.GetElement(("Objective" + std::to_string(n)).c_str()), nullptr) << n;
  EXPECT_EQ(page.GetElement(("Objective" + std::to_string(package.templates.size())).c_str()), nullptr);
  EXPECT_TRUE(page.m_selectedObjective.IsEmpty()) << "no data, no objective yet";
  // The generic page again: the fixed objectives.
  page.SelectApplication(0);
  EXPECT_EQ(page.GetElementHtml("SelectedApplication"), "Generic");
  EXPECT_TRUE(page.IsElementShown("DefaultApplicationObjectiveBlock"));
  EXPECT_FALSE(page.IsElementShown("CustomApplicationObjectivesBlock"));
  registry.folder = savedFolder;
  registry.Reload();
}

// A user who cancels the text import wizard.
class CancellingUser : public ImportUserInterface {
public:
  CancellingUser() : previous_(ImportUserInterface::Install(this)) {}
  ~CancellingUser() override { ImportUserInterface::Install(previous_); }
  bool TextImportWizard(TextFile&, std::string&, bool&) override { return false; }
  int MessageBox(CWnd*, const char*, const char*, unsigned) override { return 1; }
  void DetailsDialog(CWnd*, const char*, const char*, const char*) override {}

private:
  ImportUserInterface* previous_;
};

// A question of the import that the user cancels ends the read without a
// word on the page, while a file that cannot be read is named there.
TEST_F(CreateProjectPageTest, ACancelledReaderQuestionLeavesThePageSilent) {
  CancellingUser user;
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  const std::string text = Write("asked.txt", "Name\ta\tb\no1\t1\t2\no2\t3\t4\n");
  EXPECT_FALSE(page.LoadInputFiles({CString(text.c_str())}, -1, 0));
  EXPECT_EQ(page.CountLoadedInputs(), 0);
  std::string summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_EQ(summary.find("could not be read"), std::string::npos) << summary;
  const std::string binary = Write("binary.txt", std::string("a\0b", 3));
  EXPECT_FALSE(page.LoadInputFiles({CString(binary.c_str())}, 18, 0));
  summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("could not be read"), std::string::npos) << summary;
  // A table that cannot be read keeps its reason on the page: the line and
  // what is wrong there.
  const std::string broken = Write("broken.csv", "Name,a,b\no1,1,2\no2,\"3\"x,4\no3,5,6\n");
  EXPECT_FALSE(page.LoadInputFiles({CString(broken.c_str())}, -1, 0));
  summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("broken.csv could not be read: Failed to read file. Line 3, character 7: text after the "
                         "closing quote of a quoted field."),
            std::string::npos)
      << summary;
}

// The user of the database dialog: gives the scripted query once.
class QueryingUser : public ImportUserInterface {
public:
  QueryingUser(std::string connection, std::string sql)
      : connection_(std::move(connection)), sql_(std::move(sql)), previous_(ImportUserInterface::Install(this)) {}
  ~QueryingUser() override { ImportUserInterface::Install(previous_); }
  bool AskDatabaseQuery(CWnd*, const std::vector<std::string>&,
                        const std::function<bool(const std::string&, const std::string&)>& run) override {
    return run(connection_, sql_);
  }
  int MessageBox(CWnd*, const char* text, const char*, unsigned) override {
    messages.push_back(text);
    return 1;
  }
  std::vector<std::string> messages;

private:
  std::string connection_, sql_;
  ImportUserInterface* previous_;
};

TEST_F(CreateProjectPageTest, ATableFromADatabaseTakesTheRoadOfAReadFile) {
  const std::string connection = std::string("Driver=") + OZ_SQLITE_ODBC_DRIVER + ";Database=" + folder + "/d.db";
  for (const char* statement : {"CREATE TABLE plants (Name TEXT, height REAL, leaves INTEGER, age INTEGER, note TEXT)",
                                "INSERT INTO plants VALUES ('fern', 0.5, 12, 3, 'shade')",
                                "INSERT INTO plants VALUES ('oak', 20.25, NULL, 80, 'tall')",
                                "INSERT INTO plants VALUES ('moss', 0.01, 0, 1, NULL)",
                                "INSERT INTO plants VALUES ('ivy', 3, 40, 7, 'climbs')"})
    ASSERT_NO_THROW(OdbcQuery(connection, statement)) << statement;
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  EXPECT_NE(page.SavePage().find("href=\"app:ImportDatabase\""), std::string::npos) << "the page offers it";

  {
    QueryingUser user(connection, "SELECT Name, height, leaves, age FROM plants ORDER BY rowid");
    page.FollowLink("app:ImportDatabase");
    EXPECT_TRUE(user.messages.empty()) << user.messages.front();
  }
  ASSERT_EQ(page.CountLoadedInputs(), 1);
  const std::shared_ptr<OzmiraSpreadSheet> sheet = page.GetFirstLoadedSheet();
  EXPECT_EQ(sheet->ColumnCount(), 4);
  EXPECT_EQ(sheet->RowCount(), 5);
  const std::string summary = page.GetElementHtml("ImportSummary").GetString();
  EXPECT_NE(summary.find("1 row with variable names (height, leaves and age)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("1 column with observation names (Name)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("4 rows and 3 columns containing data"), std::string::npos) << summary;

  // A bad query is told and leaves the loaded data as it was.
  {
    QueryingUser user(connection, "SELECT Name FROM trees");
    page.FollowLink("app:ImportDatabase");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("no such table: trees"), std::string::npos) << user.messages[0];
  }
  EXPECT_EQ(page.GetFirstLoadedSheet(), sheet);
}

// SQLite databases written by Python's own sqlite3 module (the import
// road's tables with names), read through unixODBC and the SQLite driver by
// the page's database import and made into projects: every row, name,
// identifier and value comes back, and a row taken for the variables'
// second identifiers is named in the page's summary.
TEST_F(CreateProjectPageTest, TablesOfSQLiteDatabasesComeBackCellForCell) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  for (const char* name : {"two_columns", "two_numbers_wide", "axis_row", "texts_and_gaps", "large_ids",
                           "repeated_first", "named_measurements"}) {
    // The driver may write beside a database it opens: a copy of its own.
    const std::string database = folder + "/" + name + ".db";
    fs::copy_file(data + name + ".sqlite3.db", database, fs::copy_options::overwrite_existing);
    CreateProjectView page(nullptr);
    ASSERT_TRUE(page.LoadPage()) << name;
    {
      QueryingUser user(std::string("Driver=") + OZ_SQLITE_ODBC_DRIVER + ";Database=" + database,
                        "SELECT * FROM t ORDER BY rowid");
      page.FollowLink("app:ImportDatabase");
      EXPECT_TRUE(user.messages.empty()) << name << ": " << user.messages.front();
    }
    const std::shared_ptr<OzmiraSpreadSheet> sheet = page.GetFirstLoadedSheet();
    ASSERT_NE(nullptr, sheet) << name;
    const std::string summary = page.GetElementHtml("ImportSummary").GetString();
    TemplateConfiguration configuration;
    CString opened;
    ASSERT_TRUE(CreateProjectFromSheet(*sheet, (folder + "/" + name + ".otp").c_str(), configuration, &opened))
        << name;
    importroads::Compare(opened.GetString(), summary, importroads::ReadExpected(data + name + ".expected"),
                         std::string(name) + ".sqlite3.db");
  }
}

// The import's user who keeps the chosen order of several files.
class KeepingTheOrder : public ImportUserInterface {
public:
  KeepingTheOrder() : previous_(ImportUserInterface::Install(this)) {}
  ~KeepingTheOrder() override { ImportUserInterface::Install(previous_); }
  bool SortFiles(std::vector<std::string>&, bool&) override { return true; }
  int MessageBox(CWnd*, const char* text, const char*, unsigned) override {
    messages.push_back(text);
    return 1;
  }
  std::vector<std::string> messages;

private:
  ImportUserInterface* previous_;
};

// Three chromatograms of the ANDI template, written by python3-netcdf4 one
// file each (a single file is one observation, too few for a project), read
// at once as one table and made into a project: every chromatogram, point
// and value comes back, after the reader's own row of retention times.
TEST_F(CreateProjectPageTest, ChromatogramsOfANDIFilesComeBackCellForCell) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  std::vector<CString> files;
  for (const char* name : {"chromatogram_1.cdf", "chromatogram_2.cdf", "chromatogram_3.cdf"}) {
    fs::copy_file(data + name, folder + "/" + name);
    files.emplace_back((folder + "/" + name).c_str());
  }
  std::unique_ptr<OzmiraSpreadSheet> sheet;
  {
    KeepingTheOrder user;
    sheet = ReadSpreadsheetFile(files, TemplateConfiguration(), nullptr, nullptr, false, 0);
    EXPECT_TRUE(user.messages.empty()) << user.messages.front();
  }
  ASSERT_NE(nullptr, sheet) << GetLastReadFailure().GetString();
  const std::string told = DescribeVariableIdentifierRows(*sheet).GetString();
  TemplateConfiguration configuration;
  CString opened;
  ASSERT_TRUE(CreateProjectFromSheet(*sheet, (folder + "/chromatograms.otp").c_str(), configuration, &opened));
  importroads::Compare(opened.GetString(), told, importroads::ReadExpected(data + "chromatograms.expected"),
                       "chromatogram_N.cdf");
}

// Finish or an objective with no data loaded: the page asks for the data,
// to be entered or loaded from a file; a loaded file is then slot 0's.
TEST_F(CreateProjectPageTest, WithoutDataFinishAndTheObjectivesAskForIt) {
  ui::test::Driver driver;
  CreateProjectView page{nullptr};
  ASSERT_TRUE(page.LoadPage());
  const std::string file = WriteNamedRowsWithAKind();
  struct Case {
    const char* element;  // clicked
    int choice;           // in the question
    bool loaded;          // slot 0 holds the file afterwards
  };
  const Case cases[] = {{"Finish", IDCANCEL, false}, {"ObjectivePCA", IDCANCEL, false}, {"ObjectivePCA", 102, true}};
  for (const Case& c : cases) {
    page.ClearInput(0);
    ASSERT_EQ(nullptr, page.GetFirstLoadedSheetPtr());
    std::string content;
    std::vector<std::string> links;
    int asked = 0;
    driver.ScriptModal(0, [&](CDialog& d) {
      auto& task = dynamic_cast<CXTPTaskDialog&>(d);
      ++asked;
      const CXTPTaskDialog::Layout layout = task.ComputeLayout();
      content = layout.content.IsRectEmpty() ? std::string() : "shown";
      for (const auto& item : layout.commandLinks) links.push_back(std::to_string(item.id) + " " + item.text.GetString());
      task.ClickButton(c.choice);
    });
    if (c.loaded) driver.ScriptFileDialog({CString(file.c_str())});
    EXPECT_TRUE(page.FireElementEvent(c.element, "click")) << c.element;
    EXPECT_EQ(1, asked) << c.element << ": no question";
    EXPECT_EQ("shown", content) << c.element;
    EXPECT_EQ((std::vector<std::string>{
                  "101 Enter data in a spreadsheet\nCopy and paste from Microsoft Excel or similar programs.",
                  "102 Load data from a file\nLoad from text, CSV, DIF or Excel files among other supported file "
                  "formats."}),
              links)
        << c.element;
    EXPECT_EQ(c.loaded, page.GetFirstLoadedSheetPtr() != nullptr) << c.element << " " << c.choice;
    EXPECT_TRUE(page.GetCreatedProjectPath().IsEmpty());
  }
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// The status bar while a file is read, and after: "Done" when it was read,
// the bar's rest text when it could not be.
TEST_F(CreateProjectPageTest, TheStatusBarTellsOfTheReadingAndItsEnd) {
  ui::test::Driver driver;
  CreateProjectView page{nullptr};
  ASSERT_TRUE(page.LoadPage());
  std::vector<std::string> told;
  CurrentObjectHooks hooks;
  hooks.setMessageBarText = [&](const char* text) { told.push_back(text); };
  hooks.resetMessageBarText = [&] { told.push_back("(ready)"); };
  const CurrentObjectHooks previous = InstallCurrentObjectHooks(hooks);
  const std::string good = WriteNamedRowsWithAKind();
  const std::string bad = Write("bad.csv", "");
  struct Case {
    std::string file;
    std::vector<std::string> told;
  };
  const Case cases[] = {{good, {"Please wait while the file is loading... ", "Done"}},
                        {bad, {"Please wait while the file is loading... ", "(ready)"}}};
  for (const Case& c : cases) {
    told.clear();
    page.LoadInputFiles({CString(c.file.c_str())}, -1, 0);
    EXPECT_EQ(c.told, told) << c.file;
  }
  InstallCurrentObjectHooks(previous);
}

// Two files of a format that reads one file at a time: told, nothing read.
TEST_F(CreateProjectPageTest, TwoTablesOfAOneFileFormatAreRefusedTogether) {
  ui::test::Driver driver;
  CreateProjectView page{nullptr};
  ASSERT_TRUE(page.LoadPage());
  const std::string first = WriteNamedRowsWithAKind();
  const std::string second = Write("more.csv", "Name,a,b\nx,1,2\ny,3,4\nz,5,7\n");
  driver.ScriptFileDialog({CString(first.c_str()), CString(second.c_str())});
  EXPECT_FALSE(page.OnBrowseInputFile());
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("This file type can only be imported one at a time.", driver.MessageBoxes().back().text);
  EXPECT_EQ(nullptr, page.GetFirstLoadedSheetPtr());
  // One of them alone is read.
  driver.ScriptFileDialog({CString(first.c_str())});
  EXPECT_TRUE(page.OnBrowseInputFile());
  EXPECT_NE(nullptr, page.GetFirstLoadedSheetPtr());
}

// A table that another program holds open, keeping others from writing
// it, is not read: the user is told to close it first; once it is closed
// the same choice reads it.
TEST_F(CreateProjectPageTest, ATableHeldOpenElsewhereIsNotRead) {
  ui::test::Driver driver;
  CreateProjectView page{nullptr};
  ASSERT_TRUE(page.LoadPage());
  const std::string table = WriteNamedRowsWithAKind();
  auto editor = std::make_unique<OvShareLock>();
  ASSERT_TRUE(editor->Acquire(table, true, true, false, true));
  ExpectChoiceRefusedThenRead(driver, page, table, [&] { editor.reset(); });
}

// A table that another program holds with a lock of its own, of any of the
// usual kinds, is not read on the page, whether chosen in the file dialog
// or handed to the page (dropped, named on the command line); once the lock
// is gone the same choice reads it. A shared lock keeps others from
// writing, which the page asks for; a reader that only reads meets only
// the exclusive ones.
TEST_F(CreateProjectPageTest, ATableLockedByAnotherProcessIsNotRead) {
  using Lock = OvShareLock::ForeignLock;
  struct Case {
    const char* what;
    ForeignLockHolder::Kind kind;
    Lock seen;
    bool exclusive;
  };
  const Case cases[] = {
      {"BSD flock, shared", ForeignLockHolder::FlockShared, Lock::Flock, false},
      {"BSD flock, exclusive", ForeignLockHolder::FlockExclusive, Lock::Flock, true},
      {"POSIX lockf", ForeignLockHolder::Lockf, Lock::Record, true},
      {"POSIX fcntl read lock", ForeignLockHolder::RecordRead, Lock::Record, false},
      {"POSIX fcntl write lock on five bytes", ForeignLockHolder::RecordWriteInTheMiddle, Lock::Record, true},
      {"open file description read lock", ForeignLockHolder::DescriptionRead, Lock::Description, false},
      {"open file description write lock", ForeignLockHolder::DescriptionWrite, Lock::Description, true},
  };
  const std::string table = WriteNamedRowsWithAKind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::test::Driver driver;
    CreateProjectView page{nullptr};
    ASSERT_TRUE(page.LoadPage());
    ForeignLockHolder holder(table, c.kind);
    ASSERT_TRUE(holder.Holds());
    EXPECT_EQ(OvShareLock::FindForeignLock(table, true), c.seen);
    EXPECT_EQ(OvShareLock::FindForeignLock(table, false), c.exclusive ? c.seen : Lock::None);

    EXPECT_FALSE(page.LoadInputFiles({CString(table.c_str())}, -1, 0));
    EXPECT_EQ(nullptr, page.GetFirstLoadedSheetPtr());
    const std::string summary = page.GetElementHtml("ImportSummary").GetString();
    EXPECT_NE(summary.find("The file '" + table +
                           "' is already opened in another program. Please close the file and try again."),
              std::string::npos)
        << summary;

    ExpectChoiceRefusedThenRead(driver, page, table, [&] {
      holder.Release();
      EXPECT_EQ(OvShareLock::FindForeignLock(table, true), Lock::None);
    });
  }
}

// Finish on a page without a window: the creation runs at once.
class FinishTest : public CreateProjectPageTest {
protected:
  void SetUp() override {
    CreateProjectPageTest::SetUp();
    std::string text = "Name,a,b,c,d\n";
    for (int r = 1; r <= 12; ++r)
      text += "o" + std::to_string(r) + "," + std::to_string(r * 1.5 + r % 3) + "," + std::to_string(r * r % 7) + "," +
              std::to_string(10 - r + (r % 4) * 0.5) + "," + std::to_string((r * 7) % 5 + 0.25) + "\n";
    data = Write("table.csv", text);
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
  }
  std::string LastBox() const {
    return driver.MessageBoxes().empty() ? std::string() : driver.MessageBoxes().back().text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ui::test::Driver driver;
  CreateProjectView page{nullptr};
  std::string data;
};

// The import road's tables with header cells left empty and with rows and
// columns the import leaves out, written by Python's csv module and by
// openpyxl, loaded on the page and made into projects with Finish: the
// summary tells what is left out and that names are missing, the names
// check names the columns (VAR_1, ...), and every other cell comes back.
TEST_F(FinishTest, TablesWithEmptyHeaderCellsAndLeftOutRowsComeBackCellForCell) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  int made = 0;
  for (const char* name : {"empty_header_narrow", "empty_header_even_first", "empty_header_wide", "merged_header",
                           "merged_header_last", "title_row", "remarks", "rows_without_numbers", "long_row"}) {
    for (const char* format : {".csv", ".openpyxl.xlsx"}) {
      const std::string file = data + name + format;
      if (!fs::exists(file)) continue;
      const std::string label = std::string(name) + format;
      importroads::ExpectedTable expected = importroads::ReadExpected(data + name + ".expected");
      bool unnamed = false;
      for (std::size_t k = 0, generated = 0; k < expected.names.size(); ++k)
        if (expected.names[k].rfind("Variable_", 0) == 0) {
          expected.names[k] = "VAR_" + std::to_string(++generated);
          unnamed = true;
        }
      CreateProjectView road{nullptr};
      ASSERT_TRUE(road.LoadPage()) << label;
      ASSERT_TRUE(road.LoadInputFiles({CString(file.c_str())}, -1, 0)) << label;
      const std::string summary = road.GetElementHtml("ImportSummary").GetString();
      EXPECT_EQ(unnamed, summary.find("Some columns have missing variable names.") != std::string::npos)
          << label << "\n" << summary;
      const std::string project = "made" + std::to_string(++made);
      road.SetElementValue("DestinationFolderEdit", folder.c_str());
      road.SetElementValue("ProjectNameEdit", project.c_str());
      // Every question answered by its default.
      auto* user = new ScriptedUserComm();
      datasettest::UserCommScope scope(user);
      ASSERT_TRUE(road.OnCreateProject()) << label << "\n" << LastBox();
      const bool asked = !user->GetEntries().empty() &&
                         user->GetEntries()[0].text ==
                             "Some columns have missing variable names.\nDo you want to make them unique automatically?";
      EXPECT_EQ(unnamed, asked) << label;
      importroads::Compare(road.GetCreatedProjectPath().GetString(), summary, expected, label);
    }
  }
  EXPECT_EQ(16, made);
}

TEST_F(FinishTest, AMissingFolderIsOfferedAndTheProjectComesWithAFittedModel) {
  const std::string target = folder + "/new/sub";
  page.SetElementValue("DestinationFolderEdit", target.c_str());
  page.SetElementValue("ProjectNameEdit", "made");
  driver.AnswerMessageBox(IDNO);
  EXPECT_TRUE(page.FireElementEvent("Finish", "click"));
  EXPECT_EQ(LastBox(), "The directory " + target + " does not exists. Do you want to create it?");
  EXPECT_FALSE(fs::exists(target)) << "No leaves the folder uncreated";
  EXPECT_TRUE(page.GetCreatedProjectPath().IsEmpty());

  driver.AnswerMessageBox(IDYES);
  ASSERT_TRUE(page.OnCreateProject()) << LastBox();
  EXPECT_EQ(page.GetCreatedProjectPath(), (target + "/made.otp").c_str());
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open((target + "/made.otp").c_str()));
  ASSERT_NE(project.GetActiveModel(), nullptr);
  EXPECT_GE(project.GetActiveModel()->GetNumComponents(), 1) << "the first model is fitted";
  project.Close();
}

// A template with spectral filters: the raw-data project is made, then the
// filtered project beside it, which is the one opened; without filters
// only the raw-data project is made and opened.
TEST_F(FinishTest, ASpectralTemplateOpensTheFilteredProjectMadeFromTheRawOne) {
  struct Case {
    const char* name;
    bool spectral;
  };
  for (const Case c : {Case{"spectra", true}, Case{"plain", false}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> messages;
    CurrentObjectHooks hooks;
    hooks.setMessageBarText = [&messages](const char* text) { messages.emplace_back(text); };
    const CurrentObjectHooks previous = InstallCurrentObjectHooks(hooks);
    page.SetElementValue("DestinationFolderEdit", folder.c_str());
    page.SetElementValue("ProjectNameEdit", c.name);
    page.m_templateConfig.filterSettings = c.spectral ? MakeFilterSettings(kFilterSNV) : FilterSettings();
    const bool created = page.OnCreateProject();
    InstallCurrentObjectHooks(previous);
    ASSERT_TRUE(created) << LastBox();

    const std::string raw = folder + "/" + c.name + ".otp";
    const std::vector<CString> filtered = ListFilteredProjects(raw.c_str());
    const bool told = std::find(messages.begin(), messages.end(), "Creating project... creating spectra project...") !=
                      messages.end();
    EXPECT_EQ(told, c.spectral);
    {
      OzmiraProject project(false);
      ASSERT_TRUE(project.Open(raw.c_str()));
      EXPECT_NE(project.GetActiveModel(), nullptr);
      EXPECT_FALSE(project.HasSpectralFilter()) << "the raw data stay unfiltered";
      project.Close();
    }
    if (!c.spectral) {
      EXPECT_TRUE(filtered.empty());
      EXPECT_EQ(page.GetCreatedProjectPath(), raw.c_str());
      continue;
    }
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(fs::path(filtered.front().GetString()).filename().string(), "spectra_SNV.otp");
    EXPECT_EQ(page.GetCreatedProjectPath(), filtered.front()) << "the filtered project is opened";
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(filtered.front()));
    EXPECT_TRUE(project.HasSpectralFilter());
    ASSERT_NE(project.GetActiveModel(), nullptr);
    EXPECT_GE(project.GetActiveModel()->GetNumComponents(), 1) << "the model is fitted on the filtered data";
    project.Close();
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
}

TEST_F(FinishTest, AnExistingProjectStaysUnlessTheUserAgreesToReplaceIt) {
  const std::string old = Write("table.otp", "the old project");
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  driver.AnswerMessageBox(IDNO);
  EXPECT_FALSE(page.OnCreateProject());
  EXPECT_EQ(LastBox(), "The file '" + old + "' already exists. Do you want to replace it?");
  EXPECT_EQ(Read(old), "the old project");

  driver.AnswerMessageBox(IDYES);
  ASSERT_TRUE(page.OnCreateProject()) << LastBox();
  EXPECT_NE(Read(old), "the old project");
  OzmiraProject project(false);
  EXPECT_TRUE(project.Open(old.c_str()));
  project.Close();
}

// Finish where the file system refuses the project: the message the page
// shows ends with the system's reason after a blank line, and no project
// is left.
TEST_F(FinishTest, AProjectTheFileSystemRefusesIsToldWithTheSystemsReason) {
  Write("plain", "a file, not a folder");
  fs::create_directory(folder + "/full");
  const struct {
    const char* name;
    std::string destination;
    int error;
    bool boundedFiles;
  } cases[] = {
      // The folder offered for creation cannot be made.
      {"a file where a folder should be", folder + "/plain/sub", ENOTDIR, false},
      {"a file of the folder's name", folder + "/plain", EEXIST, false},
      {"no room for the project", folder + "/full", EFBIG, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.SetElementValue("DestinationFolderEdit", c.destination.c_str());
    page.SetElementValue("ProjectNameEdit", "made");
    driver.AnswerMessageBox(IDYES);
    bool created = true;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.boundedFiles) {
        limit = std::make_unique<FileSizeLimit>(16384);
        ASSERT_TRUE(limit->IsSet());
      }
      created = page.OnCreateProject();
    }
    EXPECT_FALSE(created);
    const std::string text = LastBox();
    const std::size_t gap = text.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << text;
    // The system's reason, as a sentence, last; a write refused says which
    // file it was: the project's, by the name the page made it under.
    const std::string reason = std::string(std::strerror(c.error)) + ".";
    const std::string after = text.substr(gap + 2);
    EXPECT_EQ(after.substr(after.size() - std::min(after.size(), reason.size())), reason) << text;
    if (c.boundedFiles) {
      EXPECT_EQ(after, "The project file " + c.destination + "/made.otp could not be written: " + reason) << text;
    } else {
      EXPECT_EQ(after, reason) << text;
    }
    EXPECT_TRUE(page.GetCreatedProjectPath().IsEmpty());
  }
  EXPECT_TRUE(fs::is_empty(folder + "/full")) << "no project and no work file left";
}

TEST_F(FinishTest, FieldsThatCannotMakeAProjectStopWithTheirMessage) {
  struct Case {
    const char* name;
    bool folderGiven;
    const char* message;
  };
  const Case cases[] = {
      {"", true, "Please enter the project name."},
      {"made", false, "Please enter the output directory."},
      {"a:b", true,
       "The project cannot be created at the given location. Please review the error messages on the page."},
  };
  for (const Case& c : cases) {
    page.SetElementValue("DestinationFolderEdit", c.folderGiven ? folder.c_str() : "");
    page.SetElementValue("ProjectNameEdit", c.name);
    EXPECT_FALSE(page.OnCreateProject()) << c.name;
    EXPECT_EQ(LastBox(), c.message) << c.name;
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().extension(), ".otp") << entry.path();
}

// A table of one line is one observation, from which no model can come:
// Finish says so and makes no project (the summary has shown the one row in
// red already).
TEST_F(FinishTest, ATableOfOneObservationIsRefusedWithItsReason) {
  const std::string line = Write("line.csv", "1.5,2.25,3.125,4.75,5.5,6.25");
  CreateProjectView one{nullptr};
  ASSERT_TRUE(one.LoadPage());
  ASSERT_TRUE(one.LoadInputFiles({CString(line.c_str())}, -1, 0));
  one.SetElementValue("DestinationFolderEdit", folder.c_str());
  one.SetElementValue("ProjectNameEdit", "line");
  EXPECT_FALSE(one.OnCreateProject());
  EXPECT_EQ(LastBox(),
            "The table has one observation and 6 variables: no model can be made from one observation. A file whose "
            "rows are not on lines of their own is read as one row.");
  EXPECT_TRUE(one.GetCreatedProjectPath().IsEmpty());
  EXPECT_FALSE(fs::exists(folder + "/line.otp"));
}

}  // namespace
namespace {

// A table whose cells do not all fit gets a summary that names what the
// reader did with each, by row and column, before the project is made: a
// text in a numeric column becomes a missing value, a short row gets
// missing values for the fields it lacks, and the extra field of a long row
// is left out. A good table, and an empty cell inside a row (an ordinary
// missing value), get the clean summary.
TEST_F(CreateProjectPageTest, TheSummaryNamesWhatTheReaderDidWithCellsThatDoNotFit) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // the data rows under "Name,a,b,c"
    std::vector<std::string> items;  // the red items, in order
    int dataRows = 6;                // the rows read as data
  };
  const std::vector<std::string> good = {"o1,1.5,2.2,3.1", "o2,1.7,4.1,4.6", "o3,2.5,3.3,1.2",
                                         "o4,3.1,4.4,5.3", "o5,4.2,5.6,6.1", "o6,5.4,1.9,2.7"};
  auto with = [&](std::initializer_list<std::pair<std::size_t, const char*>> changes) {
    std::vector<std::string> rows = good;
    for (const auto& [row, text] : changes) rows[row] = text;
    return rows;
  };
  const char* kText = "Row 3, column b: the text 'abc' is no number and becomes a missing value.";
  const char* kShort = "Row 4 has 3 fields where the header names 4: column c gets a missing value.";
  const char* kLong = "Row 5 has 5 fields where the header names 4: the extra field (6) is left out.";
  const Case cases[] = {
      {"a good table", good, {}},
      {"an empty cell inside a row", with({{2, "o3,2.5,,1.2"}}), {}},
      {"a text in a numeric column", with({{1, "o2,1.7,abc,4.6"}}), {kText}},
      {"a short row", with({{2, "o3,2.5,3.3"}}), {kShort}},
      {"a row of two fields",
       with({{2, "o3,2.5"}}),
       {"Row 4 has 2 fields where the header names 4: columns b and c get missing values."}},
      {"a long row", with({{3, "o4,3.1,4.4,5.3,6"}}), {kLong}},
      {"a row of a name alone", with({{2, "o3"}}), {"Row 4 has no values in the data columns and is left out."}, 5},
      {"all three", with({{1, "o2,1.7,abc,4.6"}, {2, "o3,2.5,3.3"}, {3, "o4,3.1,4.4,5.3,6"}}), {kText, kShort, kLong}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "Name,a,b,c\n";
    for (const std::string& row : c.rows) text += row + "\n";
    const std::string data = Write("table.csv", text);
    CreateProjectView page(nullptr);
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
    const std::string summary = page.GetElementHtml("ImportSummary").GetString();
    EXPECT_NE(summary.find(std::to_string(c.dataRows) + " rows and 3 columns containing data"), std::string::npos)
        << summary;
    std::vector<std::string> red;
    const std::string open = "<li style=\"color: red\">";
    for (std::size_t at = summary.find(open); at != std::string::npos; at = summary.find(open, at + 1)) {
      const std::size_t from = at + open.size();
      red.push_back(summary.substr(from, summary.find("</li>", from) - from));
    }
    EXPECT_EQ(red, c.items) << summary;
    EXPECT_EQ(summary.find("Does this seem correct?") != std::string::npos, c.items.empty()) << summary;
  }
}


// The Location offered for a new project is the folder of its data file,
// whichever folder the program last remembered for projects (the user's
// home on a first run, another project's folder later); data that came
// from no file are offered the remembered folder.
TEST_F(CreateProjectPageTest, TheLocationOfferedIsTheDataFilesFolder) {
  const std::string sub = folder + "/measured";
  fs::create_directories(sub);
  const std::string remembered = OvFileDialog::GetDefaultFolder(OvFileDialog::Export).GetString();
  ASSERT_FALSE(OvComparePaths(remembered.c_str(), sub.c_str())) << "the test needs another remembered folder";
  std::ofstream(sub + "/five.csv") << "Name,a,b,c\no1,1.5,2.2,3.1\no2,1.7,4.1,4.6\no3,2.5,3.3,1.2\no4,3.1,4.4,5.3\n";
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString((sub + "/five.csv").c_str())}, -1, 0));
  EXPECT_TRUE(OvComparePaths(page.GetElementValue("DestinationFolderEdit"), sub.c_str()))
      << page.GetElementValue("DestinationFolderEdit").GetString();
  EXPECT_EQ(page.GetElementValue("ProjectNameEdit"), "five");

  // Typed data: the sheet of the file, as the spreadsheet editor hands it.
  const OzmiraSpreadSheet typed = *page.m_inputs[0].sheet;
  CreateProjectView other(nullptr);
  ASSERT_TRUE(other.LoadPage());
  other.SetFirstSheet(typed);
  other.FillDestination();
  EXPECT_TRUE(OvComparePaths(other.GetElementValue("DestinationFolderEdit"),
                             OvFileDialog::GetDefaultFolder(OvFileDialog::Export)))
      << other.GetElementValue("DestinationFolderEdit").GetString();
}

}  // namespace
