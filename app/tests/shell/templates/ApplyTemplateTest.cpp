// Applying templates to an open document, through the scripted apply
// dialog: report only keeps the model, the model part of the built-in PCA
// template rebuilds the model as PCA and the document takes the template
// only then, a file without an objective marker rebuilds nothing, the
// dataset's values through such a rebuild, a discriminant rebuild by the
// model's own or another grouping column, and the adoption of column roles
// from imported data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/core/feedback/RunStage.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/OzmiraApp.h"
#include "app/templates/ApplyTemplateDlg.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/CFrameWnd.h"
#include "dataset/dataset/NCDataSet.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

using namespace projectobjecttest;

using ApplyTemplateTest = opendocumenttest::OpenDocumentTest;

TEST_F(ApplyTemplateTest, ReportOnlyKeepsTheModelAndTheModelPartRebuildsIt) {
  const int before = ActiveType();
  ASSERT_EQ(before & 0x0F, 2) << "a PLS model";
  {
    ApplyTemplateDlg dialog(147, nullptr);
    EXPECT_EQ(dialog.GetDisplayName(), CString("default"));
    EXPECT_TRUE(dialog.FitsData());
    EXPECT_FALSE(dialog.IsReportOnly());
    driver.ScriptModal(0, [](CDialog& d) {
      auto& task = dynamic_cast<CXTPTaskDialog&>(d);
      EXPECT_TRUE(task.IsButtonEnabled(ApplyTemplateDlg::kApplyBoth));
      EXPECT_TRUE(task.ClickButton(ApplyTemplateDlg::kApplyReport));
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.WaitText(ApplyTemplateDlg::kApplyReport), CString("Applying the report from the default..."));
  }
  EXPECT_EQ(ActiveType(), before) << "report only";
  TemplateConfiguration builtIn;
  builtIn.LoadBuiltIn(147, false);
  EXPECT_FALSE(builtIn.pageText.empty());
  EXPECT_TRUE(document->GetTemplateConfiguration().pageText == builtIn.pageText);
  EXPECT_TRUE(document->GetTemplateConfiguration().name.IsEmpty());

  {
    ApplyTemplateDlg dialog(147, nullptr);
    driver.ScriptModal(0, [](CDialog& d) {
      EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyModelOnly));
    });
    EXPECT_TRUE(dialog.Run());
  }
  EXPECT_EQ(ActiveType() & 0x0F, 1) << "rebuilt as PCA: " << ActiveType() << Written();
  EXPECT_FALSE(document->GetTemplateConfiguration().useOPLS);

  // Cancel applies nothing.
  const int now = ActiveType();
  ApplyTemplateDlg cancelled(147, nullptr);
  driver.ScriptModal(0, [](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    EXPECT_TRUE(task.ClickButton(IDCANCEL));
    if (!d.IsEnded()) d.EndDialog(IDCANCEL);
  });
  EXPECT_FALSE(cancelled.Run());
  EXPECT_EQ(ActiveType(), now);
}

TEST_F(ApplyTemplateTest, AFileWithoutObjectiveMarkerRebuildsNothing) {
  const std::string file = PathOf("Plain.oztemplate");
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<html><head><title>x</title></head><body><p>plain page</p></body></html>", f);
    std::fclose(f);
  }
  const int before = ActiveType();
  ApplyTemplateDlg dialog(file.c_str(), nullptr);
  driver.ScriptModal(0, [](CDialog& d) {
    EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyBoth));
  });
  EXPECT_TRUE(dialog.Run());
  EXPECT_EQ(ActiveType(), before);
  EXPECT_EQ(document->GetTemplateConfiguration().path, CString(file.c_str()));
  EXPECT_EQ(document->GetTemplateConfiguration().name, CString("Plain"));
}

// A template that asks for a response the project lacks: the dialog notes
// the mismatch below its buttons, and every button still answers.
TEST_F(ApplyTemplateTest, ATemplateForOtherDataShowsTheNoteAndKeepsEveryButton) {
  const std::string file = PathOf("Other_pls_.oztemplate");
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<html><head><title>x</title></head><body><p>other data</p></body></html>", f);
    std::fclose(f);
  }
  TemplateConfiguration other;
  other.SetYVariables({"Yield"});
  ASSERT_TRUE(WriteTemplateConfiguration(other, false, file.c_str()));
  ApplyTemplateDlg matching(147, nullptr);
  EXPECT_TRUE(matching.FitsData()) << "a built-in template never shows the note";
  ApplyTemplateDlg dialog(file.c_str(), nullptr);
  EXPECT_FALSE(dialog.FitsData());
  bool footer = false;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    footer = !task.ComputeLayout().footer.IsRectEmpty();
    for (int id : {ApplyTemplateDlg::kApplyReport, ApplyTemplateDlg::kApplyBoth, ApplyTemplateDlg::kApplyModelOnly})
      EXPECT_TRUE(task.IsButtonEnabled(id)) << id;
    EXPECT_TRUE(task.ClickButton(ApplyTemplateDlg::kApplyReport));
  });
  const int before = ActiveType();
  EXPECT_TRUE(dialog.Run());
  EXPECT_TRUE(footer) << "the note shows";
  EXPECT_EQ(ActiveType(), before) << "the report only";
  EXPECT_EQ(document->GetTemplateConfiguration().path, CString(file.c_str()));
}

// A template whose settings are not well-formed is refused with the
// reason, as the command line refuses it, whatever the user chose; nothing
// of it is applied (a PCA objective named by the file would otherwise
// rebuild the PLS model from default settings).
TEST_F(ApplyTemplateTest, ABrokenTemplateFileIsRefusedWithItsReason) {
  const std::string file = PathOf("Broken_pca_.oztemplate");
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<html><head><title>x</title>\n<!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings "
               "Description=\"half\"><ProjectSettings></Configuration>-->\n</head><body><p>page</p></body></html>",
               f);
    std::fclose(f);
  }
  const int before = ActiveType();
  const TemplateConfiguration kept = document->GetTemplateConfiguration();
  struct Recorded {
    OvMessageBoxHandler previous = OvSetMessageBoxHandler(&RecordMessageBox);
    ~Recorded() { OvSetMessageBoxHandler(previous); }
  } recorded;
  for (int button : {ApplyTemplateDlg::kApplyBoth, ApplyTemplateDlg::kApplyModelOnly, ApplyTemplateDlg::kApplyReport}) {
    SCOPED_TRACE(button);
    MessageBoxTexts().clear();
    ApplyTemplateDlg dialog(file.c_str(), nullptr);
    driver.ScriptModal(0, [button](CDialog& d) { EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(button)); });
    dialog.Run();
    ASSERT_EQ(MessageBoxTexts().size(), 1u);
    const std::string& told = MessageBoxTexts().back();
    EXPECT_EQ(told.rfind("The template " + file + " could not be read: its settings are not well-formed", 0), 0u)
        << told;
    EXPECT_EQ(ActiveType(), before);
    EXPECT_EQ(document->GetTemplateConfiguration().path, kept.path);
    EXPECT_TRUE(document->GetTemplateConfiguration().pageText == kept.pageText);
  }
}

TEST_F(ApplyTemplateTest, TheOplsTemplateAsksForYAndRebuildsWithOpls) {
  std::vector<std::string> offered;
  std::vector<bool> preChecked;
  ApplyTemplateDlg dialog(145, nullptr);
  driver.ScriptModal(0, [](CDialog& d) {
    EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyModelOnly));
  });
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      offered.push_back(list.GetItemText(i, 0).GetString());
      preChecked.push_back(list.GetCheck(i) != FALSE);
    }
    // Only "Pulse" stays a Y.
    for (int i = 0; i < list.GetItemCount(); ++i)
      if ((list.GetCheck(i) != FALSE) != (offered[static_cast<std::size_t>(i)] == "Pulse"))
        driver.ClickListCheckBox(list, i);
    driver.Click(d, IDOK);
  });
  EXPECT_TRUE(dialog.Run());
  EXPECT_EQ(offered, (std::vector<std::string>{"Chins", "Situps", "Jumps", "Weight", "Waist", "Pulse"}));
  EXPECT_EQ(preChecked, (std::vector<bool>{false, false, false, true, true, true})) << "the model's Y";
  EXPECT_EQ(document->GetTemplateConfiguration().GetYVariables(), (std::vector<CString>{"Pulse"}));
  EXPECT_TRUE(document->GetTemplateConfiguration().useOPLS);
  EXPECT_EQ(ActiveType(), 8) << "OPLS with one Y";
}

// With the main window up, the model is rebuilt under the wait popup that
// names what is applied.
TEST_F(ApplyTemplateTest, TheModelIsRebuiltUnderTheWaitPopup) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Main"));
  frame->ShowWindow(SW_SHOW);
  app->m_pMainWnd = frame;
  std::vector<std::string> shown;
  boost::signals2::scoped_connection seen = ApplicationSignals::Instance().ModelChanged.connect([&shown] {
    const std::shared_ptr<OzmiraWaitPopupControl> popup = GetCurrentWaitPopup();
    shown.push_back(popup && popup->GetSafeHwnd() && popup->GetItemCount() > 0
                        ? popup->GetItem(popup->GetItemCount() - 1)->GetCaption().GetString()
                        : "");
  });
  ApplyTemplateDlg dialog(147, nullptr);
  driver.ScriptModal(0, [](CDialog& d) {
    EXPECT_TRUE(dynamic_cast<CXTPTaskDialog&>(d).ClickButton(ApplyTemplateDlg::kApplyModelOnly));
  });
  EXPECT_TRUE(dialog.Run());
  seen.disconnect();
  if (auto popup = GetCurrentWaitPopup()) popup->Close();
  app->m_pMainWnd = nullptr;
  frame->DestroyWindow();
  EXPECT_EQ(ActiveType() & 0x0F, 1) << "rebuilt as PCA";
  ASSERT_FALSE(shown.empty()) << "the rebuild tells the views";
  for (const std::string& text : shown) EXPECT_EQ(text, "Applying the model from the default...");
}

TEST_F(ApplyTemplateTest, AFailedRebuildLeavesConfigurationAndModelAsTheyWere) {
  std::shared_ptr<OzmiraModel> model = document->GetProject()->GetActiveModel();
  ASSERT_TRUE(model);
  const int before = ActiveType();
  const TemplateConfiguration kept = document->GetTemplateConfiguration();
  TemplateConfiguration impossible;
  // Nothing is left to model.
  impossible.SetExcludedVariables({"Chins", "Situps", "Jumps", "Weight", "Waist", "Pulse"});
  impossible.description = "excludes everything";
  bool changed = true;
  EXPECT_FALSE(ApplyTemplateModelSettings(*model, impossible, changed)) << Written();
  EXPECT_FALSE(changed);
  EXPECT_EQ(ActiveType(), before);
  EXPECT_TRUE(document->GetTemplateConfiguration() == kept) << "the document keeps its template";
}

// The model part of a template applied to the opened project refits its
// model: the dataset's values leave memory for the fit once its record holds
// them, an edit made before is stored with the model and kept, and the model
// is the one fitted on the same values whichever way it went. Inside a run
// from the command line the old model's object goes before the fit.
TEST_F(ApplyTemplateTest, AnUpdateLetsTheStoredValuesGoAndKeepsEditedOnes) {
  struct Case {
    const char* name;
    bool commandLineRun;
    float change;  // added to one cell before the update; NaN for no edit
  };
  const float noEdit = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"stored, in a window", false, noEdit},
      {"stored, from the command line", true, noEdit},
      {"edited to the same value", true, 0.0f},
      {"edited to a new value", false, 1.5f},
  };
  TemplateConfiguration pca;
  pca.LoadBuiltIn(147, false);
  OzmiraProject* project = document->GetProject();
  NCDataSet* dataSet = project->GetPrimaryDataSet();
  ASSERT_NE(dataSet, nullptr);
  const NCDataMatrix<float> stored(*dataSet->GetData());
  const float storedCell = stored[3][2];
  NCDataMatrix<float> firstScores;
  double firstR2X = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool edit = !std::isnan(c.change);
    if (edit) {
      ASSERT_TRUE(dataSet->SetValue(3, 2, storedCell + c.change, false, false));
    }
    std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
    ASSERT_TRUE(model);
    const int oldNumber = model->GetModelNumber();
    bool changed = false;
    {
      std::unique_ptr<RunProgress> run(c.commandLineRun ? new RunProgress : nullptr);
      ASSERT_TRUE(ApplyTemplateModelSettings(*model, pca, changed)) << Written();
    }
    std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
    ASSERT_TRUE(active && active->GetModel());
    EXPECT_NE(active->GetModelNumber(), oldNumber);
    EXPECT_EQ(active->GetModelType() & 0x0F, 1) << "PCA";
    // The update stores an edit with the new model, so an edited dataset
    // lets its values go too, and gives its edit back from its record.
    EXPECT_FALSE(dataSet->IsDirty());
    EXPECT_FALSE(dataSet->HasValuesInMemory());
    EXPECT_EQ((*dataSet->GetData())[3][2], storedCell + (edit ? c.change : 0.0f));
    const ProjectionModel& fitted = *active->GetModel();
    const double r2x = fitted.GetR2XCum(fitted.GetComponents());
    const NCDataMatrix<float> scores(fitted.GetT());
    if (firstScores.SizeRows() == 0) {
      firstScores = scores;
      firstScores.ForceUnlink();
      firstR2X = r2x;
    }
    if (edit && c.change != 0.0f) {
      EXPECT_NE(r2x, firstR2X) << "fitted on the edited value";
      continue;
    }
    EXPECT_EQ(r2x, firstR2X);
    ASSERT_EQ(scores.SizeRows(), firstScores.SizeRows());
    ASSERT_EQ(scores.SizeColumns(), firstScores.SizeColumns());
    for (int r = 1; r <= scores.SizeRows(); ++r)
      for (int a = 1; a <= scores.SizeColumns(); ++a) EXPECT_EQ(scores[r][a], firstScores[r][a]) << r << "," << a;
  }
}

// A discriminant template rebuilds the model of its grouping column: grouped
// by a column other than the model's, the template's generated variables
// are made first and the class column of an OPLS-DA model is left out and
// removed from the project with the grouping column it was made from;
// grouped by the model's own column, nothing is generated and the class
// column stays.
TEST_F(ApplyTemplateTest, ADiscriminantRebuildFollowsWhetherTheGroupingColumnChanged) {
  struct Case {
    const char* name;
    const char* templateGroups;  // the template's grouping column
    bool oplsda;                 // the model carries a generated class column
    bool useOpls;                // the template's model is OPLS-DA
    bool generates;
    bool classColumnGoes;
  };
  const Case cases[] = {
      {"new grouping column", "Site", false, false, true, false},
      {"the model's own column, other case", "team", false, true, false, false},
      {"OPLS-DA model grouped by its own column", "Team", true, false, false, false},
      // Last: its class column leaves the project.
      {"OPLS-DA model grouped anew", "Site", true, true, true, true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OzmiraProject* project = document->GetProject();
    ASSERT_NE(project, nullptr);
    const int observations = project->GetNumObservations();
    std::vector<CString> teams, sites;
    for (int i = 0; i < observations; ++i) {
      teams.emplace_back(i % 2 ? "Red" : "Blue");
      sites.emplace_back(i < observations / 2 ? "Uphill" : "Downhill");
    }
    ASSERT_GT(project->SetObservationIDColumn(1, "Team", teams), 0);
    ASSERT_GT(project->SetObservationIDColumn(1, "Site", sites), 0);
    std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
    ASSERT_TRUE(model);
    model->groupBy.column = "Team";
    if (c.oplsda) {
      // As the group-differences command leaves a two-class OPLS-DA model.
      model->oplsdaVariable = "Pulse";
      model->plsdaVariable = "Team";
      model->oplsdaVariableRead = true;
      model->oplsdaGenerated = true;
    }
    const CString generatedName = CString("Sum") + CString(std::to_string(++round).c_str());
    TemplateConfiguration configuration;
    configuration.groupBy.column = c.templateGroups;
    configuration.useOPLS = c.useOpls;
    configuration.generatedVariables.names = {generatedName};
    configuration.generatedVariables.recipe = {"v1+v2"};
    configuration.generatedVariables.variableMap = {{"v1", "Chins"}, {"v2", "Situps"}};
    bool changed = false;
    ASSERT_TRUE(ApplyTemplateModelSettings(*model, configuration, changed)) << Written();
    std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
    ASSERT_TRUE(active && active->GetModel());
    EXPECT_EQ(active->GetModelType(true), c.useOpls ? 88 : 82);
    EXPECT_EQ(project->FindVariable(generatedName) > 0, c.generates);
    EXPECT_EQ(project->FindVariable("Pulse") < 1, c.classColumnGoes);
    EXPECT_EQ(project->FindObservationIDLabel("Team") < 1, c.classColumnGoes)
        << "a generated class column takes its grouping column with it";
    EXPECT_GT(project->FindObservationIDLabel("Site"), 0);
    if (!c.classColumnGoes && c.oplsda) {
      // The class column stays a column of the model it was made for.
      const std::vector<int> users = project->GetModelsUsingColumn("Pulse");
      EXPECT_NE(std::find(users.begin(), users.end(), active->GetModelNumber()), users.end());
    }
  }
}

TEST(AddVariableRolesFromColumnsTest, IdentifierAndQualitativeColumnsJoinOnce) {
  TemplateConfiguration configuration;
  configuration.SetIdVariables({"Batch"});
  configuration.SetQualitativeVariables({"Site"});
  const std::map<CString, int> columns = {{"Batch", 128}, {"Name", 256}, {"Code", 1024}, {"Site", 4},
                                          {"Kind", 64},   {"Shift", 512}, {"Temp", 1},  {"Odd", 8}};
  AddVariableRolesFromColumns(configuration, columns);
  AddVariableRolesFromColumns(configuration, columns);
  std::vector<CString> ids = configuration.GetIdVariables(), qualitative = configuration.GetQualitativeVariables();
  std::sort(ids.begin(), ids.end());
  std::sort(qualitative.begin(), qualitative.end());
  EXPECT_EQ(ids, (std::vector<CString>{"Batch", "Code", "Name"}));
  EXPECT_EQ(qualitative, (std::vector<CString>{"Kind", "Shift", "Site"}));
}

}  // namespace
