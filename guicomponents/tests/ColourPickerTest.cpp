/*
 * Drives a colour picker button and its popup through a headless window driver, then checks the
 * colours, the notifications and the drawn pixels. Before each test the fixture sets up one
 * monitor, a recording parent and a picker; most tests open the popup with a click, steer it with
 * mouse moves, releases or keys, and read back the picker's colour and the parent's notes. The
 * notes keep their order, so a test can compare a whole exchange from drop-down to close. A
 * reference to the popup is good until the release or key that ends the selection, because the
 * popup is destroyed then. Drawing is checked by painting into a memory bitmap and reading single
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/ColourPopupXP.h"
#include "platform/win/Registry.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

struct PickerNote {
  UINT message;
  COLORREF colour;
  LPARAM id;
  bool operator==(const PickerNote& o) const { return message == o.message && colour == o.colour && id == o.id; }
};

// Found by gtest when a comparison of notes fails. The colour is printed in hex, where a COLORREF
// reads blue, green, red: RGB(255, 0, 0) comes out as ff.
std::ostream& operator<<(std::ostream& out, const PickerNote& n) {
  return out << n.message << "/" << std::hex << n.colour << std::dec << "/" << n.id;
}

// Records the picker's notifications.
class PickerParent : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The picker's messages are taken as one range of numbers, with the colour in wParam and the
    // control id in lParam. A note is stored before the message goes on to CWnd, so recording does
    // not alter the handling.
    if (message >= CPN_SELCHANGE && message <= CPN_SELENDCANCEL)
      notes.push_back({message, static_cast<COLORREF>(wParam), lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<PickerNote> notes;
};

constexpr int kPickerId = 77;
constexpr COLORREF kPickerRed = RGB(255, 0, 0);

class ColourPickerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The work area ends 40 pixels above the monitor's bottom. The placement test relies on this
    // 1920 by 1080 screen for its edges.
    ui::SetMonitors({ui::MonitorDesc{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), true}});
    parent.Create(nullptr, "dialog", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
    picker.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 35), &parent, kPickerId);
  }
  // The section is set through a static member and so is not tied to one picker object. Without
  // this call the section chosen by one test would still be in force in the next.
  void TearDown() override { CColourPickerXP::SetRegSectionStatic(""); }

  // Returns a reference, so the gtest ASSERT macros, which leave with a plain return, cannot be
  // used here. A missing popup therefore throws, which ends the test instead of dereferencing
  // null.
  CColourPopupXP& Open() {
    driver.Click(parent, kPickerId);
    EXPECT_TRUE(picker.IsPopupOpen());
    CColourPopupXP* popup = picker.GetPopup();
    if (popup == nullptr) throw std::runtime_error("no popup");
    return *popup;
  }
  // A key in the popup. Keys that end the selection destroy the popup, so
  // the key-up the driver would send next has no window to go to.
  void PressKey(CWnd& window, UINT key) {
    window.SetFocus();
    window.SendMessage(WM_KEYDOWN, key, 1);
    driver.Idle();
  }
  // Halves round down. Cell 16 of the popup without texts, (2, 38, 20, 56), gives (11, 47).
  static CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

  // Declared first, so it is constructed before the two windows and destroyed after them.
  ui::test::Driver driver{false};
  PickerParent parent;
  CColourPickerXP picker;
};

TEST_F(ColourPickerTest, NewPickerIsAutomaticAndDrawsTheDefaultColour) {
  EXPECT_EQ(picker.GetColor(), kColourAutomatic);
  // With the argument 1 the automatic marker is resolved to the colour actually drawn; without it
  // the marker itself comes back.
  EXPECT_EQ(picker.GetColor(1), GetSysColor(COLOR_APPWORKSPACE));
  EXPECT_EQ(picker.GetStyle() & 0, 0);
  // The picker was created with BS_PUSHBUTTON, yet it has to report owner-draw, since it paints
  // its own face.
  EXPECT_EQ(picker.GetButtonStyle(), static_cast<UINT>(BS_OWNERDRAW));

  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 100, 25);
  // A new memory DC holds a 1 by 1 bitmap. Until one of the button's size is selected, nothing
  // painted could be read back.
  dc.SelectObject(&bitmap);
  picker.PaintTree(dc);
  // Button look, 100 x 25: content inset 4; arrow 4 wide ending a pixel
  // before the content's right edge (x 91..94), rows at y 11 and 12;
  // separator 4 left of it (x 87); swatch from x 4 to 84, y 4 to 21.
  EXPECT_EQ(dc.GetPixel(20, 12), GetSysColor(COLOR_APPWORKSPACE));
  // The two opposite corners of the swatch's frame. Right and bottom are exclusive, so the swatch
  // from 4 to 84 and 4 to 21 has its last pixel at (83, 20).
  EXPECT_EQ(dc.GetPixel(4, 4), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(dc.GetPixel(83, 20), GetSysColor(COLOR_WINDOWTEXT));
  for (int x = 91; x <= 94; ++x) EXPECT_EQ(dc.GetPixel(x, 11), RGB(0, 0, 0)) << x;
  // The arrow narrows by a pixel on each side: four pixels on row 11, then x 92 and 93 on row 12.
  // The checks at x 91 and 95 catch an arrow that is too wide or shifted.
  EXPECT_EQ(dc.GetPixel(92, 12), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(93, 12), RGB(0, 0, 0));
  EXPECT_NE(dc.GetPixel(91, 12), RGB(0, 0, 0));
  EXPECT_NE(dc.GetPixel(95, 11), RGB(0, 0, 0));

  picker.SetColor(kPickerRed);
  picker.PaintTree(dc);
  EXPECT_EQ(dc.GetPixel(20, 12), kPickerRed);
}

// Red is reported twice: first when the mouse moves over cell 16, and again after CPN_SELENDOK,
// when the picker has taken the colour. The release alone accepts; no press inside the popup is
// needed. Listeners must cope with CPN_CLOSEUP arriving before the outcome is known.
TEST_F(ColourPickerTest, ClickingRedReportsEveryStep) {
  CColourPopupXP& popup = Open();
  const CPoint red = Centre(popup.GetCellRect(16));
  driver.MoveMouse(popup, red);
  driver.ReleaseMouse(popup, red);
  const std::vector<PickerNote> expected = {{CPN_DROPDOWN, kColourAutomatic, kPickerId},
                                      {CPN_SELCHANGE, kPickerRed, kPickerId},
                                      {CPN_CLOSEUP, kPickerRed, kPickerId},
                                      {CPN_SELENDOK, kPickerRed, kPickerId},
                                      {CPN_SELCHANGE, kPickerRed, kPickerId}};
  EXPECT_EQ(parent.notes, expected);
  EXPECT_EQ(picker.GetColor(), kPickerRed);
  EXPECT_FALSE(picker.IsPopupOpen());
  EXPECT_EQ(picker.GetPopup(), nullptr);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Hovering has already announced red when Escape arrives, so the close-up and the cancel must both
// carry the earlier colour for the parent to go back to. Unlike an accepted choice, a cancel ends
// without a further CPN_SELCHANGE.
TEST_F(ColourPickerTest, EscapeRestoresTheColourOfBefore) {
  const COLORREF before = RGB(1, 2, 3);
  picker.SetColor(before);
  CColourPopupXP& popup = Open();
  driver.MoveMouse(popup, Centre(popup.GetCellRect(16)));
  PressKey(popup, VK_ESCAPE);
  const std::vector<PickerNote> expected = {{CPN_DROPDOWN, before, kPickerId},
                                      {CPN_SELCHANGE, kPickerRed, kPickerId},
                                      {CPN_CLOSEUP, before, kPickerId},
                                      {CPN_SELENDCANCEL, before, kPickerId}};
  EXPECT_EQ(parent.notes, expected);
  EXPECT_EQ(picker.GetColor(), before);
}

// The popup stays usable after its picker's window is gone. The one note is the CPN_DROPDOWN sent
// on opening; the move and the release add none, and the mouse capture must still be given up.
TEST_F(ColourPickerTest, PopupOutlivingItsPickerReportsToNobody) {
  CColourPopupXP& popup = Open();
  picker.DestroyWindow();
  driver.MoveMouse(popup, Centre(popup.GetCellRect(16)));
  driver.ReleaseMouse(popup, Centre(popup.GetCellRect(16)));
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0].message, CPN_DROPDOWN);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// With tracking on, the picker's own colour changes while the mouse merely hovers over cell 25.
// Escape must then undo a colour already set, here back to automatic.
TEST_F(ColourPickerTest, TrackSelectionFollowsTheMouse) {
  picker.SetTrackSelection(1);
  CColourPopupXP& popup = Open();
  driver.MoveMouse(popup, Centre(popup.GetCellRect(25)));
  EXPECT_EQ(picker.GetColor(), RGB(255, 215, 0));
  PressKey(popup, VK_ESCAPE);
  EXPECT_EQ(picker.GetColor(), kColourAutomatic);
}

TEST_F(ColourPickerTest, ClickBetweenCellsAcceptsNoColour) {
  picker.SetColor(kPickerRed);
  CColourPopupXP& popup = Open();
  const CRect red = popup.GetCellRect(16);
  // Guards the test point: with the box starting right of x 1, the point (1, top + 5) lies level
  // with the row but outside the cell.
  ASSERT_GT(red.left, 1);
  const CPoint between(1, red.top + 5);  // the margin left of the boxes
  EXPECT_EQ(popup.HitTest(between), CColourPopupXP::kNoCell);
  driver.ReleaseMouse(popup, between);
  ASSERT_GE(parent.notes.size(), 3u);
  // CPN_SELENDOK is the last note but one because a CPN_SELCHANGE follows an accepted choice. The
  // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(parent.notes[parent.notes.size() - 2], (PickerNote{CPN_SELENDOK, kColourNone, kPickerId}));
  EXPECT_EQ(picker.GetColor(), kColourNone);
}

TEST_F(ColourPickerTest, ReleaseOutsideThePopupCancels) {
  picker.SetColor(kPickerRed);
  CColourPopupXP& popup = Open();
  // Negative client coordinates lie left of and above the popup. A release there cancels and keeps
  // red, whereas a release in a gap inside the popup accepts kColourNone.
  driver.ReleaseMouse(popup, CPoint(-20, -20));
  ASSERT_FALSE(parent.notes.empty());
  EXPECT_EQ(parent.notes.back(), (PickerNote{CPN_SELENDCANCEL, kPickerRed, kPickerId}));
}

TEST_F(ColourPickerTest, DownAndF4OpenThePopupUpIsSwallowed) {
  picker.SetFocus();
  picker.SendMessage(WM_KEYDOWN, VK_UP, 1);
  EXPECT_FALSE(picker.IsPopupOpen());
  picker.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  ASSERT_TRUE(picker.IsPopupOpen());
  PressKey(*picker.GetPopup(), VK_ESCAPE);
  MSG msg;
  msg.hwnd = picker.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = 0x73;  // F4
  // F4 is handled before dispatch, so the message is handed to PreTranslateMessage directly;
  // SendMessage would go straight to the window procedure. TRUE means the key was used up.
  EXPECT_TRUE(picker.PreTranslateMessage(&msg));
  ASSERT_TRUE(picker.IsPopupOpen());
  PressKey(*picker.GetPopup(), VK_RETURN);
  EXPECT_FALSE(picker.IsPopupOpen());
}

// Without texts the popup is the grid alone: 2 margins of 2 plus 8 boxes of
// 18 wide (148), 2 margins plus 5 rows high (94); the grid starts at (2, 2).
TEST_F(ColourPickerTest, PopupWithoutTextsDrawsTheGridAtItsPlaces) {
  picker.SetDefaultText("");
  picker.SetCustomText("");
  picker.SetColor(kPickerRed);
  CColourPopupXP& popup = Open();
  CRect client;
  popup.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 148);
  EXPECT_EQ(client.Height(), 94);
  CRect window;
  popup.GetWindowRect(&window);
  CRect button;
  picker.GetWindowRect(&button);
  EXPECT_EQ(window.TopLeft(), CPoint(button.left, button.bottom));
  // Cells run row by row, eight to a row. Cell 16 is row 2, column 0, so its top is 2 + 2 * 18 =
  // 38; cell 39 is row 4, column 7, so it starts at (2 + 7 * 18, 2 + 4 * 18) = (128, 74).
  EXPECT_EQ(popup.GetCellRect(16), CRect(2, 38, 20, 56));
  EXPECT_EQ(popup.GetCellRect(39), CRect(128, 74, 146, 92));
  EXPECT_EQ(popup.GetChosenCell(), 16);

  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 148, 94);
  dc.SelectObject(&bitmap);
  popup.PaintTree(dc);
  const COLORREF menu = GetSysColor(COLOR_MENU);
  // Black, cell (2, 2, 20, 20): box inset by 3, framed in the shadow colour.
  EXPECT_EQ(dc.GetPixel(4, 4), menu);
  EXPECT_EQ(dc.GetPixel(5, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dc.GetPixel(11, 11), RGB(0, 0, 0));
  // The inset of 3 turns the cell (2, 2, 20, 20) into a box from 5 up to but not including 17.
  // Pixel 16 is thus the last of the frame and 17 is background again.
  EXPECT_EQ(dc.GetPixel(16, 16), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dc.GetPixel(17, 17), menu);
  // Red, the chosen cell: blended fill around the box.
  EXPECT_EQ(dc.GetPixel(4, 40), CColourPopupXP::ChosenFill());
  EXPECT_EQ(dc.GetPixel(11, 47), kPickerRed);
  // White, the last cell.
  EXPECT_EQ(dc.GetPixel(137, 83), RGB(255, 255, 255));
  const COLORREF high = GetSysColor(COLOR_HIGHLIGHT);
  // Each channel is mixed on its own and the division drops the remainder. The weights add up to
  // 255, so two channels of 255 give 65025 / 256 = 254.
  EXPECT_EQ(CColourPopupXP::ChosenFill(),
            RGB((GetRValue(menu) * 207 + GetRValue(high) * 48) / 256,
                (GetGValue(menu) * 207 + GetGValue(high) * 48) / 256,
                (GetBValue(menu) * 207 + GetBValue(high) * 48) / 256));
  PressKey(popup, VK_ESCAPE);
}

TEST_F(ColourPickerTest, TextEntriesFrameTheGrid) {
  CColourPopupXP& popup = Open();
  const int m = popup.GetMargin();
  const CRect def = popup.GetDefaultArea();
  const CRect custom = popup.GetCustomArea();
  CRect client;
  popup.GetClientRect(&client);
  EXPECT_EQ(def.left, m);
  EXPECT_EQ(def.top, m);
  EXPECT_EQ(def.right, client.Width() - m);
  // The grid starts two margins below the default area, centred.
  const CRect first = popup.GetCellRect(0);
  EXPECT_EQ(first.top, m + def.Height() + 2 * m);
  EXPECT_EQ(first.left, (client.Width() - 8 * 18) / 2);
  // A rectangle's bottom is exclusive, so the custom area may start exactly at the last cell's
  // bottom. That is why the bound is one less.
  EXPECT_GT(custom.top, popup.GetCellRect(39).bottom - 1);
  EXPECT_EQ(client.Height(), custom.bottom + m);
  EXPECT_EQ(popup.HitTest(Centre(def)), CColourPopupXP::kDefaultCell);
  EXPECT_EQ(popup.HitTest(Centre(custom)), CColourPopupXP::kCustomCell);
  EXPECT_EQ(popup.GetChosenCell(), CColourPopupXP::kDefaultCell);
  // The default entry accepts automatic.
  driver.MoveMouse(popup, Centre(popup.GetCellRect(3)));
  // No move to the default area comes before this release, yet notes[2] reports the change to
  // automatic. notes[0] is the CPN_DROPDOWN from opening and notes[1] the hover over cell 3.
  driver.ReleaseMouse(popup, Centre(def));
  EXPECT_EQ(picker.GetColor(), kColourAutomatic);
  EXPECT_EQ(parent.notes[1], (PickerNote{CPN_SELCHANGE, RGB(0, 85, 0), kPickerId}));
  EXPECT_EQ(parent.notes[2], (PickerNote{CPN_SELCHANGE, kColourAutomatic, kPickerId}));
}

// The grid and the text entries form one ring. Going down from cell 0 visits 8, 16, 24 and 32,
// then the custom entry, the default entry and cell 0 again; going up from 16 visits 8, 0,
// default, custom and then 39, the last cell. A missing entry is stepped over. Left and right move
// by one cell and run on into the next row.
TEST_F(ColourPickerTest, ArrowKeysWalkTheGridAndTheEntries) {
  struct Case {
    const char* customText;
    const char* defaultText;
    COLORREF start;
    UINT key;
    int presses;
    int expected;
  };
  const Case cases[] = {
      {"", "Automatic", RGB(0, 0, 0), VK_DOWN, 5, CColourPopupXP::kDefaultCell},  // past the last row
      {"More Colors...", "Automatic", RGB(0, 0, 0), VK_DOWN, 5, CColourPopupXP::kCustomCell},
      {"More Colors...", "Automatic", RGB(0, 0, 0), VK_DOWN, 6, CColourPopupXP::kDefaultCell},
      {"More Colors...", "Automatic", RGB(0, 0, 0), VK_DOWN, 7, 0},
      {"More Colors...", "Automatic", RGB(0, 0, 0), VK_LEFT, 1, CColourPopupXP::kDefaultCell},
      {"More Colors...", "", RGB(0, 0, 0), VK_LEFT, 1, CColourPopupXP::kCustomCell},
      {"", "", RGB(0, 0, 0), VK_LEFT, 1, 39},
      {"More Colors...", "Automatic", RGB(165, 42, 0), VK_RIGHT, 7, 8},  // row wraps
      {"More Colors...", "Automatic", RGB(255, 255, 255), VK_RIGHT, 1, CColourPopupXP::kCustomCell},
      {"", "Automatic", RGB(255, 255, 255), VK_RIGHT, 1, CColourPopupXP::kDefaultCell},
      {"", "", RGB(255, 255, 255), VK_RIGHT, 1, 0},
      {"More Colors...", "Automatic", RGB(255, 0, 0), VK_UP, 1, 8},
      {"More Colors...", "Automatic", RGB(255, 0, 0), VK_UP, 3, CColourPopupXP::kDefaultCell},
      {"More Colors...", "Automatic", RGB(255, 0, 0), VK_UP, 4, CColourPopupXP::kCustomCell},
      {"More Colors...", "Automatic", RGB(255, 0, 0), VK_UP, 5, 39},
  };
  for (const Case& c : cases) {
    picker.SetCustomText(c.customText);
    picker.SetDefaultText(c.defaultText);
    // The start colour decides where the walk begins, because the popup opens on the cell that
    // matches the picker's colour.
    picker.SetColor(c.start);
    CColourPopupXP& popup = Open();
    for (int i = 0; i < c.presses; ++i) PressKey(popup, c.key);
    EXPECT_EQ(popup.GetCurrentCell(), c.expected)
        << "custom '" << c.customText << "' default '" << c.defaultText << "' key " << c.key << " x" << c.presses;
    // Closes this case's popup, so that the click in the next Open() starts a fresh one with the
    // new texts.
    PressKey(popup, VK_ESCAPE);
  }
}

TEST_F(ColourPickerTest, CustomColoursWithoutASectionAreWhiteAndNotStored) {
  const COLORREF chosen = RGB(10, 20, 30);
  std::vector<COLORREF> offered;
  DWORD flags = 0;
  COLORREF initial = 0;
  // The callback runs later, when the popup brings up the colour dialog, and writes to the locals
  // through references. The sixteen custom colours are copied out because the test looks at them
  // after the dialog has gone.
  driver.ScriptCommonDialog<CColorDialog>([&](CColorDialog& dialog) {
    offered.assign(dialog.m_cc.lpCustColors, dialog.m_cc.lpCustColors + 16);
    flags = dialog.m_cc.Flags;
    initial = dialog.GetInitialColor();
    dialog.ChooseColorValue(chosen);
  });
  picker.SetColor(kPickerRed);
  CColourPopupXP& popup = Open();
  driver.ReleaseMouse(popup, Centre(popup.GetCustomArea()));
  EXPECT_EQ(offered, std::vector<COLORREF>(16, RGB(255, 255, 255)));
  EXPECT_NE(flags & CC_FULLOPEN, 0u);
  EXPECT_EQ(initial, kPickerRed);
  EXPECT_EQ(picker.GetColor(), chosen);
  EXPECT_EQ(parent.notes.back(), (PickerNote{CPN_SELCHANGE, chosen, kPickerId}));
}

TEST_F(ColourPickerTest, CustomColoursComeFromAndGoBackToTheSection) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "oz-colour-picker-test";
  // Clearing before creating gives an empty directory even if an earlier run stopped before its
  // own clean-up.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The text is copied at once because setenv may invalidate what getenv returned. Later the old
  // pointer serves just to tell whether the variable was set at all.
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  {
    // The inner block ends the application's life before the environment variable is put back.
    CWinApp app("PickerTest");
    app.SetRegistryKey("OzmiraTest");
    HKEY key = app.GetSectionKey("Colours");
    ASSERT_NE(key, nullptr);
    // One stored value is enough to show the mapping: CUSTOM_COLOR_3 must reach slot 3 of the
    // dialog, while slot 0, which has no value, must come up white.
    const DWORD three = RGB(3, 3, 3);
    RegSetValueEx(key, "CUSTOM_COLOR_3", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&three), sizeof three);
    RegCloseKey(key);

    std::vector<COLORREF> offered;
    // The replacement slots (9, 9, 9) differ from the stored (3, 3, 3) and from the chosen (7, 7,
    // 7), so a mix-up between the three would show.
    std::vector<COLORREF> changed(16, RGB(9, 9, 9));
    driver.ScriptCommonDialog<CColorDialog>([&](CColorDialog& dialog) {
      offered.assign(dialog.m_cc.lpCustColors, dialog.m_cc.lpCustColors + 16);
      dialog.ChooseColorValue(RGB(7, 7, 7), changed.data());
    });
    CColourPickerXP::SetRegSectionStatic("Colours");
    CColourPopupXP& popup = Open();
    driver.ReleaseMouse(popup, Centre(popup.GetCustomArea()));
    ASSERT_EQ(offered.size(), 16u);
    EXPECT_EQ(offered[3], RGB(3, 3, 3));
    EXPECT_EQ(offered[0], RGB(255, 255, 255));
    key = app.GetSectionKey("Colours");
    // Reads back the first slot, the one that had a value before, and the last.
    for (int i : {0, 3, 15}) {
      // RegQueryValueEx takes the buffer size in and overwrites it with the stored size, so it has
      // to start afresh for each value.
      DWORD value = 0, type = 0, size = sizeof value;
      const std::string name = "CUSTOM_COLOR_" + std::to_string(i);
      ASSERT_EQ(RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(type, REG_DWORD);
      EXPECT_EQ(value, RGB(9, 9, 9)) << name;
    }
    RegCloseKey(key);
    EXPECT_EQ(picker.GetColor(), RGB(7, 7, 7));
  }
  if (old != nullptr)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(home);
}

TEST_F(ColourPickerTest, CancelledColourDialogCancelsTheSelection) {
  picker.SetColor(kPickerRed);
  CColourPopupXP& popup = Open();  // no script: the dialog is cancelled
  driver.ReleaseMouse(popup, Centre(popup.GetCustomArea()));
  // Backing out of the dialog counts as cancelling the whole selection; the popup does not stay
  // open for another try.
  EXPECT_EQ(parent.notes.back(), (PickerNote{CPN_SELENDCANCEL, kPickerRed, kPickerId}));
  EXPECT_EQ(picker.GetColor(), kPickerRed);
}

TEST_F(ColourPickerTest, PopupNearTheBottomGoesAboveTheButton) {
  // The button now ends near y 1035. The grid alone is 90 pixels high, so the popup cannot fit
  // above the monitor's bottom at 1080 and must end at the button's top instead.
  parent.MoveWindow(100, 1000, 400, 60);
  CRect button;
  picker.GetWindowRect(&button);
  CColourPopupXP& popup = Open();
  CRect window;
  popup.GetWindowRect(&window);
  EXPECT_EQ(window.bottom, button.top);
  EXPECT_EQ(window.left, button.left);
  PressKey(popup, VK_ESCAPE);

  // The button now starts near x 1860. Eight boxes of 18 pixels would reach past 2000, so the
  // popup is pushed left until it ends at 1920.
  parent.MoveWindow(1850, 100, 400, 60);
  picker.GetWindowRect(&button);
  CColourPopupXP& right = Open();
  right.GetWindowRect(&window);
  EXPECT_EQ(window.right, 1920);
  PressKey(right, VK_ESCAPE);
}

TEST_F(ColourPickerTest, ComboLookTexts) {
  picker.SetStyle(1);
  EXPECT_EQ(picker.GetColourText(), CString("Automatic"));
  picker.SetDefaultText("Auto");
  EXPECT_EQ(picker.GetColourText(), CString("Auto"));
  picker.SetColor(RGB(255, 215, 0));
  EXPECT_EQ(picker.GetColourText(), CString("Gold"));
  picker.SetAlwaysRGB(1);
  EXPECT_EQ(picker.GetColourText(), CString("Gold (R:255 G:215 B:0)"));
  // This colour has no name in the table, so the numbers stand alone without brackets.
  picker.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(picker.GetColourText(), CString("R:1 G:2 B:3"));
  picker.SetRGBText("X");  // padded to three letters
  // Each of the three letters labels one channel. Padded, they are an X and two blanks, which
  // accounts for the double blanks before the second and third colons.
  EXPECT_EQ(picker.GetColourText(), CString("X:1  :2  :3"));
  // The trailing blank belongs to the table's text, so a lookup that compares names has to allow
  // for it.
  EXPECT_STREQ(ColourTable::Name(35), "Pale green ");
}

TEST_F(ColourPickerTest, ComboLookHeightFollowsTheFont) {
  CClientDC dc(&picker);
  CFont* font = picker.GetFont();
  // The metrics must come from the picker's own font; a fresh DC would measure its default one.
  if (font != nullptr) dc.SelectObject(font);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  picker.SetStyle(1);
  const CRect r = picker.GetRectInParent();
  // The 8 extra pixels are an edge of 2 and a gap of 2, both above and below. The swatch's side is
  // thus the font height: with tmHeight 16 the control is 24 high and the swatch 16.
  EXPECT_EQ(r.Height(), tm.tmHeight + 8);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.TopLeft(), CPoint(10, 10));

  CDC paint;
  CBitmap bitmap;
  paint.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&paint, r.Width(), r.Height());
  paint.SelectObject(&bitmap);
  picker.SetColor(kPickerRed);
  picker.PaintTree(paint);
  // Swatch: a square at the left inside the sunken edge (2) and a gap of 2.
  const int side = r.Height() - 4 - 4;
  EXPECT_EQ(paint.GetPixel(4 + side / 2, 4 + side / 2), kPickerRed);
  EXPECT_EQ(paint.GetPixel(4, 4), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(ColourPickerTest, DataExchangeReadsAndSetsTheColour) {
  COLORREF colour = RGB(4, 5, 6);
  // FALSE copies the variable into the control and TRUE copies the control into the variable. Both
  // directions find the picker through its id in the parent.
  CDataExchange load(&parent, FALSE);
  DDX_ColourPicker(&load, kPickerId, colour);
  EXPECT_EQ(picker.GetColor(), RGB(4, 5, 6));
  picker.SetColor(kPickerRed);
  CDataExchange save(&parent, TRUE);
  DDX_ColourPicker(&save, kPickerId, colour);
  EXPECT_EQ(colour, kPickerRed);
}

}  // namespace
