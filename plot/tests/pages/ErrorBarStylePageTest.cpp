// The error bar branch of the plot area dialog: present only on plots with
// error bars, its size and colour reach the plot's error bar style, and a
// bad size refuses the apply.
#include <gtest/gtest.h>

#include <memory>

#include "plot/pages/ErrorBarStylePage.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/pages/PlotPropertyDialogs.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace errorbartest {

using namespace PlotPageIds;
using namespace PlotAreaPageIds;

class ErrorBarsInfo : public pagetest::PointsInfo {
public:
  // The base class makes the plot and its points; the errors are added afterwards because they
  // belong to rows 1 to 3 of series 1.
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot* plot = PointsInfo::CreatePlot(parent, rect, id);
    Plot2DImp& imp = *Plot2DOf()->GetImp2D();
    for (int r = 1; r <= 3; ++r) imp.SetYErr(1, r, 0.5f, 0.5f);
    return plot;
  }
};

// Sets the field's text and then sends the page the EN_CHANGE command an edit would cause: control
// id in the low word, notification in the high word, the field's window handle as LPARAM.
void PasteText(CWnd& page, int id, const char* text) {
  CWnd* field = page.GetDlgItem(id);
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
}

class ErrorBarPageTest : public pagetest::PageFixture {};

TEST_F(ErrorBarPageTest, OnlyAPlotWithErrorBarsHasTheBranch) {
  pagetest::PointsInfo& plain = Single();
  PlotAreaPropertiesDialog dialog(&plain, plain.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(dialog.GetErrorBarsItem(), nullptr);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(ErrorBarPageTest, ASizeReachesTheErrorBarStyleAndABadSizeRefusesTheApply) {
  struct Case {
    const char* size;
    bool applied;
  };
  // One good size and two kinds of bad one: a negative number, and text that only begins with a
  // digit.
  const Case cases[] = {{"7", true}, {"-3", false}, {"4x", false}};
  for (const Case& c : cases) {
    ErrorBarsInfo info;
    ASSERT_NE(info.CreatePlot(&m_parent, CRect(0, 0, 400, 300), 1), nullptr);
    Chart& chart = *info.ChartOf();
    ASSERT_TRUE(info.Plot2DOf()->GetImp2D()->HasErrorBars()) << "fixture";
    // The error bars take their style from chart group 2, and their size is kept as that style's
    // symbol size.
    ChartStyle& style = chart.GetChartGroup(2).GetChartStyle(1);
    const int before = style.GetSymbolSize();
    PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      OvPlotTreeCtrl& tree = dialog.GetTree();
      ASSERT_NE(dialog.GetErrorBarsItem(), nullptr);
      EXPECT_EQ(tree.GetItemText(dialog.GetErrorBarsItem()), CString("Error Bars"));
      // The page is reached through its tree item; its window must exist before text can be pasted
      // into its fields.
      dialog.SelectItem(dialog.GetErrorBarsItem());
      ErrorBarStylePage& page = *dialog.GetErrorBarPage();
      ASSERT_NE(page.m_hWnd, nullptr);
      // A leading sign goes past the digits-only filter as pasted text does.
      PasteText(page, kErrorBarSize, "5");
      PasteText(page, kErrorBarSize, c.size);
      // OnApply returns FALSE to refuse.
      EXPECT_EQ(page.OnApply() != FALSE, c.applied) << c.size;
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
    // After a refusal the old size must still stand, so neither the bad text nor the 5 pasted
    // before it may have reached the style.
    EXPECT_EQ(style.GetSymbolSize(), c.applied ? 7 : before) << c.size;
    if (!c.applied) {
      // Calling back() on an empty list is undefined, so this check has to stop the test first.
      ASSERT_FALSE(m_driver.MessageBoxes().empty()) << c.size;
      EXPECT_EQ(m_driver.MessageBoxes().back().caption, "Errorbar Width") << c.size;
    }
  }
}

}  // namespace errorbartest
