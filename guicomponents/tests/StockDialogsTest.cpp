// The information dialog with remembered answers, the scroll message box,
// the select-item dialogs and the class-name dialog, run by scripts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "guicomponents/dialogs/InfoDialog.h"
#include "guicomponents/dialogs/ScrollMessageBox.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Registry.h"
#include "platform/window/BasicControls.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

namespace fs = std::filesystem;
using namespace GuiDialogIds;

// Gives each test its own temporary folder for data and registry, so remembered answers do not
// leak from one test to the next or into the user's settings. The app object is needed because the
// dialogs' stored answers go through its profile functions.
class DialogWorld : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array and not a literal, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/ozguidialogsXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
    ::setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    // Redirected before the app is created, so that its profile calls already land in the
    // temporary folder.
    OvRegistryStore::SetFolder(m_root + "/registry", true);
    app = std::make_unique<OvApp>("GuiDialogsTestApp");
    app->SetRegistryLocation();
  }
  void TearDown() override {
    // The app goes first, while its registry folder still exists; the folder is released next and
    // deleted last.
    app.reset();
    OvRegistryStore::SetFolder("");
    // A failed clean-up is swallowed, so it cannot fail a test that has passed.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  // The default of -1 tells an entry that does not exist from a stored 0.
  int Stored(const char* key) { return app->GetProfileInt(GetDontShowAgainRegistrySection(), key, -1); }
  // Gives the rectangle in the dialog's client coordinates, so results from different dialogs can
  // be compared wherever the windows stand. The control must exist, since the pointer is not
  // checked.
  CRect RectOf(CWnd& dialog, int id) {
    CRect r;
    dialog.GetDlgItem(id)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
  }
  // Looks at the control's own style bit, so the answer does not depend on whether the dialog
  // itself is on screen yet. A control that does not exist counts as not visible.
  bool Visible(CWnd& dialog, int id) {
    CWnd* w = dialog.GetDlgItem(id);
    return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
  }
  std::string m_root;
  std::unique_ptr<OvApp> app;
  ui::test::Driver driver;
};

// The information dialog.

TEST_F(DialogWorld, StoredAnswerIsGivenWithoutShowing) {
  // 8 is the stored form of Yes, so DoModal has to return IDYES.
  app->WriteProfileInt(GetDontShowAgainRegistrySection(), "ImportNotice", 8);
  InfoDialog dialog("Notice");
  dialog.EnableDontShowAgain("ImportNotice");
  EXPECT_EQ(dialog.DoModal(), IDYES);
  // The driver keeps note of modal dialogs run without a script; none here means the window did
  // not come up.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  EXPECT_FALSE(InfoDialog::WillShow("ImportNotice"));
  // Without a key there is nothing to look up, so the dialog has to show.
  EXPECT_TRUE(InfoDialog::WillShow(""));
  EXPECT_TRUE(InfoDialog::WillShow(nullptr));
  struct Case {
    int stored;
    int answer;
  };
  // An answer is stored as a single bit: 2 for OK, 4 for Cancel, 16 for No, with 1 also read as
  // Cancel. A mixture such as 3, an unknown bit such as 32, and 0 all give 0, which stands for no
  // answer.
  for (const Case& c : {Case{1, IDCANCEL}, Case{2, IDOK}, Case{4, IDCANCEL}, Case{16, IDNO}, Case{0, 0},
                        Case{3, 0}, Case{32, 0}})
    EXPECT_EQ(InfoDialog::AnswerOfStored(c.stored), c.answer) << c.stored;
}

TEST_F(DialogWorld, OkCancelRowWithOkDefaultAndEscapeStoresOnlyWhenTicked) {
  // Both rounds share one key, so their order counts: the unticked round leaves 0 behind and the
  // dialog shows again, while the ticked one would silence any round after it.
  for (bool tick : {false, true}) {
    InfoDialog dialog("Notice");
    dialog.EnableDontShowAgain("Row");
    dialog.SetText("<p>text</p>", InfoDialog::HTML);
    dialog.SetButtons(InfoDialog::OK | InfoDialog::Cancel, InfoDialog::OK);
    // Scripts are registered before DoModal, because that call returns only after the dialog has
    // been ended from within.
    driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
      EXPECT_TRUE(Visible(d, kInfoDontShowAgain));
      CWnd* ok = d.GetDlgItem(IDOK);
      CWnd* cancel = d.GetDlgItem(IDCANCEL);
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(std::string(static_cast<const char*>([&] { CString t; cancel->GetWindowText(t); return t; }())),
                "Cancel");
      const CRect okRect = RectOf(d, IDOK);
      const CRect cancelRect = RectOf(d, IDCANCEL);
      EXPECT_LT(okRect.left, cancelRect.left);
      EXPECT_EQ(okRect.top, cancelRect.top);
      EXPECT_TRUE(ok->GetStyle() & BS_DEFPUSHBUTTON);
      EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(IDOK));
      // The default button must also hold the focus, or Enter and Space would act on different
      // buttons.
      EXPECT_EQ(CWnd::GetFocus(), ok);
      if (tick) driver.Click(d, kInfoDontShowAgain);
      // Escape, as the dialog manager turns it into the Cancel command.
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Ticked, the Cancel answer is kept as 4; unticked, a 0 is written, which does not count as an
    // answer.
    EXPECT_EQ(Stored("Row"), tick ? 4 : 0) << tick;
  }
  // The ticked Cancel now answers without showing.
  InfoDialog again("Notice");
  again.EnableDontShowAgain("Row");
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(DialogWorld, UntickedAnswerClearsAStoredOne) {
  // 77 is not the code of an answer, so the dialog shows in spite of the stored entry.
  app->WriteProfileInt(GetDontShowAgainRegistrySection(), "Clear", 77);
  InfoDialog dialog("Notice");
  dialog.EnableDontShowAgain("Clear");
  dialog.SetButtons(InfoDialog::Yes | InfoDialog::No, InfoDialog::No);
  driver.ScriptModal(kInfoDialog, [&](CDialog& d) { driver.Click(d, IDYES); });
  EXPECT_EQ(dialog.DoModal(), IDYES);
  // Answering with the box unticked replaces the old entry by 0 instead of leaving it alone.
  EXPECT_EQ(Stored("Clear"), 0);
}

TEST_F(DialogWorld, YesNoWithoutCloseTakesItsPlace) {
  InfoDialog dialog("Question");
  dialog.SetButtons(InfoDialog::Yes | InfoDialog::No, InfoDialog::Yes);
  dialog.SetText("Go on?", InfoDialog::PlainText);
  driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
    // IDCANCEL was not among the requested buttons, so it is hidden; the control still exists and
    // its rectangle can be read.
    EXPECT_FALSE(Visible(d, IDCANCEL));
    EXPECT_FALSE(Visible(d, kInfoDontShowAgain));
    const CRect close = RectOf(d, IDCANCEL);
    const CRect no = RectOf(d, IDNO);
    const CRect yes = RectOf(d, IDYES);
    // The last button of the row takes over the exact place of the hidden close button.
    EXPECT_EQ(no, close);
    EXPECT_EQ(yes.left, no.left - (RectOf(d, IDNO).left - yes.left));
    // Yes stands to the left of No without overlapping it.
    EXPECT_LT(yes.right, no.left);
    EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(IDYES));
    driver.Click(d, IDNO);
  });
  EXPECT_EQ(dialog.DoModal(), IDNO);
}

TEST_F(DialogWorld, PlainTextShowsOneLinePerLineFeedAndSizesScale) {
  InfoDialog dialog("Plain");
  dialog.SetText("one\ntwo\nthree", InfoDialog::PlainText);
  dialog.SetDefaultSize(InfoDialog::Double);
  CRect templateSize;
  {
    // A bare dialog made from the same template gives the unscaled size, which is the yardstick
    // for the doubled one below.
    CDialog probe(kInfoDialog);
    driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
      d.GetWindowRect(&templateSize);
      d.EndDialog(IDCANCEL);
    });
    probe.DoModal();
  }
  driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
    // Whichever control shows the text, it is found under the placeholder's id: an edit for plain
    // text, an HTML view or a rich edit for the other formats.
    auto& edit = ui::test::Driver::Get<CEdit>(d, kInfoPlaceholder);
    CString text;
    edit.GetWindowText(text);
    // An edit control breaks lines at carriage return plus line feed, so the single line feeds
    // have to be converted.
    EXPECT_EQ(std::string(text), "one\r\ntwo\r\nthree");
    EXPECT_EQ(edit.GetLineCount(), 3);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    // The desktop's default font for controls, and 4 pixels of room on the
    // left of the text and 8 on the right.
    EXPECT_EQ(edit.GetFont(), CGdiObject::Stock(DEFAULT_GUI_FONT));
    // The margins come packed in one value, the left in the low word and the right in the high
    // word.
    EXPECT_EQ(LOWORD(edit.GetMargins()), 4);
    EXPECT_EQ(HIWORD(edit.GetMargins()), 8);
    CRect r;
    d.GetWindowRect(&r);
    // Width and height are both doubled, so the area is four times that of the template.
    EXPECT_EQ(r.Width(), templateSize.Width() * 2);
    EXPECT_EQ(r.Height(), templateSize.Height() * 2);
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogWorld, HtmlTextIsShownWithTheDialogsStyle) {
  InfoDialog dialog("Html");
  dialog.SetText("<h1>Heading</h1><p>Body</p>", InfoDialog::HTML);
  driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
    auto& view = ui::test::Driver::Get<OvHtmlCtrl>(d, kInfoPlaceholder);
    HtmlDocument* doc = view.GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    // The body is wide text and is turned into UTF-8 before the search.
    EXPECT_NE(HtmlUtf8FromWide(doc->Body()->InnerHTML()).find("Heading"), std::string::npos);
    std::wstring css;
    ASSERT_TRUE(doc->GetStyleSheetText(css));
    // One font name stands for the whole style sheet, so other style changes do not disturb this
    // test.
    EXPECT_NE(HtmlUtf8FromWide(css).find("Verdana"), std::string::npos);
    driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(DialogWorld, RichTextComesFromItsResource) {
  static const char kRtf[] = "{\\rtf1\\ansi Release {\\b notes}}";
  // Static data, so it is still there when the dialog reads the registered resource. The size
  // leaves out the closing zero of the literal, which is not part of the document.
  static const OvResource kTable[] = {{RT_RCDATA, 47120, nullptr, kRtf, sizeof kRtf - 1}};
  OvRegisterResources(nullptr, kTable, 1);
  InfoDialog dialog("Notes", 47120, InfoDialog::RichText);
  driver.ScriptModal(kInfoDialog, [&](CDialog& d) {
    auto& rich = ui::test::Driver::Get<OvRichEdit>(d, kInfoPlaceholder);
    // Control words and braces are gone from the text; just the words they format remain.
    EXPECT_EQ(std::string(rich.GetText()), "Release notes");
    EXPECT_TRUE(rich.GetStyle() & ES_READONLY);
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The scroll message box.

TEST_F(DialogWorld, ScrollBoxButtonsAndIconsFollowTheType) {
  struct Case {
    unsigned type;
    std::vector<int> shown;
    int defId;
    ScrollMessageBox::Icon icon;
  };
  // The low bits of the type choose the buttons, the others the icon. Plain MB_OK gets the
  // exclamation icon, a question gets none, and the button set 0x2, which the box does not offer,
  // falls back to a single OK without an icon.
  for (const Case& c : {Case{MB_OK, {IDOK}, IDOK, ScrollMessageBox::Exclamation},
                        Case{MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, ScrollMessageBox::NoIcon},
                        Case{MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, IDOK, ScrollMessageBox::Hand},
                        Case{MB_YESNOCANCEL | MB_ICONINFORMATION, {IDYES, IDNO, IDCANCEL}, IDYES,
                             ScrollMessageBox::Asterisk},
                        Case{0x2 /* abort, retry, ignore */, {IDOK}, IDOK, ScrollMessageBox::NoIcon}}) {
    ScrollMessageBox box("short", c.type, nullptr, "Caption");
    EXPECT_EQ(box.GetIcon(), c.icon) << c.type;
    driver.ScriptModal(kScrollMessageBox, [&](CDialog& d) {
      // All four ids are checked, so a button that should be hidden is noticed as well.
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
        EXPECT_EQ(Visible(d, id), expected) << c.type << " " << id;
      }
      EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(c.defId)) << c.type;
      // The mask takes the button set out of the type and drops the icon bits.
      if ((c.type & 0xF) == MB_YESNOCANCEL) {
        // The row of three starts at the left edge of the marker control.
        EXPECT_EQ(RectOf(d, IDYES).left, RectOf(d, kScrollMarker).left);
      }
      // Escape, as the dialog manager turns it into the Cancel command.
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // Cancel is the result even for types without a Cancel button, such as MB_OK, because the
    // command is sent directly.
    EXPECT_EQ(box.DoModal(), IDCANCEL) << c.type;
  }
}

TEST_F(DialogWorld, LongTextShowsScrollBarAndHintUntilTheEnd) {
  std::string text;
  // Forty lines are more than the box can show at once.
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + "\n";
  ScrollMessageBox longBox(text.c_str(), MB_OK, nullptr);
  driver.ScriptModal(kScrollMessageBox, [&](CDialog& d) {
    auto& box = dynamic_cast<ScrollMessageBox&>(d);
    EXPECT_TRUE(box.IsScrollBarShown());
    EXPECT_TRUE(box.IsMoreHintShown());
    CWnd* edit = d.GetDlgItem(kScrollText);
    // Goes to the very end, where there is nothing more to hint at.
    edit->SetScrollPos(SB_VERT, edit->GetScrollLimit(SB_VERT));
    // Setting the position does not itself send a scroll message, so idle work gets a chance to
    // run before the hint is looked at.
    driver.Idle();
    EXPECT_FALSE(box.IsMoreHintShown());
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(longBox.DoModal(), IDOK);
  ScrollMessageBox shortBox("One line only", MB_OK, nullptr);
  driver.ScriptModal(kScrollMessageBox, [&](CDialog& d) {
    auto& box = dynamic_cast<ScrollMessageBox&>(d);
    EXPECT_FALSE(box.IsScrollBarShown());
    EXPECT_FALSE(box.IsMoreHintShown());
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(shortBox.DoModal(), IDOK);
}

// The select-item dialogs.

TEST_F(DialogWorld, CheckBoxModeWithNothingCheckedDisablesOk) {
  const std::vector<std::string> items = {"Alpha", "Beta", "Gamma"};
  // Run both ways, since the flag decides whether OK is open to an empty choice.
  for (bool allowEmpty : {false, true}) {
    std::vector<int> checked;
    driver.ScriptModal(kSelectItems, [&](CDialog& d) {
      // Idle work runs first, so the state of the OK button is settled before it is read.
      driver.Idle();
      EXPECT_EQ(d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE, allowEmpty);
      auto& list = ui::test::Driver::Get<CListCtrl>(d, kSelectList);
      driver.ClickListCheckBox(list, 1);
      EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
      // The second click on the same row takes the check away again and brings back the starting
      // state.
      driver.ClickListCheckBox(list, 1);
      EXPECT_EQ(d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE, allowEmpty);
      driver.Click(d, IDOK);
      // With an empty choice forbidden, OK is disabled and the click before has no effect, so the
      // dialog must be ended by Cancel.
      if (!allowEmpty) driver.Click(d, IDCANCEL);
    });
    const int result = OvMultiSelectItemDialog("Pick", "Choose the columns", "Column", items, &checked, allowEmpty);
    EXPECT_EQ(result, allowEmpty ? IDOK : IDCANCEL);
    EXPECT_TRUE(checked.empty());
  }
}

// The list grows with its rows up to eight, the buttons below it and the
// dialog round both (it showed four rows of five to eight).
TEST_F(DialogWorld, TheListGrowsToShowUpToEightRows) {
  // Opens the dialog with the given number of rows, reads the list's height in pixels and cancels.
  // The buttons are checked on each run too: below the list and still inside the dialog.
  const auto heights = [&](int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("Column " + std::to_string(i + 1));
    std::vector<int> checked;
    int list = 0;
    driver.ScriptModal(kSelectItems, [&](CDialog& d) {
      CRect box, ok, client;
      d.GetDlgItem(kSelectList)->GetWindowRect(&box);
      d.GetDlgItem(IDOK)->GetWindowRect(&ok);
      d.ScreenToClient(&box);
      d.ScreenToClient(&ok);
      d.GetClientRect(&client);
      list = box.Height();
      EXPECT_GT(ok.top, box.bottom) << count;
      EXPECT_LE(ok.bottom, client.bottom) << count;
      driver.Click(d, IDCANCEL);
    });
    OvMultiSelectItemDialog("Pick", "Choose the columns", "Column", items, &checked, true);
    return list;
  };
  const int two = heights(2), five = heights(5), eight = heights(8), twelve = heights(12);
  EXPECT_GT(five, two);
  EXPECT_GT(eight, five);
  EXPECT_EQ(twelve, eight) << "beyond eight rows the list scrolls";
  // Both steps add three rows, so they should be about equal. One tenth is allowed for rounding:
  // with rows of 20 pixels the first step is 60 and the second has to reach 54.
  EXPECT_GE(eight - five, (five - two) * 9 / 10) << "every row adds its height";
}

TEST_F(DialogWorld, CheckedRowsComeInAndGoOut) {
  const std::vector<std::string> items = {"Alpha", "Beta", "Gamma", "Delta"};
  // Row 17 does not exist among four items and has to be ignored.
  std::vector<int> checked = {0, 2, 17};
  driver.ScriptModal(kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, kSelectList);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(2));
    driver.ClickListCheckBox(list, 0);
    driver.ClickListCheckBox(list, 3);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(OvMultiSelectItemDialog("Pick", "", "Column", items, &checked, false), IDOK);
  // 0 was unticked, 2 stayed, 3 was added, and the stray 17 is gone from the result.
  EXPECT_EQ(checked, (std::vector<int>{2, 3}));
}

// The check list is worked from the keyboard as a toolkit check list is:
// it has the focus when the dialog opens and is in the tab order, Down
// moves the focused row and Space toggles that row's check (OK follows).
TEST_F(DialogWorld, CheckListIsWorkedFromTheKeyboard) {
  const std::vector<std::string> items = {"SepalLength", "SepalWidth", "PetalLength"};
  std::vector<int> checked;
  driver.ScriptModal(kSelectItems, [&](CDialog& d) {
    driver.Idle();
    auto& list = ui::test::Driver::Get<CListCtrl>(d, kSelectList);
    EXPECT_EQ(CWnd::GetFocus(), &list);
    EXPECT_NE(list.GetStyle() & WS_TABSTOP, 0u);
    // Nothing is checked yet and an empty choice is not allowed here.
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    struct Step {
      UINT key;
      int focused;
      std::vector<bool> checks;
    };
    // No row is focused at first, so the first Down goes to row 0 and the second to row 1. Space
    // on row 2 is pressed twice to show that it toggles, and moving the focus leaves the checks
    // alone.
    const Step steps[] = {{VK_DOWN, 0, {false, false, false}},
                          {VK_DOWN, 1, {false, false, false}},
                          {VK_SPACE, 1, {false, true, false}},
                          {VK_DOWN, 2, {false, true, false}},
                          {VK_SPACE, 2, {false, true, true}},
                          {VK_SPACE, 2, {false, true, false}},
                          {VK_UP, 1, {false, true, false}}};
    for (const Step& step : steps) {
      driver.PressKey(list, step.key);
      // A search from -1 covers the list from its first row; it would return -1 if no row were
      // focused.
      EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), step.focused) << step.key;
      for (int row = 0; row < 3; ++row) EXPECT_EQ(list.GetCheck(row) != FALSE, step.checks[row]) << step.key << " " << row;
    }
    // Row 1 is still checked after the last step, so OK stays enabled.
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    // Tab goes round OK, Cancel and back to the list; Shift+Tab the other way.
    d.NextDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDOK));
    d.NextDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDCANCEL));
    d.NextDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus(), &list);
    // Going backwards from the first stop wraps to the last one.
    d.PrevDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDCANCEL));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(OvMultiSelectItemDialog("Pick", "", "Column", items, &checked, false), IDOK);
  EXPECT_EQ(checked, (std::vector<int>{1}));
}

TEST_F(DialogWorld, SingleSelectStartsAtTheRowAndDoubleClickChooses) {
  const std::vector<std::string> items = {"Alpha", "Beta", "Gamma"};
  // Holds the starting row on the way in and the chosen row on the way out.
  int selected = 1;
  driver.ScriptModal(kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, kSelectList);
    EXPECT_TRUE(list.GetStyle() & LVS_SINGLESEL);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
    driver.ClickListItem(list, 2);
    // The script presses no button, so the double click itself must end the dialog with OK.
    driver.DoubleClickListItem(list, 2);
  });
  EXPECT_EQ(OvSingleSelectItemDialog("One", "Pick one", "", items, &selected, false), IDOK);
  EXPECT_EQ(selected, 2);
}

TEST_F(DialogWorld, FourOptionsStackUnderTheSecondAndPushTheList) {
  const std::vector<std::string> items = {"a", "b"};
  const std::vector<std::string> options = {"One", "Two", "Three", "Four"};
  std::vector<int> chosen = {1};
  // Options are counted from 1, so 3 refers to the third radio button, kOptionIds[2].
  int option = 3;
  // The list's place with two options, taken from a cancelled run, is the baseline for the shift
  // caused by two more.
  CRect twoOptionsList;
  {
    std::vector<int> c2 = {0};
    int o2 = 1;
    driver.ScriptModal(kSelectItemsOptions, [&](CDialog& d) {
      twoOptionsList = RectOf(d, kSelectList);
      driver.Click(d, IDCANCEL);
    });
    OvOptionMultiSelectItemDialog("Opt", "Message", "Items", items, &c2, {"One", "Two"}, &o2, true, false);
  }
  driver.ScriptModal(kSelectItemsOptions, [&](CDialog& d) {
    const CRect first = RectOf(d, SelectItemDialog::kOptionIds[0]);
    const CRect second = RectOf(d, SelectItemDialog::kOptionIds[1]);
    // The distance between the first two options is reused for the others: with tops at 40 and 55
    // it is 15, the next two stand at 70 and 85, and the list moves down by 30.
    const int s = second.top - first.top;
    EXPECT_EQ(RectOf(d, SelectItemDialog::kOptionIds[2]).top, second.top + s);
    EXPECT_EQ(RectOf(d, SelectItemDialog::kOptionIds[3]).top, second.top + 2 * s);
    // The template has more radio buttons than there are options; the fifth stays hidden.
    EXPECT_FALSE(Visible(d, SelectItemDialog::kOptionIds[4]));
    EXPECT_EQ(RectOf(d, kSelectList).top, twoOptionsList.top + 2 * s);
    EXPECT_TRUE(d.IsDlgButtonChecked(SelectItemDialog::kOptionIds[2]));
    driver.Click(d, SelectItemDialog::kOptionIds[3]);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(OvOptionMultiSelectItemDialog("Opt", "Message", "Items", items, &chosen, options, &option, true, false),
            IDOK);
  // The button at index 3 was clicked, which comes back as option 4.
  EXPECT_EQ(option, 4);
  EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(DialogWorld, EmptySingleSelectionStartsWithNoRowAndStaysEmpty) {
  const std::vector<std::string> items = {"a", "b"};
  std::vector<int> chosen;
  int option = 1;
  driver.ScriptModal(kSelectItemsOptions, [&](CDialog& d) {
    EXPECT_EQ(ui::test::Driver::Get<CListCtrl>(d, kSelectList).GetSelectedCount(), 0u);
    driver.Click(d, IDOK);
  });
  // The last argument asks for single selection, and the one before it permits an empty result, so
  // OK is accepted with no row chosen.
  EXPECT_EQ(OvOptionMultiSelectItemDialog("Opt", "", "", items, &chosen, {"One", "Two"}, &option, true, true), IDOK);
  // No row chosen gives no row, not a -1 entry.
  EXPECT_TRUE(chosen.empty());
}

TEST_F(DialogWorld, MissingOptionKeepsTheDialogOpen) {
  const std::vector<std::string> items = {"a"};
  std::vector<int> chosen = {0};
  // 0 means that no option is chosen yet, so no radio button is set at the start.
  int option = 0;
  driver.ScriptModal(kSelectItemsOptions, [&](CDialog& d) {
    driver.Click(d, IDOK);
    // The first OK brings up a message and must not end the dialog, so that the user can still
    // choose.
    EXPECT_FALSE(dynamic_cast<CDialog&>(d).IsEnded());
    driver.Click(d, SelectItemDialog::kOptionIds[1]);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(OvOptionMultiSelectItemDialog("Opt", "", "", items, &chosen, {"One", "Two"}, &option, true, false), IDOK);
  // Exactly one message: the second OK, given after an option was clicked, passes quietly.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "No option is selected");
  EXPECT_EQ(option, 2);
}

TEST_F(DialogWorld, LongMessageWidensAndEmptyMessagePullsTheListUp) {
  const std::vector<std::string> items = {"a"};
  std::vector<int> checked;
  CRect plain, wide, empty;
  // Opens and cancels the dialog for one message and hands back where the list ended up.
  auto run = [&](const char* message, CRect& list) {
    driver.ScriptModal(kSelectItems, [&](CDialog& d) {
      list = RectOf(d, kSelectList);
      driver.Click(d, IDCANCEL);
    });
    OvMultiSelectItemDialog("Msg", message, "h", items, &checked, true);
  };
  run("Short", plain);
  std::string longText;
  // 120 wide letters test the growth in width, and three such lines the growth in height.
  for (int i = 0; i < 3; ++i) longText += std::string(120, 'w') + "\n";
  run(longText.c_str(), wide);
  run("", empty);
  EXPECT_GT(wide.Width(), plain.Width());
  EXPECT_GT(wide.top, plain.top);
  // Without a message the list moves into the free space, so it starts higher than below a
  // one-line text.
  EXPECT_LT(empty.top, plain.top);
}

// The class-name dialog.

TEST_F(DialogWorld, ClassDialogProposesTheNextNumber) {
  struct Case {
    std::vector<std::string> names;
    std::string proposed;
  };
  // A number is proposed only when the names count up from 1 without a gap: 1, 2, 3 gives 4, and
  // no names at all gives 1. Letters or the gap between 1 and 5 give an empty proposal.
  for (const Case& c : {Case{{"1", "2", "3"}, "4"}, Case{{"A", "B"}, ""}, Case{{"1", "5"}, ""}, Case{{}, "1"}}) {
    SelectNewClassDialog dialog(c.names, false);
    driver.ScriptModal(kSelectClass, [&](CDialog& d) {
      auto& dlg = dynamic_cast<SelectNewClassDialog&>(d);
      CString text;
      dlg.GetCombo().GetWindowText(text);
      EXPECT_EQ(std::string(text), c.proposed);
      // In this mode the combo with the edit part is used and the plain list is hidden.
      EXPECT_FALSE(Visible(d, kClassList));
      driver.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Pressing OK without touching anything takes the proposal as it stands, even an empty one.
    EXPECT_EQ(std::string(dialog.GetSelected()), c.proposed);
  }
}

TEST_F(DialogWorld, NoClassGivesAnEmptyNameAndTypedTextIsTaken) {
  const std::vector<std::string> names = {"1", "2"};
  SelectNewClassDialog noClass(names, false);
  driver.ScriptModal(kSelectClass, [&](CDialog& d) {
    // Entry 0 stands ahead of the names and means no class, so choosing it must replace the
    // proposed number by an empty result.
    driver.ChooseComboEntry(d, kClassEditable, 0);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(noClass.DoModal(), IDOK);
  EXPECT_EQ(std::string(noClass.GetSelected()), "");

  SelectNewClassDialog typed(names, false);
  driver.ScriptModal(kSelectClass, [&](CDialog& d) {
    d.GetDlgItem(kClassEditable)->SetWindowText("Reference");  // typed into the edit part
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(typed.DoModal(), IDOK);
  EXPECT_EQ(std::string(typed.GetSelected()), "Reference");

  // The second argument switches to the phase wording and to the plain list, which offers no text
  // entry.
  SelectNewClassDialog phase(names, true);
  driver.ScriptModal(kSelectClass, [&](CDialog& d) {
    EXPECT_FALSE(Visible(d, kClassEditable));
    CString label;
    d.GetDlgItemText(kClassLabel, label);
    EXPECT_EQ(std::string(label), "Phase:");
    // Index 2 gives the name "2" because one entry stands ahead of the names: "1" is at index 1.
    driver.ChooseComboEntry(d, kClassList, 2);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(phase.DoModal(), IDOK);
  EXPECT_EQ(std::string(phase.GetSelected()), "2");
}

}  // namespace
