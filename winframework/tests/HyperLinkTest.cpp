// The hyperlink: a number posts its message to the parent, an address is
// opened through the shell (with a stand-in desktop handler on PATH) and
// turns the link visited, a refused target is reported with its text; the
// hover colour, the text as the target and right-aligned auto size.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/win/DefaultApplication.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/CHyperLink.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

constexpr UINT kIddLinks = 41400;
constexpr UINT kCommandLink = 5300;
constexpr UINT kAddressLink = 5301;
constexpr UINT kRightLink = 5302;
// Must stay equal to the number in the text "32888" that LinksDialog sets as the target of its
// command link.
constexpr UINT kLinkCommand = 32888;

// The dialog is found by its id, so this must run before a LinksDialog opens. The right-aligned
// link has the one-letter text "x" in a control 185 units wide, so fitting it to its text has a
// visible effect.
void RegisterLinkTemplate() {
  ui::DialogTemplate t;
  t.id = kIddLinks;
  t.caption = "Links";
  t.rect = CRect(0, 0, 200, 80);
  t.controls = {{ui::WidgetKind::Static, kCommandLink, "Open the options", CRect(5, 5, 150, 15), WS_CHILD | WS_VISIBLE},
                {ui::WidgetKind::Static, kAddressLink, "https://example.org/help", CRect(5, 20, 190, 30),
                 WS_CHILD | WS_VISIBLE},
                {ui::WidgetKind::Static, kRightLink, "x", CRect(5, 35, 190, 45), WS_CHILD | WS_VISIBLE | SS_RIGHT},
                {ui::WidgetKind::Button, IDCANCEL, "Close", CRect(140, 60, 190, 74), WS_CHILD | WS_VISIBLE}};
  ui::DialogTemplates::Register(t);
}

class LinksDialog : public OvDialog {
public:
  LinksDialog() : OvDialog(kIddLinks, nullptr, 0xFFFFFFFFu) {}
  CHyperLink command, address, right;
  int commands = 0;

protected:
  BOOL OnInitDialog() override {
    OvDialog::OnInitDialog();
    // The command link gets its target explicitly, so its window text serves only as label and
    // tooltip. The address link is given no target and takes its own text as the address.
    command.SetURL("32888");
    command.SubclassDlgItem(kCommandLink, this);
    address.SubclassDlgItem(kAddressLink, this);
    right.SubclassDlgItem(kRightLink, this);
    return TRUE;
  }
  LRESULT OnLinkCommand(WPARAM, LPARAM) {
    ++commands;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LinksDialog, OvDialog)
  ON_MESSAGE(kLinkCommand, &LinksDialog::OnLinkCommand)
END_MESSAGE_MAP()

void ClickLink(CHyperLink& link) { link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1)); }

// The alert sounds asked for, by message type.
std::vector<UINT> g_beeps;
// The handler is a plain function without access to the fixture, so the sounds go into a global
// that SetUp empties before each test.
void RecordBeep(UINT type) { g_beeps.push_back(type); }

class HyperLinkTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    RegisterLinkTemplate();
    App();
    // The desktop's default application: it writes down what it was asked
    // to open, or, where the desktop has none, answers so.
    m_previousLauncher = OvSetDefaultApplicationLauncher([this](const std::string& uri, std::string& error) {
      if (!m_desktopAnswers) {
        error = "No application is registered as handling this file";
        return false;
      }
      // The line break keeps openings apart: an address opened twice would fail the comparison
      // with a single line.
      m_opened += uri + "\n";
      return true;
    });
    g_beeps.clear();
    m_previousBeeper = OvSetBeepHandler(&RecordBeep);
  }
  void TearDown() override {
    // Both handlers are put back before the base is torn down. The launcher captures this fixture
    // and must not stay installed after it.
    OvSetBeepHandler(m_previousBeeper);
    OvSetDefaultApplicationLauncher(m_previousLauncher);
    FrameworkWorld::TearDown();
  }
  ui::test::Driver driver;
  std::string m_opened;
  bool m_desktopAnswers = true;
  OvDefaultApplicationLauncher m_previousLauncher;
  OvBeepHandler m_previousBeeper = nullptr;
};

TEST_F(HyperLinkTest, ANumberIsPostedToTheParentAndAnAddressOpenedAndVisited) {
  LinksDialog dialog;
  // The script is registered before DoModal and runs while the dialog is open. It has to end with
  // the click on IDCANCEL, which closes the dialog so that DoModal returns.
  driver.ScriptModal(kIddLinks, [&](CDialog&) {
    EXPECT_EQ(dialog.command.GetTooltipText(), CString("Open the options"));
    ClickLink(dialog.command);
    EXPECT_EQ(dialog.commands, 0);  // posted: it arrives with the next messages
    driver.Idle();
    EXPECT_EQ(dialog.commands, 1);

    EXPECT_EQ(dialog.address.GetURL(), CString("https://example.org/help"));
    EXPECT_EQ(dialog.address.GetTooltipText(), CString("https://example.org/help"));
    EXPECT_EQ(dialog.address.GetTextColour(), RGB(0, 0, 238));
    ClickLink(dialog.address);
    EXPECT_TRUE(dialog.address.GetVisited());
    EXPECT_EQ(dialog.address.GetTextColour(), RGB(85, 26, 139));
    driver.Click(dialog, IDCANCEL);
  });
  dialog.DoModal();
  // Exactly one line: the command link posted its message and never reached the launcher.
  EXPECT_EQ(m_opened, "https://example.org/help\n");
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_TRUE(g_beeps.empty());
}

TEST_F(HyperLinkTest, ATargetTheShellRefusesOrNoApplicationOpensIsReportedAndNotVisited) {
  const struct {
    const char* url;
    bool desktopAnswers;
  } cases[] = {
      {"javascript:alert(1)", true},           // refused before the desktop is asked
      {"https://example.org/help", false},     // the desktop has no browser
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    m_desktopAnswers = c.desktopAnswers;
    // The driver keeps its message boxes across both rounds of the loop, so each round compares
    // with the count before it.
    const size_t shown = driver.MessageBoxes().size();
    LinksDialog dialog;
    driver.ScriptModal(kIddLinks, [&](CDialog&) {
      // Replaces the target the link took from its window text.
      dialog.address.SetURL(c.url);
      ClickLink(dialog.address);
      EXPECT_FALSE(dialog.address.GetVisited());
      driver.Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(driver.MessageBoxes().size(), shown + 1);
    EXPECT_EQ(driver.MessageBoxes().back().text,
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
    // The failure sounds the warning alert with its box.
    ASSERT_FALSE(g_beeps.empty());
    EXPECT_EQ(g_beeps.back(), MB_ICONWARNING);
  }
  // One sound for each of the two cases, counted over the whole test.
  EXPECT_EQ(g_beeps.size(), 2u);
  EXPECT_EQ(m_opened, "");
}

TEST_F(HyperLinkTest, HoverColoursTheLinkAndLeavingRestoresIt) {
  LinksDialog dialog;
  driver.ScriptModal(kIddLinks, [&](CDialog&) {
    // The checks below show the order of the arguments: the first colour is that of a link not
    // visited, the third that of the hover.
    dialog.address.SetColours(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    dialog.address.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(dialog.address.IsOverControl());
    EXPECT_EQ(dialog.address.GetTextColour(), RGB(7, 8, 9));
    // The point lies far outside the link but the message still goes to the link, which has to
    // notice from the coordinates that the mouse has left.
    dialog.address.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5000, 5000));
    EXPECT_FALSE(dialog.address.IsOverControl());
    EXPECT_EQ(dialog.address.GetTextColour(), RGB(1, 2, 3));
    driver.Click(dialog, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(HyperLinkTest, ARightAlignedLinkKeepsItsRightEdgeWhenFittedToItsText) {
  LinksDialog dialog;
  driver.ScriptModal(kIddLinks, [&](CDialog&) {
    // The template is in dialog units and the window in pixels, so the template rectangle is
    // converted before comparing. The right edges must agree while the width shrinks, which means
    // that the left edge moved.
    const CRect full = ui::DialogUnitsToPixels(CRect(5, 35, 190, 45));
    CRect r;
    dialog.right.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    EXPECT_EQ(r.right, full.right);
    EXPECT_LT(r.Width(), full.Width());
    driver.Click(dialog, IDCANCEL);
  });
  dialog.DoModal();
}

TEST(HyperLinkTextTest, ShellErrorCodesGiveTheirTexts) {
  // Known codes have a fixed text; an unknown one, such as 99, is named by its number.
  EXPECT_EQ(CHyperLink::ErrorText(26), CString("Unable to open hyperlink:\n\nA sharing violation occurred. "));
  EXPECT_EQ(CHyperLink::ErrorText(99), CString("Unable to open hyperlink:\n\nUnknown Error (99) occurred."));
  EXPECT_EQ(CHyperLink::ErrorText(2), CString("Unable to open hyperlink:\n\nThe specified file was not found."));
}

}  // namespace
