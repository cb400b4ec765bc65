// The page base, its sheet and the properties dialog frame: which pages an
// apply reaches and in what order, which sheet the tree selection shows,
// and the button row (read from the window models).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CmdUIUpdate.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/pages/PropertiesDialog.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

using namespace PlotPageIds;

// A page that logs its applies and may refuse them.
class LogPage : public PlotSettingsPropertyPage {
public:
  // The page keeps a reference to the log, so the vector must outlive it. Left at its default,
  // help gives the page no help topic: in the button test page one passes 42 and enables Help,
  // page two passes nothing and disables it.
  LogPage(std::string name, std::vector<std::string>& log, unsigned help = 0xFFFFFFFFu)
      : PlotSettingsPropertyPage(kDefaultPage, 0, nullptr, help), m_name(std::move(name)), m_log(log) {}
  BOOL OnApply() override {
    // Logged before the refusal check, so a refused apply still leaves its entry.
    m_log.push_back("apply " + m_name);
    if (refuse) return FALSE;
    return PlotSettingsPropertyPage::OnApply();
  }
  // Public so that a test can make the same page refuse one apply and accept the next.
  bool refuse = false;

private:
  std::string m_name;
  // Several pages write to one vector, which is what makes the order between them visible.
  std::vector<std::string>& m_log;
};

// A page with its own operation for all plots. It counts those calls instead of logging them, so a
// test can tell which of the two routes the sheet took.
class ToAllPage : public LogPage {
public:
  using LogPage::LogPage;
  BOOL OnApplyToAll() override {
    ++toAll;
    // The qualified call goes past LogPage::OnApply, so the log gets no "apply" entry on this
    // route.
    return PlotSettingsPropertyPage::OnApply();
  }
  int toAll = 0;
};

TEST(PlotSettingsPropertySheetTest, AppliesChangedPagesInOrderAndStopsAtTheFirstRefusal) {
  std::vector<std::string> log;
  LogPage a("a", log), b("b", log), c("c", log);
  // Declared after the pages and therefore destroyed before them, so the sheet does not outlive
  // the pages added to it.
  PlotSettingsPropertySheet sheet("");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  EXPECT_FALSE(sheet.IsModified());
  // Having nothing to apply counts as success; FALSE is kept for a refusal.
  EXPECT_TRUE(sheet.ApplyChanges(false));
  EXPECT_TRUE(log.empty()) << "unchanged pages are skipped";

  // Page a stays unchanged throughout, so its absence from the log below shows that skipping is
  // decided page by page.
  b.Changed();
  c.Changed();
  EXPECT_TRUE(sheet.IsModified());
  b.refuse = true;
  EXPECT_FALSE(sheet.ApplyChanges(false));
  EXPECT_EQ(log, std::vector<std::string>{"apply b"});
  EXPECT_TRUE(b.IsChanged());
  EXPECT_TRUE(c.IsChanged()) << "the page after the refusal is neither applied nor unchanged";

  // Neither page is marked again: both kept their changed state through the refusal, so the second
  // round picks up b and then c.
  b.refuse = false;
  log.clear();
  EXPECT_TRUE(sheet.ApplyChanges(false));
  EXPECT_EQ(log, (std::vector<std::string>{"apply b", "apply c"}));
  EXPECT_FALSE(sheet.IsModified());
}

TEST(PlotSettingsPropertySheetTest, ApplyToAllUsesThePagesOwnOperationOrElseTheirApply) {
  std::vector<std::string> log;
  LogPage plain("plain", log);
  ToAllPage grid("grid", log);
  PlotSettingsPropertySheet sheet("");
  sheet.AddPage(&plain);
  sheet.AddPage(&grid);
  plain.Changed();
  grid.Changed();
  // TRUE selects the route through OnApplyToAll. The page named plain does not override it and
  // ends up in its ordinary OnApply, giving one log entry, while grid raises its counter to 1.
  EXPECT_TRUE(sheet.ApplyChanges(true));
  EXPECT_EQ(log, std::vector<std::string>{"apply plain"}) << "a page without a grid operation applies to its plot";
  EXPECT_EQ(grid.toAll, 1);
  EXPECT_FALSE(plain.IsChanged());
  EXPECT_FALSE(grid.IsChanged());
}

// A dialog with the tree  Root (sheet 1)  > Child (none), Second (sheet 2),
// Loose (none).
class TestDialog : public PropertiesDialog {
public:
  TestDialog(PlotInfo* info, bool hideApplyToAll, std::vector<std::string>& log)
      : PropertiesDialog(info, nullptr), one("one", log, 42), two("two", log), m_hide(hideApplyToAll) {
    // Multiple selection is needed for the Ctrl clicks in the selection test.
    GetTree().EnableMultiSelect(true);
  }
  // A change on either sheet counts, including the one not shown at the moment.
  BOOL CanApply() override { return m_first.IsModified() || m_second.IsModified(); }
  BOOL CanApplyToAll() override { return CanApply(); }
  // Keeps each notification with its items, so tests can check both what was handed over and that
  // no call was made.
  void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items) override {
    selections.push_back({sheet, items});
  }
  // Both sheets are applied whichever is shown. Unchanged pages are skipped, so a change on page
  // one alone logs just "apply one".
  void OnApply() override {
    m_first.ApplyChanges(false);
    m_second.ApplyChanges(false);
  }

  // The pages are declared before the sheets below, so they are destroyed after them.
  LogPage one, two;
  // Null until OnInitDialog inserts the items, so tests read them from inside the modal script.
  HTREEITEM root = nullptr, child = nullptr, second = nullptr, loose = nullptr;
  std::vector<std::pair<CWnd*, std::vector<HTREEITEM>>> selections;
  PlotSettingsPropertySheet m_first{""}, m_second{""};

protected:
  // The base runs first, then the tree is filled, the sheets are tied to their items and laid out,
  // and the selection comes last, when the sheets it may show are registered.
  BOOL OnInitDialog() override {
    PropertiesDialog::OnInitDialog();
    if (m_hide) HideApplyToAll();
    root = GetTree().InsertItem("Root");
    child = GetTree().InsertItem("Child", root);
    second = GetTree().InsertItem("Second");
    loose = GetTree().InsertItem("Loose");
    m_first.AddPage(&one);
    m_second.AddPage(&two);
    // Only Root and Second get a sheet. Child has to find this one through its parent, and Loose
    // has no ancestor to ask.
    AddSheet(&m_first, root, false);
    AddSheet(&m_second, second, true);
    LayoutSheets();
    SelectItem(child);
    return TRUE;
  }

private:
  // Remembered from the constructor because the button is hidden later, in OnInitDialog.
  bool m_hide;
};

class PropertiesDialogTest : public pagetest::PageFixture {
protected:
  // The tree's selection as a user makes it: item alone, or added with Ctrl.
  void Pick(OvPlotTreeCtrl& tree, HTREEITEM item, bool add) {
    // A tree item has no rectangle while it is hidden under a collapsed parent, as Child can be,
    // so it is brought into view first.
    tree.EnsureVisible(item);
    CRect r;
    // TRUE asks for the rectangle of the label alone, so its centre is a point on the text. A
    // failed assertion here leaves Pick, not the calling test.
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    m_driver.PressMouse(tree, r.CenterPoint(), add ? MK_CONTROL : 0);
    m_driver.ReleaseMouse(tree, r.CenterPoint());
  }
  // Converts to the dialog's client coordinates, so rectangles from two dialogs compare equal even
  // if the windows opened at different screen positions.
  static CRect RectOf(CWnd& dialog, int id) {
    CRect r;
    dialog.GetDlgItem(id)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(PropertiesDialogTest, TheTreeSelectionShowsTheSheetOfTheItemOrItsAncestorElseTheDefaultPage) {
  TestDialog dialog(&Single(), false, log);
  // The script is registered before DoModal, which does not return until the dialog closes; the
  // Cancel click at the script's end closes it.
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog&) {
    // Opened on the child: its parent's sheet, with the child handed over.
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.m_first);
    ASSERT_EQ(dialog.selections.size(), 1u);
    EXPECT_EQ(dialog.selections[0].second, std::vector<HTREEITEM>{dialog.child});
    EXPECT_FALSE(dialog.GetDlgItem(kPlaceholder)->IsWindowVisible());

    Pick(dialog.GetTree(), dialog.second, false);
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.m_second);
    EXPECT_EQ(dialog.selections.back().second, std::vector<HTREEITEM>{dialog.second});

    // The count is taken before the Ctrl click, so an unwanted notification would show as a larger
    // one.
    const size_t before = dialog.selections.size();
    Pick(dialog.GetTree(), dialog.root, true);
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetDefaultSheet()) << "two sheets selected";
    EXPECT_EQ(dialog.selections.size(), before) << "no sheet is told";

    Pick(dialog.GetTree(), dialog.loose, false);
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetDefaultSheet()) << "an item without pages";
    CString text;
    dialog.GetDefaultSheet().GetActivePage()->GetDlgItem(IDC_STATIC)->GetWindowText(text);
    EXPECT_EQ(text, CString("There are no property pages for the selection"));

    // Two items that lead to the same sheet keep it shown, unlike Root with Second above, and both
    // are handed over.
    Pick(dialog.GetTree(), dialog.root, false);
    Pick(dialog.GetTree(), dialog.child, true);
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.m_first);
    EXPECT_EQ(dialog.selections.back().second, (std::vector<HTREEITEM>{dialog.root, dialog.child}));
    m_driver.Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(PropertiesDialogTest, ButtonsFollowTheChangedStateAndHelpTheShownPagesTopic) {
  TestDialog dialog(&Single(), false, log);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog&) {
    // Apply and Save Settings work in opposition: with no pending change the first is disabled and
    // the second enabled, and a change swaps them.
    EXPECT_FALSE(dialog.GetDlgItem(kApply)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(kSaveSettings)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(kHelp)->IsWindowEnabled()) << "page one has help topic 42";
    dialog.one.Changed();
    // The page was marked from code, so an idle pass is run to refresh the buttons before they are
    // read.
    ui::Context::Get().RunIdle();
    EXPECT_TRUE(dialog.GetDlgItem(kApply)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(kApplyToAll)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(kSaveSettings)->IsWindowEnabled());
    m_driver.Click(dialog, kApply);
    EXPECT_EQ(log, std::vector<std::string>{"apply one"});
    EXPECT_FALSE(dialog.GetDlgItem(kApply)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(kSaveSettings)->IsWindowEnabled());

    Pick(dialog.GetTree(), dialog.second, false);
    ui::Context::Get().RunIdle();
    EXPECT_FALSE(dialog.GetDlgItem(kHelp)->IsWindowEnabled()) << "page two has no help topic";
    m_driver.Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(PropertiesDialogTest, HidingApplyToAllMovesApplyCancelAndOkOnePlaceRight) {
  // Kept outside the block because the first dialog is gone by the time its positions are compared
  // with the second's.
  CRect toAll, apply, cancel, ok;
  {
    TestDialog dialog(&Single(), false, log);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      toAll = RectOf(d, kApplyToAll);
      apply = RectOf(d, kApply);
      cancel = RectOf(d, IDCANCEL);
      ok = RectOf(d, IDOK);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
  }
  // Strict order from left to right, OK, Cancel, Apply, Apply to All, makes the four places
  // distinct; otherwise the comparisons below could hold without any button moving.
  ASSERT_LT(ok.left, cancel.left);
  ASSERT_LT(cancel.left, apply.left);
  ASSERT_LT(apply.left, toAll.left);
  TestDialog dialog(&Single(), true, log);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(kApplyToAll)->IsWindowVisible());
    // Whole rectangles are compared, so each button must match its right neighbour's old place in
    // size as well as position.
    EXPECT_EQ(RectOf(d, kApply), toAll);
    EXPECT_EQ(RectOf(d, IDCANCEL), apply);
    EXPECT_EQ(RectOf(d, IDOK), cancel);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(PropertiesDialogTest, SaveSettingsAsksForTheConfigurationAndSavesOnYes) {
  pagetest::PointsInfo& info = Single();
  struct Case {
    std::string name;
    int answer;
    const char* question;
    int saves;
  };
  // An empty name asks about the default settings, while a set name is quoted in the question. The
  // same name is answered once with No and once with Yes, so only the answer separates 0 saves
  // from 1.
  const Case cases[] = {{"", IDYES, "Save current settings as default?", 1},
                        {"Mine", IDNO, "Save current settings to the \"Mine\" configuration", 0},
                        {"Mine", IDYES, "Save current settings to the \"Mine\" configuration", 1}};
  for (const Case& c : cases) {
    info.configName = c.name;
    // The plot info is shared by the cases, so the counter restarts for each one.
    info.saves = 0;
    TestDialog dialog(&info, false, log);
    // The answer has to be ready beforehand, since the question appears during the click in the
    // script.
    m_driver.AnswerMessageBox(c.answer);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      m_driver.Click(d, kSaveSettings);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_FALSE(m_driver.MessageBoxes().empty());
    // The newest box belongs to this case, whatever earlier ones left in the list.
    EXPECT_EQ(m_driver.MessageBoxes().back().text, std::string(c.question));
    EXPECT_EQ(info.saves, c.saves) << c.name;
    if (c.saves) {
      EXPECT_EQ(info.savedName, c.name);
    }
  }
}

TEST_F(PropertiesDialogTest, ARightClickOnAnItemThatMayNotBeRenamedShowsNoMenu) {
  TestDialog dialog(&Single(), false, log);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(dialog.second, &r, TRUE));
    CPoint point = r.CenterPoint();
    // WM_CONTEXTMENU carries screen coordinates, so the point is converted from the tree's client
    // area before it is packed into the message.
    tree.ClientToScreen(&point);
    d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(point.x, point.y));
    // Confirms that the item really is one that may not be renamed, the condition under which no
    // menu is expected.
    EXPECT_FALSE(tree.CanEdit(dialog.second));
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_TRUE(m_driver.PopupMenus().empty());
}

}  // namespace
