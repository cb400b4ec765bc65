// The 2D axis dialog over real plots: which axis it opens on, what the
// scale, grid-line, title, font and aspect-ratio pages write into the
// plot's chart on OK and Apply, that Cancel writes nothing, how Apply to
// All treats linked and unlinked grids, and the chart the edits give, read
// back from its PDF picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/pages/AxisPages.h"
#include "plot/pages/AxisPropertiesDialog.h"
#include "plot/pages/FontPage.h"
#include "plot/pages/LabelPropertiesDialog.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/ScaleAxisPage.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

using namespace PlotPageIds;

// Opens the 2D axis dialog on plots with data and works its pages the way a user would, by typing
// into fields and clicking buttons named by their numeric ids. Edits gather in the dialog's
// working chart; OK, Apply and Apply to All carry them to the plots, so the tests compare the
// working chart, the live axes or both. Scripts are registered before DoModal and close the dialog
// themselves. The last part checks the saving of settings in a grid and measures the scale page's
// template without opening a dialog.
class AxisDialogTest : public pagetest::PageFixture {
protected:
  // Brings the page to the front before returning it, so its controls can be reached. The tests
  // use 0 for the scale, 1 for grid lines, 2 for titles and 3 for the font.
  CPropertyPage& Page(AxisPropertiesDialog& d, int index) {
    m_driver.SelectPage(d.GetAxesSheet(), index);
    return *d.GetAxesSheet().GetActivePage();
  }
};

TEST_F(AxisDialogTest, TheRegionCodeChoosesTheAxisItOpensOn) {
  pagetest::PointsInfo& info = Single();
  struct Case {
    int code;
    int axis;
    const char* item;
  };
  // The second y axis has number 5, not 3. Code 2 falls back to the x axis, just as 6 names it.
  for (const Case& c : {Case{6, 1, "X"}, Case{7, 2, "Y"}, Case{2, 1, "X"}, Case{8, 5, "Y2"}}) {
    AxisPropertiesDialog dialog(&info, c.code, info.ChartOf(), nullptr, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      EXPECT_EQ(dialog.GetScalePage().GetAxis(), c.axis) << c.code;
      EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString(c.item));
      CString caption;
      d.GetWindowText(caption);
      EXPECT_EQ(caption, CString("Format Axes"));
      EXPECT_FALSE(d.GetDlgItem(kApplyToAll)->IsWindowVisible()) << "no grid";
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
  }
}

TEST_F(AxisDialogTest, SelectingTheTreeItemsTellsThePagesTheirAxis) {
  pagetest::PointsInfo& info = Single();
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    dialog.SelectItem(dialog.ItemY2());
    EXPECT_EQ(dialog.GetScalePage().GetAxis(), 5);
    // Comes from axis 5 on purpose: the scale page, no longer the one shown, still has to be moved
    // to axis 1.
    dialog.SelectItem(dialog.ItemRatio());
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetRatioSheet());
    EXPECT_EQ(dialog.GetScalePage().GetAxis(), 1) << "the aspect-ratio item gives the x axis";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(AxisDialogTest, GridSpacingZeroShowsTheGridLinesOffAtTheTickSpacing) {
  pagetest::PointsInfo& info = Single();
  Axis& x = AxisOf(info, 1);
  // Visible lines with a spacing of 0 are the contradictory state under test; the tick spacing of
  // 0.5 is the value that has to stand in for the 0.
  x.GetGridLines().SetVisible(true);
  x.SetGridLineSpacing(0);
  x.SetTickSpacing(0.5);
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& lines = Page(dialog, 1);
    auto& show = ui::test::Driver::Get<CButton>(lines, 12073);
    EXPECT_EQ(show.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(lines.GetDlgItem(12091)->IsWindowEnabled());
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  // Nothing was edited, so these values come from opening the dialog. They are read from the
  // working chart, since the dialog was cancelled.
  EXPECT_FALSE(dialog.GetWorkingChart().GetChartArea().GetAxis(1).GetGridLines().IsVisible());
  EXPECT_DOUBLE_EQ(dialog.GetWorkingChart().GetChartArea().GetAxis(1).GetGridLineSpacing(), 0.5);
}

TEST_F(AxisDialogTest, OkWritesTheScaleIntoThePlotAndCancelWritesNothing) {
  pagetest::PointsInfo& info = Single();
  const double before = AxisOf(info, 1).GetMin();
  {
    // The block ends this dialog's life before a second one is opened on the same plot.
    AxisPropertiesDialog cancelled(&info, 6, info.ChartOf(), nullptr, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      CPropertyPage& scale = Page(cancelled, 0);
      // Two kinds of edit, a bound and the axis' visibility, so that Cancel is tested on more than
      // the typed numbers.
      m_driver.ReplaceText(scale, 12132, "-20");
      m_driver.Click(scale, 12148);
      m_driver.Click(d, IDCANCEL);
    });
    cancelled.DoModal();
  }
  EXPECT_DOUBLE_EQ(AxisOf(info, 1).GetMin(), before);
  EXPECT_TRUE(AxisOf(info, 1).IsVisibleOf());

  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& scale = Page(dialog, 0);
    m_driver.ReplaceText(scale, 12132, "-20");
    m_driver.ReplaceText(scale, 12126, "30");
    m_driver.ReplaceText(scale, 12127, "5");
    EXPECT_TRUE(d.GetDlgItem(kApply)->IsWindowEnabled());
    m_driver.Click(d, IDOK);
  });
  // IDOK as the result shows that no page refused its values. The numbers -20, 30 and 5 are exact
  // in single precision, so the strict comparisons below hold.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(AxisOf(info, 1).GetMin(), -20);
  EXPECT_DOUBLE_EQ(AxisOf(info, 1).GetMax(), 30);
  EXPECT_DOUBLE_EQ(AxisOf(info, 1).GetNumberSpacing(), 5);
}

TEST_F(AxisDialogTest, ANegativeMinimumSwitchesTheLogarithmOffAndAnEqualOneChangesNothing) {
  pagetest::PointsInfo& info = Single({{1, 1}, {5, 100}, {9, 10}});
  Axis& y = AxisOf(info, 2);
  // Positive bounds come first, because a logarithmic scale has no place for zero or less.
  y.SetMin(1);
  y.SetMax(100);
  y.SetIsLogarithmic(true);
  AxisPropertiesDialog dialog(&info, 7, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    auto& scale = dynamic_cast<ScaleAxisPage&>(Page(dialog, 0));
    EXPECT_TRUE(ui::test::Driver::Get<CButton>(scale, 12142).GetCheck() == BST_CHECKED);
    // Differs from the minimum of 1 by 1e-7, just under 2^-23 (about 1.19e-7), and so counts as
    // the same value.
    m_driver.ReplaceText(scale, 12132, "1.0000001");
    EXPECT_FALSE(scale.IsChanged()) << "equal within single precision";
    // A negative minimum has no logarithm, so the page must clear the box and also disable it, so
    // that it cannot be ticked again.
    m_driver.ReplaceText(scale, 12132, "-1");
    EXPECT_TRUE(scale.IsChanged());
    EXPECT_EQ(ui::test::Driver::Get<CButton>(scale, 12142).GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(scale.GetDlgItem(12142)->IsWindowEnabled());
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_FALSE(y.IsLogarithmic());
  EXPECT_DOUBLE_EQ(y.GetMin(), -1);
}

TEST_F(AxisDialogTest, AWrongNumberKeepsThePageAndDecimalsSwitchDefaultLabelsToNumbers) {
  pagetest::PointsInfo& info = Single();
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    auto& scale = dynamic_cast<ScaleAxisPage&>(Page(dialog, 0));
    m_driver.Click(scale, 12773);
    // Typing a number of decimals is enough to leave the default labels: the number choice gets
    // checked and the working axis changes its format type at once, before any Apply.
    m_driver.ReplaceText(scale, 12124, "3");
    EXPECT_EQ(ui::test::Driver::Get<CButton>(scale, 12159).GetCheck(), BST_CHECKED);
    EXPECT_EQ(dialog.GetWorkingChart().GetChartArea().GetAxis(1).GetValueFormat().GetFormatType(), 1);
    m_driver.ReplaceText(scale, 12126, "many");
    // Leaves the scale page before applying, so that the refused page has to be brought back to
    // the front and not merely stay there.
    Page(dialog, 2);
    m_driver.Click(d, kApply);
    EXPECT_TRUE(scale.IsChanged()) << "the refused page stays changed";
    EXPECT_EQ(dialog.GetAxesSheet().GetActivePage(), &scale) << "the failing page comes to the front";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  ASSERT_FALSE(m_driver.MessageBoxes().empty());
  EXPECT_EQ(m_driver.MessageBoxes().back().caption, "Scale Axis");
  EXPECT_EQ(m_driver.MessageBoxes().back().text, "Value is not a number. Please enter a number.");
  // The 3 decimals were a valid edit, yet they must not reach the plot when another field of the
  // same page is refused.
  EXPECT_NE(AxisOf(info, 1).GetValueFormat().GetDecimals(), 3) << "nothing applied";
}

TEST_F(AxisDialogTest, ApplyToAllSetsTheBoundsOnlyInALinkedGridAndTheRestEverywhere) {
  for (bool linked : {false, true}) {
    GridLayout& grid = Grid(2, 2);
    if (linked) grid.LinkPlots();
    // Filled column by column, the order in which the checks below walk the grid with i: (1,1) is
    // 0, (1,2) is 1, (2,1) is 2 and (2,2) is 3.
    std::vector<std::pair<double, double>> bounds;
    for (unsigned c = 1; c <= 2; ++c)
      for (unsigned r = 1; r <= 2; ++r) bounds.push_back({AxisOf(Cell(c, r), 1).GetMin(), AxisOf(Cell(c, r), 1).GetMax()});
    pagetest::PointsInfo& first = Cell(1, 1);
    AxisPropertiesDialog dialog(&first, 6, first.ChartOf(), &grid, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      EXPECT_TRUE(d.GetDlgItem(kApplyToAll)->IsWindowVisible());
      EXPECT_FALSE(d.GetDlgItem(kApplyToAll)->IsWindowEnabled()) << "nothing changed yet";
      CPropertyPage& scale = Page(dialog, 0);
      m_driver.ReplaceText(scale, 12132, "-50");
      m_driver.ReplaceText(scale, 12126, "60");
      // Reverses the axis, a setting that is no bound and so has to reach each plot with or
      // without links.
      m_driver.Click(scale, 12005);
      EXPECT_TRUE(d.GetDlgItem(kApplyToAll)->IsWindowEnabled());
      m_driver.Click(d, kApplyToAll);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
    int i = 0;
    for (unsigned c = 1; c <= 2; ++c)
      for (unsigned r = 1; r <= 2; ++r, ++i) {
        Axis& x = AxisOf(Cell(c, r), 1);
        EXPECT_TRUE(x.IsReversed()) << "every plot takes the other settings";
        // The plot the dialog was opened on takes the bounds in either case; the other three take
        // them only when linked.
        if (linked || (c == 1 && r == 1)) {
          EXPECT_DOUBLE_EQ(x.GetMin(), -50) << linked << c << r;
          EXPECT_DOUBLE_EQ(x.GetMax(), 60) << linked << c << r;
        } else {
          EXPECT_DOUBLE_EQ(x.GetMin(), bounds[i].first) << "unlinked plots keep their bounds " << c << r;
          EXPECT_DOUBLE_EQ(x.GetMax(), bounds[i].second);
        }
      }
  }
}

TEST_F(AxisDialogTest, TitlesAndGridLinesSpreadTheirLookButEachPlotKeepsItsTitleText) {
  GridLayout& grid = Grid(2, 1);
  // Set before the dialog opens, so that the second plot has a title that Apply to All could
  // overwrite.
  AxisOf(Cell(2, 1), 1).SetTitle("Other");
  pagetest::PointsInfo& first = Cell(1, 1);
  AxisPropertiesDialog dialog(&first, 6, first.ChartOf(), &grid, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& titles = Page(dialog, 2);
    EXPECT_FALSE(titles.GetDlgItem(12071)->IsWindowEnabled()) << "x titles are not rotated";
    // The list holds its three entries and, greyed, names the X title's
    // rotation instead of standing empty.
    auto& rotation = ui::test::Driver::Get<CComboBox>(titles, 12071);
    EXPECT_EQ(rotation.GetCount(), 3);
    CString shown;
    // GetLBText needs a valid entry. With nothing selected the string stays empty and the
    // comparison below fails cleanly.
    if (rotation.GetCurSel() >= 0) rotation.GetLBText(rotation.GetCurSel(), shown);
    EXPECT_EQ(shown, CString("None"));
    m_driver.ReplaceText(titles, 12110, "Time");
    // A click toggles the box, so it is clicked only when unchecked; the test then need not know
    // whether titles start visible.
    if (ui::test::Driver::Get<CButton>(titles, 12086).GetCheck() != BST_CHECKED) m_driver.Click(titles, 12086);
    CPropertyPage& lines = Page(dialog, 1);
    if (ui::test::Driver::Get<CButton>(lines, 12073).GetCheck() != BST_CHECKED) m_driver.Click(lines, 12073);
    m_driver.ChooseComboEntry(lines, 12091, 2);
    // Edits now wait on two pages, titles and grid lines, and one Apply to All has to spread both.
    m_driver.ReplaceText(lines, 12112, "3");
    m_driver.Click(d, kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(AxisOf(first, 1).GetTitle(), CString("Time"));
  EXPECT_EQ(AxisOf(Cell(2, 1), 1).GetTitle(), CString("Other"));
  for (unsigned c = 1; c <= 2; ++c) {
    EXPECT_TRUE(AxisOf(Cell(c, 1), 1).IsTitleVisible());
    // The pattern equals the list position chosen above: entry 2 is stored as 2.
    EXPECT_EQ(AxisOf(Cell(c, 1), 1).GetGridLines().GetPattern(), 2);
    EXPECT_EQ(AxisOf(Cell(c, 1), 1).GetGridLines().GetWidth(), 3);
    EXPECT_TRUE(AxisOf(Cell(c, 1), 1).GetGridLines().IsVisible());
  }
}

TEST_F(AxisDialogTest, TheAspectRatioIsKeptInTheListAndReachesEveryPlotOfTheGrid) {
  GridLayout& grid = Grid(2, 1);
  pagetest::PointsInfo& first = Cell(1, 1);
  // Set on the live chart before the dialog opens, so that the list has to offer a ratio taken
  // from the plot.
  first.ChartOf()->SetAxisProportions(2);
  AxisPropertiesDialog dialog(&first, 6, first.ChartOf(), &grid, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    dialog.SelectItem(dialog.ItemRatio());
    ASSERT_NE(dialog.GetRatioSheet().GetActivePage(), nullptr);
    CPropertyPage& ratio = *dialog.GetRatioSheet().GetActivePage();
    auto& box = ui::test::Driver::Get<CComboBox>(ratio, 12726);
    CString shown;
    box.GetWindowText(shown);
    EXPECT_EQ(shown, CString("2"));
    // Choosing another ratio must not drop the plot's own 2 from the list, or the user could not
    // go back to it.
    m_driver.ChooseComboEntry(ratio, 12726, box.FindStringExact(-1, "1.618"));
    EXPECT_GE(box.FindStringExact(-1, "2"), 0) << "the plot's own ratio stays on offer";
    // The message has to come as soon as the edit ends, before any Apply, which is why it is read
    // inside the script. The valid 1.5 then replaces the refused text.
    pagetest::EditCombo(ratio, 12726, "x");
    EXPECT_EQ(m_driver.MessageBoxes().back().text, "Entered value is not a number");
    pagetest::EditCombo(ratio, 12726, "1.5");
    m_driver.Click(d, kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  for (unsigned c = 1; c <= 2; ++c) EXPECT_DOUBLE_EQ(Cell(c, 1).ChartOf()->GetAxisProportions(), 1.5);
}

TEST_F(AxisDialogTest, AGridHoldingANestedGridIsReachedByTheCommand) {
  m_grid = std::make_unique<GridLayout>(2, 1);
  // Given no cell, the grid places the plot itself: the plot goes in first and the nested grid
  // after it.
  m_grid->AddPlot(new pagetest::PointsInfo);
  auto* nested = new GridLayout(1, 2);
  nested->AddPlot(new pagetest::PointsInfo);
  nested->AddPlot(new pagetest::PointsInfo);
  m_grid->AddGridLayout(nested);
  m_grid->CreatePlots(&m_parent, CRect(0, 0, 800, 600));
  // The command is run on the outer grid only, so the nested plots get 1.25 only if ForEach goes
  // down into inner grids.
  m_grid->ForEach(CopyAxisProportionsManip(1.25));
  for (unsigned r = 1; r <= 2; ++r)
    EXPECT_DOUBLE_EQ(dynamic_cast<pagetest::PointsInfo*>(nested->GetPlot(1, r))->ChartOf()->GetAxisProportions(),
                     1.25);
}

// The chart an edit through the pages gives, read back from its PDF picture.
TEST_F(AxisDialogTest, TheEditedChartDrawsTheTicksAndTheTitleFontThePagesSet) {
  pagetest::PointsInfo& info = Single({{1, 1}, {5, 4}, {9, 2}});
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& scale = Page(dialog, 0);
    m_driver.Click(scale, 12159);
    // Zero decimals make the labels whole numbers. With one decimal a tick would read "2.0" and
    // miss the exact text searched for below.
    m_driver.ReplaceText(scale, 12124, "0");
    m_driver.ReplaceText(scale, 12132, "0");
    m_driver.ReplaceText(scale, 12126, "10");
    // A spacing of 2 from 0 to 10 gives the six ticks 0, 2, 4, 6, 8 and 10.
    m_driver.ReplaceText(scale, 12127, "2");
    CPropertyPage& titles = Page(dialog, 2);
    m_driver.ReplaceText(titles, 12110, "Elapsed");
    if (ui::test::Driver::Get<CButton>(titles, 12086).GetCheck() != BST_CHECKED) m_driver.Click(titles, 12086);
    CPropertyPage& font = Page(dialog, 3);
    auto& size = ui::test::Driver::Get<CComboBox>(font, 12055);
    m_driver.ChooseComboEntry(font, 12055, size.FindStringExact(-1, "14"));
    m_driver.ChooseComboEntry(font, 12056, 1);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  // Font 2 of the axis is the one the font page has written, and the one its title is drawn with.
  const Font& axisFont = AxisOf(info, 1).GetFont(2);
  EXPECT_EQ(axisFont.GetSize(), 14);
  EXPECT_TRUE(axisFont.IsBold());

  plottest::TempDir dir;
  const std::string pdf = dir.File("axis.pdf");
  // Drawing to a file needs the control's handle, which only the XrtChart class gives out, so the
  // test stops if the plot has another kind of chart.
  auto* chart = dynamic_cast<XrtChart*>(info.ChartOf());
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(XrtDrawToFile(chart->Handle(), pdf.c_str(), XRT_FORMAT_PDF), 0);
  const std::string fonts = OzToolOutput("pdffonts " + pdf);
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  // The -bbox option lists each word with its bounding box, which gives the text and its drawn
  // height from one run.
  const std::string words = OzToolOutput("pdftotext -bbox " + pdf + " -");
  // Words as (text, height); the tick labels of the x axis and its title.
  std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  // Takes in every word, the title too. That does no harm, as the ticks are looked up by their
  // exact text.
  std::vector<std::string> numbers;
  double titleHeight = 0;
  // The iterator points into the searched string, so the tool's output is kept in a named variable
  // and not passed as a temporary.
  for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[5];
    // The height is yMax less yMin, groups 4 and 2 of the pattern. If the title is not found it
    // stays 0 and fails the last check.
    if (text == "Elapsed") titleHeight = std::stod((*it)[4]) - std::stod((*it)[2]);
    numbers.push_back(text);
  }
  for (const char* tick : {"0", "2", "4", "6", "8", "10"})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), tick), numbers.end()) << tick << "\n" << words;
  EXPECT_EQ(std::find(numbers.begin(), numbers.end(), "5"), numbers.end()) << "no tick between the increments";
  // 14 points at the chart's 96 pixels per inch, drawn one PDF unit per pixel.
  EXPECT_NEAR(titleHeight, 14 * 96.0 / 72.0 * 1.2, 14 * 96.0 / 72.0 * 0.35) << words;
}

TEST_F(AxisDialogTest, APlotThatSavesOnApplyHidesSaveSettingsAndSavesUnderTheDefaultName) {
  pagetest::PointsInfo& info = Single();
  info.SetSavePlotSettingsOnApply(true);
  // A name other than the default, so that the empty saved name expected below cannot come about
  // by chance.
  info.configName = "Named";
  AxisPropertiesDialog dialog(&info, 7, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(kSaveSettings)->IsWindowVisible());
    // Code 7 opened the dialog on the y axis with the scale page in front, so this sets the
    // maximum of axis 2.
    m_driver.ReplaceText(*dialog.GetAxesSheet().GetActivePage(), 12126, "99");
    m_driver.Click(d, kApply);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  // Exactly one save: Apply makes it, and the Cancel after it must not add another.
  EXPECT_EQ(info.saves, 1);
  EXPECT_EQ(info.savedName, "");
  EXPECT_EQ(info.settingsChanged, 1);
  EXPECT_DOUBLE_EQ(AxisOf(info, 2).GetMax(), 99) << "Cancel after Apply keeps what Apply wrote";
}

TEST_F(AxisDialogTest, TheWorkingCopyOfALiveChartTakesEveryPartPastTheLegend) {
  pagetest::PointsInfo& info = Single();
  Chart& live = *info.ChartOf();
  // The footer text and the ratio of 3 are set on the live chart so that their arrival in the copy
  // proves that the copying went past the legend to its end.
  live.GetFooter().SetText("after the legend");
  live.SetAxisProportions(3);
  DummyChart work;
  // An exception part way would leave the later parts uncopied, so the comparisons below make
  // sense only after a full run.
  ASSERT_NO_THROW(work.CopyFrom(live, false));
  EXPECT_EQ(work.GetFooter().GetText(), CString("after the legend"));
  EXPECT_DOUBLE_EQ(work.GetAxisProportions(), 3);
}

TEST_F(AxisDialogTest, RecalculateScaleShowsTheIdealRangeAndDoesNothingOnTheSecondY) {
  pagetest::PointsInfo& info = Single({{2, 1}, {4, 3}, {6, 2}});
  double low = -99, high = -99;
  // Asked of the plot before the axis is changed, to have the range that the button is expected to
  // find.
  info.Plot2DOf()->GetIdealXScale(low, high);
  // Far from the data, which runs from 2 to 6, so that recalculating has something to change.
  AxisOf(info, 1).SetMin(-100);
  AxisOf(info, 1).SetMax(100);
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    auto& scale = dynamic_cast<ScaleAxisPage&>(*dialog.GetAxesSheet().GetActivePage());
    // The second y axis comes first, as the page must still be unchanged here; after the x axis
    // was recalculated this check could no longer be made.
    dialog.SelectItem(dialog.ItemY2());
    m_driver.Click(scale, 12145);
    EXPECT_FALSE(scale.IsChanged()) << "no ideal range for the second y axis";
    dialog.SelectItem(dialog.ItemX());
    m_driver.Click(scale, 12145);
    EXPECT_TRUE(scale.IsChanged());
    CString shown;
    scale.GetDlgItemText(12132, shown);
    // The field shows four significant digits, so the expected text is formatted the same way. The
    // bounds themselves are compared later, with a tolerance.
    EXPECT_EQ(shown, PlotPages::Format("%.4g", low));
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  // The control keeps its bounds in single precision.
  EXPECT_NEAR(AxisOf(info, 1).GetMin(), low, 1e-5);
  EXPECT_NEAR(AxisOf(info, 1).GetMax(), high, 1e-5);
}

TEST_F(AxisDialogTest, AlwaysRecalculateLeavesTheScaleToThePlotAndSwitchesItOn) {
  pagetest::PointsInfo& info = Single();
  // The switch must be off at the start, or the click below would turn it off instead of on.
  ASSERT_FALSE(info.Plot2DOf()->IsAlwaysRecalcScale());
  AxisPropertiesDialog dialog(&info, 7, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& scale = *dialog.GetAxesSheet().GetActivePage();
    // Switched on before the bound is typed: the 40 is then handled under automatic scaling and
    // still has to arrive.
    m_driver.Click(scale, 12036);
    m_driver.ReplaceText(scale, 12126, "40");
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_TRUE(info.Plot2DOf()->IsAlwaysRecalcScale());
  EXPECT_DOUBLE_EQ(AxisOf(info, 2).GetMax(), 40) << "the bound goes straight into the axis";
  // The spacing was not typed, so the working chart can only agree with the plot if the plot's
  // value was read back.
  EXPECT_DOUBLE_EQ(dialog.GetWorkingChart().GetChartArea().GetAxis(2).GetNumberSpacing(),
                   AxisOf(info, 2).GetNumberSpacing())
      << "the plot's spacing comes back into the page";
}

TEST_F(AxisDialogTest, ADisabledFieldIsNotCheckedAndTimeLabelsReachThePlot) {
  pagetest::PointsInfo& info = Single();
  AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& scale = *dialog.GetAxesSheet().GetActivePage();
    // Typed while the field is still enabled. Switching to time labels then disables it with the
    // bad text inside, and OK has to pass over it without a message.
    m_driver.ReplaceText(scale, 12127, "junk");
    m_driver.Click(scale, 12162);
    EXPECT_FALSE(scale.GetDlgItem(12127)->IsWindowEnabled());
    EXPECT_TRUE(scale.GetDlgItem(12007)->IsWindowEnabled());
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_TRUE(m_driver.MessageBoxes().empty());
  EXPECT_EQ(AxisOf(info, 1).GetAnnotationMethod(), 3);
}

}  // namespace

namespace {
// A grid of the application's kind: it keeps the configuration it was
// switched to.
class NamedConfigGrid : public GridLayout {
public:
  NamedConfigGrid() : GridLayout(2, 1) {}
  // The dialogs ask the grid for its configuration through this virtual function, so a test
  // chooses the answer by setting the public name.
  std::string GetConfigName() const override { return name; }
  std::string name;
};
}  // namespace

// Save Settings of the axis and the header/footer dialogs opened in a grid
// asks about the grid's configuration and saves into it (the active plot's
// settings), not into the default one.
TEST_F(AxisDialogTest, SaveSettingsInAGridSavesIntoTheGridsConfiguration) {
  struct Case {
    bool axes;  // else the header/footer dialog
    std::string name;
    int answer;
    const char* question;
  };
  // An empty name has to give the question about the default settings, a set name the one that
  // quotes it. The last case answers No and must save nothing.
  const Case cases[] = {{true, "Mine", IDYES, "Save current settings to the \"Mine\" configuration"},
                        {true, "", IDYES, "Save current settings as default?"},
                        {false, "Mine", IDYES, "Save current settings to the \"Mine\" configuration"},
                        {false, "Mine", IDNO, "Save current settings to the \"Mine\" configuration"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axes ? "axes, " : "titles, ") + "\"" + c.name + "\"");
    // A new grid and new plots for each case, so the save counters start afresh. The dialogs are
    // declared in inner blocks and are gone before the grid is.
    NamedConfigGrid grid;
    grid.name = c.name;
    auto* first = new pagetest::PointsInfo({{0, 1}, {4, 3}, {8, 2}});
    grid.AddPlot(first);
    grid.AddPlot(new pagetest::PointsInfo({{1, 1}, {5, 3}, {9, 2}}));
    grid.CreatePlots(&m_parent, CRect(0, 0, 880, 680));
    // The active plot is the one whose settings get saved, so its counter and saved name are the
    // ones checked.
    grid.SetActivePlot(first);
    // The answer has to be ready before the button is clicked, because the question is asked while
    // the script is running.
    m_driver.AnswerMessageBox(c.answer);
    // One script serves both dialogs, as they share the ids of the Save Settings and Cancel
    // buttons.
    auto script = [&](CDialog& d) {
      m_driver.Click(d, kSaveSettings);
      m_driver.Click(d, IDCANCEL);
    };
    if (c.axes) {
      AxisPropertiesDialog dialog(first, 6, first->ChartOf(), &grid, nullptr);
      m_driver.ScriptModal(kPropertiesDialog, script);
      dialog.DoModal();
    } else {
      LabelPropertiesDialog dialog(first, first->ChartOf(), 0, &grid);
      m_driver.ScriptModal(kPropertiesDialog, script);
      dialog.DoModal();
    }
    ASSERT_FALSE(m_driver.MessageBoxes().empty());
    EXPECT_EQ(m_driver.MessageBoxes().back().text, std::string(c.question));
    EXPECT_EQ(first->saves, c.answer == IDYES ? 1 : 0);
    // Without a save there is no name to compare, so the No case ends with the counter at 0.
    if (c.answer == IDYES) {
      EXPECT_EQ(first->savedName, c.name);
    }
  }
}

namespace {

// The letters of a label as the page shows them: no access-key ampersand,
// no trailing blanks.
int ShownLetters(const CString& text) {
  // "&Min: " becomes "Min:" and counts as 4: the ampersand only marks the access key, and the
  // trailing blank takes no visible room.
  std::string shown;
  for (char c : std::string(text.GetString()))
    if (c != '&') shown += c;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return static_cast<int>(shown.size());
}

}  // namespace

// The labels of the axis' General page hold their text on one line: at
// least 3.3 dialog units a letter (the unit is a quarter of the font's
// average letter), clear of the field beside them ("Increment by (major
// ticks):" wrapped in its 66 units).
TEST(ScaleAxisPageLayout, EveryLabelHasRoomForItsTextBeforeItsField) {
  // The templates must be registered first, or Find has no page to return.
  OvRegisterPlotPageTemplates();
  const ui::DialogTemplate* page = ui::DialogTemplates::Find(kScaleAxisPage);
  ASSERT_NE(page, nullptr);
  int labels = 0;
  for (const ui::ControlTemplate& label : page->controls) {
    // Empty static controls carry no text to fit, so they are neither measured nor counted.
    if (label.kind != ui::WidgetKind::Static || label.text.IsEmpty()) continue;
    ++labels;
    SCOPED_TRACE(label.text.GetString());
    // Both sides are scaled by ten to keep 3.3 units a letter in whole numbers. The label named
    // above has 27 letters and needs 891, while its 66 units gave only 660.
    EXPECT_GE(label.rect.Width() * 10, ShownLetters(label.text) * 33);
    for (const ui::ControlTemplate& other : page->controls) {
      if (&other == &label || other.kind == ui::WidgetKind::Static) continue;
      // Two controls share a row when their vertical ranges overlap. If one ends at 20 and the
      // other starts at 20 they only touch and do not count.
      const bool sameRow = other.rect.top < label.rect.bottom && label.rect.top < other.rect.bottom;
      // A field that starts left of the label cannot be run into by its text, so only those from
      // the label's left edge onwards matter.
      if (sameRow && other.rect.left >= label.rect.left) {
        // Equal edges are allowed: a label may end exactly where its field begins.
        EXPECT_LE(label.rect.right, other.rect.left) << other.id;
      }
    }
  }
  // Guards against a loop that found no labels and so passed without checking anything.
  EXPECT_GE(labels, 5);
  // The buttons' captions have the same room.
  for (const ui::ControlTemplate& button : page->controls) {
    // Among the buttons only the one that recalculates the scale is measured.
    if (button.kind == ui::WidgetKind::Button && button.id == 12145) {
      EXPECT_GE(button.rect.Width() * 10, ShownLetters(button.text) * 33) << button.text.GetString();
    }
  }
}
