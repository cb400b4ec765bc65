// The filter step dialogs, scripted through the headless driver: the points
// check, the third derivative's cubic, the lambda's range, and the chained
// dialog's one-step-per-kind rule; and the template settings' spectral filter
// item, whose "..." button and first "Chained" open these same dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/projectcreation/FilterDialogs.h"
#include "app/templates/settings/PropertyGridItemSpectra.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

// Opens each filter dialog as a real modal under a headless driver and compares the step or
// settings object it writes back with the expected one. An answer is queued with ScriptModal first
// and runs while the matching dialog is open, so it has to be registered before DoModal, the edit
// call or the click that opens the dialog. Task dialogs are caught by a hook that the fixture
// installs for the length of a test, while message boxes are read back from the driver. The last
// test reaches the same dialogs through a property grid item.
class FilterDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    CurrentObjectHooks hooks;
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      taskDialogs.push_back(request);
      return request.defaultButton;
    };
    // The hook holds a pointer to this fixture, so the earlier hooks are kept and put back in
    // TearDown; otherwise a later task dialog would call into a destroyed object.
    previous = InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override { InstallCurrentObjectHooks(previous); }

  // The EWMA prompt answered with text (OK) or cancelled.
  void ScriptLambda(const std::string& text, bool ok = true) {
    // The text and the OK flag are captured by value because the script runs after this method has
    // returned.
    driver.ScriptModal(OvFrameworkIds::kInputDialog, [this, text, ok](CDialog& d) {
      // The text is typed for a cancelled prompt too, so such a test also shows that a typed value
      // is dropped.
      driver.ReplaceText(d, OvInputDialog::kEditId, text);
      driver.Click(d, ok ? IDOK : IDCANCEL);
    });
  }

  ui::test::Driver driver;
  std::vector<TaskDialogRequest> taskDialogs;
  CurrentObjectHooks previous;
};

TEST_F(FilterDialogsTest, PointsMustBeOddAndAtLeastFive) {
  const struct {
    const char* points;
    // 5 is the lowest accepted value, 6 fails for being even, 3 is odd but too small, and "x" is
    // no number.
    bool accepted;
  } cases[] = {{"7", true}, {"6", false}, {"3", false}, {"x", false}, {"5", true}};
  for (const auto& c : cases) {
    // Emptied for each case, since a refused one expects exactly one task dialog.
    taskDialogs.clear();
    SpectralFilter step(kFilterSavitzkyGolay);
    bool stayedOpen = false;
    driver.ScriptModal(SavitzkyGolayDlg::kTemplateId, [&](CDialog& d) {
      driver.ReplaceText(d, SavitzkyGolayDlg::kPointsId, c.points);
      driver.Click(d, SavitzkyGolayDlg::kCubicId);
      driver.Click(d, IDOK);
      stayedOpen = !d.IsEnded();
      // A refused value leaves the dialog open after OK, so Cancel ends it and DoModal returns
      // something other than IDOK.
      if (stayedOpen) driver.Click(d, IDCANCEL);
    });
    SavitzkyGolayDlg dialog(step);
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result == IDOK, c.accepted) << c.points;
    EXPECT_EQ(stayedOpen, !c.accepted) << c.points;
    if (c.accepted) {
      EXPECT_EQ(step.pointsInSubModel, std::stoi(c.points));
      EXPECT_EQ(step.polynomialOrder, 3);
    } else {
      // Cubic was clicked in the refused cases too, so equality with a fresh step proves that
      // neither the points nor the polynomial was stored.
      EXPECT_EQ(step, SpectralFilter(kFilterSavitzkyGolay)) << "unchanged";
      ASSERT_EQ(taskDialogs.size(), 1u) << c.points;
      EXPECT_EQ(taskDialogs[0].mainInstruction, "Illegal value");
    }
  }
}

TEST_F(FilterDialogsTest, ThirdDerivativeAlwaysStoresTheCubic) {
  SpectralFilter step(kFilterDerivatives);
  bool polynomialEnabled = true;
  driver.ScriptModal(DerivativesDlg::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(DerivativesDlg::kFirstId), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(DerivativesDlg::kQuadraticId), 1u);
    driver.Click(d, DerivativesDlg::kThirdId);
    // The enabled state is read after an idle pass, as in the chained dialog's test below.
    driver.Idle();
    polynomialEnabled = d.GetDlgItem(DerivativesDlg::kQuadraticId)->IsWindowEnabled() != FALSE;
    driver.ReplaceText(d, DerivativesDlg::kPointsId, "9");
    driver.Click(d, IDOK);
  });
  DerivativesDlg dialog(step);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(polynomialEnabled);
  // The stored order counts from zero: first is 0, second 1, third 2.
  EXPECT_EQ(step.derivativeOrder, 2);
  // Quadratic was checked at the start and the script never picked cubic, so the 3 comes from
  // choosing the third derivative.
  EXPECT_EQ(step.polynomialOrder, 3);
  EXPECT_EQ(step.pointsInSubModel, 9);
  EXPECT_EQ(GetFilterStepSettingsText(step), "Third derivatives, cubic, 9 points in each sub-model");
}

TEST_F(FilterDialogsTest, LambdaLiesBetweenZeroAndOne) {
  const struct {
    const char* text;
    int result;
    // Blank text and "<Estimated>" are both accepted and store -99.0. Spaces around a number are
    // ignored, and a refused text gives result 2 with the lambda left as it was.
    double lambda;
  } cases[] = {{"0", 1, 0.0}, {"1", 1, 1.0}, {" 0.25 ", 1, 0.25}, {"", 1, -99.0}, {"<Estimated>", 1, -99.0},
               {"1.5", 2, 0.5}, {"abc", 2, 0.5}};
  for (const auto& c : cases) {
    SpectralFilter step(kFilterEWMA);
    // A start value that no accepted case yields, so an untouched lambda can be told from a stored
    // one.
    step.lambda = 0.5;
    ScriptLambda(c.text);
    EXPECT_EQ(EditEWMASettings(step), c.result) << c.text;
    EXPECT_EQ(step.lambda, c.lambda) << c.text;
  }
  SpectralFilter step(kFilterEWMA);
  step.lambda = 0.5;
  ScriptLambda("0.1", false);
  // Cancel gives the same 2 as a refused value, so the result alone doesn't tell them apart.
  EXPECT_EQ(EditEWMASettings(step), 2);
  EXPECT_EQ(step.lambda, 0.5);
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "The lambda value must be between 0 and 1.");
}

TEST_F(FilterDialogsTest, ChainedDialogKeepsOneStepPerKind) {
  FilterSettings settings;
  settings.xIncluded = true;
  std::vector<std::vector<std::string>> rows;
  driver.ScriptModal(ChainedFilterDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = static_cast<ChainedFilterDlg&>(d);
    auto add = [&](int kind) {
      // The kind constant serves as the row number, so the available list has to keep its rows in
      // the order of these constants.
      driver.ClickListItem(dialog.GetAvailableList(), kind);
      driver.Click(d, ChainedFilterDlg::kAddId);
    };
    driver.Idle();
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()) << "nothing chosen yet";
    // Adding EWMA opens the lambda prompt inside the click on Add, so its answer is queued first.
    // The chain then goes: EWMA; EWMA, SNV; SNV, EWMA; SNV; SNV, EWMA with 0.3.
    ScriptLambda("0.2");
    add(kFilterEWMA);
    add(kFilterSNV);
    ScriptLambda("0.4");
    add(kFilterEWMA);  // replaces the first EWMA step, at the end
    ScriptLambda("0.9", false);
    add(kFilterEWMA);  // cancelled: no EWMA step at all
    ScriptLambda("0.3");
    add(kFilterEWMA);
    // The rows are copied while the dialog is open, because the list control belongs to it.
    for (int r = 0; r < dialog.GetSelectedList().GetItemCount(); ++r)
      rows.push_back({dialog.GetSelectedList().GetItemText(r, 0).GetString(),
                      dialog.GetSelectedList().GetItemText(r, 1).GetString()});
    driver.Idle();
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.Click(d, IDOK);
  });
  ChainedFilterDlg dialog(settings);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(settings.filters.size(), 2u);
  EXPECT_EQ(settings.filters[0].type, kFilterSNV);
  EXPECT_EQ(settings.filters[1].type, kFilterEWMA);
  EXPECT_EQ(settings.filters[1].lambda, 0.3);
  EXPECT_TRUE(settings.xIncluded) << "not the dialog's";
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"SNV", ""}, {"EWMA", "Lambda = 0.3"}}));
}

TEST_F(FilterDialogsTest, CancelledEwmaInTheChainLeavesNoEwmaStep) {
  FilterSettings settings;
  driver.ScriptModal(ChainedFilterDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = static_cast<ChainedFilterDlg&>(d);
    ScriptLambda("0.2", false);
    driver.ClickListItem(dialog.GetAvailableList(), kFilterEWMA);
    driver.Click(d, ChainedFilterDlg::kAddId);
    // Checked before the outer Cancel, so the empty list is due to the cancelled prompt and not to
    // the dialog being dismissed.
    EXPECT_TRUE(dialog.GetWorkingList().empty());
    driver.Click(d, IDCANCEL);
  });
  ChainedFilterDlg dialog(settings);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(settings.filters.empty());
}

// The template grid's spectral filter item edits its settings in the program's
// own filter dialogs: the stock ones, not a test's scripted replacement.
TEST_F(FilterDialogsTest, SpectralFilterItemAsksThroughTheFilterDialogs) {
  struct Case {
    const char* entry;
    bool button;  // "..." after the choice; else the choice itself asks
    UINT templateId;
    std::function<void(CDialog&)> answer;
    std::vector<SpectralFilter> expected;
    const char* shown;
  };
  SpectralFilter second(kFilterDerivatives);
  // Order 1 is the second derivative; the polynomial stays at its default, shown as "Quadratic" in
  // the expected text.
  second.derivativeOrder = 1;
  second.pointsInSubModel = 11;
  SpectralFilter cubic(kFilterSavitzkyGolay);
  cubic.polynomialOrder = 3;
  cubic.pointsInSubModel = 9;
  const Case cases[] = {
      {"Derivatives", true, DerivativesDlg::kTemplateId,
       [this](CDialog& d) {
         driver.Click(d, DerivativesDlg::kSecondId);
         driver.ReplaceText(d, DerivativesDlg::kPointsId, "11");
         driver.Click(d, IDOK);
       },
       {second}, "Derivatives (Second derivatives, Quadratic, 11 points in each sub-model)"},
      {"Savitzky-Golay", true, SavitzkyGolayDlg::kTemplateId,
       [this](CDialog& d) {
         driver.Click(d, SavitzkyGolayDlg::kCubicId);
         driver.ReplaceText(d, SavitzkyGolayDlg::kPointsId, "9");
         driver.Click(d, IDOK);
       },
       {cubic}, nullptr},
      {"Chained", false, ChainedFilterDlg::kTemplateId,
       [this](CDialog& d) {
         auto& dialog = static_cast<ChainedFilterDlg&>(d);
         for (int kind : {kFilterSNV, kFilterRowCenter}) {
           driver.ClickListItem(dialog.GetAvailableList(), kind);
           driver.Click(d, ChainedFilterDlg::kAddId);
         }
         driver.Click(d, IDOK);
       },
       {SpectralFilter(kFilterSNV), SpectralFilter(kFilterRowCenter)}, "Chained (SNV - Row Center)"},
  };
  CXTPPropertyGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 600), nullptr, 1));
  CXTPPropertyGridItem* category = grid.AddCategory("Settings");
  category->Expand();
  for (const Case& c : cases) {
    FilterSettings settings;
    settings.xIncluded = true;
    auto* item = category->AddChildItem(new PropertyGridItemSpectra(&settings));
    bool asked = false;
    // Queued before the entry is chosen, since "Chained" opens its dialog during EditItemValue,
    // whereas the other two wait for the button.
    driver.ScriptModal(c.templateId, [&](CDialog& d) {
      asked = true;
      c.answer(d);
    });
    ASSERT_TRUE(grid.EditItemValue(item, c.entry)) << c.entry;
    if (c.button) {
      ASSERT_TRUE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON)) << c.entry;
    }
    EXPECT_TRUE(asked) << c.entry << ": no dialog opened";
    EXPECT_EQ(settings.filters, c.expected) << c.entry;
    if (c.button) {
      // The flag was set to true above, so false here means that editing the item with a single
      // filter clears it.
      EXPECT_FALSE(settings.xIncluded) << c.entry;
    }
    if (c.shown != nullptr) {
      EXPECT_EQ(item->GetValue(), CString(c.shown)) << c.entry;
    }
  }
}

}  // namespace
