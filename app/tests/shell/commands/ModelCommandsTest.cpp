// The model commands of the main window through the frame: fitting,
// deleting models with their stored reports and settings, the model title,
// scaling and the enable rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/IndividualTransformDialog.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/SelectScalingDialog.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateSettingsFromData.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/shell/SelectItemsScript.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "project/core/NCProject.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "numeric/containers/NCIntegralVector.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "workset/spec/WorksetSpec.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

using commandtest::CommandRecorder;

class ModelCommandsTest : public MainFrameProjectFixture {
protected:
  ModelCommandsTest() : MainFrameProjectFixture("OzmiraModelCommandsTest") {}

  int ComponentsOf(int model) const {
    modeltest::ModelPtr held = Model(model);
    return held.Get() ? OzmiraModelUtilities::GetComponents(held.Get()) : -1;
  }

  void Send(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }

  bool Enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.GetEnabledState() != 0;
  }

  const OvStreamSource* Source() const { return Project()->GetDataSource(); }

#ifdef OZ_XMLLINT
  // What xmllint --xpath prints for the project's stored configuration.
  std::string StoredXPath(const std::string& expression) {
    const std::filesystem::path file = std::filesystem::path(folder) / "stored_config.xml";
    std::ofstream(file, std::ios::binary) << ReadProjectConfigurationText(static_cast<NCProjectBase*>(Project()));
    const std::string command = std::string(OZ_XMLLINT) + " --xpath '" + expression + "' '" + file.string() + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
      pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
  }
#endif
};

TEST_F(ModelCommandsTest, AutofitAndAddComponentRefitAsTheModelLayerSaysAndRefreshTheReportOnce) {
  // Twins: the command works on model 1, model 2 says what the model
  // layer's auto-fit gives.
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X, 2);
    b.AddModel(ModelTypeE::PCA_X, 2);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  // Both cut back to one component, so that the auto-fit has work to do.
  for (int m = 1; m <= 2; ++m) {
    modeltest::ModelPtr held = Model(m);
    ASSERT_NE(held.Get(), nullptr);
    OzmiraModelUtilities::DeleteComponent(held.Get());
  }
  ASSERT_TRUE(program->SetActiveModel(1));
  ASSERT_EQ(ComponentsOf(1), 1);
  int expected = 0;
  {
    modeltest::ModelPtr twin = Model(2);
    ASSERT_NE(twin.Get(), nullptr);
    expected = OzmiraModelUtilities::AutoFit(-1, twin.Get());
  }
  ASSERT_NE(expected, 1) << "the fixture's auto-fit changes the model";
  {
    CommandRecorder recorder;
    EXPECT_TRUE(Enabled(ModelCommands::kAutofit));
    Send(ModelCommands::kAutofit);
    EXPECT_EQ(ComponentsOf(1), expected);
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"Updating report after auto-fit."}));
  }
  {
    // Again: the same count, no refresh.
    CommandRecorder recorder;
    Send(ModelCommands::kAutofit);
    EXPECT_EQ(ComponentsOf(1), expected);
    EXPECT_TRUE(recorder.reports.empty());
  }
  {
    // One more component: one refresh; a model that cannot grow: none.
    CommandRecorder recorder;
    const int before = ComponentsOf(1);
    Send(ModelCommands::kAddComponent);
    const int after = ComponentsOf(1);
    if (after == before + 1) {
      EXPECT_EQ(recorder.reports, (std::vector<std::string>{"Updating report after adding a component."}));
    } else {
      EXPECT_EQ(after, before);
      EXPECT_TRUE(recorder.reports.empty());
    }
  }
  {
    CommandRecorder recorder;
    const int before = ComponentsOf(1);
    ASSERT_TRUE(Enabled(ModelCommands::kRemoveComponent));
    Send(ModelCommands::kRemoveComponent);
    EXPECT_EQ(ComponentsOf(1), before - 1);
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"Updating report after removing a component."}));
  }
}

TEST_F(ModelCommandsTest, DeletingModelsTakesTheirStoredReportsAndSettingsAlong) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    for (int i = 0; i < 3; ++i) b.AddModel(ModelTypeE::PCA_X, 2);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  for (int m = 1; m <= 3; ++m) {
    ASSERT_TRUE(StoreModelReport(Source(), m, "<html><body><p>report</p></body></html>", folder.c_str())) << m;
    TemplateConfiguration configuration;
    configuration.name = ("Old" + std::to_string(m)).c_str();
    ASSERT_TRUE(StoreNewModelConfiguration(Source(), m, {0}, 17, configuration)) << m;
  }
  ASSERT_TRUE(program->SetActiveModel(1));
  ASSERT_TRUE(Source()->StreamExists("ozmira_report_M2.mht"));
  ASSERT_TRUE(Source()->StreamExists("ozmira_report_M3.mht"));

  // The active model is not offered; both others are checked.
  std::vector<std::string> offered;
  ScriptCheckingEveryItem(driver, offered);
  driver.AnswerMessageBox(IDYES);
  ASSERT_TRUE(Enabled(ModelCommands::kDeleteModels));
  Send(ModelCommands::kDeleteModels);
  EXPECT_EQ(offered.size(), 2u);
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_NE(std::string(driver.MessageBoxes().back().text).find("Are you sure you want to delete models "),
            std::string::npos);
  EXPECT_EQ(Project()->GetNumModels(), 1);
  EXPECT_FALSE(Source()->StreamExists("ozmira_report_M2.mht"));
  EXPECT_FALSE(Source()->StreamExists("ozmira_report_M3.mht"));
  EXPECT_TRUE(Source()->StreamExists("ozmira_report_M1.mht"));
  EXPECT_FALSE(Enabled(ModelCommands::kDeleteModels)) << "one model left";
#ifdef OZ_XMLLINT
  EXPECT_EQ(StoredXPath("count(/ModelData/M2)"), "0");
  EXPECT_EQ(StoredXPath("count(/ModelData/M3)"), "0");
  EXPECT_EQ(StoredXPath("string(/ModelData/M1/Template/@Name)"), "Old1");
#endif
  // A new model of number 2 finds none of the old settings.
  {
    projecttest::DataSetHold dataSet(Project()->GetDataSet(1));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SavePreparedWorkset(*Project(), dataSet.Get(), ModelTypeE::PCA_X, nullptr, false, 2), 2);
    modeltest::ModelPtr fresh = Model(2);
    ASSERT_NE(fresh.Get(), nullptr);
    OzmiraModelUtilities::FitTwoComponents(fresh.Get());
  }
  ASSERT_TRUE(program->SetActiveModel(2));
  ASSERT_TRUE(Active()->SaveModelData());
#ifdef OZ_XMLLINT
  EXPECT_EQ(StoredXPath("count(/ModelData/M2)"), "1");
  EXPECT_NE(StoredXPath("string(/ModelData/M2/Template/@Name)"), "Old2");
#endif
}

TEST_F(ModelCommandsTest, WithOnlyTheActiveModelThereIsNothingToDelete) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  Send(ModelCommands::kDeleteModels);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(std::string(driver.MessageBoxes()[0].text),
            "There are no models to delete. The currently active model cannot be deleted.");
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  EXPECT_EQ(Project()->GetNumModels(), 1);
}

// The objectives on the ribbon's Change objective: enabled with an active
// model, the PCA model's checked, and the drop-down itself among the
// controls the tab-row rule enables.
TEST_F(ModelCommandsTest, TheObjectiveOfTheActiveModelIsChecked) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const auto checked = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.GetCheckState();
  };
  for (UINT id : {ModelCommands::kOverviewTemplate, ModelCommands::kRelationshipsTemplate,
                  ModelCommands::kGroupDifferencesTemplate})
    EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(checked(ModelCommands::kOverviewTemplate), 1);
  EXPECT_EQ(checked(ModelCommands::kRelationshipsTemplate), 0);
  EXPECT_EQ(checked(ModelCommands::kGroupDifferencesTemplate), 0);
}

TEST_F(ModelCommandsTest, TheTitleChangesOnlyWhenTheTextDoes) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  Active()->SetModelDescription("First title");
  CString offered;
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&](CDialog& d) {
    if (CWnd* edit = ui::test::Driver::Find(d, OvInputDialog::kEditId)) edit->GetWindowText(offered);
    driver.ReplaceText(d, OvInputDialog::kEditId, "first title");
    driver.Click(d, IDOK);
  });
  Send(ModelCommands::kChangeTitle);
  EXPECT_EQ(std::string(offered.GetString()), "First title");
  EXPECT_EQ(std::string(Active()->GetModelDescription(0).GetString()), "first title") << "letter case counts";
}

TEST_F(ModelCommandsTest, AScalingAlreadyInPlaceIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CommandRecorder recorder;
  // The default workset is unit-variance scaled.
  Send(ModelCommands::kScaleUnitVariance);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(std::string(driver.MessageBoxes()[0].text),
            "The current model is already unit variance scaled.");
  EXPECT_TRUE(recorder.reports.empty());
  // No transformation to remove.
  Send(ModelCommands::kTransformNone);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(std::string(driver.MessageBoxes()[1].text), "The current model has no transformed variables.");
  EXPECT_TRUE(recorder.reports.empty());
  // Without a document the scaling commands are disabled.
  EXPECT_FALSE(Enabled(ModelCommands::kScalePareto));
}

TEST_F(ModelCommandsTest, ANewScalingRebuildsTheModelAndRefreshesTheReport) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CommandRecorder recorder;
  Send(ModelCommands::kScalePareto);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  ASSERT_TRUE(Active());
  ScalingSettings scaling;
  {
    OzmiraModel::WorksetPtr workset = Active()->GetWorksetSpec();
    ASSERT_TRUE(workset.Get());
    ReadWorksetScaling(workset.Get(), scaling);
  }
  EXPECT_EQ(scaling.kind, ScalingSettings::Pareto);
  EXPECT_EQ(recorder.reports.size(), 1u);
  // Now Pareto is what the model has.
  Send(ModelCommands::kScalePareto);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(std::string(driver.MessageBoxes()[0].text), "The current model is already pareto scaled.");
}

TEST_F(ModelCommandsTest, ReincludeObservationsRefitsOnTheWholeDataset) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    // Observations 3, 6, 9, ... left out.
    b.AddModel(ModelTypeE::PCA_X, 2, [](WorksetSpec& spec) {
      NCIntegralVector<int, -99> observations;
      for (int i = 1; i <= 16; ++i)
        if (i % 3 != 0) observations.push_back(i);
      spec.SetObservations(&observations);
    });
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ASSERT_EQ(Active()->GetNumObservations(), 11);
  EXPECT_TRUE(Enabled(ModelCommands::kReincludeObservations));
  CommandRecorder recorder;
  Send(ModelCommands::kReincludeObservations);
  ASSERT_TRUE(Active());
  EXPECT_EQ(Active()->GetNumObservations(), 16);
  EXPECT_EQ(recorder.reports.size(), 1u);
  EXPECT_FALSE(Enabled(ModelCommands::kReincludeObservations)) << "nothing left out";
}

TEST_F(ModelCommandsTest, PercentOfMeanAsksForItsPercentageEveryTime) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  // A refused value keeps the dialog open: its warning is answered and the
  // dialog cancelled.
  const auto answer = [this](const char* text) {
    driver.ScriptModal(SelectScalingDialog::kTemplateId, [this, text](CDialog& d) {
      driver.ReplaceText(d, SelectScalingDialog::kPercentId, text);
      driver.Click(d, IDOK);
      if (!d.IsEnded()) driver.Click(d, IDCANCEL);
    });
  };
  const auto scaling = [this] {
    ScalingSettings settings;
    OzmiraModel::WorksetPtr workset = Active()->GetWorksetSpec();
    if (workset.Get()) ReadWorksetScaling(workset.Get(), settings);
    return settings;
  };
  CommandRecorder recorder;
  // A percentage out of range changes nothing.
  answer("0");
  driver.ScriptModal(0, [](CDialog& d) { d.EndDialog(IDOK); });
  Send(ModelCommands::kScalePercentOfMean);
  EXPECT_EQ(scaling().kind, ScalingSettings::UnitVariance);
  EXPECT_TRUE(recorder.reports.empty());
  answer("10");
  Send(ModelCommands::kScalePercentOfMean);
  EXPECT_EQ(scaling().kind, ScalingSettings::PercentOfMean);
  EXPECT_FLOAT_EQ(scaling().percent, 10.0f);
  EXPECT_EQ(recorder.reports.size(), 1u);
  // Asked again, also when the model already has it.
  answer("20");
  Send(ModelCommands::kScalePercentOfMean);
  EXPECT_FLOAT_EQ(scaling().percent, 20.0f);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

}  // namespace

namespace {

// reference/individual_lag_pca.py on the fixture's table after the dialog
// below: A as log10(A), B lagged by one, in the order A B C D E B.L1. The
// first observation has no value of B.L1: it stays in the model with that
// value missing, centred over the values present, and NIPALS fits around
// the gap. B.L1 is weighed as B (the "Lag" scaling of a new lagged term);
// scaled to its own spread, as before, the first R2X would be 0.37610715.
const double kIndividualR2X[] = {0.37834214, 0.20382061};
const double kIndividualLoadings[2][6] = {
    {0.39206654, 0.14615385, -0.57985675, 0.06821485, 0.65493922, -0.23471341},
    {-0.25304013, -0.07881573, 0.00333576, 0.80657364, -0.09250574, -0.52022043},
};

}  // namespace

// Individual transformations and lags through their dialog: a log of one
// variable and a lag of another, chosen with the list, the transformation
// list, the constants and Set; the refitted model is numpy's. A bad lag is
// refused and leaves the rows as they were.
TEST_F(ModelCommandsTest, IndividualTransformationsAndLagsRefitTheModelOnTheTransformedData) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  EXPECT_TRUE(Enabled(ModelCommands::kTransformIndividual));
  std::vector<std::string> shownAfterSet;
  driver.ScriptModal(IndividualTransformDialog::kTemplateId, [this, &shownAfterSet](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, IndividualTransformDialog::kListId);
    ASSERT_EQ(list.GetItemCount(), 5);
    driver.ClickListItem(list, 0);  // A
    // Choosing the log fills the empty constants with C1 = 1, C2 = 0.
    driver.ChooseComboEntry(d, IndividualTransformDialog::kTransformId, TransformE::Log - TransformE::TransformNone);
    for (const auto& [id, wanted] : {std::pair<UINT, const char*>{IndividualTransformDialog::kC1Id, "1"},
                                      std::pair<UINT, const char*>{IndividualTransformDialog::kC2Id, "0"}}) {
      CString shown;
      ui::test::Driver::Find(d, static_cast<int>(id))->GetWindowText(shown);
      EXPECT_EQ(shown, wanted) << id;
    }
    driver.Click(d, IndividualTransformDialog::kSetId);
    driver.ClickListItem(list, 1);  // B
    // Lags reach back at most to the first observation.
    for (const char* refused : {"0", "16", "x"}) {
      driver.ReplaceText(d, IndividualTransformDialog::kLagsId, refused);
      driver.Click(d, IndividualTransformDialog::kSetId);
    }
    driver.ReplaceText(d, IndividualTransformDialog::kLagsId, "1");
    driver.Click(d, IndividualTransformDialog::kSetId);
    for (int r = 0; r < 2; ++r)
      shownAfterSet.push_back(std::string(list.GetItemText(r, 1).GetString()) + "|" +
                              list.GetItemText(r, 2).GetString());
    driver.Click(d, IDOK);
  });
  CommandRecorder recorder;
  Send(ModelCommands::kTransformIndividual);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  ASSERT_EQ(driver.MessageBoxes().size(), 3u) << "one warning for each refused lag";
  EXPECT_NE(std::string(driver.MessageBoxes()[0].text).find("lags"), std::string::npos);
  ASSERT_EQ(shownAfterSet.size(), 2u);
  EXPECT_EQ(shownAfterSet[1], "None|1");
  EXPECT_EQ(shownAfterSet[0], "10log(x)|") << "A: log10(1*x + 0)";
  EXPECT_EQ(recorder.reports.size(), 1u);

  ASSERT_TRUE(Active());
  ProjectionModel* fitted = Active()->GetModel();
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(Active()->GetNumObservations(), 16) << "the first observation stays, its lagged value missing";
  const NCDataMatrix<float> p = fitted->GetP(TriState::No);
  ASSERT_EQ(p.SizeColumns(), 6);
  const int components = std::min(2, p.SizeRows());
  ASSERT_GE(components, 1);
  for (int a = 1; a <= components; ++a) {
    EXPECT_NEAR(fitted->GetR2X(a), kIndividualR2X[a - 1], 1e-4) << a;
    // The sign of a component is free: the largest loading is positive.
    int largest = 1;
    for (int k = 2; k <= 6; ++k)
      if (std::abs(p[a][k]) > std::abs(p[a][largest])) largest = k;
    const double sign = p[a][largest] < 0 ? -1.0 : 1.0;
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(sign * p[a][k], kIndividualLoadings[a - 1][k - 1], 1e-4) << a << " " << k;
  }
  // Opened again, the dialog shows what the model has.
  driver.ScriptModal(IndividualTransformDialog::kTemplateId, [](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, IndividualTransformDialog::kListId);
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(1, 2), "1");
    EXPECT_EQ(list.GetItemText(0, 1), "10log(x)");
    d.EndDialog(IDCANCEL);
  });
  Send(ModelCommands::kTransformIndividual);
  EXPECT_EQ(recorder.reports.size(), 1u) << "Cancel changes nothing";
}

// The constant fields follow the formula of the chosen transformation: each
// is greyed exactly where the formula has no such constant, enabled again
// when one that has it is chosen, and a clicked row shows them as its own
// transformation's formula wants them.
TEST_F(ModelCommandsTest, TheConstantFieldsAreEnabledForTheConstantsOfTheChosenFormulaAlone) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const struct {
    TransformE::Transform kind;
    bool c1, c2, c3;
  } cases[] = {
      {TransformE::Linear, true, true, false},  {TransformE::TransformNone, false, false, false},
      {TransformE::Log, true, true, false},     {TransformE::NegLog, true, true, false},
      {TransformE::Power, true, true, true},    {TransformE::Logit, true, true, false},
      {TransformE::Power, true, true, true},    {TransformE::Exponential, true, true, false},
      {TransformE::TransformNone, false, false, false},
  };
  std::vector<std::string> seen;
  driver.ScriptModal(IndividualTransformDialog::kTemplateId, [&](CDialog& d) {
    auto states = [&d] {
      std::string text;
      for (UINT id : {IndividualTransformDialog::kC1Id, IndividualTransformDialog::kC2Id,
                      IndividualTransformDialog::kC3Id})
        text += ui::test::Driver::Find(d, static_cast<int>(id))->IsWindowEnabled() ? "1" : "0";
      return text;
    };
    seen.push_back(states());  // the first row, untransformed
    for (const auto& c : cases) {
      driver.ChooseComboEntry(d, IndividualTransformDialog::kTransformId, c.kind - TransformE::TransformNone);
      seen.push_back(states());
    }
    // The first row given the power, then the second (untransformed) and
    // the first again clicked.
    auto& list = ui::test::Driver::Get<CListCtrl>(d, IndividualTransformDialog::kListId);
    driver.ClickListItem(list, 0);
    driver.ChooseComboEntry(d, IndividualTransformDialog::kTransformId, TransformE::Power - TransformE::TransformNone);
    driver.ReplaceText(d, IndividualTransformDialog::kC3Id, "2");
    driver.Click(d, IndividualTransformDialog::kSetId);
    driver.ClickListItem(list, 1);
    seen.push_back(states());
    driver.ClickListItem(list, 0);
    seen.push_back(states());
    d.EndDialog(IDCANCEL);
  });
  Send(ModelCommands::kTransformIndividual);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty()) << "the power was set with its three constants";
  std::vector<std::string> wanted = {"000"};
  for (const auto& c : cases) wanted.push_back(std::string(c.c1 ? "1" : "0") + (c.c2 ? "1" : "0") + (c.c3 ? "1" : "0"));
  wanted.push_back("000");
  wanted.push_back("111");
  EXPECT_EQ(seen, wanted);
}
