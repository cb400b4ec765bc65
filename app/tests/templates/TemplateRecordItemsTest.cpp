// The grid items that edit records of the configuration in place: the
// scaling choice and its percentage, the group-by column, the colour-by
// setting and the spectral filter with its entry texts and chains.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/templates/ColorByTemplateDialog.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/SelectScalingDialog.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/settings/PropertyGridItemSpectra.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

// One grid with one open category, to which each test adds its items. The dialogs behind the "..."
// buttons are functions in two shared tables, so a test can replace them with lambdas and needs no
// real window.
class RecordItemsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 600), nullptr, 1));
    category = grid.AddCategory("Settings");
    category->Expand();
    // These are copies, so replacing an entry of the shared table during a test does not touch
    // what TearDown puts back.
    programGridDialogs = GetTemplateGridDialogs();
    programSpectralDialogs = GetSpectralFilterDialogs();
  }
  // The program's own dialogs, installed when it loads, come back for the
  // tests that follow.
  void TearDown() override {
    GetTemplateGridDialogs() = programGridDialogs;
    GetSpectralFilterDialogs() = programSpectralDialogs;
  }
  TemplateGridDialogs programGridDialogs;
  SpectralFilterDialogs programSpectralDialogs;
  // Reads the item's choices afresh on each call and in list order, so a test can see an entry
  // being renamed or a choice that is offered only at times.
  std::vector<std::string> Entries(CXTPPropertyGridItem* item) {
    std::vector<std::string> texts;
    for (int i = 0; i < item->GetConstraints()->GetCount(); ++i)
      texts.push_back(item->GetConstraints()->GetAt(i).GetString());
    return texts;
  }

  ui::test::Driver driver;
  CXTPPropertyGrid grid;
  CXTPPropertyGridItem* category = nullptr;
};

TEST_F(RecordItemsTest, ScalingChoicesSetTheKindAndItsDefaultScaling) {
  ScalingSettings scaling;
  // The item holds a pointer to the record and edits it in place, which is why the checks below
  // read "scaling" directly after an edit.
  auto* item = static_cast<PropertyGridItemScalingEnum*>(category->AddChildItem(new PropertyGridItemScalingEnum(&scaling)));
  EXPECT_EQ(Entries(item), (std::vector<std::string>{"Unit Variance", "5% of Mean", "Center", "Pareto", "None"}));
  EXPECT_EQ(item->GetValue(), CString("Unit Variance"));
  ASSERT_TRUE(grid.EditItemValue(item, "Pareto"));
  // Choosing an entry changes two things in the record: its kind and the default scaling that
  // belongs to this kind.
  EXPECT_EQ(scaling.kind, 3);
  EXPECT_EQ(scaling.defaultScaling.GetBaseScale(), 2);
  EXPECT_EQ(scaling.defaultScaling.GetCenterType(), 2);
  EXPECT_EQ(item->GetFlags(), 5u) << "no ... button";
  EXPECT_FALSE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));

  // Percent of mean offers the percentage dialog; it renames the entry.
  ASSERT_TRUE(grid.EditItemValue(item, "5% of Mean"));
  // The flags follow the current choice: 7 is the 5 seen above plus the value 2, which stands for
  // the "..." button.
  EXPECT_EQ(item->GetFlags(), 7u);
  // Takes the place of the dialog. It changes the record through the reference and returns true
  // for accepted.
  GetTemplateGridDialogs().percentOfMean = [](ScalingSettings& s) {
    s.percent = 12.5f;
    s.kind = ScalingSettings::PercentOfMean;
    s.defaultScaling = ScaleStruct(5, 2, s.percent, 0, 0, -99.0f);
    return true;
  };
  ASSERT_TRUE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  // The item rebuilds its text and its list entry from the new percentage, so both now say 12.5
  // instead of 5.
  EXPECT_EQ(item->GetValue(), CString("12.5% of Mean"));
  EXPECT_EQ(Entries(item)[1], "12.5% of Mean");
  EXPECT_EQ(scaling.percent, 12.5f);

  // Individual scaling is offered only to a template that has it, and
  // choosing it keeps its default scaling.
  ScalingSettings individual;
  individual.kind = ScalingSettings::Individual;
  // The base scale 2 differs from the 0 that "Center" sets, so the last check can tell a kept
  // scaling from a restored one.
  individual.defaultScaling = ScaleStruct(2, 0, 3.0f, 0, 0, -99.0f);
  auto* other = category->AddChildItem(new PropertyGridItemScalingEnum(&individual));
  // The five usual entries and "Individual", which is listed because the record had that kind when
  // the item was made.
  ASSERT_EQ(Entries(other).size(), 6u);
  // Moves to another kind first, so that choosing "Individual" next is a real change. It also
  // shows that the entry remains on offer after the kind has changed.
  ASSERT_TRUE(grid.EditItemValue(other, "Center"));
  ASSERT_TRUE(grid.EditItemValue(other, "Individual"));
  EXPECT_EQ(individual.kind, 5);
  EXPECT_EQ(individual.defaultScaling.GetBaseScale(), 0) << "the centre scaling stays";
}

// The program's percentage dialog behind the "..." of "% of Mean": it
// starts from the record's percentage and keeps asking until it is a
// number above 0 and at most 100.
TEST_F(RecordItemsTest, ThePercentageDialogRefusesWhatIsNoPercentageAndStaysOpen) {
  // The warnings the dialog shows, each answered OK.
  struct Told {
    CString mainInstruction, content;
  };
  std::vector<Told> told;
  // Without a replacement function the "..." button opens the real dialog, which the script below
  // then operates.
  GetTemplateGridDialogs().percentOfMean = nullptr;
  ScalingSettings scaling;
  auto* item = category->AddChildItem(new PropertyGridItemScalingEnum(&scaling));
  ASSERT_TRUE(grid.EditItemValue(item, "5% of Mean"));
  // Set directly in the record after the entry was chosen. The dialog reads it on opening and
  // shows 12.3456 as "12.3".
  scaling.percent = 12.3456f;

  // The rows cover both ends of the range: 0 is refused while 100 is taken. Text that is no number
  // gets a complaint of its own.
  const struct {
    const char* entry;
    const char* complaint;  // null: taken
  } entries[] = {
      {"abc", "Please enter a number in the 'Percentage' field."},
      {"0", "Valid percentage values are greater than 0 and less or equal to 100."},
      {"-4", "Valid percentage values are greater than 0 and less or equal to 100."},
      {"100.5", "Valid percentage values are greater than 0 and less or equal to 100."},
      {"100", nullptr},
  };
  CString shown, label;
  std::vector<bool> stayedOpen;
  // One script tries every entry in the same open dialog. A refused OK brings up a warning on top,
  // which has to be answered before Click returns.
  driver.ScriptModal(SelectScalingDialog::kTemplateId, [&](CDialog& d) {
    d.GetDlgItem(SelectScalingDialog::kPercentId)->GetWindowText(shown);
    d.GetDlgItem(SelectScalingDialog::kLabelId)->GetWindowText(label);
    for (const auto& e : entries) {
      driver.ReplaceText(d, SelectScalingDialog::kPercentId, e.entry);
      driver.Click(d, IDOK);
      // Noted after each click: a dialog that has not ended means that the entry was refused.
      stayedOpen.push_back(!d.IsEnded());
    }
  });
  // A script serves one dialog, so one is queued for each expected complaint. They must be in
  // place before the button is pressed, since that call returns only when everything has closed.
  for (const auto& e : entries)
    if (e.complaint != nullptr)
      driver.ScriptModal(0, [&told](CDialog& d) {
        // Casting to a reference throws if a dialog of another kind comes up, so a wrong window
        // cannot pass unnoticed.
        auto& warning = dynamic_cast<CXTPTaskDialog&>(d);
        told.push_back({warning.GetMainInstruction(), warning.GetContent()});
        d.EndDialog(IDOK);
      });
  ASSERT_TRUE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));

  EXPECT_EQ(shown, CString("12.3")) << "three significant digits";
  EXPECT_EQ(label, CString("Percentage:"));
  ASSERT_EQ(told.size(), 4u);
  // told[i] belongs to entries[i] only because the accepted entry stands last and the refused ones
  // fill the places before it. New refused rows have to go in front of "100".
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_EQ(stayedOpen[i], entries[i].complaint != nullptr) << entries[i].entry;
    if (entries[i].complaint == nullptr) continue;
    EXPECT_EQ(told[i].mainInstruction, CString("Illegal value"));
    EXPECT_EQ(told[i].content, CString(entries[i].complaint)) << entries[i].entry;
  }
  EXPECT_EQ(scaling.percent, 100.0f);
  EXPECT_EQ(scaling.kind, ScalingSettings::PercentOfMean);
  // The accepted percentage is stored twice, as the record's percent and as the modifier of its
  // default scaling, and the two must agree.
  EXPECT_EQ(scaling.defaultScaling.GetBaseScale(), 5);
  EXPECT_EQ(scaling.defaultScaling.GetModifier(), 100.0f);
}

TEST_F(RecordItemsTest, GroupByRefusesWithoutAGroupColumnAndColorByTakesTheDialogsChoice) {
  GroupBySettings groupBy;
  // The item is given numeric columns only, so there is no column that could define groups.
  const std::map<CString, int> numeric = {{"X1", 1}, {"Y1", 2}};
  auto* group = category->AddChildItem(new PropertyGridItemGroupID(&numeric, &groupBy));
  // The press counts as handled although the choice is refused: the user gets a message and the
  // record keeps its initial state.
  ASSERT_TRUE(grid.PressInplaceButton(group, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "This objective is only available when there is a column in the dataset specifying groups in the data. "
            "This column must either contain observation names or categorical data.");
  EXPECT_TRUE(groupBy == GroupBySettings());

  ColorBySettings colorBy;
  auto* color = category->AddChildItem(new PropertyGridItemColorBy({"Site", "Shift"}, &colorBy));
  // Kept so that the last check can show that the text really changed and did not just happen to
  // match the description.
  const CString before = color->GetValue();
  driver.ScriptModal(ColorByTemplateDialog::kTemplateId, [&](CDialog& d) {
    // The colour-by dialog: one column of the dataset.
    driver.Click(d, ColorByTemplateDialog::kByColumnId);
    // Entries count from 0, so 1 picks "Shift", the second of the two columns handed to the item.
    driver.ChooseComboEntry(d, ColorByTemplateDialog::kColumnListId, 1);
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(grid.PressInplaceButton(color, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  EXPECT_EQ(colorBy.type, ColorBySettings::ByColumn);
  EXPECT_EQ(colorBy.value, CString("Shift"));
  EXPECT_EQ(color->GetValue(), colorBy.GetDescription());
  EXPECT_NE(color->GetValue(), before);
}

TEST_F(RecordItemsTest, SpectralEntriesDescribeTheSelectedFilter) {
  // The item receives a pointer to this flag. With it false, "None" is offered only while no
  // filter is set, as the last column of the table shows.
  const bool noneAllowed = false;
  struct Case {
    FilterSettings settings;
    std::string shown;
    UINT flags;
    bool none;
  };
  SpectralFilter derivative(kFilterDerivatives);
  // The order counts from 0, so 1 reads as "Second derivatives" and 2 as "Third derivatives". The
  // polynomial order is the plain degree: 3 reads as "Cubic".
  derivative.derivativeOrder = 1;
  derivative.polynomialOrder = 3;
  derivative.pointsInSubModel = 11;
  SpectralFilter third(kFilterDerivatives);
  third.derivativeOrder = 2;
  SpectralFilter savitzky(kFilterSavitzkyGolay);
  savitzky.pointsInSubModel = 9;
  SpectralFilter ewma(kFilterEWMA);
  ewma.lambda = 0.25;
  FilterSettings chain;
  chain.filters = {SpectralFilter(kFilterSNV), SpectralFilter(kFilterDerivatives)};
  // The flags tell which filters have settings to edit: MSC has none and shows 5, those with a
  // dialog show 7, and an empty record has just the list. An EWMA filter without a lambda of its
  // own is described as using an estimated one.
  const std::vector<Case> cases = {
      {FilterSettings(), "None", xtpGridItemHasComboButton, true},
      {MakeFilterSettings(derivative), "Derivatives (Second derivatives, Cubic, 11 points in each sub-model)", 7, false},
      {MakeFilterSettings(third), "Derivatives (Third derivatives, 7 points in each sub-model)", 7, false},
      {MakeFilterSettings(savitzky), "Savitzky-Golay (Quadratic, 9 points in each sub-model)", 7, false},
      {MakeFilterSettings(ewma), "EWMA (using lambda = 0.25)", 7, false},
      {MakeFilterSettings(kFilterEWMA), "EWMA (using estimated lambda)", 7, false},
      {MakeFilterSettings(kFilterMSC), "Multiplicative Signal Correction (MSC)", 5, false},
      {chain, "Chained (SNV - Derivatives)", 7, false},
  };
  for (const Case& c : cases) {
    // The item works on the record it is given through a pointer, so it gets a copy and the table
    // stays unchanged.
    FilterSettings settings = c.settings;
    // Built without a grid: the text, the flags and the choices come from the record alone.
    PropertyGridItemSpectra item(&settings, &noneAllowed);
    EXPECT_EQ(item.GetValue(), CString(c.shown.c_str()));
    EXPECT_EQ(item.GetFlags(), c.flags) << c.shown;
    EXPECT_EQ(Entries(&item).front() == "None", c.none) << c.shown;
    // The state an item starts with is its default value, against which later changes are
    // measured.
    EXPECT_EQ(item.GetDefaultValue(), item.GetValue());
  }
}

TEST_F(RecordItemsTest, ChoosingAFilterStoresItAndTheLastDialogValuesComeBack) {
  FilterSettings settings;
  // Set so that the check further down can show that choosing a filter clears it.
  settings.xIncluded = true;
  // No flag is passed here, and "None" is then among the choices.
  auto* item = static_cast<PropertyGridItemSpectra*>(category->AddChildItem(new PropertyGridItemSpectra(&settings)));
  ASSERT_EQ(Entries(item).front(), "None");
  ASSERT_TRUE(grid.EditItemValue(item, "Row Center"));
  // A choice replaces the whole list, so one filter is expected and not one more added.
  ASSERT_EQ(settings.filters.size(), 1u);
  EXPECT_EQ(settings.filters[0].type, kFilterRowCenter);
  EXPECT_FALSE(settings.xIncluded);
  EXPECT_EQ(item->GetFlags(), 5u);
  EXPECT_TRUE(item->IsValueChanged());

  // The derivative dialog's values are kept while the grid lives.
  GetSpectralFilterDialogs().derivatives = [](SpectralFilter& f) {
    f.derivativeOrder = 1;
    f.pointsInSubModel = 15;
    return true;
  };
  ASSERT_TRUE(grid.EditItemValue(item, "Derivatives"));
  ASSERT_TRUE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  EXPECT_EQ(settings.filters[0].type, kFilterDerivatives);
  EXPECT_EQ(settings.filters[0].pointsInSubModel, 15);
  // Leaves the derivatives and returns to them without pressing the button. The 15 points come
  // back because the item keeps the last values for that kind apart from the record.
  ASSERT_TRUE(grid.EditItemValue(item, "Standard Normal Variate Transform (SNV)"));
  ASSERT_TRUE(grid.EditItemValue(item, "Derivatives"));
  EXPECT_EQ(settings.filters[0].pointsInSubModel, 15);
  EXPECT_EQ(item->GetValue(), CString("Derivatives (Second derivatives, Quadratic, 15 points in each sub-model)"));

  // EWMA takes the working filter's lambda and keeps its kind.
  GetSpectralFilterDialogs().ewmaLambda = [](SpectralFilter& f) {
    f.lambda = 0.3;
    return true;
  };
  ASSERT_TRUE(grid.EditItemValue(item, "EWMA"));
  EXPECT_EQ(settings.filters[0].type, kFilterEWMA);
  ASSERT_TRUE(grid.PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  EXPECT_EQ(settings.filters[0].lambda, 0.3);
  EXPECT_EQ(settings.filters[0].type, kFilterEWMA);
  EXPECT_EQ(item->GetValue(), CString("EWMA (using lambda = 0.3)"));
}

TEST_F(RecordItemsTest, AFirstChainThatIsCancelledKeepsThePreviousFilter) {
  FilterSettings settings = MakeFilterSettings(kFilterMSC);
  const bool noneAllowed = false;
  auto* item = static_cast<PropertyGridItemSpectra*>(
      category->AddChildItem(new PropertyGridItemSpectra(&settings, &noneAllowed)));
  ASSERT_EQ(Entries(item).front(), "Standard Normal Variate Transform (SNV)") << "no None beside a filter";
  // Counts the calls of the chain dialog, since the difference checked here is whether it is asked
  // at all.
  int asked = 0;
  GetSpectralFilterDialogs().chained = [&](FilterSettings&) {
    ++asked;
    return false;
  };
  // The chained working list starts as the configuration's one MSC filter,
  // so "Chained" takes it without asking.
  ASSERT_TRUE(grid.EditItemValue(item, "Chained"));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(item->GetValue(), CString("Chained (MSC)"));

  // This item starts without a filter, so its working chain is empty. Choosing MSC afterwards does
  // not put MSC into that chain, which is why "Chained" has to ask.
  FilterSettings empty;
  auto* fresh = static_cast<PropertyGridItemSpectra*>(category->AddChildItem(new PropertyGridItemSpectra(&empty)));
  ASSERT_TRUE(grid.EditItemValue(fresh, "Multiplicative Signal Correction (MSC)"));
  ASSERT_TRUE(grid.EditItemValue(fresh, "Chained"));
  EXPECT_EQ(asked, 1) << "an empty chain asks at once";
  // The edit itself is reported as done, yet the record is untouched because the dialog returned
  // false.
  ASSERT_EQ(empty.filters.size(), 1u);
  EXPECT_EQ(empty.filters[0].type, kFilterMSC) << "cancelled: the MSC filter stays";
  EXPECT_EQ(fresh->GetValue(), CString("Multiplicative Signal Correction (MSC)"));

  // Now the dialog accepts with two filters. The cancelled attempt left the working chain empty,
  // so the same choice asks again and this time stores the chain.
  GetSpectralFilterDialogs().chained = [](FilterSettings& chain) {
    chain.filters = {SpectralFilter(kFilterSNV), SpectralFilter(kFilterRowCenter)};
    return true;
  };
  ASSERT_TRUE(grid.EditItemValue(fresh, "Chained"));
  ASSERT_EQ(empty.filters.size(), 2u);
  // The text lists the filters in the order in which they stand in the chain, SNV by its short
  // name.
  EXPECT_EQ(fresh->GetValue(), CString("Chained (SNV - Row Center)"));
}

}  // namespace
