// The header and footer dialog for a plot, a plot in a grid and a grid
// alone: its tree, where it opens, what Apply and Apply to All write into
// the charts and the grid, and that Cancel writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/ControlBars.h"
#include "platform/window/DialogTemplate.h"
#include "plot/pages/LabelPropertiesDialog.h"
#include "plot/pages/TitlePages.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

using namespace PlotPageIds;

// What typing into a rich edit field tells its page.
void EditRich(CWnd& page, int id, const char* text) {
  auto* field = dynamic_cast<CRichEditCtrl*>(page.GetDlgItem(id));
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
}

// A colour accepted in the page's picker.
void PickColour(CWnd& page, int id, COLORREF colour) {
  auto& picker = ui::test::Driver::Get<CColourPickerXP>(page, id);
  picker.SetColor(colour);
  page.SendMessage(CPN_SELENDOK, colour, id);
}

std::vector<std::string> TreeTexts(OvPlotTreeCtrl& tree) {
  std::vector<std::string> texts;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    texts.push_back(std::string(tree.GetItemText(item)));
  return texts;
}

class LabelDialogTest : public pagetest::PageFixture {};

TEST_F(LabelDialogTest, OpenedOnAFooterInAGridTheTreeShowsBothTitlesWithSubFooterSelected) {
  GridLayout& grid = Grid(2, 1);
  pagetest::PointsInfo& info = Cell(1, 1);
  LOGFONT footerFont;
  info.ChartOf()->GetFooter().GetFont().SetSize(15);
  info.ChartOf()->GetFooter().GetFont().GetLogFont(&footerFont);
  info.ChartOf()->GetFooter().SetText("Foot");
  LabelPropertiesDialog dialog(&info, info.ChartOf(), 1, &grid);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(TreeTexts(dialog.GetTree()),
              (std::vector<std::string>{"Titles", "Header", "Footer", "Sub Header", "Sub Footer"}));
    EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString("Sub Footer"));
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetPlotSheet());
    EXPECT_EQ(dialog.GetHeaderPage()->GetTitle(), 1);
    CString text;
    dialog.GetHeaderPage()->GetDlgItemText(12146, text);
    EXPECT_EQ(text, CString("Foot"));
    LOGFONT shown;
    dialog.GetPlotFontPage()->GetHelpers().front()->GetLogFont(shown);
    EXPECT_EQ(shown.lfHeight, footerFont.lfHeight) << "the font page shows the footer font";
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Format Header/Footer"));
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(LabelDialogTest, ApplyToAllGivesEveryPlotTheLookWhileTheOthersKeepTheirTexts) {
  GridLayout& grid = Grid(2, 2, {"A", "B", "C", "D"});
  pagetest::PointsInfo& a = Cell(1, 1);
  LabelPropertiesDialog dialog(&a, a.ChartOf(), 0, &grid);
  const COLORREF red = RGB(255, 0, 0);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& page = *dialog.GetHeaderPage();
    CString shown;
    page.GetDlgItemText(12146, shown);
    EXPECT_EQ(shown, CString("A"));
    EditRich(page, 12146, "X");
    m_driver.ChooseComboEntry(page, 12045, ui::test::Driver::Get<CComboBox>(page, 12045).FindStringExact(-1, "Plain"));
    PickColour(page, 12032, red);
    m_driver.Click(d, kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  const char* texts[] = {"X", "C", "B", "D"};  // column by column
  int i = 0;
  for (unsigned c = 1; c <= 2; ++c)
    for (unsigned r = 1; r <= 2; ++r, ++i) {
      Title& header = Cell(c, r).ChartOf()->GetHeader();
      EXPECT_EQ(header.GetBorder().GetBorderType(), 6) << c << r;
      EXPECT_EQ(header.GetInterior().GetForegroundColor(), red) << c << r;
      EXPECT_EQ(header.GetText(), CString(texts[i])) << c << r;
    }
}

TEST_F(LabelDialogTest, ThePlotsTitleEditsReachItsChartOnOkAndCancelWritesNothing) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  chart.GetHeader().SetText("Before");
  chart.GetHeader().SetVisible(true);
  {
    LabelPropertiesDialog cancelled(&info, &chart, 0, nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      EXPECT_EQ(TreeTexts(cancelled.GetTree()), (std::vector<std::string>{"Titles", "Header", "Footer"}));
      EditRich(*cancelled.GetHeaderPage(), 12146, "Changed");
      m_driver.Click(d, IDCANCEL);
    });
    cancelled.DoModal();
  }
  EXPECT_EQ(chart.GetHeader().GetText(), CString("Before"));
  EXPECT_EQ(info.settingsChanged, 0);

  LabelPropertiesDialog dialog(&info, &chart, 0, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& page = *dialog.GetHeaderPage();
    EditRich(page, 12146, "First line\r\nSecond line\r\nThird");
    page.SendMessage(WM_COMMAND, 12648, 0);  // centre
    m_driver.Click(page, 12086);             // hide
    m_driver.ReplaceText(page, 12140, "");
    m_driver.ReplaceText(page, 12140, "0");
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(chart.GetHeader().GetText(), CString("First line\r\nSecond line\r\nThird"));
  EXPECT_EQ(chart.GetHeader().GetTextAdjust(), 2);
  EXPECT_FALSE(chart.GetHeader().IsVisible());
  EXPECT_EQ(chart.GetHeader().GetBorder().GetBorderWidth(), 0);
  EXPECT_EQ(info.settingsChanged, 1) << "the plot is told once";
}

TEST_F(LabelDialogTest, SwitchingTitlesKeepsTheEditedHeaderFontAndBothAreWritten) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  chart.GetHeader().GetFont().SetSize(10);
  chart.GetFooter().GetFont().SetSize(10);
  LabelPropertiesDialog dialog(&info, &chart, 0, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    m_driver.SelectPage(dialog.GetPlotSheet(), 1);
    CPropertyPage& font = *dialog.GetPlotSheet().GetActivePage();
    m_driver.ChooseComboEntry(font, 12055, ui::test::Driver::Get<CComboBox>(font, 12055).FindStringExact(-1, "18"));
    dialog.SelectItem(dialog.GetTree().GetNextItem(dialog.GetTree().GetChildItem(dialog.GetTree().GetRootItem()),
                                                   TVGN_NEXT));
    EXPECT_EQ(dialog.GetTitleShown(), 1);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(chart.GetHeader().GetFont().GetSize(), 18);
  EXPECT_EQ(chart.GetFooter().GetFont().GetSize(), 10);
}

TEST_F(LabelDialogTest, AGridAloneEditsItsOwnFooter) {
  GridLayout& grid = Grid(1, 1);
  grid.SetFooter("Old");
  grid.SetFooterVisible(true);
  grid.SetFooterBackgroundColor(RGB(0, 0, 255));
  LabelPropertiesDialog dialog(nullptr, nullptr, 1, &grid);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(TreeTexts(dialog.GetTree()), (std::vector<std::string>{"Titles", "Header", "Footer"}));
    EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString("Footer"));
    EXPECT_FALSE(d.GetDlgItem(kApplyToAll)->IsWindowVisible()) << "a grid of one plot";
    CPropertyPage& page = *dialog.GetGridFooterPage();
    CString text;
    page.GetDlgItemText(12146, text);
    EXPECT_EQ(text, CString("Old"));
    EditRich(page, 12146, "Line one\r\nLine two");
    page.SendMessage(WM_COMMAND, 12648, 0);
    PickColour(page, 12010, kColourAutomatic);
    PickColour(page, 12032, kColourAutomatic);
    m_driver.Click(page, 12086);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(grid.GetFooter(), CString("Line one\r\nLine two"));
  EXPECT_EQ(grid.GetFooterAdjustment(), 2);
  EXPECT_EQ(grid.GetFooterBackgroundColor(), 0xFFFFFFFFu) << "no background";
  EXPECT_EQ(grid.GetFooterTextColor(), kColourAutomatic);
  EXPECT_FALSE(grid.IsFooterVisible());
}

// The alignment bar below the text field: left, centre and right in that
// order, one of them checked, its left edge 66 pixels left of the field's
// right end and 6 below it. A press aligns the whole text and is what the
// title keeps; a title opened right-aligned shows its button checked. The
// grid's title pages have the same bar.
TEST_F(LabelDialogTest, TheAlignmentBarAlignsTheTitleAndShowsItsAlignment) {
  const auto bar = [](CWnd& page) { return dynamic_cast<CToolBar*>(page.GetDlgItem(12199)); };
  const auto checked = [](CToolBar& b) {
    std::vector<UINT> ids;
    for (int i = 0; i < b.GetCount(); ++i)
      if (b.GetButtonStyle(i) & TBBS_CHECKED) ids.push_back(b.GetItemID(i));
    return ids;
  };
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  chart.GetHeader().SetText("One\r\nTwo");
  chart.GetHeader().SetTextAdjust(0);
  chart.GetFooter().SetTextAdjust(1);
  LabelPropertiesDialog dialog(&info, &chart, 0, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& page = *dialog.GetHeaderPage();
    CToolBar* align = bar(page);
    ASSERT_NE(align, nullptr) << "no alignment bar";
    ASSERT_EQ(align->GetCount(), 3);
    EXPECT_EQ(align->GetItemID(0), 12646u);
    EXPECT_EQ(align->GetItemID(1), 12648u);
    EXPECT_EQ(align->GetItemID(2), 12647u);
    EXPECT_EQ(checked(*align), std::vector<UINT>{12646});
    const CRect field = page.GetDlgItem(12146)->GetRectInParent();
    const CRect placed = align->GetRectInParent();
    EXPECT_EQ(placed.TopLeft(), CPoint(field.right - 66, field.bottom + 6));
    EXPECT_TRUE(align->IsWindowVisible());

    ASSERT_TRUE(align->OvPressButton(1));  // centre
    EXPECT_EQ(checked(*align), std::vector<UINT>{12648});
    PARAFORMAT format;
    format.dwMask = PFM_ALIGNMENT;
    dynamic_cast<CRichEditCtrl*>(page.GetDlgItem(12146))->GetParaFormat(format);
    EXPECT_EQ(format.wAlignment, PFA_CENTER);

    // The footer was right-aligned.
    dialog.SelectItem(dialog.GetTree().GetNextItem(dialog.GetTree().GetChildItem(dialog.GetTree().GetRootItem()),
                                                   TVGN_NEXT));
    EXPECT_EQ(checked(*align), std::vector<UINT>{12647});
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(chart.GetHeader().GetTextAdjust(), 2);
  EXPECT_EQ(chart.GetFooter().GetTextAdjust(), 1);

  GridLayout& grid = Grid(1, 1);
  grid.SetHeader("Grid");
  LabelPropertiesDialog gridDialog(nullptr, nullptr, 0, &grid);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CPropertyPage& page = *gridDialog.GetGridHeaderPage();
    CToolBar* align = bar(page);
    ASSERT_NE(align, nullptr) << "no alignment bar on the grid's title page";
    ASSERT_TRUE(align->OvPressButton(align->CommandToIndex(12647)));  // right
    EXPECT_EQ(checked(*align), std::vector<UINT>{12647});
    m_driver.Click(d, IDOK);
  });
  gridDialog.DoModal();
  EXPECT_EQ(grid.GetHeaderAdjustment(), 1);
}

// The Title page reaches lower than its template (its Border fields): the
// dialog grows so that each of its controls lies inside the page and above
// the rule over the buttons (a drop-down list counted at its closed box).
TEST_F(LabelDialogTest, TheTitlePageShowsItsBorderFieldsWholeAboveTheButtons) {
  constexpr int kSeparator = 12704;
  const int closedCombo = ui::DialogUnitsToPixels(CRect(0, 0, 0, 14)).Height();
  pagetest::PointsInfo& info = Single();
  LabelPropertiesDialog dialog(&info, info.ChartOf(), 0, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CWnd* page = dialog.GetHeaderPage();
    ASSERT_TRUE(page->IsWindowVisible());
    CRect pageRect, rule;
    page->GetWindowRect(&pageRect);
    d.GetDlgItem(kSeparator)->GetWindowRect(&rule);
    int fields = 0;
    for (CWnd* control : page->GetChildren()) {
      if (!control->IsWindowVisible()) continue;
      CRect r;
      control->GetWindowRect(&r);
      if (control->GetWidgetKind() == ui::WidgetKind::ComboBox) r.bottom = r.top + closedCombo;
      EXPECT_LE(r.bottom, pageRect.bottom) << "control " << control->GetDlgCtrlID();
      EXPECT_LE(r.bottom, rule.top) << "control " << control->GetDlgCtrlID();
      EXPECT_LE(r.right, pageRect.right) << "control " << control->GetDlgCtrlID();
      fields += control->GetDlgCtrlID() == 12045 || control->GetDlgCtrlID() == 12140;
    }
    EXPECT_EQ(fields, 2) << "the border style and width are shown";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

}  // namespace
