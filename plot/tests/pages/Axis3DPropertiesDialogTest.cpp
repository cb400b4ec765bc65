// The 3D axis dialog and the pages it shares with the 2D plots' dialogs
// over grids that mix both kinds: each dialog changes only the plots of
// its kind; the line pages' common values and edits over a selection.
#include <gtest/gtest.h>

#include "guicomponents/ColourPickerXP.h"
#include "plot/chart/DummyChart.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/pages/Axis3DPages.h"
#include "plot/pages/Axis3DPropertiesDialog.h"
#include "plot/pages/AxisPropertiesDialog.h"
#include "plot/pages/LineStylePages.h"
#include "plot/pages/PlotPropertyDialogs.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

using namespace PlotPageIds;

// Drives the 3D axis dialog, its 2D counterpart and the line style pages by scripted clicks and
// typing, then reads the charts behind them. A script is registered before the dialog is shown and
// runs while it is up, so checks inside a script see the pages' own state, and checks after
// DoModal see what reached the charts. Scripts end by cancelling or accepting, which lets DoModal
// return. The grid sits in the fixture's m_grid, so chart and axis references hold only until the
// next grid is built.
class Axis3DDialogTest : public pagetest::PageFixture {
protected:
  // Cells (1,1) and (2,1) 3D, (1,2) and (2,2) 2D.
  GridLayout& Mixed(bool linked) {
    // Replaces the grid of an earlier call, so a test that loops starts each turn with untouched
    // plots; references into the old grid must not be used afterwards.
    m_grid = std::make_unique<GridLayout>(2, 2);
    m_grid->AddPlot(1, 1, new pagetest::Chart3DInfo);
    m_grid->AddPlot(2, 1, new pagetest::Chart3DInfo);
    m_grid->AddPlot(1, 2, new pagetest::PointsInfo);
    m_grid->AddPlot(2, 2, new pagetest::PointsInfo);
    // ChartAt and Axis3DAt dereference the created plot without a null check, so they are for use
    // only after this call.
    m_grid->CreatePlots(&m_parent, CRect(0, 0, 800, 600));
    if (linked) m_grid->LinkPlots();
    return *m_grid;
  }
  // Goes through the base PlotInfo and its implementation, so it serves 2D and 3D cells alike.
  // Columns and rows count from 1.
  Chart& ChartAt(unsigned c, unsigned r) {
    PlotInfo* info = m_grid->GetPlot(c, r);
    return *info->GetPlot()->GetImp()->GetChart();
  }
  // Axes are numbered from 1: x is 1, y is 2 and z is 3.
  Axis& Axis3DAt(unsigned c, unsigned r, int axis) { return ChartAt(c, r).GetChart3DArea().GetAxis(axis); }
};

TEST_F(Axis3DDialogTest, OpensOnXForEveryCodeButSevenAndShowsTheAxisOfTheTree) {
  GridLayout& grid = Mixed(false);
  auto* info = dynamic_cast<pagetest::Chart3DInfo*>(grid.GetPlot(1, 1));
  // Codes 6 and 2 both land on axis 1, and only 7 opens on axis 2.
  for (int code : {6, 7, 2}) {
    Axis3DPropertiesDialog dialog(info, info->ChartOf(), code, &grid, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      EXPECT_EQ(dialog.GetGeneralPage().GetAxis(), code == 7 ? 2 : 1);
      // The z item must move the page to axis 3 whichever axis it opened on.
      dialog.SelectItem(dialog.ItemZ());
      EXPECT_EQ(dialog.GetGeneralPage().GetAxis(), 3);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
  }
}

TEST_F(Axis3DDialogTest, ApplyToAllCopiesRangesOnlyWhenLinkedKeepsTitlesAndLeavesThe2DPlots) {
  for (bool linked : {false, true}) {
    GridLayout& grid = Mixed(linked);
    // A title of its own in the second plot, so that a "Depth" copied there by mistake would show.
    Axis3DAt(2, 1, 1).SetTitle("Own");
    // Read before the dialog opens, because the 2D plot's minimum is whatever its data gave and
    // not a fixed number.
    const double min2D = AxisOf(*dynamic_cast<pagetest::PointsInfo*>(grid.GetPlot(1, 2)), 1).GetMin();
    auto* info = dynamic_cast<pagetest::Chart3DInfo*>(grid.GetPlot(1, 1));
    Axis3DPropertiesDialog dialog(info, info->ChartOf(), 6, &grid, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      CPropertyPage& general = *dialog.GetSheet().GetActivePage();
      // The typed value differs from 1 by 1e-8, less than 2^-23 (about 1.2e-7), so it must not
      // count as an edit.
      m_driver.ReplaceText(general, 12126, "1.00000001");
      EXPECT_FALSE(dynamic_cast<OvPropertyPage&>(general).IsChanged()) << "the same maximum within 2^-23";
      m_driver.ReplaceText(general, 12132, "-3");
      m_driver.ReplaceText(general, 12101, "Depth");
      m_driver.Click(general, 12148);
      // Moves away from the edited axis before applying: the edits to axis 1 have to survive the
      // switch and still be written while the page shows axis 3.
      dialog.SelectItem(dialog.ItemZ());
      EXPECT_TRUE(dynamic_cast<OvPropertyPage&>(general).IsChanged()) << "another axis keeps the edit";
      m_driver.Click(d, kApplyToAll);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
    for (unsigned c = 1; c <= 2; ++c) {
      EXPECT_FALSE(Axis3DAt(c, 1, 1).IsVisibleOf()) << linked << c;
      // Without links even cell (1,1), where the dialog was opened, is expected to stay at 0. The
      // 2D dialog differs here: its own plot takes the typed bounds in an unlinked grid too.
      EXPECT_DOUBLE_EQ(Axis3DAt(c, 1, 1).GetMin(), linked ? -3.0 : 0.0) << linked << c;
    }
    EXPECT_EQ(Axis3DAt(2, 1, 1).GetTitle(), CString("Own")) << "titles stay per plot";
    auto* plot2D = dynamic_cast<pagetest::PointsInfo*>(grid.GetPlot(1, 2));
    EXPECT_TRUE(AxisOf(*plot2D, 1).IsVisibleOf()) << "2D plots are not of this dialog's kind";
    EXPECT_DOUBLE_EQ(AxisOf(*plot2D, 1).GetMin(), min2D);
  }
}

TEST_F(Axis3DDialogTest, TheAxisDialogOfA2DPlotLeavesThe3DPlotsOfAMixedGrid) {
  // Linked on purpose: the minimum has to reach both 2D plots, while the link must not carry it to
  // the 3D ones.
  GridLayout& grid = Mixed(true);
  auto* info = dynamic_cast<pagetest::PointsInfo*>(grid.GetPlot(1, 2));
  AxisPropertiesDialog dialog(info, 6, info->ChartOf(), &grid, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& scale = *dialog.GetAxesSheet().GetActivePage();
    m_driver.ReplaceText(scale, 12132, "-7");
    m_driver.Click(scale, 12148);
    // The scale and the ratio sit on two different sheets, and a single Apply to All has to write
    // the edits of both.
    dialog.SelectItem(dialog.ItemRatio());
    pagetest::EditCombo(*dialog.GetRatioSheet().GetActivePage(), 12726, "2");
    m_driver.Click(d, kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  for (unsigned c = 1; c <= 2; ++c) {
    auto* plot2D = dynamic_cast<pagetest::PointsInfo*>(grid.GetPlot(c, 2));
    EXPECT_DOUBLE_EQ(AxisOf(*plot2D, 1).GetMin(), -7);
    EXPECT_FALSE(AxisOf(*plot2D, 1).IsVisibleOf());
    EXPECT_DOUBLE_EQ(plot2D->ChartOf()->GetAxisProportions(), 2);
    EXPECT_TRUE(Axis3DAt(c, 1, 1).IsVisibleOf()) << "3D plots untouched";
    EXPECT_DOUBLE_EQ(Axis3DAt(c, 1, 1).GetMin(), 0);
    // Only "not 2" is asked, so the test does not depend on the ratio a 3D chart starts with.
    EXPECT_NE(ChartAt(c, 1).GetAxisProportions(), 2);
  }
}

TEST_F(Axis3DDialogTest, TrueTypeFontsAndStrokeFontsAreCopiedOneOrTheOther) {
  GridLayout& grid = Mixed(false);
  auto* info = dynamic_cast<pagetest::Chart3DInfo*>(grid.GetPlot(1, 1));
  Chart& chart = *info->ChartOf();
  // The starting values differ from what the script sets: stroke font 3 against Roman, size 9
  // against 20. Whichever set is copied can therefore be told from the one left alone.
  chart.SetUseTrueType(false);
  Axis& x = chart.GetChart3DArea().GetAxis(1);
  x.SetTitleFont3DType(3);
  x.GetFont(1).SetSize(9);
  for (bool trueType : {false, true}) {
    Axis3DPropertiesDialog dialog(info, &chart, 6, nullptr, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      m_driver.SelectPage(dialog.GetSheet(), 1);
      CPropertyPage& fonts = *dialog.GetSheet().GetActivePage();
      // Both turns begin with TrueType off, since the first leaves it off, so the stroke font list
      // is enabled each time.
      EXPECT_EQ(fonts.GetDlgItem(12088)->IsWindowEnabled(), !chart.GetUseTrueType());
      m_driver.ChooseComboEntry(fonts, 12088, 10);  // Roman
      // Written straight into the working chart, past the page, so only the copying on OK decides
      // whether size 20 reaches the plot.
      dialog.GetWorkingChart().GetChart3DArea().GetAxis(1).GetFont(1).SetSize(20);
      m_driver.ReplaceText(fonts, 12109, "");
      // The switch comes after the stroke font was chosen: that choice is then pending in the
      // working chart and must still not be copied.
      if (trueType) m_driver.Click(fonts, 12701);
      m_driver.Click(d, IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(x.GetTitleFontSize(), 0) << "an emptied size is 0";
    EXPECT_EQ(chart.GetUseTrueType(), trueType);
    if (trueType) {
      EXPECT_EQ(x.GetFont(1).GetSize(), 20);
    } else {
      // Compared by name, because the list position chosen above need not equal the stored type.
      EXPECT_EQ(x.GetTitleFont3DType(), Font3DTypeEnum::FromString("Roman"));
      EXPECT_EQ(x.GetFont(1).GetSize(), 9) << "TrueType fonts left alone";
      // The first turn left Roman in the plot. Back at 3, the check after the loop can tell
      // whether the TrueType turn wrote a stroke font.
      x.SetTitleFont3DType(3);
    }
  }
  EXPECT_EQ(x.GetTitleFont3DType(), 3) << "stroke fonts left alone with TrueType";
}

TEST_F(Axis3DDialogTest, AWidthThatIsNoNumberRefusesTheGridLinesAndKeepsThePageChanged) {
  GridLayout& grid = Mixed(false);
  auto* info = dynamic_cast<pagetest::Chart3DInfo*>(grid.GetPlot(1, 1));
  Chart& chart = *info->ChartOf();
  chart.GetChart3DArea().GetAxis(2).GetGridLines().SetVisible(true);
  // Code 7 opens on axis 2, the axis whose grid lines were just shown and are read at the end.
  Axis3DPropertiesDialog dialog(info, &chart, 7, &grid, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    m_driver.SelectPage(dialog.GetSheet(), 2);
    CPropertyPage& lines = *dialog.GetSheet().GetActivePage();
    // Pasted: the digits-only field does not stop a paste.
    ui::test::Driver::Get<CEdit>(lines, 12112).SetWindowText("wide");
    // Sends the change notice with the control's id and window, as an edit field reports to its
    // parent, so the page takes the text as typed by a user.
    lines.SendMessage(WM_COMMAND, MAKEWPARAM(12112, EN_CHANGE), reinterpret_cast<LPARAM>(lines.GetDlgItem(12112)->m_hWnd));
    ui::Context::Get().RunIdle();
    m_driver.Click(d, kApply);
    // A refused page has to stay changed, or the corrected width below might find nothing left to
    // apply.
    EXPECT_TRUE(dynamic_cast<OvPropertyPage&>(lines).IsChanged());
    m_driver.ReplaceText(lines, 12112, "4");
    m_driver.Click(d, kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  // Stops here if no message came, as front() on an empty list is undefined. The first message
  // belongs to the refused Apply.
  ASSERT_FALSE(m_driver.MessageBoxes().empty());
  EXPECT_EQ(m_driver.MessageBoxes().front().caption, "Grid Lines");
  EXPECT_EQ(Axis3DAt(1, 1, 2).GetGridLines().GetWidth(), 4);
  EXPECT_EQ(Axis3DAt(2, 1, 2).GetGridLines().GetWidth(), 4);
}

// Hosts a line page alone in a bare property sheet, without the dialog around it, so a test calls
// the page's apply methods itself.
class LineStylePageTest : public pagetest::PageFixture {
protected:
  // The page's controls exist only while the sheet is up, so they are checked inside the script.
  // The sheet is then cancelled, which means that a live chart is changed only if the script
  // called OnApply or OnApplyToAll.
  void Run(PlotSettingsPropertyPage& page, std::function<void(CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Lines");
    sheet.AddPage(&page);
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(*s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
  static Line& LineOf(Chart& chart, int group, int n) { return chart.GetChartGroup(group).GetChartStyle(n).GetLine(); }
};

TEST_F(LineStylePageTest, ASelectionShowsWhatItsLinesShareAndAnEditSetsThemAll) {
  DummyChart work;
  // Three lines, of which two get selected; the third shows whether an edit strays outside the
  // selection.
  work.GetChartGroup(1).SetNumChartStyles(3);
  LineOf(work, 1, 1).SetPattern(0);
  LineOf(work, 1, 2).SetPattern(1);
  LineOf(work, 1, 1).SetWidth(1);
  LineOf(work, 1, 2).SetWidth(2);
  LineOf(work, 1, 1).SetVisible(true);
  LineOf(work, 1, 2).SetVisible(false);
  LineOf(work, 1, 1).SetColor(RGB(1, 2, 3));
  LineOf(work, 1, 2).SetColor(RGB(4, 5, 6));
  const int widthOfThird = LineOf(work, 1, 3).GetWidth();
  // No live chart and no grid: edits go into the working chart as they are made, which is why the
  // checks after the cancelled sheet can read them there.
  LineStylePage page(nullptr, &work, false, nullptr);
  page.SetSelection({1, 2});
  Run(page, [&](CPropertyPage& p) {
    // A selection of -1 means that no list entry is chosen, the list's way to show differing
    // patterns.
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(p, 12061).GetCurSel(), -1);
    CString width;
    p.GetDlgItemText(12131, width);
    EXPECT_EQ(width, CString(""));
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, 12060).GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(ui::test::Driver::Get<CColourPickerXP>(p, 12027).GetDefaultText(), CString("No Color"));
    m_driver.ChooseComboEntry(p, 12061, 2);  // Dotted
    m_driver.ReplaceText(p, 12131, "3");
    // The first click takes the mixed box to hidden for both lines. The box itself must stay
    // enabled, or the lines could not be shown again by the second click.
    m_driver.Click(p, 12060);
    EXPECT_FALSE(p.GetDlgItem(12061)->IsWindowEnabled()) << "all selected lines hidden";
    EXPECT_TRUE(p.GetDlgItem(12060)->IsWindowEnabled());
    m_driver.Click(p, 12060);
    auto& picker = ui::test::Driver::Get<CColourPickerXP>(p, 12027);
    picker.SetColor(kColourAutomatic);
    p.SendMessage(CPN_SELENDOK, kColourAutomatic, 12027);
  });
  for (int n : {1, 2}) {
    EXPECT_EQ(LineOf(work, 1, n).GetPattern(), 2);
    EXPECT_EQ(LineOf(work, 1, n).GetWidth(), 3);
    EXPECT_TRUE(LineOf(work, 1, n).IsVisible());
    // As an unsigned 32-bit value -1 is 0xFFFFFFFF. RGB leaves the top byte zero (white is
    // 0x00FFFFFF), so no picked colour can be taken for automatic.
    EXPECT_EQ(LineOf(work, 1, n).GetColor(), 0xFFFFFFFFu) << "automatic is stored as -1";
  }
  EXPECT_EQ(LineOf(work, 1, 3).GetWidth(), widthOfThird)
      << "an unselected line keeps its width";
}

TEST_F(LineStylePageTest, ApplyWritesEverySeriesLineAndSplinesKeepTheirOwnVisibility) {
  pagetest::PointsInfo& info = Single();
  Chart& live = *info.ChartOf();
  DummyChart work;
  work.CopyFrom(live, false);
  const int count = live.GetChartGroup(1).GetNumChartStyles();
  ASSERT_GE(count, 1);
  // Hidden in the live chart while the spline's line is made visible below: an Apply that copied
  // the spline's visibility would bring the series line back.
  LineOf(live, 1, 1).SetVisible(false);
  work.GetChartGroup(2).SetNumChartStyles(count);
  LineOf(work, 2, 1).SetVisible(true);
  LineStylePage page(&live, &work, true, nullptr);
  Run(page, [&](CPropertyPage& p) {
    m_driver.ReplaceText(p, 12131, "4");
    // Called directly, as no dialog is there to do it. The cancel that follows does not take the
    // width back.
    EXPECT_TRUE(page.OnApply());
  });
  EXPECT_EQ(LineOf(live, 1, 1).GetWidth(), 4) << "group 1 takes the spline's width";
  EXPECT_FALSE(LineOf(live, 1, 1).IsVisible()) << "and keeps its own visibility";
}

TEST_F(LineStylePageTest, ALimitPageWithoutSelectionShowsNothingAndApplyToAllReachesThePlotsSeries) {
  GridLayout& grid = Grid(2, 1);
  // A limit line of each plot: a series style of chart group 2.
  for (unsigned c = 1; c <= 2; ++c) {
    Cell(c, 1).Plot2DOf()->GetImp2D()->SetXLimit(1, 0.5, "", "", RGB(200, 0, 0), 2);
    Cell(c, 1).Plot2DOf()->GetImp2D()->UpdateLimitLines();
  }
  pagetest::PointsInfo& first = Cell(1, 1);
  DummyChart work;
  work.CopyFrom(*first.ChartOf(), false);
  work.GetChartGroup(2).SetNumChartStyles(5);
  LimitLineStylePage page(first.ChartOf(), &work, &grid);
  Run(page, [&](CPropertyPage& p) {
    CString width;
    p.GetDlgItemText(12131, width);
    EXPECT_EQ(width, CString("")) << "empty selection: nothing shown";
    // Selected while the page is already up, so the edit that follows has a line to go to.
    page.SetSelection({1});
    m_driver.ReplaceText(p, 12131, "6");
    EXPECT_TRUE(page.OnApplyToAll());
  });
  for (unsigned c = 1; c <= 2; ++c) {
    ChartGroup& group = Cell(c, 1).ChartOf()->GetChartGroup(2);
    ASSERT_GE(group.GetNumChartStyles(), 1) << c;
    EXPECT_EQ(group.GetChartStyle(1).GetLine().GetWidth(), 6) << c;
  }
}

TEST_F(Axis3DDialogTest, TheInstalledDialogsOpenFromThePlotsRegions) {
  OvInstallPlotPropertyDialogs();
  pagetest::PointsInfo& info = Single();
  std::vector<UINT> opened;
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    // Records 1 for the axis dialog, 2 for the header/footer one and 0 for anything else, so a
    // wrong dialog shows up in the final comparison.
    opened.push_back(caption == "Format Axes" ? 1 : caption == "Format Header/Footer" ? 2 : 0);
    m_driver.Click(d, IDCANCEL);
  });
  OvPlot::ShowPlotSettingsDialog(&info, static_cast<PlotSettingsEnum::SettingsType>(6), CPoint(), nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    opened.push_back(caption == "Format Header/Footer" ? 2 : 0);
    m_driver.Click(d, IDCANCEL);
  });
  OvPlot::ShowPlotSettingsDialog(&info, static_cast<PlotSettingsEnum::SettingsType>(10), CPoint(), nullptr);
  // The dialogs are installed through static functions of OvPlot, so they are taken out again
  // before other tests run.
  OvPlot::SetPlotSettingsDialogs(nullptr);
  EXPECT_EQ(opened, (std::vector<UINT>{1, 2}));
}

}  // namespace
