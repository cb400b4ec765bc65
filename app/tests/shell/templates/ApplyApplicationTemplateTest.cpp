// Templates of application packages applied to the open document, the
// choice among a package's templates, the report chosen after a model
// change, and the objective's questions for discriminant and batch
// projects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/document/OzmiraDoc.h"
#include "app/shell/mainframe/DatasetChoosers.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/project/OzmiraProject.h"
#include "app/report/ReportView.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/ApplyTemplateDlg.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "app/templates/TemplatesFolder.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/toolkit/TaskDialog.h"
#include "reportgen/ReportPaths.h"
#include "utilities/files/OvPath.h"
#include "platform/window/BasicControls.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"

namespace {

// Built from a macro that the build must define. SetUp hands it to the registry, so the "Tablet
// Lab" and "B_found" packages the tests look up have to lie under this folder.
const std::filesystem::path kApplyPackages = std::filesystem::path(OZ_TEST_DATA_DIR) / "packages";

// The registry, the templates folder and the profile store are process-wide, so this fixture sets
// them for one test and puts them back afterwards. A test that changes one of them relies on
// TearDown to keep the change from the next test.
class ApplyApplicationTemplateTest : public opendocumenttest::OpenDocumentTest {
protected:
  // The base class goes first because the inherited folder and document are used from here on. The
  // registry's folder is set before Reload, which reads it. A failed ASSERT here makes googletest
  // skip the test body but still run TearDown.
  void SetUp() override {
    OpenDocumentTest::SetUp();
    SetApplicationProfileStore(&profile);
    std::filesystem::create_directories(folder + "/Templates");
    SetTemplatesFolder((folder + "/Templates").c_str());
    ApplicationRegistry& registry = ApplicationRegistry::Instance();
    registry.folder = kApplyPackages.c_str();
    ASSERT_TRUE(registry.Reload());
  }
  // Clears the packages as well as the folder, since the registry instance outlives the test.
  // Pointers got from FindByName are therefore good only within the test that asked for them.
  void TearDown() override {
    ApplicationRegistry::Instance().packages.clear();
    ApplicationRegistry::Instance().folder.Empty();
    SetTemplatesFolder(nullptr);
    SetApplicationProfileStore(nullptr);
    OpenDocumentTest::TearDown();
  }
  // SetUp gives out the address of this member, so the store must be unset in TearDown, before the
  // fixture object is destroyed. Googletest builds a new fixture for each test, so no settings
  // carry over.
  InMemoryProfileStore profile;
};

TEST_F(ApplyApplicationTemplateTest, TheReportOfAPackageTemplateNamesTheApplication) {
  ApplicationPackage* package = ApplicationRegistry::Instance().FindByName("Tablet Lab");
  ASSERT_NE(package, nullptr);
  const int before = ActiveType();
  // The two flags choose the model part and the report part, in that order. With false and true
  // the report is replaced and no model is rebuilt, which the unchanged active type confirms
  // below.
  ApplyApplicationTemplate(package, package->templates[0].commandId, false, true, nullptr);
  const TemplateConfiguration& now = document->GetTemplateConfiguration();
  EXPECT_EQ(now.application, CString("Tablet Lab"));
  EXPECT_EQ(now.name, package->templates[0].name);
  EXPECT_EQ(now.description, package->templates[0].description);
  EXPECT_EQ(ActiveType(), before) << "report only";

  // The apply dialog names the template and runs the same road.
  ApplyTemplateDlg dialog(package, package->templates[1].commandId, nullptr);
  EXPECT_EQ(dialog.GetDisplayName(), package->templates[1].GetDisplayName(true, false));
  // The answer is queued before Run, because Run returns only once the dialog has ended. The cast
  // to a reference throws if a different kind of dialog opens, so a wrong dialog cannot pass
  // unnoticed.
  driver.ScriptModal(0, [](CDialog& d) {
    EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyReport));
  });
  EXPECT_TRUE(dialog.Run());
  EXPECT_EQ(document->GetTemplateConfiguration().name, package->templates[1].name);
}

// Each entry of the Report tab's Templates popup, routed as the main
// window routes its command, asks what to apply of the template it names
// and applies that (here its report): a built-in default, the user's copy
// of a default, a registered template file and a package's template. An
// id whose template has gone asks nothing.
TEST_F(ApplyApplicationTemplateTest, EachEntryOfTheTemplatesPopupAppliesTheTemplateItNames) {
  // The user's copy of the PLS default (its fixed name in the templates folder).
  const CString userDefault = (folder + "/Templates/default_pls_.oztemplate").c_str();
  const std::string registered = folder + "/Templates/Yield_pls_.oztemplate";
  for (const std::string& file : {std::string(userDefault.GetString()), registered}) {
    std::ofstream out(file, std::ios::binary);
    out << "<html><head><title>" << file << "</title></head><body><p>" << file << "</p></body></html>";
  }
  CString found;
  // The lookup must find the copy just written. The path it returns, not the one composed above,
  // is what the second case compares with the applied configuration.
  ASSERT_TRUE(GetDefaultTemplatePath(148, found));
  // The registry has to be read again after the file is written, or the new template would have no
  // entry and so no command id.
  GetTemplateChangeHandler().registry.Reload();
  int registeredId = 0, index = 0;
  // A registered template's command is its position in this list added to the first id: the third
  // entry has index 2 and gets kRegisteredFirst + 2. The index therefore counts entries that do
  // not match too. The files are compared, not the spelling of their paths, and a registeredId
  // still 0 afterwards means the file was not listed.
  for (const auto& [path, configuration] : GetTemplateChangeHandler().registry.GetTemplates()) {
    if (std::filesystem::equivalent(path.GetString(), registered)) registeredId = ApplyTemplateButton::kRegisteredFirst + index;
    ++index;
  }
  ASSERT_NE(registeredId, 0) << "the registry lists the template file";
  ApplicationPackage* lab = ApplicationRegistry::Instance().FindByName("Tablet Lab");
  ASSERT_NE(lab, nullptr);
  TemplateConfiguration pca;
  pca.LoadBuiltIn(147, false);

  // The predicate checks something that sets the named template apart from the other three, such
  // as its page text, path or application, so applying a neighbouring entry fails the case.
  struct Case {
    const char* entry;
    int id;
    std::function<bool(const TemplateConfiguration&)> applied;
  };
  const CString labTemplate = lab->templates[0].name;
  // The ranges count differently: defaults and registered files go by position, so + 1 is the
  // second default, PLS, while a package's templates go by their own command id. The predicates
  // capture locals by reference and must not outlive this test.
  const Case cases[] = {
      {"Default templates: Overview of Data (PCA)", ApplyTemplateButton::kBuiltInDefaultFirst,
       [&](const TemplateConfiguration& c) { return c.pageText == pca.pageText && c.path.IsEmpty(); }},
      {"Custom Default Templates: Relationships (PLS)", ApplyTemplateButton::kCustomDefaultFirst + 1,
       [&](const TemplateConfiguration& c) { return c.path == found; }},
      {"All templates: Yield", registeredId,
       [&](const TemplateConfiguration& c) { return c.path == CString(registered.c_str()); }},
      {"Tablet Lab: its first template", ApplyTemplateButton::kApplicationFirst + lab->templates[0].commandId,
       [&](const TemplateConfiguration& c) { return c.application == CString("Tablet Lab") && c.name == labTemplate; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // An empty configuration before each round keeps a command that applies nothing from passing
    // on what the previous round left.
    SetDocumentTemplateConfiguration(TemplateConfiguration(), document);
    bool asked = false;
    driver.ScriptModal(0, [&asked](CDialog& d) {
      asked = true;
      EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyReport));
    });
    EXPECT_TRUE(RouteTemplateAndFilterCommands(static_cast<UINT>(c.id), CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(asked) << "no question of what to apply";
    EXPECT_TRUE(c.applied(document->GetTemplateConfiguration()));
  }

  // The last registered entry's number with no template behind it: nothing.
  const std::size_t questions = driver.UnscriptedModals().size();
  SetDocumentTemplateConfiguration(TemplateConfiguration(), document);
  RouteTemplateAndFilterCommands(ApplyTemplateButton::kRegisteredLast, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(driver.UnscriptedModals().size(), questions);
  EXPECT_TRUE(document->GetTemplateConfiguration().path.IsEmpty());
  std::filesystem::remove(userDefault.GetString());
}

TEST_F(ApplyApplicationTemplateTest, AfterAModelChangeThePackageThenTheFolderThenTheBuiltInGivesTheReport) {
  // A package that is found wins outright. The prefix is empty here, so neither the folder nor a
  // built-in template could have set the application name.
  ApplyDefaultTemplateForModel("Tablet Lab", "", 2);
  EXPECT_EQ(document->GetTemplateConfiguration().application, CString("Tablet Lab"));

  // No such application: the folder's default template of the prefix.
  const CString file = GetDefaultTemplateFilePath("Mine", 2, false, false);
  {
    std::ofstream out(file.GetString(), std::ios::binary);
    out << "<html><head><title>mine</title></head><body><p>mine</p></body></html>";
  }
  ApplyDefaultTemplateForModel("Nobody", "Mine_pls_", 2);
  EXPECT_EQ(document->GetTemplateConfiguration().path, file);

  // Neither: the built-in template of the type.
  ApplyDefaultTemplateForModel("", "Other", 2);
  TemplateConfiguration builtIn;
  builtIn.LoadBuiltIn(GetDefaultTemplateResourceId(false, 2), false);
  EXPECT_TRUE(document->GetTemplateConfiguration().pageText == builtIn.pageText);
  EXPECT_TRUE(document->GetTemplateConfiguration().application.IsEmpty());
}

// "Revert to default" of a report made from a package's template takes the
// package's template for the active model's objective; a package without
// one asks, and the program's default then replaces the report.
TEST_F(ApplyApplicationTemplateTest, RevertToDefaultKeepsTheApplicationOfTheReport) {
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  ApplicationPackage* tablets = registry.FindByName("Tablet Lab");
  ASSERT_NE(tablets, nullptr);
  const std::vector<ApplicationTemplate> fitting = tablets->GetTemplatesForModelType(ActiveType());
  // Exactly one matters: with several fitting templates the choice would open a selection dialog,
  // which this test does not script.
  ASSERT_EQ(fitting.size(), 1u) << "one template of the package suits the PLS model";
  // Queues one answer for one dialog, so it is called again before each revert.
  const auto applyReport = [this] {
    driver.ScriptModal(0, [](CDialog& d) {
      EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyReport));
    });
  };
  // Starts from a template that does not suit the model, so the revert has to change the name to
  // pass. If the package held only the fitting one, the loop would apply nothing and the assertion
  // after it would stop the test.
  for (const ApplicationTemplate& t : tablets->templates)
    if (t.commandId != fitting[0].commandId) {
      ApplyApplicationTemplate(tablets, t.commandId, false, true, nullptr);
      break;
    }
  ASSERT_EQ(document->GetTemplateConfiguration().application, CString("Tablet Lab"));
  ASSERT_NE(document->GetTemplateConfiguration().name, fitting[0].name);
  applyReport();
  ApplyDefaultReportTemplate(nullptr);
  EXPECT_EQ(document->GetTemplateConfiguration().application, CString("Tablet Lab"));
  EXPECT_EQ(document->GetTemplateConfiguration().name, fitting[0].name);

  ApplicationPackage* other = registry.FindByName("B_found");
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(SelectApplicationTemplate(other, ActiveType()), 0) << "its one template is for OPLS-DA";
  // Only the report is applied, so the model stays PLS although this template is for OPLS-DA. That
  // leaves a report whose package has nothing to offer for the active objective.
  ApplyApplicationTemplate(other, other->templates[0].commandId, false, true, nullptr);
  ASSERT_EQ(document->GetTemplateConfiguration().application, CString("B_found"));
  applyReport();
  ApplyDefaultReportTemplate(nullptr);
  EXPECT_STREQ(ReportPaths::LastReportMessage().GetString(),
               "This application has no default template for the current objective. Do you want to apply the "
               "generic report instead?");
  EXPECT_TRUE(document->GetTemplateConfiguration().application.IsEmpty()) << "the program's default";
}

TEST_F(ApplyApplicationTemplateTest, SeveralFittingTemplatesAreChosenInTheDialog) {
  // The package exists only in memory and no such file is written. Fitting is decided here by the
  // objective mark in each template's file name.
  ApplicationPackage package((folder + "/none.ozapplication").c_str());
  const char* files[] = {"a_pca_.oztemplate", "b_pls_.oztemplate", "c_pls_.oztemplate", "d_pca_.oztemplate",
                         "e_pls_.oztemplate"};
  int id = 10;
  for (const char* file : files) {
    ApplicationTemplate t;
    t.file = file;
    t.name = OvGetFileTitle(file);
    // The ids run from 10 to 14 in the order of the files, so b_pls_ is 11, d_pca_ is 13 and
    // e_pls_ is 14. The expected results below depend on this order.
    t.commandId = id++;
    package.templates.push_back(t);
  }
  EXPECT_EQ(SelectApplicationTemplate(&package, 88), 0) << "none fits";
  // 82 is 0x52, whose low four bits are 2 just as for plain PLS, yet the three _pls_ templates
  // must not be offered for it. The discriminant types need templates of their own.
  EXPECT_EQ(SelectApplicationTemplate(&package, 82), 0);
  std::vector<std::string> offered;
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) offered.push_back(list.GetItemText(i, 0).GetString());
    // Rows count from 0, so row 2 is the third one offered, e_pls_. Its command id 14 is returned,
    // not its row or its place in the package.
    driver.ClickListItem(list, 2);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(SelectApplicationTemplate(&package, 2), 14) << "the third fitting one";
  EXPECT_EQ(offered, (std::vector<std::string>{"b_pls_", "c_pls_", "e_pls_"}));
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  // a_pca_ and d_pca_ both fit type 17, so the dialog opens. Cancelling gives 0, the same result
  // as when nothing fits, so a caller cannot tell the two apart from the result.
  EXPECT_EQ(SelectApplicationTemplate(&package, 17), 0) << "cancelled";
  package.templates.pop_back();
  package.templates.erase(package.templates.begin());
  // With the last and the first template gone, b, c and d remain and only d_pca_ fits type 17. Its
  // id 13 comes back without a dialog.
  EXPECT_EQ(SelectApplicationTemplate(&package, 17), 13) << "one fits: no question";
}

// The group question of a discriminant objective is the program's group
// selection: without a column that can define groups (the primary
// identifier and the quantitative variables cannot) it tells so and the
// objective is given up.
std::vector<std::string>& ApplyTemplateToldTexts() {
  // The message box handler is a plain function pointer, so its lambda can capture nothing and
  // must reach the texts through a static. The list lives as long as the program, and a test has
  // to clear it before recording.
  static std::vector<std::string> texts;
  return texts;
}

TEST_F(ApplyApplicationTemplateTest, ADiscriminantObjectiveWithoutAGroupColumnIsGivenUp) {
  OzmiraProject* project = document->GetProject();
  TemplateConfiguration configuration;
  configuration.useOPLS = true;
  ApplyTemplateToldTexts().clear();
  const OvMessageBoxHandler before = OvSetMessageBoxHandler([](CWnd*, const char* text, const char*, UINT) {
    ApplyTemplateToldTexts().emplace_back(text ? text : "");
    return IDOK;
  });
  const bool prepared = PrepareTemplateObjective(88, configuration, project);
  // Restored before the first assertion, since a failing ASSERT returns from the test at once and
  // would leave the recording handler installed for later tests.
  OvSetMessageBoxHandler(before);
  EXPECT_FALSE(prepared);
  ASSERT_EQ(ApplyTemplateToldTexts().size(), 1u);
  EXPECT_NE(ApplyTemplateToldTexts()[0].find("specifying groups in the data"), std::string::npos);
  EXPECT_TRUE(configuration.groupBy.column.IsEmpty());
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// With a column that can (a second identifier of the observations), the
// column chosen in the group selection becomes the grouping and, with OPLS,
// the only Y.
TEST_F(ApplyApplicationTemplateTest, ADiscriminantObjectiveWithOplsMakesTheGroupColumnTheOnlyY) {
  // Added in the project the question reads: the raw-data project when
  // there is one, else the document's own.
  OzmiraProject* project = document->GetProject();
  OzmiraProject* target = GetCurrentProject(true) != nullptr ? GetCurrentProject(true) : project;
  NCProject* layer = target->GetProject();
  layer->AddSecondaryObservationID("Team");
  NCObservations* observations = layer->GetObservations();
  const NCIntegralVector<unsigned long, 0>& ids = *target->GetPrimaryDataSet()->GetObsIDs();
  // These containers count from 1, so the loop includes Size(). Observations without an info
  // record are skipped. The alternating values give the column two groups, "odd" and "even".
  for (int i = 1; i <= ids.Size(); ++i)
    if (VarObsInfo* info = (*observations)[ids[i]]) info->SetUserID(i % 2 ? "odd" : "even", 2, observations);
  // The identifier was added in the underlying project layer, below the target. Its cached labels
  // and observations have to be dropped before the group question looks for "Team".
  target->ResetIDLabelCaches();
  target->ResetObservationCaches();
  TemplateConfiguration configuration;
  // Two responses are set beforehand so that the last check proves they are replaced by the group
  // column, not merely joined by it.
  configuration.SetYVariables({"Weight", "Waist"});
  configuration.useOPLS = true;
  CString offered;
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) {
    auto& combo = ui::test::Driver::Get<CComboBox>(d, OzmiraVariableSelection::kGroupById);
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      // Only the start of the entry is compared, so text after the name does not matter. If no
      // entry matches, offered stays empty and the check after the call fails.
      if (text.Find("Team") == 0) {
        offered = "Team";
        driver.ChooseComboEntry(d, OzmiraVariableSelection::kGroupById, i);
      }
    }
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(PrepareTemplateObjective(88, configuration, project)) << driver.MessageBoxes().size() << " messages";
  EXPECT_TRUE(driver.UnscriptedModals().empty()) << "another dialog asked for the groups";
  EXPECT_EQ(offered, CString("Team"));
  EXPECT_EQ(configuration.groupBy.column, CString("Team"));
  EXPECT_EQ(configuration.GetYVariables(), (std::vector<CString>{"Team"}));
}

TEST_F(ApplyApplicationTemplateTest, ABatchProjectIsOfferedTheReportOnly) {
  NCProject* layer = document->GetProject()->GetProject();
  ASSERT_NE(layer, nullptr);
  // The observations name a batch identifier: a batch project.
  layer->GetObservations()->SetBatchID(1);
  ASSERT_TRUE(document->GetProject()->IsBatchProject());
  const int before = ActiveType();
  {
    ApplyTemplateDlg dialog(147, nullptr);
    EXPECT_TRUE(dialog.IsReportOnly());
    std::vector<std::string> links;
    driver.ScriptModal(0, [&](CDialog& d) {
      auto& task = dynamic_cast<CXTPTaskDialog&>(d);
      for (const auto& link : task.ComputeLayout().commandLinks) links.push_back(link.text.GetString());
      EXPECT_FALSE(task.IsButtonEnabled(ApplyTemplateDlg::kApplyBoth));
      EXPECT_FALSE(task.IsButtonEnabled(ApplyTemplateDlg::kApplyModelOnly));
      // Clicking a disabled button returns false and leaves the dialog open, which is why the
      // report button can still be clicked next and end it.
      EXPECT_FALSE(task.ClickButton(ApplyTemplateDlg::kApplyModelOnly));
      EXPECT_TRUE(task.ClickButton(ApplyTemplateDlg::kApplyReport));
    });
    EXPECT_TRUE(dialog.Run());
    // Checked with ASSERT because entries 1 and 2 are indexed right after. Entry 0 is the report
    // link, the one choice without the note.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_NE(links[1].find("Not available for batch projects."), std::string::npos) << links[1];
    EXPECT_NE(links[2].find("Not available for batch projects."), std::string::npos) << links[2];
  }
  layer->GetObservations()->SetBatchID(0);
  EXPECT_EQ(ActiveType(), before);
}

TEST_F(ApplyApplicationTemplateTest, TheOplsTemplateOnAPcaProjectGivesAnOplsModelOfTheChosenY) {
  // The fixture's project opens with a PLS model, so the PCA starting point has to be made first.
  // The flags true and false rebuild the model and leave the report alone.
  ApplyTemplate(147, true, false, nullptr);
  ASSERT_EQ(ActiveType() & 0x0F, 1) << "a PCA model first" << Written();
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    // A click toggles a box, so only rows in the wrong state are clicked. A checked "Weight" gives
    // true against false and is cleared, an unchecked "Pulse" gives false against true and is set,
    // and a "Pulse" already checked is left alone.
    for (int i = 0; i < list.GetItemCount(); ++i)
      if ((list.GetCheck(i) != FALSE) != (list.GetItemText(i, 0) == CString("Pulse"))) driver.ClickListCheckBox(list, i);
    driver.Click(d, IDOK);
  });
  ApplyTemplate(145, true, false, nullptr);
  EXPECT_EQ(ActiveType(), 8) << Written();
  std::shared_ptr<OzmiraModel> model = document->GetProject()->GetActiveModel();
  ASSERT_TRUE(model);
  ASSERT_FALSE(model->GetYVariables().empty());
  // Each entry of the model's Y list is itself a list of names, so a single plain response appears
  // as a list holding just "Pulse".
  EXPECT_EQ(model->GetYVariables()[0], (std::vector<CString>{"Pulse"}));
}

// The Model tab's Change objective holds the three objectives; each,
// chosen there, applies its built-in template to the model and the report:
// Overview of Data makes the PLS project's model a PCA model,
// Relationships then makes it a PLS model again, of the response chosen.
TEST_F(ApplyApplicationTemplateTest, TheRibbonsObjectivesApplyTheirTemplatesAndAreCheckedForTheirModels) {
  auto* frame = new CMainFrame;
  ASSERT_TRUE(frame->LoadFrame(128));
  // The application must know the frame as its main window while the commands run. The pointer is
  // cleared again before DestroyWindow, so it never refers to a destroyed window.
  app->m_pMainWnd = frame;
  CXTPRibbonTab* tab = frame->GetRibbonBar()->FindTab(32947);
  ASSERT_NE(tab, nullptr);
  CXTPControl* objective = tab->FindGroup(32795) != nullptr ? tab->FindGroup(32795)->FindControl(32854) : nullptr;
  ASSERT_NE(objective, nullptr) << "no Change objective in Modify the model";
  ASSERT_NE(objective->GetCommandBar(), nullptr);
  CXTPControls* items = objective->GetCommandBar()->GetControls();
  // The count is asserted, not just expected, because items 0 and 1 are executed by position
  // below.
  ASSERT_EQ(items->GetCount(), 3);
  std::vector<std::string> captions;
  for (int i = 0; i < items->GetCount(); ++i) captions.push_back(items->GetAt(i)->GetCaption().str());
  EXPECT_EQ(captions, (std::vector<std::string>{"Overview of Data (PCA)", "Relationships (PLS/OPLS)",
                                                "Group Differences (PLS-DA/OPLS-DA)"}));

  ASSERT_EQ(ActiveType() & 0x0F, 2) << "a PLS model first";

  // No dialog is scripted for this step: Overview of Data has to apply without a question, as a
  // PCA model needs no response.
  items->GetAt(0)->OnExecute();
  ASSERT_EQ(ActiveType() & 0x0F, 1) << "Overview of Data gives a PCA model" << Written();

  // The PCA template left no responses: Relationships asks for them.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if ((list.GetCheck(i) != FALSE) != (list.GetItemText(i, 0) == CString("Pulse"))) driver.ClickListCheckBox(list, i);
    driver.Click(d, IDOK);
  });
  items->GetAt(1)->OnExecute();
  EXPECT_EQ(ActiveType() & 0x0F, 2) << "Relationships gives a PLS model" << Written();
  std::shared_ptr<OzmiraModel> model = document->GetProject()->GetActiveModel();
  ASSERT_TRUE(model);
  ASSERT_FALSE(model->GetYVariables().empty());
  EXPECT_EQ(model->GetYVariables()[0], (std::vector<CString>{"Pulse"}));
  app->m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

TEST_F(ApplyApplicationTemplateTest, ColourByANamedVariableFindsItsColumnInTheProject) {
  OzmiraProject* project = document->GetProject();
  ColorBySettings settings;
  settings.type = ColorBySettings::ByColumn;
  settings.value = "Pulse";
  ASSERT_TRUE(ResolveColorBy(settings, project, false));
  // "Pulse" is the sixth variable, 5 when counted from 0, and the identifiers come before the
  // variables. With one identifier the index would be 6.
  EXPECT_EQ(settings.index, static_cast<int>(project->GetObservationIDLabels().size()) + 5) << "after the identifiers";
  settings.value = "Nowhere";
  EXPECT_FALSE(ResolveColorBy(settings, project, false));
  // A failed lookup sets the index to -1, so the position found for "Pulse" a moment ago is not
  // left behind to colour by the wrong column.
  EXPECT_EQ(settings.index, -1);
  EXPECT_EQ(settings.type, ColorBySettings::ByColumn) << "not automatic: the setting stays";
  // Automatic: a PLS model is coloured by its first response.
  ResolveColorBy(settings, project, true);
  EXPECT_EQ(settings.value, CString("Weight"));
  // Without a project there is no model to take a response from, so even the automatic choice
  // reports failure.
  EXPECT_FALSE(ResolveColorBy(settings, nullptr, true));
}

}  // namespace
