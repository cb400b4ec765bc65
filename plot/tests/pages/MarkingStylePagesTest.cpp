// The marking style pages by themselves: what two markings with different
// symbols show, that one edit reaches both markings' records in the plot,
// and the doubled "Fill Cross Hatched" entry of the column page.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plot/chart/ChartEnums.h"
#include "plot/pages/MarkingStylePages.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace markingtest {

using namespace PlotAreaPageIds;

// Sends EN_CHANGE explicitly after setting the text, so the page handles it like typed input. A
// missing field ends only this helper; the test that called it goes on.
void PasteText(CWnd& page, int id, const char* text) {
  CWnd* field = page.GetDlgItem(id);
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
}

class MarkingPageTest : public pagetest::PageFixture {
protected:
  // A plot with two markings of one point each, of sizes 6 and 9.
  Plot2DImp& Marked() {
    // Single() replaces the plot held by the fixture, so each call starts from fresh markings and
    // a reference from an earlier call is no longer valid.
    pagetest::PointsInfo& info = Single();
    Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
    // Two separate calls give two style records; the count below guards this, since the tests rely
    // on indexes 0 and 1.
    imp.AddMarkedPoints(-1, {{1, 1}});
    imp.AddMarkedPoints(-1, {{1, 2}});
    EXPECT_EQ(imp.NumMarkingStyles(), 2) << "fixture";
    imp.GetMarkingStyle(0).size = 6;
    imp.GetMarkingStyle(1).size = 9;
    imp.GetMarkingStyle(1).symbolColor = RGB(1, 2, 3);
    return imp;
  }
  // The vector holds copies of the records, so the page starts from the plot's values without
  // sharing storage with them.
  std::vector<Plot2DImp::MarkingStyle> StylesOf(Plot2DImp& imp) {
    std::vector<Plot2DImp::MarkingStyle> styles;
    for (int i = 0; i < imp.NumMarkingStyles(); ++i) styles.push_back(imp.GetMarkingStyle(i));
    return styles;
  }
  void Run(CPropertyPage& page, std::function<void(CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Marked Values");
    sheet.AddPage(&page);
    // The script has to be queued first, because DoModal blocks until Cancel is clicked.
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(*s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
};

TEST_F(MarkingPageTest, TwoMarkingsShowWhatTheyShareAndASizeReachesBothRecords) {
  Plot2DImp& imp = Marked();
  MarkingStylePage page(StylesOf(imp), &imp);
  page.SetSelection({0, 1});
  Run(page, [&](CPropertyPage& p) {
    CString size;
    p.GetDlgItem(kSize)->GetWindowText(size);
    EXPECT_EQ(size, CString("")) << "sizes differ";
    EXPECT_FALSE(p.GetDlgItem(kShowSymbols)->IsWindowVisible()) << "marked points always show a symbol";
    EXPECT_FALSE(page.IsChanged());
    PasteText(p, kSize, "14");
    EXPECT_TRUE(page.IsChanged());
    EXPECT_EQ(imp.GetMarkingStyle(0).size, 6) << "nothing reaches the plot before Apply";
    page.OnApply();
  });
  EXPECT_EQ(imp.GetMarkingStyle(0).size, 14);
  EXPECT_EQ(imp.GetMarkingStyle(1).size, 14);
  EXPECT_EQ(imp.GetMarkingStyle(1).symbolColor, RGB(1, 2, 3)) << "what the page does not edit stays";
}

TEST_F(MarkingPageTest, EitherCrossHatchedEntryStoresTheFirstValueOfThatText) {
  // Entries 10 and 12 carry the same text. Choosing 12 must therefore store 10 as well, and
  // Marked() in the loop makes sure the second pass does not find the 10 of the first.
  for (int entry : {10, 12}) {
    Plot2DImp& imp = Marked();
    MarkingColumnStylePage page(StylesOf(imp), &imp);
    // Selection indexes count from 0, so this is the second marking; the first must keep the
    // pattern of a default style.
    page.SetSelection({1});
    Run(page, [&](CPropertyPage& p) {
      m_driver.ChooseComboEntry(p, kFillPattern, entry);
      EXPECT_TRUE(page.IsChanged());
      page.OnApply();
    });
    EXPECT_EQ(imp.GetMarkingStyle(1).fillPattern, 10) << entry;
    EXPECT_EQ(imp.GetMarkingStyle(0).fillPattern, Plot2DImp::MarkingStyle().fillPattern) << "not selected";
  }
}

}  // namespace markingtest
