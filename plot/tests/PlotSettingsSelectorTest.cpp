// The settings-configuration selector over a custom settings file of the
// test's own: the list order, the chosen name, switch-only mode, deletions
// written on OK and forgotten on Cancel.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/views/PlotSettingsHandler.h"
#include "plot/window/PlotSettingsSelectorDialog.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Holds three configurations in the custom file, stored as beta, Alpha, gamma. That order differs
// from the sorted one, so the list tests show that the dialog sorts. The sections have no keys,
// which the view test at the end relies on.
class SelectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The dialog template must be registered before a test opens the dialog.
    plottest::RegisterPlotWindowResources();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old;
    ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    for (const char* name : {"beta", "Alpha", "gamma"}) {
      // One handler for each name, saved on its own: each save adds to the file the earlier ones
      // left.
      PlotSettingsHandler maker;
      maker.SetCustomConfig(name);
      std::unique_ptr<ConfigurationSection> section(maker.GetConfigSection());
      ASSERT_TRUE(section);
      ASSERT_TRUE(maker.Save());
    }
  }
  void TearDown() override {
    // A variable that was unset and one that was empty are treated alike here: both end up unset.
    if (m_old.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
  }
  // Reads the entries from the list control itself, in the order the user sees them.
  static std::vector<std::string> ListOf(CDialog& d) {
    auto& list = ui::test::Driver::Get<CListBox>(d, 12770);
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      out.push_back(text.str());
    }
    return out;
  }
  // Uses a handler of its own and reloads it, so unsaved changes in a dialog's handler don't show.
  // The sort is by character code, capitals first: "Report" comes before "beta" here, while the
  // dialog's list puts it after "gamma".
  static std::vector<std::string> NamesOnDisk() {
    PlotSettingsHandler reader;
    reader.SetCustomConfig("");
    reader.Reload();
    std::vector<std::string> names;
    reader.GetConfigNames(names);
    std::sort(names.begin(), names.end());
    return names;
  }
  // A click on a list entry, through the list's own mouse handling.
  void SelectEntry(CDialog& d, int index) {
    // Goes through the mouse, not SetCurSel, so the dialog gets its selection notification and
    // updates the name field and the delete button.
    m_driver.ClickListBoxEntry(ui::test::Driver::Get<CListBox>(d, 12770), index);
  }
  // A new handler on the custom file with no configuration chosen. Tests that pass a fresh one to
  // each dialog carry no state from one to the next.
  std::shared_ptr<PlotSettingsHandler> CustomHandler() {
    auto handler = std::make_shared<PlotSettingsHandler>();
    handler->SetCustomConfig("");
    return handler;
  }

  ui::test::Driver m_driver;
  plottest::TempDir m_dir;
  std::string m_old;
};

TEST_F(SelectorTest, TheListStartsWithDefaultAndANewNameIsSelectedAndReturned) {
  // No configuration has this name. The dialog lists it all the same, directly after Default and
  // ahead of the sorted names, and opens with it selected.
  std::string name = "Fresh";
  // The script has to be set before DoModal, which runs it while the dialog is open and returns
  // when the dialog has ended.
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    EXPECT_EQ(ListOf(d), (std::vector<std::string>{"Default", "Fresh", "Alpha", "beta", "gamma"}));
    EXPECT_EQ(ui::test::Driver::Get<CListBox>(d, 12770).GetCurSel(), 1);
    CString shown;
    d.GetDlgItemText(12768, shown);
    EXPECT_EQ(shown, CString("Fresh"));
    // Typing is enough to choose a name; it need not be in the list.
    m_driver.ReplaceText(d, 12768, "Typed");
    m_driver.Click(d, IDOK);
  });
  // The dialog takes the name by reference: it is the starting selection on the way in and the
  // choice on the way out.
  PlotSettingsSelectorDialog dialog(nullptr, name, CustomHandler(), false);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(name, "Typed");

  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    // The word "Default" is the list's label for the default configuration, so typing it returns
    // the empty name and not a configuration called "Default".
    m_driver.ReplaceText(d, 12768, "Default");
    m_driver.Click(d, IDOK);
  });
  PlotSettingsSelectorDialog again(nullptr, name, CustomHandler(), false);
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(name, "") << "Default is the empty name";
}

// In both modes the list takes the user's hand: a click, a double click
// (which is OK) and the arrow keys select an entry, and the name field shows
// it; OK returns it.
TEST_F(SelectorTest, AClickADoubleClickAndTheArrowKeysSelectAConfigurationInBothModes) {
  // The three ways of choosing an entry. They differ in how the dialog ends: a double click closes
  // it by itself, the others need a click on OK.
  enum class Way { Click, DoubleClick, Keys };
  // One run of the dialog, which starts on beta each time.
  struct Case {
    const char* name;
    bool switchOnly;
    Way way;
    std::string chosen;  // what the dialog returns ("" for Default)
  };
  // The list reads Default, Alpha, beta, gamma; it opens on beta.
  const Case cases[] = {
      {"save, click", false, Way::Click, "gamma"},
      {"save, double click", false, Way::DoubleClick, "Alpha"},
      {"save, keys", false, Way::Keys, "Alpha"},
      {"switch, click", true, Way::Click, "gamma"},
      {"switch, double click", true, Way::DoubleClick, "Alpha"},
      {"switch, keys", true, Way::Keys, "Alpha"},
      {"switch to Default by a click", true, Way::Click, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the dialog writes its result into this variable.
    std::string name = "beta";
    bool closedByDoubleClick = false;
    m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
      auto& list = ui::test::Driver::Get<CListBox>(d, 12770);
      // Default is 0, Alpha 1, beta 2 and gamma 3, so beta leaves room to move both ways.
      ASSERT_EQ(list.GetCurSel(), 2);
      // Turns the expected name into its row: the empty name is Default in row 0, Alpha is row 1,
      // and the remaining case, gamma, is row 3.
      const int target = c.chosen.empty() ? 0 : (c.chosen == "Alpha" ? 1 : 3);
      switch (c.way) {
        case Way::Click: m_driver.ClickListBoxEntry(list, target); break;
        case Way::DoubleClick:
          // Nothing below the switch may run after this, because the list and the name field
          // belong to a dialog that has already ended.
          m_driver.DoubleClickListBoxEntry(list, target);
          // The double click was OK: the dialog has ended.
          closedByDoubleClick = true;
          return;
        case Way::Keys:
          // From row 2, Up gives 1 and two Downs give 3. Home then goes to 0 and one more Down to
          // 1, which is Alpha, the target of both key cases.
          m_driver.PressKey(list, VK_UP);
          EXPECT_EQ(list.GetCurSel(), 1);
          m_driver.PressKey(list, VK_DOWN);
          m_driver.PressKey(list, VK_DOWN);
          EXPECT_EQ(list.GetCurSel(), 3);
          m_driver.PressKey(list, VK_HOME);
          m_driver.PressKey(list, VK_DOWN);
          break;
      }
      EXPECT_EQ(list.GetCurSel(), target);
      CString shown;
      d.GetDlgItemText(12768, shown);
      EXPECT_EQ(shown, CString(c.chosen.empty() ? "Default" : c.chosen.c_str()));
      // The delete button needs both conditions: the dialog is not in switch-only mode and the
      // selection is not Default. With "save, click" on gamma it is enabled; in the switch cases
      // it stays disabled.
      EXPECT_EQ(d.GetDlgItem(12765)->IsWindowEnabled() != FALSE, !c.switchOnly && !c.chosen.empty());
      m_driver.Click(d, IDOK);
    });
    PlotSettingsSelectorDialog dialog(nullptr, name, CustomHandler(), c.switchOnly);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(name, c.chosen);
    // The flag shows that the script reached the double click, and that no other case ended that
    // way.
    EXPECT_EQ(closedByDoubleClick, c.way == Way::DoubleClick);
  }
}

TEST_F(SelectorTest, SwitchOnlyKeepsTheEditAndDeleteButtonDisabled) {
  // In the other mode beta could be deleted from the start, so a disabled button here comes from
  // the switch-only flag.
  std::string name = "beta";
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(12768)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(12765)->IsWindowEnabled());
    SelectEntry(d, 0);
    EXPECT_FALSE(d.GetDlgItem(12765)->IsWindowEnabled()) << "still disabled after a selection";
    m_driver.Click(d, IDCANCEL);
  });
  PlotSettingsSelectorDialog dialog(nullptr, name, CustomHandler(), true);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancel leaves the caller's name as it was, although the selection had moved to Default.
  EXPECT_EQ(name, "beta");
}

TEST_F(SelectorTest, DeletionsAreWrittenOnOkAndForgottenOnCancel) {
  // One handler serves both dialogs on purpose: a deletion left over in it from the cancelled
  // dialog would reach the disk with a later save.
  auto handler = CustomHandler();
  std::string name = "beta";
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(12765)->IsWindowEnabled());
    m_driver.Click(d, 12765);  // beta, the starting selection
    EXPECT_EQ(ListOf(d), (std::vector<std::string>{"Default", "Alpha", "gamma"}));
    CString shown;
    d.GetDlgItemText(12768, shown);
    // The deleted entry was the selected one, so the selection falls back to Default and the name
    // field follows.
    EXPECT_EQ(shown, CString("Default"));
    m_driver.Click(d, IDCANCEL);
  });
  PlotSettingsSelectorDialog cancelled(nullptr, name, handler, false);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // A later save through the same handler must not carry the deletion.
  ASSERT_TRUE(handler->Save());
  // Beta still being there shows that Cancel took the deletion back in the handler as well, not
  // just that it skipped the save.
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));

  name = "gamma";
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    // Deletes gamma, the starting selection. The OK that follows then returns Default, the empty
    // name.
    m_driver.Click(d, 12765);
    m_driver.Click(d, IDOK);
  });
  PlotSettingsSelectorDialog accepted(nullptr, name, handler, false);
  EXPECT_EQ(accepted.DoModal(), IDOK);
  EXPECT_EQ(name, "") << "the deleted selection fell back to Default";
  // Gamma alone is gone; the deletion of beta cancelled earlier has not come back with this save.
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST_F(SelectorTest, OnTheDefaultFileDeletionsReachTheCustomFileOnOk) {
  // The list shows the named configurations even so, and OK must write the deletion to the custom
  // file, which this handler does not stand on.
  auto handler = std::make_shared<PlotSettingsHandler>();  // on the default file
  std::string name = "Alpha";
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    EXPECT_EQ(ListOf(d), (std::vector<std::string>{"Default", "Alpha", "beta", "gamma"}));
    m_driver.Click(d, 12765);
    m_driver.Click(d, IDOK);
  });
  PlotSettingsSelectorDialog dialog(nullptr, name, handler, false);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"beta", "gamma"}));
}

}  // namespace

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "plot/factory/PlotFactory.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace {

// The library's own layout: the note, the two labels, the name field, the
// list, the delete button, OK and Cancel, with their texts.
TEST(SelectorTemplate, TheLibraryRegistersTheEightControlsWithTheirTexts) {
  // Looks the template up without the fixture, so nothing in this test registers it.
  const ui::DialogTemplate* t = ui::DialogTemplates::Find(PlotSettingsSelectorDialog::IDD);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, CString("Plot Settings Configuration"));
  EXPECT_EQ(t->rect.Width(), 232);
  EXPECT_EQ(t->rect.Height(), 145);
  std::vector<std::pair<UINT, std::string>> controls;
  for (const auto& c : t->controls) controls.emplace_back(c.id, c.text.str());
  // Compared in order as well as by id. The two labels share IDC_STATIC, so position and text are
  // what tell them apart.
  EXPECT_EQ(controls, (std::vector<std::pair<UINT, std::string>>{
                          {12767, "Enter the name of the new plot setting configuration in the 'Currently selected' "
                                  "field or select one from 'Available configurations'"},
                          {IDC_STATIC, "Currently selected:"},
                          {12768, ""},
                          {IDC_STATIC, "Available configurations:"},
                          {12770, ""},
                          {12765, "Delete Configuration"},
                          {IDOK, "OK"},
                          {IDCANCEL, "Cancel"}}));
  // The list reaches from below its label to above the buttons.
  EXPECT_EQ(t->controls[4].rect, CRect(6, 66, 150, 120));
}

TEST_F(SelectorTest, AViewSavesUnderANewNameAndSwitchesToAChosenOne) {
  CWinApp app;
  CMDIFrameWnd main;
  // The frame has to exist and be the application's main window before the factory makes a plot
  // frame, which becomes a child of it.
  ASSERT_TRUE(main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768)));
  app.m_pMainWnd = &main;
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  // The new plot frame is the active MDI child, and the view is the window inside it.
  auto* view = dynamic_cast<PlotView*>(dynamic_cast<PlotMDIChildWnd*>(main.MDIGetActive())->GetChild());
  ASSERT_NE(view, nullptr);

  // Set before the command is sent: SendMessage doesn't return until the dialog it opens has
  // closed.
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    m_driver.ReplaceText(d, 12768, "Report");
    m_driver.Click(d, IDOK);
  });
  // The view's command, as its context menu sends it.
  view->SendMessage(WM_COMMAND, PlotSettingsSelectorDialog::kSaveSettingsAsCommand, 0);
  // Report stands second because NamesOnDisk sorts capitals first. The three configurations from
  // SetUp are still in the file.
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Alpha", "Report", "beta", "gamma"}));
  std::vector<std::string> recent;
  PlotSettingsHandler::GetRecentConfigs(recent);
  ASSERT_FALSE(recent.empty());
  // Saving under a name also puts it at the front of the recent list.
  EXPECT_EQ(recent.front(), "Report");

  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(12768)->IsWindowEnabled()) << "switching only";
    // The dialog's order ignores case, so Report follows gamma and is row 4.
    EXPECT_EQ(ListOf(d), (std::vector<std::string>{"Default", "Alpha", "beta", "gamma", "Report"}));
    // The view kept the name it saved under: the dialog opens on it.
    CString shown;
    d.GetDlgItemText(12768, shown);
    EXPECT_EQ(shown, CString("Report"));
    EXPECT_EQ(ui::test::Driver::Get<CListBox>(d, 12770).GetCurSel(), 4);
    // Away to Default and back again, so that OK returns an entry chosen by a click and not merely
    // the one the dialog opened on.
    SelectEntry(d, 0);
    SelectEntry(d, 4);
    m_driver.Click(d, IDOK);
  });
  view->SendMessage(WM_COMMAND, PlotSettingsSelectorDialog::kSwitchSettingsCommand, 0);
  PlotSettingsHandler::GetRecentConfigs(recent);
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent[0], "Report");
  EXPECT_FALSE(view->GetPlotInfo()->GetPlotSettingsHandler("Report")->IsDefault());
  // No message so far, which makes the count of one at the end stand for the last switch alone.
  EXPECT_TRUE(m_driver.MessageBoxes().empty()) << "the saved configuration loads";
  EXPECT_EQ(view->GetPlotInfo()->GetConfigName(), "Report");
  // The save dialog opened again names it too.
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    CString shown;
    d.GetDlgItemText(12768, shown);
    EXPECT_EQ(shown, CString("Report"));
    m_driver.Click(d, IDCANCEL);
  });
  view->SendMessage(WM_COMMAND, PlotSettingsSelectorDialog::kSaveSettingsAsCommand, 0);

  // A configuration without a saved appearance falls back to the default,
  // which has none either: the user is told.
  m_driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
    // SetUp created beta without any keys, so there is no appearance to load from it.
    SelectEntry(d, 2);  // beta
    m_driver.Click(d, IDOK);
  });
  // Calls the handler directly instead of sending the command; the dialog and its script work the
  // same way.
  view->OnPlotviewSwitchplotsettingsOther();
  ASSERT_EQ(m_driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(m_driver.MessageBoxes()[0].text, "Failed to fetch plot settings.\n");
  // The children go first, while the frame that holds them still exists.
  for (CMDIChildWnd* child : main.GetMDIChildren()) child->DestroyWindow();
  main.DestroyWindow();
  // The frame is a local declared after the application object and is destroyed before it, so the
  // pointer must not outlive it.
  app.m_pMainWnd = nullptr;
}

}  // namespace
