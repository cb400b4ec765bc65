// Property sheets and wizards from page templates, driven headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CPropertySheet.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"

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

}  // namespace
