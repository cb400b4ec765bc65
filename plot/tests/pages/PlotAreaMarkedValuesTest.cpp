// The plot area dialog's "Marked Values" branch (markings, the labels and
// fonts of their points, their looks) and the reference lines of its
// "Limits" branch: zero line, cluster dividers, droplines and the
// regression line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/pages/FontPage.h"
#include "plot/pages/MarkedPointsPage.h"
#include "plot/pages/MarkingStylePages.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace markedvaluestest {

using namespace PlotPageIds;
using namespace PlotAreaPageIds;

// The walk of GetNextItem visits a parent, then its children, then the next branch, so the
// returned list lets a test compare both which items exist and their order.
std::vector<std::string> MarkedTreeTexts(OvPlotTreeCtrl& tree) {
  std::vector<std::string> texts;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    texts.push_back(std::string(tree.GetItemText(item)));
  return texts;
}

// Returns the first match in walk order, or null when no item has the text; Pick reports that null
// as a failed assertion.
HTREEITEM FindItem(OvPlotTreeCtrl& tree, const char* text) {
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    if (tree.GetItemText(item) == text) return item;
  return nullptr;
}

// Sets the whole text in one step, then sends the EN_CHANGE notification with the field's id and
// handle, as the control would. The idle run at the end lets deferred updates finish before the
// caller checks anything.
void PasteField(CWnd& page, int id, const char* text) {
  CWnd* field = page.GetDlgItem(id);
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
  ui::Context::Get().RunIdle();
}

// Label numbers are one-based. The -1 for a missing label equals the entry that FindPointLabels
// gives a point without label, so both results can be compared directly.
int LabelIndexOf(Chart& chart, const char* name) {
  ChartLabels& labels = chart.GetChartLabels();
  for (int i = 1; i <= labels.GetNumLabels(); ++i) {
    Chart2DLabel label;
    if (labels.GetLabel(i, &label) && label.GetName() == name) return i;
  }
  return -1;
}

class MarkedValuesTest : public pagetest::PageFixture {
protected:
  // Selects through real mouse messages, so the dialog reacts as it does to a user. The assertions
  // end just this helper; after a failure the test goes on with the former selection.
  void Pick(OvPlotTreeCtrl& tree, HTREEITEM item, bool add = false) {
    ASSERT_NE(item, nullptr);
    // An item scrolled out of view has no usable rectangle to click, so it is brought into view
    // first.
    tree.EnsureVisible(item);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    m_driver.PressMouse(tree, r.CenterPoint(), add ? MK_CONTROL : 0);
    m_driver.ReleaseMouse(tree, r.CenterPoint());
  }
  // Marking 1 holds point 1, marking 2 point 3, which has a data label.
  void Mark(pagetest::PointsInfo& info) {
    Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
    // Both calls pass -1 and the check below finds two markings, so a call with -1 opens a new
    // marking. The braces hold series and point: {1, 3} is point 3 of series 1.
    imp.AddMarkedPoints(-1, {{1, 1}});
    imp.AddMarkedPoints(-1, {{1, 3}});
    // The label gets the name "l1,3", built from series and point, which the tests use to look it
    // up.
    imp.SetYLabel(1, 3, "third", 0);
    ASSERT_EQ(imp.NumberOfMarkings(), 2) << "fixture";
  }
};

TEST_F(MarkedValuesTest, PointLabelsAreFoundByTheirDataPoint) {
  pagetest::PointsInfo& info = Single();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  imp.SetYLabel(1, 2, "second", 0);
  // This label belongs to no data point, so it must not turn up in a search by points.
  imp.AddLabel(4.0, 3.0, "free", "Free", 0);
  // The stale 7 shows that the call replaces the list instead of appending to it.
  std::vector<int> indexes{7};
  EXPECT_FALSE(OvPlot::FindPointLabels(*info.ChartOf(), {{1, 1}}, indexes));
  EXPECT_EQ(indexes, std::vector<int>{-1}) << "the list is replaced";
  // One labelled point is enough for true. The list keeps the order of the points asked for: point
  // 3 has no label and gives -1, point 2 gives its label's index.
  EXPECT_TRUE(OvPlot::FindPointLabels(*info.ChartOf(), {{1, 3}, {1, 2}}, indexes));
  EXPECT_EQ(indexes, (std::vector<int>{-1, LabelIndexOf(*info.ChartOf(), "l1,2")}));
}

TEST_F(MarkedValuesTest, MarkingsComeFirstAndHandTheirPointsGroupsAndLabelsToThePages) {
  pagetest::PointsInfo& info = Single();
  Mark(info);
  Chart& chart = *info.ChartOf();
  const int third = LabelIndexOf(chart, "l1,3");
  ASSERT_GT(third, 0);
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, 5);
  // The script is registered before DoModal, because DoModal blocks until the dialog closes. The
  // script therefore has to click a closing button itself.
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    const std::vector<std::string> texts = MarkedTreeTexts(tree);
    // Guards the iterator begin() + 4 in the next check.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"Marked Values", "Marking 1", "Marking 2", "Series"}));
    EXPECT_EQ(tree.GetSelectedItem(), dialog.GetMarkedValuesItem()) << "the marked values open first";
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetMarkedValuesSheet());
    ASSERT_NE(dialog.GetMarkingPage(), nullptr);
    // The page counts markings from 0, while the tree texts count from 1: "Marking 1" is index 0.
    EXPECT_EQ(dialog.GetMarkingPage()->GetSelection(), (std::vector<int>{0, 1}));
    EXPECT_STREQ(dialog.GetMarkingPage()->GetTabCaption(), "Marking Style");
    // One entry per marked point: point 1 has no label and gives -1, point 3 gives its label. The
    // points page counts just the real label, hence 1 there and 2 font helpers.
    EXPECT_EQ(dialog.GetMarkedLabelIndexes(), (std::vector<int>{-1, third}));
    EXPECT_EQ(dialog.GetMarkedPointsPage()->NumLabels(), 1u);
    EXPECT_EQ(dialog.GetMarkedFontPage()->GetHelpers().size(), 2u) << "one font per point, empty without label";

    Pick(tree, FindItem(tree, "Marking 1"));
    EXPECT_EQ(dialog.GetMarkingPage()->GetSelection(), std::vector<int>{0});
    // When none of the points has a label the list is empty, not {-1}.
    EXPECT_TRUE(dialog.GetMarkedLabelIndexes().empty()) << "no label among the points";
    EXPECT_TRUE(dialog.GetMarkedFontPage()->GetHelpers().empty());
    Pick(tree, FindItem(tree, "Marking 2"));
    EXPECT_EQ(dialog.GetMarkingPage()->GetSelection(), std::vector<int>{1});
    EXPECT_EQ(dialog.GetMarkedLabelIndexes(), std::vector<int>{third});
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(MarkedValuesTest, ApplyWritesTheMarkingLookAndThePointLabelFontButApplyToAllStaysOff) {
  // A grid is passed to the dialog here, so a refused "apply to all" comes from the markings and
  // not from a plot that stands alone.
  GridLayout& grid = Grid(2, 1);
  pagetest::PointsInfo& info = Cell(1, 1);
  Mark(info);
  Chart& chart = *info.ChartOf();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, &grid, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    Pick(tree, FindItem(tree, "Marking 2"));
    CWnd& page = *dialog.GetMarkingPage();
    // Activating the page gives it its window, which the pasting below needs.
    dialog.GetMarkedValuesSheet().SetActivePage(dialog.GetMarkingPage());
    ASSERT_NE(page.m_hWnd, nullptr);
    PasteField(page, kSize, "17");
    EXPECT_TRUE(dialog.CanApply());
    EXPECT_FALSE(dialog.CanApplyToAll()) << "markings belong to this plot alone";
    ASSERT_EQ(dialog.GetMarkedFontPage()->GetHelpers().size(), 1u);
    LOGFONT font;
    // The font is read, changed and written back, so its other attributes keep their values.
    dialog.GetMarkedFontPage()->GetHelpers()[0]->GetLogFont(font);
    PlotFonts::SetFaceName(font, "Courier New");
    dialog.GetMarkedFontPage()->GetHelpers()[0]->SetLogFont(font);
    EXPECT_EQ(imp.GetMarkingStyle(1).size, 12) << "nothing before Apply";
    m_driver.Click(d, kApply);
    // Cancel after Apply just closes the dialog; what Apply wrote stays, as the checks after
    // DoModal show.
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(imp.GetMarkingStyle(1).size, 17);
  EXPECT_EQ(imp.GetMarkingStyle(0).size, 12) << "marking 1 was not selected";
  Chart2DLabel label;
  ASSERT_GT(chart.GetChartLabels().FindLabel("l1,3", &label), 0);
  LOGFONT font;
  label.GetFont().GetLogFont(&font);
  EXPECT_STREQ(font.lfFaceName, "Courier New");
}

TEST_F(MarkedValuesTest, ReferenceLinesAreLimitItemsThatSelectTheirGroupTwoStyles) {
  pagetest::PointsInfo& info = Single();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  imp.SetZeroLineY(true);
  imp.ShowDropLines(true);
  imp.ShowRegressionLine(true, false);
  imp.SetXLimit(1, 2.0, "", "Spec", RGB(200, 0, 0), 1);
  ASSERT_EQ(imp.DropLineSets().size(), 4u) << "fixture: a placeholder and one line per point";
  ASSERT_NE(imp.GetRegressionLineSet(), 0);
  std::vector<int> drops;
  // Index 0 is the placeholder, so the loop starts at 1 and collects the second group's series
  // numbers of the three droplines.
  for (size_t i = 1; i < imp.DropLineSets().size(); ++i) drops.push_back(imp.Group2SeriesOf(imp.DropLineSets()[i]));
  const int regression = imp.Group2SeriesOf(imp.GetRegressionLineSet());
  const int zero = imp.GetZeroLineSeries(2);
  ASSERT_GT(zero, 0);
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    std::vector<std::string> children;
    // Walks the direct children alone. The three droplines share one item, so four children stand
    // for six lines.
    for (HTREEITEM c = tree.GetChildItem(dialog.GetLimitsItem()); c; c = tree.GetNextSiblingItem(c))
      children.push_back(std::string(tree.GetItemText(c)));
    EXPECT_EQ(children, (std::vector<std::string>{"Zero", "Droplines", "Regression Line", "Spec"}));
    Pick(tree, FindItem(tree, "Droplines"));
    EXPECT_EQ(dialog.GetSelectedLimits(), drops);
    Pick(tree, FindItem(tree, "Regression Line"));
    EXPECT_EQ(dialog.GetSelectedLimits(), std::vector<int>{regression});
    Pick(tree, dialog.GetLimitsItem());
    // The order of the selection differs from that of the tree: the regression line comes before
    // the droplines here, after them there.
    std::vector<int> all{zero, regression};
    all.insert(all.end(), drops.begin(), drops.end());
    all.push_back(imp.GetXLimitSeries(1));
    EXPECT_EQ(dialog.GetSelectedLimits(), all) << "zero, regression, droplines, then the limits";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(MarkedValuesTest, ClusterDividersOfABarChartAloneMakeALimitsBranch) {
  pagetest::PointsInfo& info = Single();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  // The chart type is set before the dividers are asked for, so that they are made for a bar
  // chart.
  info.ChartOf()->GetChartGroup(1).SetChartType(2);
  imp.ShowClusterDividers(true);
  // Three points leave two gaps, hence two dividers after the placeholder at index 0.
  ASSERT_EQ(imp.ClusterDividerSets().size(), 3u) << "fixture: a placeholder and two dividers";
  const std::vector<int> dividers{imp.Group2SeriesOf(imp.ClusterDividerSets()[1]),
                                  imp.Group2SeriesOf(imp.ClusterDividerSets()[2])};
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    // This plot has no limits, so the branch exists because of the dividers.
    ASSERT_NE(dialog.GetLimitsItem(), nullptr);
    HTREEITEM child = tree.GetChildItem(dialog.GetLimitsItem());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(tree.GetItemText(child), CString("Cluster Dividers"));
    // Both dividers share one item, and no other line is listed beside it.
    EXPECT_EQ(tree.GetNextSiblingItem(child), nullptr);
    Pick(tree, child);
    EXPECT_EQ(dialog.GetSelectedLimits(), dividers);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

}  // namespace markedvaluestest
