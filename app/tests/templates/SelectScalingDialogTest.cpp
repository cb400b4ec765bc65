/*
 * Runs the percentage dialog modally under a scripted driver and checks what it shows, what it
 * refuses and what it writes into the ScalingSettings handed to it. The script is queued with
 * ScriptModal before DoModal, because it has to act while DoModal is still running. Every case
 * takes a fresh driver and record, so nothing carries over, and a copy made beforehand tells
 * whether the record was touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/templates/ModelSettings.h"
#include "app/templates/SelectScalingDialog.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// A control that is missing gives an empty text, so the comparison in the test fails instead of
// the script crashing.
CString ScalingDialogText(CDialog& d, UINT id) {
  CString text;
  if (CWnd* control = d.GetDlgItem(static_cast<int>(id))) control->GetWindowText(text);
  return text;
}

TEST(SelectScalingDialogTest, OpensOnTheRecordsPercentage) {
  struct Case {
    float percent;
    const char* shown;
  };
  // The expected texts fit three significant digits without trailing zeros: 12.3456 shows as 12.3,
  // while 0.125 keeps all its decimals.
  const Case cases[] = {{5.0f, "5"}, {12.3456f, "12.3"}, {0.125f, "0.125"}, {100.0f, "100"}};
  for (const Case& c : cases) {
    ui::test::Driver driver;
    ScalingSettings settings;
    settings.percent = c.percent;
    const ScalingSettings before = settings;
    CString caption, shown;
    driver.ScriptModal(SelectScalingDialog::kTemplateId, [&](CDialog& d) {
      d.GetWindowText(caption);
      shown = ScalingDialogText(d, SelectScalingDialog::kPercentId);
      driver.Click(d, IDCANCEL);
    });
    SelectScalingDialog dialog(settings);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(CString("Percent of Mean"), caption);
    EXPECT_EQ(CString(c.shown), shown) << c.percent;
    EXPECT_TRUE(settings == before) << "Cancel keeps the record";
  }
}

// Each typed value: accepted (the record becomes that percent of mean), or
// refused with its message in a warning while the dialog stays open.
TEST(SelectScalingDialogTest, TypedValuesAreCheckedBeforeTheRecordChanges) {
  struct Case {
    const char* typed;
    // Zero can stand for a refusal because no accepted percentage is 0.
    float accepted;  // 0: refused
    const char* message;
  };
  const char* notANumber = "Please enter a number in the 'Percentage' field.";
  const char* outOfRange = "Valid percentage values are greater than 0 and less or equal to 100.";
  // The upper bound belongs to the range and the lower one does not: 100 passes, 100.5 and 0 are
  // refused. "-3" is a number, so it gets the range message and not the one for "ten" or an empty
  // field.
  const Case cases[] = {
      {"10", 10.0f, nullptr},  {"100", 100.0f, nullptr}, {"0.5", 0.5f, nullptr},  {"", 0, notANumber},
      {"ten", 0, notANumber},  {"0", 0, outOfRange},     {"-3", 0, outOfRange},   {"100.5", 0, outOfRange},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    ScalingSettings settings;  // unit variance, 5 %
    const ScalingSettings before = settings;
    bool stayedOpen = false;
    std::string title, instruction, content;
    UINT icon = 0;
    driver.ScriptModal(SelectScalingDialog::kTemplateId, [&](CDialog& d) {
      driver.ReplaceText(d, SelectScalingDialog::kPercentId, c.typed);
      driver.Click(d, IDOK);
      stayedOpen = !d.IsEnded();
      if (stayedOpen) {
        // The refused text is selected, ready to be typed over.
        auto& edit = ui::test::Driver::Get<CEdit>(d, SelectScalingDialog::kPercentId);
        int from = -1, to = -1;
        edit.GetSel(from, to);
        EXPECT_EQ(0, from) << c.typed;
        EXPECT_EQ(static_cast<int>(std::string(c.typed).size()), to) << c.typed;
        // A refused dialog is still running and has to be cancelled for DoModal to return, hence
        // IDCANCEL as the result of the refused cases.
        driver.Click(d, IDCANCEL);
      }
    });
    // The warning is a modal dialog of its own, with template id 0, and needs its own script. The
    // cast to a reference throws if some other kind of dialog turns up.
    driver.ScriptModal(0, [&](CDialog& d) {
      auto& warning = dynamic_cast<CXTPTaskDialog&>(d);
      title = warning.GetWindowTitle().GetString();
      instruction = warning.GetMainInstruction().GetString();
      content = warning.GetContent().GetString();
      icon = warning.GetMainIcon();
      d.EndDialog(IDOK);
    });
    SelectScalingDialog dialog(settings);
    const INT_PTR result = dialog.DoModal();
    if (c.accepted > 0) {
      EXPECT_EQ(IDOK, result) << c.typed;
      EXPECT_EQ(ScalingSettings::PercentOfMean, settings.kind);
      EXPECT_FLOAT_EQ(c.accepted, settings.percent);
      // The default scaling must change together with kind and percent, since it carries the
      // percentage too.
      EXPECT_TRUE(settings.defaultScaling == ScaleStruct(5, 2, c.accepted, 0, 0, -99.0f)) << c.typed;
      EXPECT_TRUE(title.empty()) << "no warning for " << c.typed;
    } else {
      EXPECT_TRUE(stayedOpen) << c.typed;
      EXPECT_EQ(IDCANCEL, result);
      EXPECT_TRUE(settings == before) << c.typed;
      EXPECT_EQ(std::string(OvSystemInfo::GetApplicationName().GetString()), title);
      EXPECT_EQ(TD_WARNING_ICON, icon);
      EXPECT_EQ("Illegal value", instruction);
      EXPECT_EQ(c.message, content) << c.typed;
    }
  }
}

}  // namespace
