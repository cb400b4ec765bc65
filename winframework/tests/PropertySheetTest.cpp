// Property sheets and pages that share one helper: one Update when the
// last changed page is applied, pages never shown and unchanged are left
// alone, a refusing Update keeps the sheet open; the helper's listeners.
#include <string>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/OvPropertySheet.h"
#include "winframework/errors/InternalErrorDialog.h"
#include "winframework/dialogs/PropertyPageHelper.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

constexpr UINT kIddPageA = 41200;
constexpr UINT kIddPageB = 41201;
constexpr UINT kIddPageC = 41202;
constexpr UINT kEditId = 5100;
constexpr UINT kThrowId = 5101;

// Registers the same template under three ids. The pages therefore share their control ids, and a
// test has to name the page as well as the control. It must run before a sheet with these pages
// opens.
void RegisterPageTemplates() {
  using ui::WidgetKind;
  for (UINT id : {kIddPageA, kIddPageB, kIddPageC}) {
    ui::DialogTemplate t;
    t.id = id;
    t.caption = "Page";
    t.rect = CRect(0, 0, 150, 80);
    t.style = WS_CHILD;
    t.controls = {{WidgetKind::Edit, kEditId, "", CRect(5, 5, 100, 17), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                  {WidgetKind::Button, kThrowId, "Throw", CRect(5, 25, 60, 39), WS_CHILD | WS_VISIBLE | WS_TABSTOP}};
    ui::DialogTemplates::Register(t);
  }
}

// The settings of one plot as the pages see them.
class PlotSettingsHelper : public BasePropertyPageHelper {
public:
  // Counts before it decides, so a refused update is counted too. The listeners are told by the
  // base class, hence only when the update is accepted.
  bool Update() override {
    ++updates;
    if (!accept) return false;
    return BasePropertyPageHelper::Update();
  }
  int updates = 0;
  bool accept = true;
};

class SettingsPage : public OvPropertyPage {
public:
  SettingsPage(UINT id, BasePropertyPageHelper* helper) : OvPropertyPage(id, 0, helper) {}
  // Counts the commits a page makes by itself, which happens for a page without a helper. A page
  // with a helper leaves the commit to the helper's Update.
  void OnOK() override { ++ownCommits; }
  // Counts the call and leaves the decision to the base class, whose result keeps the sheet open
  // when it is false.
  BOOL OnApply() override {
    ++applies;
    return OvPropertyPage::OnApply();
  }
  int applies = 0;
  int ownCommits = 0;

protected:
  // Typing into the edit control marks the page as changed, just as a direct call of Changed does.
  void OnEdited() { Changed(); }
  void OnThrow() { throw Exception(CString("page failure")); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SettingsPage, OvPropertyPage)
  ON_EN_CHANGE(kEditId, &SettingsPage::OnEdited)
  ON_BN_CLICKED(kThrowId, &SettingsPage::OnThrow)
END_MESSAGE_MAP()

constexpr UINT kCmdCopy = 32100;
constexpr UINT kCmdPaste = 32101;
constexpr UINT kCmdNoHandler = 32102;
constexpr UINT kCmdRemoved = 32103;

// A page with menu commands: Copy is handled, Paste is updated as
// unavailable and renamed, one command removes its own item.
class MenuPage : public OvPropertyPage {
public:
  MenuPage() : OvPropertyPage(kIddPageA) {}

protected:
  // Empty on purpose of the menu test: that a handler exists is enough to keep the command
  // available.
  void OnCopy() {}
  void OnUpdatePaste(CCmdUI* cmdUI) {
    cmdUI->Enable(FALSE);
    cmdUI->SetText("Paste (nothing copied)");
  }
  // Deletes the item while the menu is being walked. The following item moves into the freed
  // position, so the walk must not step over it.
  void OnUpdateRemoved(CCmdUI* cmdUI) { cmdUI->m_pMenu->DeleteMenu(cmdUI->m_nIndex, MF_BYPOSITION); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuPage, OvPropertyPage)
  ON_COMMAND(kCmdCopy, &MenuPage::OnCopy)
  ON_UPDATE_COMMAND_UI(kCmdPaste, &MenuPage::OnUpdatePaste)
  ON_UPDATE_COMMAND_UI(kCmdRemoved, &MenuPage::OnUpdateRemoved)
END_MESSAGE_MAP()

class CountingListener : public PropertyPageListener {
public:
  void ListenerUpdate() override { ++updates; }
  void OnDisconnect() override { ++disconnects; }
  // The helper asks this before it tells the listener. An ignoring listener stays connected.
  bool IsIgnoreListenerUpdates() const override { return ignore; }
  int updates = 0;
  int disconnects = 0;
  bool ignore = false;
};

class PropertySheetTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    RegisterPageTemplates();
    App();
  }
  // As a member, the driver exists before SetUp runs and is destroyed after TearDown, so it is
  // there for the whole life of the application object.
  ui::test::Driver driver;
};

TEST_F(PropertySheetTest, TwoChangedPagesSharingOneHelperGiveOneUpdateOnOk) {
  PlotSettingsHelper helper;
  CountingListener view;
  view.Connect(&helper);
  SettingsPage a(kIddPageA, &helper), b(kIddPageB, &helper);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  // The script runs inside DoModal, so it has to be set before that call, and it must end the
  // sheet or DoModal would not return.
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.Type(a, kEditId, "1");
    driver.SelectPage(s, 1);
    driver.Type(b, kEditId, "2");
    // Connected counts changed pages, not keystrokes or existing pages: one for a and one for b.
    EXPECT_EQ(helper.Connected(), 2);
    EXPECT_TRUE(sheet.IsChanged());
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // OK applies both pages. The first only lowers the count from 2 to 1; the second brings it to 0
  // and so triggers the one Update.
  EXPECT_EQ(helper.updates, 1);
  EXPECT_EQ(view.updates, 1);
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_FALSE(a.IsChanged());
  EXPECT_FALSE(b.IsChanged());
  EXPECT_EQ(a.ownCommits + b.ownCommits, 0);
}

TEST_F(PropertySheetTest, APageNeverShownAndUnchangedIsNotApplied) {
  PlotSettingsHelper helper;
  SettingsPage a(kIddPageA, &helper), b(kIddPageB, &helper), c(kIddPageC, nullptr);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.SelectPage(s, 2);  // shown, unchanged, without a helper: commits itself
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(a.applies, 1);  // the first page was shown
  // Page b was neither shown nor changed, so its OnApply is not called at all.
  EXPECT_EQ(b.applies, 0);
  EXPECT_EQ(c.applies, 1);
  EXPECT_EQ(c.ownCommits, 1);
  // Page a was applied, but without a change there is nothing to update.
  EXPECT_EQ(helper.updates, 0);
}

TEST_F(PropertySheetTest, AFailingUpdateKeepsTheSheetOpenAndThePageChanged) {
  PlotSettingsHelper helper;
  helper.accept = false;
  SettingsPage a(kIddPageA, &helper);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.Type(a, kEditId, "1");
    driver.Click(s, IDOK);
    // The refused update leaves everything as it was: sheet open, page changed and still counted,
    // so a second OK can try again.
    EXPECT_FALSE(s.IsEnded());
    EXPECT_TRUE(a.IsChanged());
    EXPECT_EQ(helper.Connected(), 1);
    helper.accept = true;
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // One refused and one accepted call.
  EXPECT_EQ(helper.updates, 2);
  EXPECT_FALSE(a.IsChanged());
}

TEST_F(PropertySheetTest, ApplyingTheFirstOfTwoChangedPagesOnlyClearsItsState) {
  PlotSettingsHelper helper;
  SettingsPage a(kIddPageA, &helper), b(kIddPageB, &helper);
  // Works without a sheet or window, since the change state lives in the page and its helper.
  a.Changed();
  b.Changed();
  a.Changed();  // a second change of a changed page counts once
  EXPECT_EQ(helper.Connected(), 2);
  EXPECT_TRUE(a.OnApply());
  EXPECT_EQ(helper.Connected(), 1);
  EXPECT_EQ(helper.updates, 0);
  EXPECT_TRUE(b.OnApply());
  EXPECT_EQ(helper.updates, 1);
  EXPECT_EQ(helper.Connected(), 0);
  // Page b is already unchanged, so this must not lower the count below zero.
  b.Unchanged();
  EXPECT_EQ(helper.Connected(), 0);
}

TEST_F(PropertySheetTest, CancelEndsTheSheetWithoutApplying) {
  PlotSettingsHelper helper;
  SettingsPage a(kIddPageA, &helper);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.Type(a, kEditId, "1");
    driver.Click(s, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(helper.updates, 0);
  EXPECT_EQ(a.applies, 0);
  // The cancelled change is not counted into the next opening.
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_FALSE(a.IsChanged());
  // The same page and sheet objects are opened again. Had the cancelled change stayed in the
  // count, the new one would make it 2, and OK would only lower it to 1 without an Update.
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.Type(a, kEditId, "2");
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(helper.updates, 1);
}

TEST_F(PropertySheetTest, AnExceptionInAPageHandlerShowsTheScreenAndTheSheetStaysOpen) {
  SettingsPage a(kIddPageA, nullptr);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  std::string shown;
  driver.ScriptSheet([&](CPropertySheet& s) {
    // The error screen is itself a modal sheet that opens during the click below, so its script
    // has to be in place first.
    driver.ScriptSheet([&](CPropertySheet& screen) {
      // The text is copied out because the page with the details is gone once the screen closes.
      // The cast to a reference throws if another kind of page is active.
      shown = std::string(dynamic_cast<HandleExceptionPage&>(*screen.GetActivePage()).m_details);
      driver.Click(screen, IDCANCEL);
    });
    driver.Click(a, kThrowId);
    // The exception ends at the error screen. It neither closes the sheet nor leaves DoModal.
    EXPECT_FALSE(s.IsEnded());
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(shown, "page failure");
}

// The sheet's Help button reaches the page on screen: its help command
// (57670) runs the page's OnHelp.
class HelpPage : public SettingsPage {
public:
  using SettingsPage::SettingsPage;
  // Counts only and does not call the base class, so no help is opened.
  void OnHelp() override { ++helps; }
  int helps = 0;
};

TEST_F(PropertySheetTest, TheHelpButtonAsksThePageOnScreen) {
  HelpPage a(kIddPageA, nullptr), b(kIddPageB, nullptr);
  // A help topic sets the help flag of the page, and this gives the sheet its Help button.
  a.SetHelpTopicID(12);
  b.SetHelpTopicID(13);
  OvPropertySheet sheet("Plot");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  driver.ScriptSheet([&](CPropertySheet& s) {
    ASSERT_NE(s.GetDlgItem(IDHELP), nullptr) << "a sheet of pages with help has the button";
    driver.Click(s, IDHELP);
    EXPECT_EQ(a.helps, 1);
    driver.SelectPage(s, 1);
    driver.Click(s, IDHELP);
    EXPECT_EQ(a.helps, 1);
    EXPECT_EQ(b.helps, 1);
    driver.Click(s, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, HelpFlagsFollowTheTopicAndWizardButtonsMoveOnce) {
  SettingsPage a(kIddPageA, nullptr);
  EXPECT_EQ(a.m_psp.dwFlags & PSP_HASHELP, 0u);
  a.SetHelpTopicID(12);
  EXPECT_NE(a.m_psp.dwFlags & PSP_HASHELP, 0u);
  // References start at zero. AddRef and ReleaseRef both return the new count.
  EXPECT_EQ(a.AddRef(), 1u);
  EXPECT_EQ(a.AddRef(), 2u);
  EXPECT_EQ(a.ReleaseRef(), 1u);
  EXPECT_EQ(a.CountRefs(), 1u);

  SettingsPage b(kIddPageB, nullptr);
  OvPropertySheet wizard("Wizard");
  wizard.SetWizardMode();
  wizard.AddPage(&b);
  // The wizard has the help flag although its only page has no topic.
  EXPECT_NE(wizard.m_psh.dwFlags & PSH_HASHELP, 0u);
  driver.ScriptSheet([&](CPropertySheet& s) {
    CRect back1, back2;
    s.GetDlgItem(ID_WIZBACK)->GetWindowRect(&back1);
    wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    s.GetDlgItem(ID_WIZBACK)->GetWindowRect(&back2);
    // The first call moves Back left by its own width and a gap of 6. A button 75 wide, for
    // example, moves by 81.
    EXPECT_EQ(back2.left, back1.left - back1.Width() - 6);
    wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CRect back3;
    s.GetDlgItem(ID_WIZBACK)->GetWindowRect(&back3);
    // A second call must not move the button again, or it would wander left at each change of
    // page.
    EXPECT_EQ(back3.left, back2.left);
    EXPECT_FALSE(s.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
    EXPECT_TRUE(s.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    driver.Click(s, IDCANCEL);
  });
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

constexpr UINT kIddHost = 41203;
constexpr UINT kIddSub = 41204;
constexpr UINT kPlaceholderId = 5102;

class HostPage : public OvSubHandlerPropertyPage {
public:
  // Hands the base class the id of the placeholder control, which marks where the sub-page goes.
  explicit HostPage(BasePropertyPageHelper* helper) : OvSubHandlerPropertyPage(kPlaceholderId, kIddHost, 0, helper) {}
  OvSubPropertyPage sub{kIddSub};

protected:
  BOOL OnInitDialog() override {
    OvSubHandlerPropertyPage::OnInitDialog();
    // The sub-page needs the placeholder as its parent, and that exists only after the base
    // OnInitDialog. It becomes current only if it could be created, and it is sized last, when it
    // is known.
    if (sub.CreateAsChild(GetDlgItem(kPlaceholderId))) SetCurrentSubPage(&sub);
    UpdateCurrentPageSize();
    return TRUE;
  }
};

TEST_F(PropertySheetTest, ASubPagesChangesCountAsItsHostsAndItsOkEndsTheSheet) {
  using ui::WidgetKind;
  // These two templates are used by this test alone, so they are registered here and not in SetUp.
  ui::DialogTemplate host;
  host.id = kIddHost;
  host.rect = CRect(0, 0, 150, 80);
  host.style = WS_CHILD;
  host.controls = {{WidgetKind::Static, kPlaceholderId, "", CRect(5, 5, 145, 75), WS_CHILD | WS_VISIBLE}};
  ui::DialogTemplates::Register(host);
  ui::DialogTemplate sub;
  sub.id = kIddSub;
  // The template is 60 wide and the placeholder 140, so equal widths on screen show that the
  // sub-page was resized.
  sub.rect = CRect(0, 0, 60, 30);
  sub.style = WS_CHILD;
  ui::DialogTemplates::Register(sub);

  PlotSettingsHelper helper;
  HostPage page(&helper);
  OvPropertySheet sheet("Options");
  sheet.AddPage(&page);
  driver.ScriptSheet([&](CPropertySheet&) {
    ASSERT_EQ(page.GetCurrentSubPage(), &page.sub);
    CRect placeholder, shown;
    page.GetDlgItem(kPlaceholderId)->GetWindowRect(&placeholder);
    page.sub.GetWindowRect(&shown);
    EXPECT_EQ(shown.Width(), placeholder.Width());
    // The change travels from the sub-page to its host and from there into the helper's count;
    // Unchanged takes the same way back.
    page.sub.Changed();
    EXPECT_TRUE(page.IsChanged());
    EXPECT_EQ(helper.Connected(), 1);
    page.sub.Unchanged();
    EXPECT_FALSE(page.IsChanged());
    page.sub.Changed();
    // No button is clicked: OnOK of the sub-page ends the whole sheet with IDOK.
    page.sub.OnOK();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, APopupMenuOfAPageIsUpdatedByThePagesHandlers) {
  MenuPage page;
  OvPropertySheet sheet("Menus");
  sheet.AddPage(&page);
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, kCmdRemoved, "Gone");
  popup.AppendMenu(MF_STRING, kCmdCopy, "Copy");
  popup.AppendMenu(MF_STRING, kCmdPaste, "Paste");
  popup.AppendMenu(MF_STRING, kCmdNoHandler, "Other");
  popup.AppendMenu(MF_STRING, 0xF060, "Close");
  driver.ScriptSheet([&](CPropertySheet& s) {
    // Sends the message that Windows sends before a popup opens, with the menu in wParam. The page
    // then runs its update handlers over the items.
    page.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&popup), 0);
    driver.Click(s, IDCANCEL);
  });
  sheet.DoModal();
  // Five items less the one that removed itself. Copy has moved up to position 0.
  ASSERT_EQ(popup.GetMenuItemCount(), 4);
  EXPECT_EQ(popup.GetMenuItemID(0), kCmdCopy);
  EXPECT_EQ(popup.GetMenuState(kCmdCopy, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(popup.GetMenuState(kCmdPaste, MF_BYCOMMAND) & MF_GRAYED, 0u);
  CString text;
  popup.GetMenuString(kCmdPaste, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Paste (nothing copied)"));
  // A command without a handler in the page is grayed.
  EXPECT_NE(popup.GetMenuState(kCmdNoHandler, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // The Close item has no handler in the page either, yet it is left enabled.
  EXPECT_EQ(popup.GetMenuState(0xF060, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST(PropertyPageHelperTest, ListenersJoinOnceAreToldUnlessIgnoringAndAreLetGoByADyingHelper) {
  // Declared outside the block so that the listeners outlive the helper and can be checked after
  // its end.
  CountingListener first, second, third;
  {
    BasePropertyPageHelper helper;
    first.Connect(&helper);
    first.Connect(&helper);
    second.Connect(&helper);
    third.Connect(&helper);
    EXPECT_EQ(helper.ListenerCount(), 3);
    third.ignore = true;
    EXPECT_TRUE(helper.Update());
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(third.updates, 0);
    // Nothing was counted, so the count stays at 0 and does not become negative.
    helper.RemoveUpdate();
    EXPECT_EQ(helper.Connected(), 0);
    EXPECT_FALSE(helper.IsChanged());

    first.UpdateHelper();  // not told about its own change, and moved last
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
    EXPECT_EQ(helper.ListenerCount(), 3);
  }
  // The dying helper lets each listener go exactly once, including the first, which had asked
  // twice to connect, and the third, which ignores updates.
  for (CountingListener* l : {&first, &second, &third}) {
    EXPECT_EQ(l->disconnects, 1);
    EXPECT_FALSE(l->IsConnected());
  }
}

TEST(PropertyPageHelperTest, AListenerThatDisconnectsAnotherDuringTheWalkDoesNotStopIt) {
  BasePropertyPageHelper helper;
  CountingListener victim;
  class Disconnector : public CountingListener {
  public:
    void ListenerUpdate() override {
      CountingListener::ListenerUpdate();
      // Also runs in the second walk, when the other listener is already disconnected; a repeated
      // Disconnect must do no harm.
      if (other) other->Disconnect();
    }
    CountingListener* other = nullptr;
  } disconnector;
  disconnector.other = &victim;
  disconnector.Connect(&helper);
  victim.Connect(&helper);
  helper.UpdateListeners();
  // The victim is still told once in the first walk. In the second it is gone, so its count stays
  // at 1 while the other reaches 2.
  EXPECT_EQ(victim.updates, 1);
  helper.UpdateListeners();
  EXPECT_EQ(victim.updates, 1);
  EXPECT_EQ(disconnector.updates, 2);
}

}  // namespace
