// Property sheets and wizards from page templates, driven headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

constexpr UINT kIddPageA = 4200;
constexpr UINT kIddPageB = 4201;
constexpr UINT kIdValue = 1100;

void RegisterPageTemplate(UINT id, const char* caption) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = CRect(0, 0, 150, 80);
  t.style = WS_CHILD;
  t.controls = {{ui::WidgetKind::Edit, kIdValue, "", CRect(5, 5, 100, 17), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 ui::AnchorTopLeft}};
  ui::DialogTemplates::Register(t);
}

class NumberPage : public CPropertyPage {
public:
  NumberPage(UINT id, std::vector<std::string>& log) : CPropertyPage(id), m_log(log) {}
  int value = 1;
  int applied = -1;
  LRESULT nextAnswer = 0;

  BOOL OnSetActive() override {
    m_log.push_back("set " + std::to_string(GetTemplateId()));
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    m_log.push_back("kill " + std::to_string(GetTemplateId()));
    return CPropertyPage::OnKillActive();
  }
  BOOL OnApply() override {
    applied = value;
    m_log.push_back("apply " + std::to_string(GetTemplateId()));
    return CPropertyPage::OnApply();
  }
  LRESULT OnWizardNext() override { return nextAnswer; }

protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kIdValue, value);
    DDV_MinMaxInt(dx, value, 0, 100);
  }

private:
  std::vector<std::string>& m_log;
};

class PropertySheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPageTemplate(kIddPageA, "First");
    RegisterPageTemplate(kIddPageB, "Second");
  }
  ui::test::Driver driver;
  std::vector<std::string> log;
};

TEST_F(PropertySheetTest, ShownPagesApplyOnOkAndInvalidDataKeepsThePage) {
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet sheet("Options");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  driver.ScriptSheet([&](CPropertySheet& s) {
    EXPECT_FALSE(s.IsApplyEnabled());
    driver.ReplaceText(*s.GetActivePage(), kIdValue, "500");
    // Out of range: the page does not let go.
    driver.SelectPage(s, 1);
    EXPECT_EQ(s.GetActiveIndex(), 0);
    driver.ReplaceText(*s.GetActivePage(), kIdValue, "5");
    s.GetActivePage()->SetModified(TRUE);
    EXPECT_TRUE(s.IsApplyEnabled());
    driver.SelectPage(s, 1);
    EXPECT_EQ(s.GetActivePage(), &b);
    driver.ReplaceText(b, kIdValue, "6");
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(a.applied, 5);
  EXPECT_EQ(b.applied, 6);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"set 4200", "kill 4200", "kill 4200", "set 4201", "kill 4201",
                                           "apply 4200", "apply 4201"}));
}

TEST_F(PropertySheetTest, PagesNeverShownAreNotAppliedAndCancelAppliesNothing) {
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet sheet("Options");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  driver.ScriptSheet([&](CPropertySheet& s) { driver.Click(s, IDOK); });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(a.applied, 1);
  EXPECT_EQ(b.applied, -1);
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.ReplaceText(*s.GetActivePage(), kIdValue, "9");
    driver.Click(s, IDCANCEL);
  });
  a.applied = -1;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(a.applied, -1);
  EXPECT_EQ(a.value, 1);
}

TEST_F(PropertySheetTest, WizardMovesWithNextAndBackAndEndsWithFinish) {
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet wizard("Wizard");
  wizard.SetWizardMode();
  wizard.AddPage(&a);
  wizard.AddPage(&b);
  driver.ScriptSheet([&](CPropertySheet& s) {
    s.SetWizardButtons(PSWIZB_NEXT);
    a.nextAnswer = -1;  // the page keeps the user here
    driver.Click(s, ID_WIZNEXT);
    EXPECT_EQ(s.GetActiveIndex(), 0);
    a.nextAnswer = 0;
    driver.Click(s, ID_WIZNEXT);
    EXPECT_EQ(s.GetActiveIndex(), 1);
    s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    driver.Click(s, ID_WIZBACK);
    EXPECT_EQ(s.GetActiveIndex(), 0);
    driver.Click(s, ID_WIZNEXT);
    driver.Click(s, ID_WIZFINISH);
  });
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(PropertySheetTest, ChildSheetShowsItsStartPageInsideTheParentWithoutButtons) {
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet sheet("", nullptr, 1);
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
  EXPECT_FALSE(sheet.Create(&host)) << "a second window is refused";
  EXPECT_EQ(sheet.GetParent(), &host);
  EXPECT_TRUE((sheet.GetStyle() & WS_CHILD) != 0);
  EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
  EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
  EXPECT_EQ(sheet.GetActivePage(), &b);
  EXPECT_EQ(a.m_hWnd, nullptr);
  EXPECT_TRUE(sheet.SetActivePage(0));
  EXPECT_NE(a.m_hWnd, nullptr);
  EXPECT_EQ(a.GetParent(), &sheet);
  sheet.DestroyWindow();
  host.DestroyWindow();
}

// The tab row of a sheet inside a dialog: one tab per page, left to right
// above the page area with the page's caption; a click on a tab shows its
// page unless the page on screen refuses to let go.
TEST_F(PropertySheetTest, ChildSheetTabsShowTheirPagesWhenClicked) {
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet sheet("");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(sheet.GetPageCaption(0), CString("First"));
  EXPECT_EQ(sheet.GetPageCaption(1), CString("Second"));
  const CRect first = sheet.GetTabRect(0), second = sheet.GetTabRect(1);
  CRect page;
  a.GetWindowRect(&page);
  sheet.ScreenToClient(&page);
  ASSERT_FALSE(first.IsRectEmpty());
  EXPECT_EQ(first.right, second.left);
  EXPECT_EQ(first.top, second.top);
  EXPECT_LE(first.bottom, page.top + 1) << "the tabs lie above the page";
  EXPECT_TRUE(sheet.GetTabRect(2).IsRectEmpty());

  struct Case {
    const char* what;
    CRect tab;
    const char* value;  // typed into the page on screen first
    int shown;
  };
  const Case cases[] = {
      {"the second tab", second, "5", 1},
      {"the first tab", first, "7", 0},
      {"a page with a bad value keeps its place", second, "500", 0},
  };
  for (const Case& c : cases) {
    driver.ReplaceText(*sheet.GetActivePage(), kIdValue, c.value);
    driver.PressMouse(sheet, c.tab.CenterPoint());
    driver.ReleaseMouse(sheet, c.tab.CenterPoint());
    EXPECT_EQ(sheet.GetActiveIndex(), c.shown) << c.what;
    EXPECT_TRUE(sheet.GetActivePage()->IsWindowVisible()) << c.what;
  }
  driver.ReplaceText(*sheet.GetActivePage(), kIdValue, "1");
  sheet.DestroyWindow();
  host.DestroyWindow();
}

// The tab row with the keyboard focus (Tab reaches a sheet made as a
// child) draws a dotted frame in the caption's colour inside the shown
// page's tab, and only there; without the focus no tab has one. The mark
// follows the shown page and goes when the focus moves into the page.
TEST_F(PropertySheetTest, TheTabRowWithTheFocusMarksTheShownPagesTab) {
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  NumberPage a(kIddPageA, log), b(kIddPageB, log);
  CPropertySheet sheet("");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  // Whether a tab shows the mark: the recorded call at its place, its
  // top-left dot black and the next one left out; and the marks drawn.
  const auto look = [&](int tab) {
    const CRect box = sheet.GetTabRect(tab);
    return windowtest::LookForFocusMark(sheet, CRect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 2));
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    int shown;
    bool focused;
  };
  const Case cases[] = {
      {"without the focus", [] {}, 0, false},
      {"the focus on the tab row", [&] { sheet.SetFocus(); }, 0, true},
      {"another page shown", [&] { sheet.SetActivePage(1); sheet.SetFocus(); }, 1, true},
      {"the focus in the page", [&] { sheet.GetActivePage()->GetDlgItem(kIdValue)->SetFocus(); }, 1, false},
  };
  for (const Case& c : cases) {
    c.act();
    ASSERT_EQ(sheet.GetActiveIndex(), c.shown) << c.what;
    const windowtest::FocusMarkSight shown = look(c.shown), other = look(1 - c.shown);
    EXPECT_EQ(shown.recorded, c.focused) << c.what;
    EXPECT_EQ(shown.drawn, c.focused) << c.what;
    EXPECT_EQ(shown.marks, c.focused ? 1 : 0) << c.what;
    EXPECT_FALSE(other.recorded || other.drawn) << c.what << ": the other tab";
  }
  sheet.DestroyWindow();
  host.DestroyWindow();
}

// A page whose template is smaller than its controls reach (drawn too
// small, or a drop-down list whose closed box stands at the bottom) makes
// the page area large enough to hold them with the template's margin, every
// page fills that area, and the size a parent lays the sheet out at holds
// it with the tab row. A hidden control does not count.
TEST_F(PropertySheetTest, PagesFillAnAreaThatHoldsTheControlsTheirTemplatesCutOff) {
  constexpr UINT kTallPage = 4202, kWidePage = 4203, kHiddenPage = 4204;
  struct Case {
    const char* what;
    UINT id;
    ui::ControlTemplate control;
    CSize unitsNeeded;  // the page's size in dialog units
  };
  const Case cases[] = {
      {"an edit below the template", kTallPage,
       {ui::WidgetKind::Edit, kIdValue, "", CRect(5, 75, 60, 87), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
       CSize(150, 94)},
      {"a drop-down list at its closed height", kTallPage,
       {ui::WidgetKind::ComboBox, kIdValue, "", CRect(5, 70, 60, 150), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
       CSize(150, 91)},
      {"a rule past the right edge", kWidePage,
       {ui::WidgetKind::Static, kIdValue, "", CRect(70, 11, 220, 12), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
       CSize(227, 80)},
      {"a hidden control", kHiddenPage,
       {ui::WidgetKind::Edit, kIdValue, "", CRect(5, 100, 60, 112), WS_CHILD, ui::AnchorTopLeft}, CSize(150, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::DialogTemplate t;
    t.id = c.id;
    t.caption = "Cut";
    t.rect = CRect(0, 0, 150, 80);
    t.style = WS_CHILD;
    t.controls = {c.control};
    ui::DialogTemplates::Register(t);
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    NumberPage small(kIddPageA, log), cut(c.id, log);
    CPropertySheet sheet("");
    sheet.AddPage(&small);
    sheet.AddPage(&cut);
    ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
    const CRect needed = ui::DialogUnitsToPixels(CRect(CPoint(0, 0), c.unitsNeeded));
    const CSize sheetSize = sheet.GetChildSheetSize();
    for (int index : {0, 1}) {
      ASSERT_TRUE(sheet.SetActivePage(index));
      CRect page;
      sheet.GetPage(index)->GetWindowRect(&page);
      EXPECT_EQ(page.Width(), needed.Width()) << "page " << index;
      EXPECT_EQ(page.Height(), needed.Height()) << "page " << index;
      sheet.ScreenToClient(&page);
      EXPECT_LE(page.right, sheetSize.cx) << "page " << index;
      EXPECT_LE(page.bottom, sheetSize.cy) << "page " << index;
    }
    CRect made;
    sheet.GetWindowRect(&made);
    EXPECT_EQ(made.Size(), sheetSize) << "the sheet is made at the size it needs";
    sheet.DestroyWindow();
    host.DestroyWindow();
  }
}

}  // namespace
