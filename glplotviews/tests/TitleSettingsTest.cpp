// The title tab and its handler over a plot's header and footer: the title
// tab stays in place between them, its fields check their numbers, Apply
// carries the working title and font into the plot's label.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/pages/TitleSettings.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/window/BasicControls.h"
#include "platform/window/StaticStyles.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

// Serves as the view whose properties the dialog edits. A test fills the list before ShowDialog,
// and the handlers are offered in list order under their names. Those names are what ShowDialog
// takes as its second argument; an empty one leads to the preferred "Header".
struct TitlesView : OvPropertyHandlerAdder {
  std::vector<std::pair<std::string, std::shared_ptr<OvPlot::OvSettingsHandler>>> handlers;
  void AddProperties(OvSettingsDialog* dialog) override {
    for (auto& [t, h] : handlers) dialog->AddSettingsHandler(t.c_str(), h);
  }
  std::string GetPreferredActiveHandler() override { return "Header"; }
};

// What typing into the title's text box tells its page.
void EditText(CWnd& page, const char* text) {
  auto* box = dynamic_cast<CRichEditCtrl*>(page.GetDlgItem(IDC_TITLE_TEXT));
  // A fatal assertion leaves only this helper, not the test that called it, so the caller goes on
  // with its own checks.
  ASSERT_NE(box, nullptr);
  box->SetWindowText(text);
  // The page learns of the change through a WM_COMMAND built here the way a control reports to its
  // parent: id in the low word, EN_CHANGE in the high word, the control's handle in lParam.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_TEXT, EN_CHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
}

// Gives an empty string when no tip is up, so a test can compare the text without a null check.
std::string TipText() {
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  return tip ? std::string(tip->GetBodyText()) : std::string();
}

// Holds two labels, a handler for each and a dialog of its own. The handlers get the helper's raw
// address, so the helper is declared before them and outlives the fixture's own references to
// them.
struct TitleFixture : ::testing::Test {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  boost::shared_ptr<OvPlot::OvMultiLineLabel> header = boost::make_shared<OvPlot::OvMultiLineLabel>();
  boost::shared_ptr<OvPlot::OvMultiLineLabel> footer = boost::make_shared<OvPlot::OvMultiLineLabel>();
  std::shared_ptr<OvPlot::TitleHandler> hHeader, hFooter;
  TitlesView view;
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();

  void SetUp() override {
    header->SetText("Scores", false);
    header->SetAttachPoint(OvPlot::AttachEnum::BottomRight);
    // This width is the value the working copy must still have after a rejected "0" in
    // FieldsAndApply.
    header->SetBorderWidth(1);
    footer->SetText("t[1]", false);
    hHeader = std::make_shared<OvPlot::TitleHandler>(header, &helper);
    hFooter = std::make_shared<OvPlot::TitleHandler>(footer, &helper);
    view.handlers = {{"Header", hHeader}, {"Footer", hFooter}};
    // The tip is reached through static calls and so is shared between tests; it is removed here
    // and in TearDown so that TipText can't read one left by an earlier test.
    InfoTipWnd::DestroyMessageTip();
  }
  void TearDown() override {
    // The dialog lets go of its handlers and is destroyed while the labels, the handlers and the
    // helper, which are members, still exist.
    dialog->ClearPropertiesHandler();
    dialog.reset();
    InfoTipWnd::DestroyMessageTip();
  }
};

TEST_F(TitleFixture, HeaderThenFooterKeepsTheTitleTab) {
  dialog->ShowDialog(&view, "");
  OvSettingsPropertySheet& sheet = dialog->GetSheet();
  ASSERT_EQ(sheet.GetPageCount(), 2);
  // The first tab is one page object shared by the title handlers, while the font tab belongs to
  // the single handler, hence the two ways of finding the expected page.
  EXPECT_EQ(sheet.GetPage(0), GetTitlePage());
  EXPECT_EQ(sheet.GetPage(1), hHeader->GetFontPage());
  OvTitlePage& page = *GetTitlePage();
  CString text;
  page.GetDlgItemText(IDC_TITLE_TEXT, text);
  EXPECT_STREQ(text, "Scores");
  auto& anchor = driver.Get<CComboBox>(page, IDC_TITLE_ANCHOR);
  // GetCurSel gives -1 when nothing is selected, which must not reach GetLBText as an index.
  ASSERT_GE(anchor.GetCurSel(), 0);
  anchor.GetLBText(anchor.GetCurSel(), text);
  EXPECT_STREQ(text, OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::BottomRight));
  // Filling the controls from the title must not count as an edit.
  EXPECT_FALSE(hHeader->IsChanged());

  dialog->ShowDialog(&view, "Footer");
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), GetTitlePage());
  // The footer takes the shared page over from the header: one reference remains after the switch,
  // not two.
  EXPECT_EQ(GetTitlePage()->CountRefs(), 1u);
  EXPECT_EQ(sheet.GetPage(1), hFooter->GetFontPage());
  // The reference taken before the switch is still good, because the same page object was refilled
  // with the footer's values.
  page.GetDlgItemText(IDC_TITLE_TEXT, text);
  EXPECT_STREQ(text, "t[1]");
  EXPECT_FALSE(hFooter->IsChanged());
}

TEST_F(TitleFixture, FieldsAndApply) {
  dialog->ShowDialog(&view, "");
  OvTitlePage& page = *GetTitlePage();
  // Zero is below the minimum of 1: the tip appears, the working width stays at 1 and the handler
  // remains unchanged.
  driver.ReplaceText(page, IDC_TITLE_BORDER_WIDTH, "0");
  EXPECT_EQ(TipText(), "Width must be 1 or more");
  EXPECT_FLOAT_EQ(hHeader->Working().GetBorderWidth(), 1.0f);
  EXPECT_FALSE(hHeader->IsChanged());
  driver.ReplaceText(page, IDC_TITLE_BORDER_WIDTH, "2.5");
  EXPECT_FLOAT_EQ(hHeader->Working().GetBorderWidth(), 2.5f);
  // Unlike the width, the margin accepts a negative number.
  driver.ReplaceText(page, IDC_TITLE_MARGIN, "-3");
  EXPECT_FLOAT_EQ(hHeader->Working().GetBorderMargin(), -3.0f);
  EditText(page, "New header");
  // Automatic from the picker is -1 for both text and border colour.
  page.SendMessage(CPN_SELENDOK, 0xFF000000u, IDC_TITLE_TEXT_COLOR);
  // As an unsigned 32-bit value -1 is 0xFFFFFFFF; the one pick for the text colour must reach the
  // border colour as well.
  EXPECT_EQ(hHeader->Working().GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(hHeader->Working().GetBorderColor(), 0xFFFFFFFFu);
  hHeader->GetFontPage()->OnStyleSelected("Bold");
  // Edits so far live in the working title; the plot's label keeps its old text until Apply.
  EXPECT_EQ(header->GetText(), "Scores");

  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_EQ(header->GetText(), "New header");
  EXPECT_FLOAT_EQ(header->GetBorderWidth(), 2.5f);
  EXPECT_FLOAT_EQ(header->GetBorderMargin(), -3.0f);
  EXPECT_EQ(header->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(header->GetFontInfo().style, OvPlot::Bold);
  // Once applied, the working title and the label agree again, and no connection to the helper is
  // left from the edits.
  EXPECT_FALSE(hHeader->IsChanged());
  EXPECT_EQ(helper.Connected(), 0);
}

// The text box shows the title as the plot draws it: its font, text and
// background colours and its alignment, which the tool bar's buttons also
// show and set (one of them checked at a time).
TEST_F(TitleFixture, TheTextBoxShowsTheTitlesFontColoursAndAlignment) {
  header->SetColor(0x00FF0000u);            // red, as 0x00RRGGBB
  header->SetBackgroundColor(0x000000FFu);  // blue
  // Value 2 is centred, as the checks for PFA_CENTER below show; value 1, expected after the right
  // button is pressed, is right-aligned.
  header->SetTextAdjust(OvPlot::OvLabelStyle::TextAdjust(2));
  OvPlot::FontInfo font = header->GetFontInfo();
  font.size = 14;
  font.style = OvPlot::Bold;
  header->SetFontInfo(font);
  // The handler from SetUp was built before these label changes, so a new one is made. The view's
  // list must be refilled too, since it still holds a pointer to the old one.
  hHeader = std::make_shared<OvPlot::TitleHandler>(header, &helper);
  view.handlers = {{"Header", hHeader}, {"Footer", hFooter}};
  dialog->ShowDialog(&view, "");
  OvTitlePage& page = *GetTitlePage();
  auto* box = dynamic_cast<CRichEditCtrl*>(page.GetDlgItem(IDC_TITLE_TEXT));
  ASSERT_NE(box, nullptr);
  // Asks the control itself for its paragraph alignment, so the checks cover what is displayed and
  // not just the handler's value.
  auto alignment = [box] {
    PARAFORMAT format;
    format.dwMask = PFM_ALIGNMENT;
    box->GetParaFormat(format);
    return format.wAlignment;
  };
  CToolBar& bar = page.GetAlignmentBar();
  ASSERT_NE(bar.GetSafeHwnd(), nullptr);
  ASSERT_EQ(bar.GetCount(), 3);
  // Collects every checked button, so comparing with a list of one id also proves that no second
  // button is checked.
  auto checked = [&bar] {
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
      if (bar.GetButtonStyle(i) & TBBS_CHECKED) ids.push_back(bar.GetItemID(i));
    return ids;
  };
  EXPECT_EQ(alignment(), PFA_CENTER);
  EXPECT_EQ(checked(), std::vector<UINT>{IDC_TITLE_ALIGN_CENTER});
  // The title's text itself in its colour and font, as the plot draws it.
  CHARFORMAT format;
  // The character format is read from the selection, so the whole text is selected first (0 to -1)
  // and the selection is collapsed again afterwards.
  box->SetSel(0, -1);
  box->GetSelectionCharFormat(format);
  box->SetSel(0, 0);
  // The title's 0x00FF0000 has red in the high byte, while a COLORREF has it in the low one, so
  // the control must report 0x000000FF, which is RGB(255, 0, 0).
  EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
  EXPECT_EQ(format.dwEffects & CFE_BOLD, CFE_BOLD);
  // Rich edit heights are in twips, twenty to a point: 14 points give 280.
  EXPECT_EQ(format.yHeight, 14 * 20);
  EXPECT_EQ(std::string(format.szFaceName), font.name);
  EXPECT_EQ(box->GetBackgroundColor(), RGB(0, 0, 255));
  // The control's window font is separate from the format of its characters, so it is checked on
  // its own.
  LOGFONT shown{};
  ASSERT_NE(box->GetFont(), nullptr);
  box->GetFont()->GetLogFont(&shown);
  EXPECT_EQ(shown.lfWeight, 700);
  // A negative height in a LOGFONT asks for a character height instead of a cell height.
  EXPECT_LT(shown.lfHeight, 0);
  EXPECT_EQ(std::string(shown.lfFaceName), font.name);
  // Under the text box, 66 pixels left of its right edge.
  const CRect field = box->GetRectInParent(), place = bar.GetRectInParent();
  EXPECT_EQ(place.left, field.right - 66);
  EXPECT_EQ(place.top, field.bottom + 6);
  EXPECT_FALSE(hHeader->IsChanged());

  // The second press lands on a button already checked, which must stay checked and not toggle
  // off.
  for (int press = 0; press < 2; ++press) page.SendMessage(WM_COMMAND, IDC_TITLE_ALIGN_RIGHT, 0);
  EXPECT_EQ(alignment(), PFA_RIGHT);
  EXPECT_EQ(checked(), std::vector<UINT>{IDC_TITLE_ALIGN_RIGHT});
  EXPECT_EQ(int(hHeader->Working().GetTextAdjust()), 1);
  EXPECT_TRUE(hHeader->IsChanged());
  // Two presses still leave a single connection to the helper.
  EXPECT_EQ(helper.Connected(), 1);
  // The automatic colour: the text box in the desktop's own colours.
  page.SendMessage(CPN_SELENDOK, 0xFF000000u, IDC_TITLE_BACKGROUND);
  EXPECT_EQ(box->GetBackgroundColor(), GetSysColor(COLOR_WINDOW));
}

TEST_F(TitleFixture, CancelKeepsTheTitle) {
  dialog->ShowDialog(&view, "");
  EditText(*GetTitlePage(), "Other");
  GetTitlePage()->SendMessage(WM_COMMAND, IDC_TITLE_ALIGN_RIGHT, 0);
  // Cancel has to undo on both sides: the label was not touched, and the working title goes back
  // to the label's text and alignment.
  driver.Click(*dialog, IDCANCEL);
  EXPECT_EQ(header->GetText(), "Scores");
  EXPECT_EQ(hHeader->Working().GetText(), "Scores");
  EXPECT_EQ(hHeader->Working().GetTextAdjust(), header->GetTextAdjust());
  EXPECT_EQ(helper.Connected(), 0);
}

}  // namespace

#include "glplot/styles/OvLegend.h"
#include "glplotviews/pages/LegendSettings.h"
#include "glplotviews/settings/NoPropertiesPage.h"

namespace {

// Adds a legend as a third entry after the two titles, so tests can switch between tabs of
// different kinds.
struct LegendFixture : TitleFixture {
  boost::shared_ptr<OvPlot::OvLegend> legend = boost::make_shared<OvPlot::OvLegend>();
  std::shared_ptr<OvPlot::LegendHandler> hLegend;
  void SetUp() override {
    // The base SetUp assigns the whole handler list, so it must run first; a legend pushed before
    // it would be lost.
    TitleFixture::SetUp();
    // With the default switched off, the legend's own visible flag decides, and the check box
    // starts out checked.
    legend->SetUseDefaultVisibility(false);
    legend->SetVisible(true);
    hLegend = std::make_shared<OvPlot::LegendHandler>(legend, &helper);
    view.handlers.push_back({"Legend", hLegend});
  }
};

TEST_F(LegendFixture, ShowLegendAndColours) {
  dialog->ShowDialog(&view, "Legend");
  OvLegendPage& page = *GetLegendPage();
  ASSERT_TRUE(page.GetSafeHwnd());
  EXPECT_EQ(driver.Get<CButton>(page, IDC_LEGEND_SHOW).GetCheck(), BST_CHECKED);
  driver.Click(page, IDC_LEGEND_SHOW);
  EXPECT_FALSE(hLegend->Working().IsUseDefaultVisibility());
  EXPECT_FALSE(hLegend->Working().IsLegendVisible());

  // The picker sends red as the COLORREF 0x000000FF, which the legend stores as 0x00FF0000. The
  // one pick sets both the border colour and the legend's colour.
  page.SendMessage(CPN_SELENDOK, 0x000000FF, IDC_LEGEND_BORDER_COLOR);
  EXPECT_EQ(hLegend->Working().GetBorderColor(), 0x00FF0000u);
  EXPECT_EQ(hLegend->Working().GetColor(), 0x00FF0000u);
  // Text that is not a number leaves the working margin as the legend has it.
  driver.ReplaceText(page, IDC_LEGEND_MARGIN, "abc");
  EXPECT_FLOAT_EQ(hLegend->Working().GetBorderMargin(), legend->GetBorderMargin());
  driver.ChooseComboEntry(page, IDC_LEGEND_ORIENTATION, 1);
  EXPECT_EQ(hLegend->Working().GetOrientation(), OvPlot::OvLegend::Horisontal);

  // OK carries the working legend into the plot's legend as Apply does for a title, and again
  // leaves no connection.
  driver.Click(*dialog, IDOK);
  EXPECT_FALSE(legend->IsLegendVisible());
  EXPECT_EQ(legend->GetColor(), 0x00FF0000u);
  EXPECT_EQ(legend->GetOrientation(), OvPlot::OvLegend::Horisontal);
  EXPECT_EQ(helper.Connected(), 0);
}

// The colour buttons of the title and legend tabs are colour pickers:
// they show the colours of the title or legend edited (in Windows colour
// order) and, after a pick, the colour picked.
TEST_F(LegendFixture, TheColourButtonsArePickersShowingTheColours) {
  // The handlers already exist here, so the colours are written to both the plot's object and the
  // handler's working one.
  for (OvPlot::OvMultiLineLabel* title : {header.get(), &hHeader->Working()}) {
    title->SetColor(0x00102030u);
    title->SetBackgroundColor(0x00405060u);
  }
  for (OvPlot::OvLegend* l : {legend.get(), &hLegend->Working()}) {
    l->SetBorderColor(0x00708090u);
    l->SetBackgroundColor(0x00A0B0C0u);
  }
  // Each expected colour is the stored one with red and blue swapped: 0x00102030 is shown as
  // 0x00302010.
  struct Case {
    const char* node;
    bool legendTab;
    UINT id;
    COLORREF shown;
  } cases[] = {{"Header", false, IDC_TITLE_TEXT_COLOR, 0x00302010u},
               {"Header", false, IDC_TITLE_BACKGROUND, 0x00605040u},
               {"Legend", true, IDC_LEGEND_BORDER_COLOR, 0x00908070u},
               {"Legend", true, IDC_LEGEND_BACKGROUND, 0x00C0B0A0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    dialog->ShowDialog(&view, c.node);
    // Both branches are cast to CWnd* because the conditional operator needs a common type for the
    // two unrelated page pointers.
    CWnd* page = c.legendTab ? static_cast<CWnd*>(GetLegendPage()) : static_cast<CWnd*>(GetTitlePage());
    ASSERT_TRUE(page->GetSafeHwnd());
    auto* picker = dynamic_cast<CColourPickerXP*>(page->GetDlgItem(c.id));
    ASSERT_NE(picker, nullptr) << "the button is a colour picker";
    EXPECT_EQ(picker->GetColor(), c.shown);
    page->SendMessage(CPN_SELENDOK, 0x00336699, c.id);
    // The message went to the page, not to the button, so the button's new colour shows that the
    // page passed the pick on to it.
    EXPECT_EQ(picker->GetColor(), COLORREF(0x00336699));
  }
  // The pick 0x00336699 is stored as 0x00996633. The header's colour is read after the dialog has
  // moved on to the legend, so an unapplied pick must survive the change of tab.
  EXPECT_EQ(hHeader->Working().GetColor(), 0x00996633u);
  EXPECT_EQ(hLegend->Working().GetBackgroundColor(), 0x00996633u);
}

// The groups of the legend and title tabs have their headings and their
// etched rules; the rules widen with the page, and the legend border's
// margin and width keep to its right edge.
TEST_F(LegendFixture, TheGroupsHaveHeadingsAndRulesThatFollowThePage) {
  struct Group {
    const char* node;
    bool legendTab;
    std::vector<UINT> rules;
    std::vector<const char*> headings;
  } groups[] = {{"Legend", true, {15120, 15121, 15122}, {"Placement", "Color", "Border"}},
                {"Header", false, {15095, 15088, 15092}, {"Title", "Color", "Border"}}};
  for (const Group& g : groups) {
    SCOPED_TRACE(g.node);
    dialog->ShowDialog(&view, g.node);
    CWnd* page = g.legendTab ? static_cast<CWnd*>(GetLegendPage()) : static_cast<CWnd*>(GetTitlePage());
    ASSERT_TRUE(page->GetSafeHwnd());
    for (UINT id : g.rules) {
      auto* rule = dynamic_cast<CStatic*>(page->GetDlgItem(static_cast<int>(id)));
      ASSERT_NE(rule, nullptr) << id;
      // The low five bits of a static control's style hold its type; the mask drops the other
      // style bits before comparing.
      EXPECT_EQ(rule->GetStyle() & 0x1F, SS_ETCHEDHORZ) << id;
    }
    std::vector<std::string> texts;
    for (CWnd* child : page->GetChildren()) {
      CString text;
      child->GetWindowText(text);
      // Only static controls count as headings, so a button or box with the same text can't
      // satisfy the search below.
      if (dynamic_cast<CStatic*>(child) != nullptr) texts.emplace_back(text.GetString());
    }
    for (const char* heading : g.headings)
      EXPECT_NE(std::find(texts.begin(), texts.end(), heading), texts.end()) << heading;
  }
  if (!GetTitlePage()->GetDlgItem(15089)) ADD_FAILURE() << "the title tab's colour heading";

  dialog->ShowDialog(&view, "Legend");
  OvLegendPage& page = *GetLegendPage();
  // Window rectangles are in screen coordinates; converting them to the page's own makes the
  // places before and after the resize comparable.
  auto place = [&page](UINT id) {
    CRect r;
    page.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
    page.ScreenToClient(&r);
    return r;
  };
  CRect size;
  page.GetClientRect(&size);
  const UINT moving[] = {15111, IDC_LEGEND_MARGIN, 15113, IDC_LEGEND_WIDTH};
  std::vector<CRect> before;
  // The places must be taken before MoveWindow, as the checks compare against them.
  for (UINT id : moving) before.push_back(place(id));
  const CRect rule = place(15121), fixed = place(IDC_LEGEND_BORDER_VISIBLE);
  // Width and height grow by different amounts, 60 and 30, so a control that wrongly followed the
  // height would show in its top edge.
  page.MoveWindow(CRect(0, 0, size.Width() + 60, size.Height() + 30));
  for (std::size_t i = 0; i < std::size(moving); ++i) {
    const CRect now = place(moving[i]);
    // These controls shift by the full 60 pixels and keep their width and top.
    EXPECT_EQ(now.left, before[i].left + 60) << moving[i];
    EXPECT_EQ(now.Width(), before[i].Width()) << moving[i];
    EXPECT_EQ(now.top, before[i].top) << moving[i];
  }
  // The rule stretches where the fields move: its left edge stays and its right edge gains 60. The
  // check box on the left doesn't move at all.
  EXPECT_EQ(place(15121).left, rule.left);
  EXPECT_EQ(place(15121).right, rule.right + 60);
  EXPECT_EQ(place(IDC_LEGEND_BORDER_VISIBLE), fixed);
}

TEST_F(LegendFixture, FontTabStaysActiveFromTitleToLegend) {
  dialog->ShowDialog(&view, "Header");
  OvSettingsPropertySheet& sheet = dialog->GetSheet();
  sheet.SetActivePage(hHeader->GetFontPage());
  dialog->ShowDialog(&view, "Legend");
  // Each handler has a font page of its own, so it is the choice of tab that carries over, not the
  // page object.
  EXPECT_EQ(sheet.GetActivePage(), hLegend->GetFontPage());
  dialog->ShowDialog(&view, "Header");
  // The same holds for the first tab: leaving the header with its title page active opens the
  // legend on the legend page.
  sheet.SetActivePage(GetTitlePage());
  dialog->ShowDialog(&view, "Legend");
  EXPECT_EQ(sheet.GetActivePage(), GetLegendPage());
}

}  // namespace

namespace {

// The process-wide dialog is destroyed at exit after the process-wide
// pages; it is left with its no-properties page shown (hidden dialogs hold
// no handlers) so that the exit of the test program destroys both.
TEST(SettingsDialogInstance, IsOneDialogAndSurvivesExitWithPagesShown) {
  ui::test::Driver driver;
  // The dialog from Instance() outlives this test, so the helper, label and view it is given are
  // static and don't end with the test body.
  static BasePropertyPageHelper helper;
  static auto label = boost::make_shared<OvPlot::OvMultiLineLabel>();
  static TitlesView view;
  view.handlers = {{"Header", std::make_shared<OvPlot::TitleHandler>(label, &helper)}};
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  EXPECT_EQ(dialog, OvSettingsDialog::Instance());
  dialog->ShowDialog(&view, "");
  EXPECT_EQ(dialog->GetSheet().GetPage(0), GetTitlePage());
  // The dialog is visible at this point, so the toggle hides it. Its sheet then falls back to the
  // no-properties page and the last reference to the title page is dropped.
  dialog->ToggleWindow(&view, "");
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->GetSheet().GetPage(0), GetNoPropertiesPage());
  EXPECT_EQ(GetTitlePage()->CountRefs(), 0u);
}

}  // namespace
