/*
 * Checks the input limits of the label configuration dialog and its option to disable one group of
 * settings, with a scripted headless driver. The dialog receives two settings objects and writes
 * to them on OK, so the tests compare those objects after DoModal. A script is registered before
 * DoModal and has to end the dialog itself.
 */
#include <gtest/gtest.h>

#include "app/dialogs/LabelConfigurationDialog.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"

namespace {

TEST(LabelConfigurationDialogTest, LimitsOfTheLabelSettings) {
  struct Case {
    const char* start;
    const char* length;
    bool accepted;
  };
  // Starts are accepted from 1 to 9999, lengths up to 10000 and also -1. A refused case pairs one
  // value just outside a limit with a valid one, so the refusal can be traced to a single field.
  const Case cases[] = {
      {"1", "-1", true},     {"9999", "10000", true}, {"3", "12", true},
      {"1", "-2", false},    {"0", "5", false},       {"10000", "5", false},
      {"1", "10001", false},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    // No case uses 2 or 8, so a value written by mistake can't pass for the old one.
    LabelSettings observations{2, 8, -1};
    LabelSettings variables{1, -1, -1};
    LabelConfigurationDialog dialog(observations, variables);
    driver.ScriptModal(LabelConfigurationDialog::kTemplateId, [&](CDialog& d) {
      driver.ReplaceText(d, LabelConfigurationDialog::kObservationStartId, c.start);
      driver.ReplaceText(d, LabelConfigurationDialog::kObservationLengthId, c.length);
      driver.Click(d, IDOK);
      // A refused value keeps the dialog open; Cancel then leaves.
      if (!d.IsEnded()) driver.Click(d, IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, result) << c.start << " " << c.length;
    if (c.accepted) {
      EXPECT_EQ(atoi(c.start), observations.startCharacter);
      EXPECT_EQ(atoi(c.length), observations.maximumLength);
    } else {
      EXPECT_EQ((LabelSettings{2, 8, -1}), observations) << "unchanged after a refusal";
      EXPECT_FALSE(driver.MessageBoxes().empty()) << "the refusal is told";
    }
    // The script edits the observation fields alone, so the variable settings stay as they were
    // whether OK succeeds or not.
    EXPECT_EQ((LabelSettings{1, -1, -1}), variables);
  }
}

TEST(LabelConfigurationDialogTest, GroupsCanBeDisabled) {
  ui::test::Driver driver;
  LabelSettings observations, variables;
  LabelConfigurationDialog dialog(observations, variables);
  dialog.m_disableVariables = true;
  // Both flags start as the opposite of what is expected, so the test also fails if the script
  // doesn't run.
  bool variableEnabled = true, observationEnabled = false;
  driver.ScriptModal(LabelConfigurationDialog::kTemplateId, [&](CDialog& d) {
    variableEnabled = d.GetDlgItem(LabelConfigurationDialog::kVariableStartId)->IsWindowEnabled() != FALSE;
    observationEnabled = d.GetDlgItem(LabelConfigurationDialog::kObservationStartId)->IsWindowEnabled() != FALSE;
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(CString("Label Configuration"), caption);
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_FALSE(variableEnabled);
  EXPECT_TRUE(observationEnabled);
}

}  // namespace
