// Dialogs from templates, driven by control id through the headless driver.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/LabelFit.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kIddSettings = 4100;
constexpr UINT kIdName = 1001;
constexpr UINT kIdCount = 1002;
constexpr UINT kIdVerbose = 1003;
constexpr UINT kIdModeFirst = 1004;
constexpr UINT kIdModeSecond = 1005;
constexpr UINT kIdUnit = 1006;
constexpr UINT kIdRows = 1007;

void RegisterSettingsTemplate() {
  using ui::ControlTemplate;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = kIddSettings;
  t.caption = "Settings";
  t.rect = CRect(0, 0, 200, 120);
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Name:", CRect(5, 5, 40, 15), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
      {WidgetKind::Edit, kIdName, "", CRect(45, 5, 195, 17), tab, ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
      {WidgetKind::Edit, kIdCount, "", CRect(45, 20, 95, 32), tab, ui::AnchorTopLeft},
      {WidgetKind::Button, kIdVerbose, "Verbose", CRect(5, 35, 95, 45), tab | BS_AUTOCHECKBOX, ui::AnchorTopLeft},
      {WidgetKind::Button, kIdModeFirst, "First", CRect(5, 48, 95, 58), tab | WS_GROUP | BS_AUTORADIOBUTTON,
       ui::AnchorTopLeft},
      {WidgetKind::Button, kIdModeSecond, "Second", CRect(5, 60, 95, 70), tab | BS_AUTORADIOBUTTON, ui::AnchorTopLeft},
      {WidgetKind::ComboBox, kIdUnit, "", CRect(100, 20, 195, 80), tab | WS_GROUP | CBS_DROPDOWNLIST, ui::AnchorTopLeft},
      {WidgetKind::ListCtrl, kIdRows, "", CRect(100, 35, 195, 95), tab | LVS_REPORT, ui::AnchorAll},
      {WidgetKind::Button, IDOK, "OK", CRect(90, 100, 140, 114), tab | BS_DEFPUSHBUTTON,
       ui::AnchorRight | ui::AnchorBottom},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(145, 100, 195, 114), tab, ui::AnchorRight | ui::AnchorBottom},
  };
  ui::DialogTemplates::Register(t);
}

class SettingsDialog : public CDialog {
public:
  SettingsDialog() : CDialog(kIddSettings) {}
  CString m_name = "start";
  int m_count = 3;
  int m_verbose = 0;
  int m_mode = 0;
  int m_unit = 1;
  CListCtrl m_rows;

protected:
  BOOL OnInitDialog() override {
    // The combo's entries are filled before the exchange selects one.
    auto* unit = static_cast<CComboBox*>(GetDlgItem(kIdUnit));
    unit->AddString("mm");
    unit->AddString("cm");
    unit->AddString("m");
    CDialog::OnInitDialog();
    m_rows.InsertColumn(0, "Row", LVCFMT_LEFT, 60);
    m_rows.InsertItem(0, "first");
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kIdRows, m_rows);
    DDX_Text(dx, kIdName, m_name);
    DDX_Text(dx, kIdCount, m_count);
    DDV_MinMaxInt(dx, m_count, 1, 10);
    DDX_Check(dx, kIdVerbose, m_verbose);
    DDX_Radio(dx, kIdModeFirst, m_mode);
    DDX_CBIndex(dx, kIdUnit, m_unit);
  }
};

// OK is available only while the name field has text.
class NameRequiredDialog : public SettingsDialog {
protected:
  void OnUpdateOk(CCmdUI* cmdUI) {
    CString name;
    GetDlgItemText(kIdName, name);
    cmdUI->Enable(!name.IsEmpty());
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NameRequiredDialog, SettingsDialog)
  ON_UPDATE_COMMAND_UI(IDOK, &NameRequiredDialog::OnUpdateOk)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterSettingsTemplate(); }
  ui::test::Driver driver;
};

TEST_F(DialogTest, ModalDialogFilledAndClickedByIdReturnsOkAndTheExchangedValues) {
  SettingsDialog dialog;
  driver.ScriptModal(kIddSettings, [&](CDialog& d) {
    // The exchange filled the controls before the script runs.
    CString text;
    d.GetDlgItemText(kIdName, text);
    EXPECT_EQ(text, CString("start"));
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(d, kIdUnit).GetCurSel(), 1);
    EXPECT_EQ(ui::test::Driver::Get<CListCtrl>(d, kIdRows).GetItemText(0, 0), CString("first"));
    driver.ReplaceText(d, kIdName, "Bob");
    driver.Type(d, kIdName, "by");
    driver.ReplaceText(d, kIdCount, "7");
    driver.Click(d, kIdVerbose);
    driver.Click(d, kIdModeSecond);
    driver.ChooseComboEntry(d, kIdUnit, 2);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, CString("Bobby"));
  EXPECT_EQ(dialog.m_count, 7);
  EXPECT_EQ(dialog.m_verbose, 1);
  EXPECT_EQ(dialog.m_mode, 1);
  EXPECT_EQ(dialog.m_unit, 2);
  // The window is gone; the member control lost its window with it.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.m_rows.m_hWnd, nullptr);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(DialogTest, IdlePassOfTheModalLoopDisablesUnavailableCommands) {
  NameRequiredDialog dialog;
  driver.ScriptModal(kIddSettings, [&](CDialog& d) {
    CWnd* ok = d.GetDlgItem(IDOK);
    EXPECT_TRUE(ok->IsWindowEnabled());  // "start" is in the field
    driver.ReplaceText(d, kIdName, "");
    EXPECT_FALSE(ok->IsWindowEnabled());
    driver.Click(d, IDOK);  // a disabled button does nothing
    EXPECT_FALSE(d.IsEnded());
    driver.Type(d, kIdName, "x");
    EXPECT_TRUE(ok->IsWindowEnabled());
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, CString("x"));
}

TEST_F(DialogTest, InvalidEntryWarnsAndKeepsTheDialogOpen) {
  SettingsDialog dialog;
  driver.ScriptModal(kIddSettings, [&](CDialog& d) {
    driver.ReplaceText(d, kIdCount, "12x");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(kIdCount));
    driver.ReplaceText(d, kIdCount, "11");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.ReplaceText(d, kIdCount, "10");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_count, 10);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Please enter an integer.");
  EXPECT_EQ(driver.MessageBoxes()[1].text, "Please enter an integer between 1 and 10.");
}

TEST_F(DialogTest, CancelAndUnscriptedDialogsLeaveTheMembersAlone) {
  SettingsDialog cancelled;
  driver.ScriptModal(kIddSettings, [&](CDialog& d) {
    driver.ReplaceText(d, kIdName, "changed");
    driver.Close(d);
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.m_name, CString("start"));

  SettingsDialog unscripted;
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.UnscriptedModals(), (std::vector<UINT>{kIddSettings}));

  CDialog missing(9999u);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, AnchoredControlsFollowTheResizedDialog) {
  SettingsDialog dialog;
  ASSERT_TRUE(dialog.Create(kIddSettings));
  CWnd* name = dialog.GetDlgItem(kIdName);
  CWnd* ok = dialog.GetDlgItem(IDOK);
  CWnd* count = dialog.GetDlgItem(kIdCount);
  const CRect nameBefore = name->GetRectInParent(), okBefore = ok->GetRectInParent(),
              countBefore = count->GetRectInParent();
  CRect r;
  dialog.GetClientRect(&r);
  dialog.MoveWindow(0, 0, r.Width() + 50, r.Height() + 20);
  EXPECT_EQ(name->GetRectInParent(), CRect(nameBefore.left, nameBefore.top, nameBefore.right + 50, nameBefore.bottom));
  CRect okAfter = okBefore;
  okAfter.OffsetRect(50, 20);
  EXPECT_EQ(ok->GetRectInParent(), okAfter);
  EXPECT_EQ(count->GetRectInParent(), countBefore);
  dialog.DestroyWindow();
}

// The owner has the keys again when a modal dialog ends, however it ends:
// with the dialog's own focused control gone nothing would, and the frame's
// shortcuts would do nothing until a click.
TEST_F(DialogTest, TheOwnerHasTheKeysWhenAModalDialogEnds) {
  for (const UINT button : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    SCOPED_TRACE(button);
    SettingsDialog owner;
    // Left hidden: a shown owner is given the keys by the headless
    // backend's activation, which the desktop does not do.
    ASSERT_TRUE(owner.Create(kIddSettings));
    CWnd* focusInDialog = nullptr;
    driver.ScriptModal(kIddSettings, [&](CDialog& d) {
      focusInDialog = CWnd::GetFocus();
      driver.Click(d, button);
    });
    CDialog modal(kIddSettings, &owner);
    EXPECT_EQ(modal.DoModal(), static_cast<INT_PTR>(button));
    EXPECT_NE(focusInDialog, nullptr) << "the dialog had no control with the keys";
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&owner));
    owner.DestroyWindow();
  }
}

TEST_F(DialogTest, NestedModalAndMessageBoxAnswersAreScripted) {
  SettingsDialog outer;
  int innerResult = 0;
  int boxAnswer = 0;
  driver.ScriptModal(kIddSettings, [&](CDialog& d) {
    SettingsDialog inner;
    innerResult = static_cast<int>(inner.DoModal());
    driver.AnswerMessageBox(IDNO);
    boxAnswer = d.MessageBox("Keep going?", "Question", MB_YESNO);
    driver.Click(d, IDCANCEL);
  });
  driver.ScriptModal(kIddSettings, [&](CDialog& d) { driver.Click(d, IDOK); });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_EQ(boxAnswer, IDNO);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "Question");
}

}  // namespace

namespace {
constexpr UINT kIddTabPage = 4101;
constexpr UINT kIdPageFirst = 1101;
constexpr UINT kIdPageSecond = 1102;

// A page made as a child of the dialog, as a property sheet makes its pages.
class ChildPage : public CDialog {
public:
  ChildPage() : CDialog(kIddTabPage) {}
  BOOL CreateIn(CWnd& host) {
    if (!CreateFromTemplate(&host, true)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
  }
};
}  // namespace

// Tab walks the dialog's controls in template order, through those of a
// page it holds (a property sheet's page is a child dialog), and round;
// Shift+Tab goes back; an edit it lands on has its text selected, so that
// typing replaces it. A control the dialog disables is passed over.
TEST_F(DialogTest, TabGoesThroughTheControlsAndThoseOfAPageItHolds) {
  ui::DialogTemplate page;
  page.id = kIddTabPage;
  page.rect = CRect(0, 0, 100, 40);
  // A sheet's tab row takes the focus itself and holds its page.
  page.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  page.controls = {
      {ui::WidgetKind::Edit, kIdPageFirst, "", CRect(5, 5, 60, 17), tab, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, kIdPageSecond, "Show", CRect(5, 20, 60, 30), tab | BS_AUTOCHECKBOX, ui::AnchorTopLeft},
  };
  ui::DialogTemplates::Register(page);
  SettingsDialog dialog;
  ASSERT_TRUE(dialog.Create(kIddSettings));
  ChildPage inner;
  ASSERT_TRUE(inner.CreateIn(dialog));
  inner.SetDlgItemText(kIdPageFirst, "2.5");
  dialog.GetDlgItem(kIdModeSecond)->EnableWindow(FALSE);
  auto focusId = [] { return CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetDlgCtrlID() : 0; };
  std::vector<int> forward;
  dialog.GetDlgItem(kIdName)->SetFocus();
  for (int i = 0; i < 10; ++i) {
    MoveDialogFocusByTab(dialog, false);
    forward.push_back(focusId());
  }
  const std::vector<int> expected{kIdCount, kIdVerbose, kIdModeFirst, kIdUnit, kIdRows, IDOK, IDCANCEL, 0,
                                  kIdPageFirst, kIdPageSecond};
  EXPECT_EQ(forward, expected);
  MoveDialogFocusByTab(dialog, false);
  EXPECT_EQ(focusId(), static_cast<int>(kIdName));
  MoveDialogFocusByTab(dialog, true);
  MoveDialogFocusByTab(dialog, true);
  ASSERT_EQ(focusId(), static_cast<int>(kIdPageFirst));
  CWnd::GetFocus()->SendMessage(WM_CHAR, '3', 1);
  CString text;
  inner.GetDlgItemText(kIdPageFirst, text);
  EXPECT_EQ(text, "3");
  inner.DestroyWindow();
  dialog.DestroyWindow();
}

namespace {
constexpr UINT kIddRadioGroup = 4103;
}  // namespace

// A group of radio buttons is one Tab stop (its first button's): from any
// button of the group, reached by the arrows or a mnemonic, Tab goes on to
// the next stop after the group and Shift+Tab back to the one before it
// (Tab from a button that is no stop went to the dialog's first control).
TEST_F(DialogTest, TabFromARadioButtonThatIsNoStopGoesOnFromItsPlace) {
  enum : UINT { kBefore = 1301, kRadioA, kRadioB, kRadioC, kAfter };
  ui::DialogTemplate t;
  t.id = kIddRadioGroup;
  t.rect = CRect(0, 0, 200, 80);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  t.controls = {
      {ui::WidgetKind::Edit, kBefore, "", CRect(5, 5, 60, 17), child | WS_TABSTOP, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, kRadioA, "A", CRect(5, 20, 40, 30), child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
       ui::AnchorTopLeft},
      {ui::WidgetKind::Button, kRadioB, "B", CRect(45, 20, 80, 30), child | BS_AUTORADIOBUTTON, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, kRadioC, "C", CRect(85, 20, 120, 30), child | BS_AUTORADIOBUTTON, ui::AnchorTopLeft},
      {ui::WidgetKind::Edit, kAfter, "", CRect(125, 20, 190, 32), child | WS_TABSTOP | WS_GROUP, ui::AnchorTopLeft},
  };
  ui::DialogTemplates::Register(t);
  CDialog dialog(kIddRadioGroup);
  ASSERT_TRUE(dialog.Create(kIddRadioGroup));
  auto focusId = [] { return CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetDlgCtrlID() : 0; };
  for (const UINT radio : {kRadioA, kRadioB, kRadioC}) {
    SCOPED_TRACE(radio);
    dialog.GetDlgItem(radio)->SetFocus();
    MoveDialogFocusByTab(dialog, false);
    EXPECT_EQ(focusId(), static_cast<int>(kAfter));
    dialog.GetDlgItem(radio)->SetFocus();
    MoveDialogFocusByTab(dialog, true);
    EXPECT_EQ(focusId(), static_cast<int>(kBefore));
  }
  // A control made later and placed behind another (a field's browse
  // button) is Tab's next stop after it, not the dialog's last.
  constexpr UINT kLater = 1399;
  CButton later;
  ASSERT_TRUE(later.Create("...", child | WS_TABSTOP, CRect(62, 5, 75, 17), &dialog, kLater));
  later.SetWindowPos(dialog.GetDlgItem(kBefore), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::vector<int> stops;
  dialog.GetDlgItem(kBefore)->SetFocus();
  for (int i = 0; i < 4; ++i) {
    MoveDialogFocusByTab(dialog, false);
    stops.push_back(focusId());
  }
  EXPECT_EQ(stops, (std::vector<int>{static_cast<int>(kLater), static_cast<int>(kRadioA), static_cast<int>(kAfter),
                                     static_cast<int>(kBefore)}));
  later.DestroyWindow();
  dialog.DestroyWindow();
}

namespace {

constexpr UINT kIddLabels = 4102;

// Labels whose dialog-unit boxes were laid out for a narrower font than the
// one they are drawn in grow to their texts as the dialog is made: along
// the line up to the next control (on the side their text is aligned
// from), then over two lines where the rows above and below leave room,
// inside a frame that holds them; a label that fits keeps its box. No
// label then overlaps another control, and each shows its whole text.
TEST(DialogLabelsTest, LabelsTooNarrowForTheirTextGrowWithoutCoveringTheirNeighbours) {
  using ui::WidgetKind;
  constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE, kField = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  enum : UINT {
    kMaximum = 1201, kMaximumField, kIncrement, kIncrementField, kMinor, kMinorField,
    kFree, kRight, kRightField, kFrame, kFramed, kFits,
  };
  ui::DialogTemplate t;
  t.id = kIddLabels;
  t.caption = "Labels";
  t.rect = CRect(0, 0, 240, 180);
  t.controls = {
      {WidgetKind::Static, kMaximum, "Ma&ximum:", CRect(7, 23, 67, 31), kLabel, ui::AnchorTopLeft},
      {WidgetKind::Edit, kMaximumField, "", CRect(75, 21, 125, 33), kField, ui::AnchorTopLeft},
      // Too wide for its column beside the field: two lines, between the
      // rows above and below.
      {WidgetKind::Static, kIncrement, "&Increment by (major ticks):", CRect(7, 37, 73, 45), kLabel, ui::AnchorTopLeft},
      {WidgetKind::Edit, kIncrementField, "", CRect(75, 35, 125, 47), kField, ui::AnchorTopLeft},
      {WidgetKind::Static, kMinor, "Minor &tick spacing:", CRect(7, 51, 73, 59), kLabel, ui::AnchorTopLeft},
      {WidgetKind::Edit, kMinorField, "", CRect(75, 49, 125, 61), kField, ui::AnchorTopLeft},
      // Nothing beside it: one longer line.
      {WidgetKind::Static, kFree, "A caption with the whole row to itself", CRect(7, 70, 47, 78), kLabel, ui::AnchorTopLeft},
      // Aligned right: it grows to the left, up to the field there.
      {WidgetKind::Edit, kRightField, "", CRect(7, 86, 57, 98), kField, ui::AnchorTopLeft},
      {WidgetKind::Static, kRight, "Right-aligned caption:", CRect(100, 88, 140, 96), kLabel | SS_RIGHT, ui::AnchorTopLeft},
      // Inside a frame, which bounds it.
      {WidgetKind::Button, kFrame, "Frame", CRect(5, 105, 105, 150), kLabel | BS_GROUPBOX, ui::AnchorTopLeft},
      {WidgetKind::Static, kFramed, "A caption inside a frame that is too narrow for it", CRect(12, 117, 52, 125), kLabel,
       ui::AnchorTopLeft},
      {WidgetKind::Static, kFits, "Fits", CRect(150, 117, 200, 125), kLabel, ui::AnchorTopLeft},
  };
  ui::DialogTemplates::Register(t);
  ui::test::Driver driver;
  CDialog dialog(kIddLabels);
  ASSERT_TRUE(dialog.Create(kIddLabels));
  const auto boxOf = [&](UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->GetRectInParent(); };
  const auto templateBox = [&](UINT id) {
    for (const ui::ControlTemplate& c : t.controls)
      if (c.id == id) return ui::DialogUnitsToPixels(c.rect);
    return CRect();
  };
  CRect client;
  dialog.GetClientRect(&client);
  struct Case {
    UINT id;
    const char* how;  // "kept", "one line", "two lines"
    const char* grows;  // "right", "left", "" (either way, for "kept")
  };
  const Case cases[] = {
      {kMaximum, "kept", ""},        {kIncrement, "two lines", "right"}, {kMinor, "one line", "right"},
      {kFree, "one line", "right"},  {kRight, "one line", "left"},      {kFramed, "two lines", "right"},
      {kFits, "kept", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.how);
    auto* label = dynamic_cast<CStatic*>(dialog.GetDlgItem(static_cast<int>(c.id)));
    ASSERT_NE(label, nullptr);
    const CRect box = label->GetRectInParent(), before = templateBox(c.id);
    const CSize need = LabelTextExtent(*label, box.Width());
    EXPECT_LE(need.cx, box.Width()) << "the text is wider than its box";
    EXPECT_LE(need.cy, box.Height()) << "the text's lines are cut";
    const std::string how = c.how;
    if (how == "kept") {
      EXPECT_EQ(box, before);
    } else if (how == "one line") {
      EXPECT_EQ(box.Height(), before.Height());
    } else {
      EXPECT_GT(box.Height(), before.Height() * 3 / 2);
    }
    if (std::string(c.grows) == "right") {
      EXPECT_EQ(box.left, before.left);
    } else if (std::string(c.grows) == "left") {
      EXPECT_EQ(box.right, before.right);
    }
    EXPECT_TRUE(box.left >= client.left && box.right <= client.right && box.bottom <= client.bottom);
    for (CWnd* other : dialog.GetChildren()) {
      if (other == label || other->GetDlgCtrlID() == static_cast<int>(kFrame)) continue;
      CRect overlap;
      const CRect neighbour = other->GetRectInParent();
      EXPECT_FALSE(overlap.IntersectRect(&box, &neighbour)) << "covers control " << other->GetDlgCtrlID();
    }
  }
  // The frame holds the label inside its border.
  const CRect frame = boxOf(kFrame), framed = boxOf(kFramed);
  EXPECT_TRUE(framed.left > frame.left && framed.right < frame.right && framed.bottom < frame.bottom);
  dialog.DestroyWindow();
}

}  // namespace
