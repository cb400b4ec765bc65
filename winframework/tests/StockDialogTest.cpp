// The stock dialogs: the input dialog's modes, bounds and layout, the
// date-format dialog, the details dialog, the fatal-error dialog and the
// "to all" question dialogs.
#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/validation/NordveFilterValidator.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"
#include "winframework/dialogs/DetailsDialog.h"
#include "winframework/dialogs/FatalErrorDialog.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/dialogs/QuestionDialogs.h"
#include "winframework/dialogs/SpecifyDateFormat.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

using namespace OvFrameworkIds;

// The id must name a control that root already holds, because the pointer is used without a check.
// Inside a modal script this means the text is read while the dialog is still open.
CString TextOf(CWnd& root, UINT id) {
  CString text;
  root.GetDlgItem(static_cast<int>(id))->GetWindowText(text);
  return text;
}

// Each test gets its own driver, constructed with the fixture and therefore before SetUp runs. A
// test queues a script under a dialog's resource id first and opens the dialog afterwards: DoModal
// does not return until the dialog has ended, so the script has to do the clicking and most checks
// from inside it.
class StockDialogTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    // The application has to exist before a dialog opens, since dialogs without a title take its
    // name, "WfTestApp".
    App();
  }
  ui::test::Driver driver;
};

// The same dialog object runs twice and is bound to name by reference. Cancel after typing "M2"
// leaves name at "old"; the second run types it again and OK writes it.
TEST_F(StockDialogTest, TheInputDialogWritesTheTextOnOkOnlyAndShowsTheApplicationNameWithoutATitle) {
  CString name = "old";
  OvInputDialog dialog("", "Name of the new model:", "Name:", name);
  driver.ScriptModal(kInputDialog, [&](CDialog& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString("WfTestApp"));
    EXPECT_EQ(TextOf(d, OvInputDialog::kEditId), CString("old"));
    driver.ReplaceText(d, OvInputDialog::kEditId, "M2");
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(name, CString("old"));
  driver.ScriptModal(kInputDialog, [&](CDialog& d) {
    driver.ReplaceText(d, OvInputDialog::kEditId, "M2");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(name, CString("M2"));
}

// INT_MIN and INT_MAX stand for an open end, which changes the wording: {INT_MIN, 10} yields "less
// than 10" and {5, INT_MAX} yields "greater than 5", while two real bounds yield "between". The
// number of twenty nines does not fit in 64 bits and must be refused like any other value above
// the maximum, not wrapped into the range.
TEST_F(StockDialogTest, NumbersOutsideTheBoundsAreRefusedWithTheBoundsMessage) {
  struct Case {
    int minimum, maximum;
    const char* typed;
    const char* message;  // "" : accepted
  };
  const Case cases[] = {{1, 10, "11", "Please enter a number between 1 and 10."},
                        {1, 10, "0", "Please enter a number between 1 and 10."},
                        {INT_MIN, 10, "11", "Please enter a number less than 10."},
                        {5, INT_MAX, "4", "Please enter a number greater than 5."},
                        {1, 10, "7", ""},
                        {1, 10, "99999999999999999999", "Please enter a number between 1 and 10."}};
  for (const Case& c : cases) {
    CString value;
    OvInputDialog dialog("Count", "", "Count:", value);
    dialog.SetNumberOnly(c.minimum, c.maximum);
    bool stayedOpen = false;
    driver.ScriptModal(kInputDialog, [&](CDialog& d) {
      EXPECT_NE(d.GetDlgItem(OvInputDialog::kEditId)->GetStyle() & ES_NUMBER, 0u);
      driver.ReplaceText(d, OvInputDialog::kEditId, c.typed);
      driver.Click(d, IDOK);
      // A refused number leaves the dialog running after OK. It then has to be cancelled here, or
      // DoModal would not return.
      stayedOpen = !d.IsEnded();
      if (stayedOpen) driver.Click(d, IDCANCEL);
    });
    const std::size_t before = driver.MessageBoxes().size();
    dialog.DoModal();
    (void)before;
    if (*c.message == '\0') {
      EXPECT_FALSE(stayedOpen) << c.typed;
      EXPECT_EQ(value, CString(c.typed));
    } else {
      EXPECT_TRUE(stayedOpen) << c.typed;
      // This has to be fatal, because back() on an empty list is undefined. The driver is shared
      // by all the cases, so the last box is the one this case raised.
      ASSERT_FALSE(driver.MessageBoxes().empty());
      EXPECT_EQ(driver.MessageBoxes().back().text, c.message);
    }
  }
}

// The dialog gets a pointer to the validator, which therefore has to live as long as the dialog is
// in use. Both attempts happen within one DoModal: "a b" is refused and the dialog stays open,
// then "ab" is accepted and written to value.
TEST_F(StockDialogTest, AValidatorThatRefusesKeepsTheDialogOpen) {
  class NoBlanks : public NordveFilterValidator {
  public:
    bool IsValid(const char* text) override { return std::string(text).find(' ') == std::string::npos; }
  } validator;
  CString value;
  OvInputDialog dialog("Name", "", "Name:", value, 20, &validator);
  driver.ScriptModal(kInputDialog, [&](CDialog& d) {
    driver.ReplaceText(d, OvInputDialog::kEditId, "a b");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.ReplaceText(d, OvInputDialog::kEditId, "ab");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(value, CString("ab"));
}

TEST_F(StockDialogTest, ALongMessageIsWrappedAndTheDialogGrowsForIt) {
  std::string message;
  // Forty times five characters make 200, and with at most 70 to a line that needs at least three
  // lines.
  for (int i = 0; i < 40; ++i) message += "word ";
  CString value;
  OvInputDialog small("T", "short", "Name:", value);
  OvInputDialog large("T", message.c_str(), "Name:", value);
  CSize smallSize, largeSize;
  // The pairs hold pointers, so copying them still reaches the dialogs and sizes above. The
  // capture size = size is needed because a lambda cannot portably capture a structured binding
  // before C++20.
  for (auto [dialog, size] : {std::pair{&small, &smallSize}, std::pair{&large, &largeSize}}) {
    driver.ScriptModal(kInputDialog, [&, size = size](CDialog& d) {
      CRect r;
      d.GetWindowRect(&r);
      *size = CSize(r.Width(), r.Height());
      driver.Click(d, IDCANCEL);
    });
    dialog->DoModal();
  }
  const std::string wrapped(large.GetWrappedMessage());
  std::size_t start = 0;
  int lines = 0;
  // Walks the lines between newlines. The comparison is <= so that an empty last line after a
  // final newline is counted too; the search then finds nothing and the loop ends.
  while (start <= wrapped.size()) {
    const std::size_t end = wrapped.find('\n', start);
    EXPECT_LE((end == std::string::npos ? wrapped.size() : end) - start, 70u);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_GE(lines, 3);
  EXPECT_GT(largeSize.cy, smallSize.cy);
}

// With a value and options the dialog is in mode 1: it uses the options template and has a text
// field as well as a list. With options alone it is in mode 2: it uses the plain template, and the
// list sits under the id that the text field has otherwise. Indices count from 0, so 2 is "OPLS",
// and the selection can still be read after the dialog has closed.
TEST_F(StockDialogTest, OptionsGiveTheSelectedIndexAndAChoiceOnlyOpensOnTheSelectedEntry) {
  CString value = "x";
  const std::vector<CString> options = {"PCA", "PLS", "OPLS", "O2PLS", "PLS-DA"};
  OvInputDialog withOptions("New model", "", "Name:", value, -1, nullptr, &options);
  EXPECT_EQ(withOptions.GetMode(), 1);
  driver.ScriptModal(kInputDialogOptions, [&](CDialog& d) {
    driver.ChooseComboEntry(d, OvInputDialog::kOptionsId, 3);
    driver.ReplaceText(d, OvInputDialog::kEditId, "M5");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(withOptions.DoModal(), IDOK);
  EXPECT_EQ(withOptions.GetComboCurSel(), 3);
  EXPECT_EQ(value, CString("M5"));

  OvInputDialog choice("Type", "Choose the type", "Type:", options, 2);
  EXPECT_EQ(choice.GetMode(), 2);
  driver.ScriptModal(kInputDialog, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CComboBox>(d, OvInputDialog::kEditId);
    EXPECT_EQ(list.GetCurSel(), 2);
    CString shown;
    list.GetLBText(list.GetCurSel(), shown);
    EXPECT_EQ(shown, CString("OPLS"));
    driver.ChooseComboEntry(d, OvInputDialog::kEditId, 4);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(choice.DoModal(), IDOK);
  EXPECT_EQ(choice.GetComboCurSel(), 4);
}

TEST_F(StockDialogTest, TheDateFormatDialogOpensCompactShowsTheCodesAndWantsAFormat) {
  SpecifyDateFormat dialog("", "2005-08-05 13:45", "yyyy-MM-dd HH:mm");
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) {
    // The cast to a reference throws if another kind of dialog was opened, so the script cannot go
    // on with the wrong one.
    auto& format = dynamic_cast<SpecifyDateFormat&>(d);
    EXPECT_TRUE(format.DetailsHidden());
    EXPECT_FALSE(d.GetDlgItem(SpecifyDateFormat::kDetailsId)->IsWindowVisible());
    CRect compact;
    d.GetWindowRect(&compact);
    driver.Click(d, SpecifyDateFormat::kDetailsButtonId);
    EXPECT_EQ(TextOf(d, SpecifyDateFormat::kDetailsButtonId), CString("Hide Details <<"));
    CRect tall;
    d.GetWindowRect(&tall);
    EXPECT_GT(tall.Height(), compact.Height());
    const std::string codes(TextOf(d, SpecifyDateFormat::kDetailsId));
    // rfind with position 0 can match only at the start, so this asks whether the list begins with
    // the year line.
    EXPECT_EQ(codes.rfind("yyyy - year using four digits (ex. 2005)\r\n", 0), 0u);
    EXPECT_NE(codes.find("tt - AM or PM\r\n"), std::string::npos);
    // The second click has to bring back exactly the compact height measured at the start, so
    // folding and unfolding do not let the dialog drift in size.
    driver.Click(d, SpecifyDateFormat::kDetailsButtonId);
    CRect again;
    d.GetWindowRect(&again);
    EXPECT_EQ(again.Height(), compact.Height());
    // OK follows the text as it changes: it is disabled as soon as the format is empty and enabled
    // again once there is one.
    driver.ReplaceText(d, SpecifyDateFormat::kFormatId, "");
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.ReplaceText(d, SpecifyDateFormat::kFormatId, "dd.MM.yyyy");
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetDateFormat(), CString("dd.MM.yyyy"));
  int lines = 0;
  // Each comparison adds 0 or 1, so the sum is the number of newlines, one for each of the 16
  // codes.
  for (const char c : std::string(SpecifyDateFormat::FormatCodeList())) lines += c == '\n';
  EXPECT_EQ(lines, 16);
}

TEST_F(StockDialogTest, AnEmptyFormatProposesTheLocalesAndAnEmptyExampleHidesTheDateLabel) {
  SpecifyDateFormat dialog("", "", "");
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, SpecifyDateFormat::kFormatId),
              OvTimeUtl::GetUserLocaleDate(true) + " " + OvTimeUtl::GetUserLocaleTime());
    EXPECT_EQ(TextOf(d, SpecifyDateFormat::kDateLabelId), CString(""));
    driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

// The scripts are used in the order they were queued. The refused "%%%" is offered again in the
// second dialog, so the user can correct it there instead of starting over.
TEST_F(StockDialogTest, GetUserFormatStringAsksAgainUntilTheFormatIsValid) {
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) {
    driver.ReplaceText(d, SpecifyDateFormat::kFormatId, "%%%");
    driver.Click(d, IDOK);
  });
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, SpecifyDateFormat::kFormatId), CString("%%%"));
    driver.ReplaceText(d, SpecifyDateFormat::kFormatId, "yyyy-MM-dd");
    driver.Click(d, IDOK);
  });
  CString format;
  EXPECT_TRUE(OvTimeUtl::GetUserFormatString("", "2005-08-05", "", format));
  EXPECT_EQ(format, CString("yyyy-MM-dd"));
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  EXPECT_FALSE(OvTimeUtl::GetUserFormatString("", "x", "yyyy", format));
  // Cancelling returns false and leaves format as it was: neither the proposed "yyyy" nor an empty
  // text replaces it.
  EXPECT_EQ(format, CString("yyyy-MM-dd"));
}

// A refused format given back as it was offered (what a run without a
// window answers each time) ends the question instead of asking for ever.
TEST_F(StockDialogTest, GetUserFormatStringEndsWhenARefusedFormatComesBackUnchanged) {
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) {
    driver.ReplaceText(d, SpecifyDateFormat::kFormatId, "%%%");
    driver.Click(d, IDOK);
  });
  // The second dialog offers "%%%" again and OK hands it back unchanged, which ends the loop with
  // false. A third dialog would find no script and be listed among the unscripted ones.
  driver.ScriptModal(kSpecifyDateFormat, [&](CDialog& d) { driver.Click(d, IDOK); });
  CString format;
  EXPECT_FALSE(OvTimeUtl::GetUserFormatString("", "2005-08-05", "", format));
  EXPECT_TRUE(driver.UnscriptedModals().empty()) << "asked a third time";
}

// DetailsDialog opens the dialog itself, so each script is queued before the call. A lone \n in
// the details becomes \r\n, an existing \r\n stays as it is, and a lone \r is not touched. Empty
// details are replaced by a fixed sentence, and an empty caption by the application's name.
TEST_F(StockDialogTest, TheDetailsDialogOpensFoldedAndShowsEveryLineOfTheDetails) {
  driver.ScriptModal(kDetailsDialog, [&](CDialog& d) {
    auto& details = dynamic_cast<DetailsDialogClass&>(d);
    EXPECT_TRUE(details.IsCollapsed());
    EXPECT_EQ(TextOf(d, DetailsDialogClass::kDetailsButtonId), CString("&Details >>"));
    EXPECT_EQ(TextOf(d, DetailsDialogClass::kDetailsEditId), CString("one\r\ntwo\r\nthree\rfour"));
    driver.Click(d, DetailsDialogClass::kDetailsButtonId);
    EXPECT_FALSE(details.IsCollapsed());
    EXPECT_EQ(TextOf(d, DetailsDialogClass::kDetailsButtonId), CString("Hide &Details"));
    driver.Click(d, IDOK);
  });
  DetailsDialog("The file could not be read.", "one\ntwo\r\nthree\rfour", MB_ICONERROR);
  driver.ScriptModal(kDetailsDialog, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, DetailsDialogClass::kDetailsEditId), CString("No further information available."));
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("WfTestApp"));
    driver.Click(d, IDOK);
  });
  DetailsDialog("Nothing more.", "", "", MB_ICONWARNING);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// Folding returns to the first folded height but keeps the new width. Unfolding then goes to the
// height the user had set, which is the first unfolded height plus 60, and not to the height the
// dialog first unfolded to.
TEST_F(StockDialogTest, UnfoldingRestoresTheHeightTheUserLastGaveTheUnfoldedDialog) {
  driver.ScriptModal(kDetailsDialog, [&](CDialog& d) {
    CRect folded;
    d.GetWindowRect(&folded);
    driver.Click(d, DetailsDialogClass::kDetailsButtonId);
    CRect unfolded;
    d.GetWindowRect(&unfolded);
    EXPECT_GT(unfolded.Height(), folded.Height());
    driver.Resize(d, unfolded.Width() + 40, unfolded.Height() + 60);
    CRect resized;
    d.GetWindowRect(&resized);
    EXPECT_EQ(resized.Height(), unfolded.Height() + 60);
    driver.Click(d, DetailsDialogClass::kDetailsButtonId);  // fold
    CRect foldedAgain;
    d.GetWindowRect(&foldedAgain);
    EXPECT_EQ(foldedAgain.Height(), folded.Height());
    EXPECT_EQ(foldedAgain.Width(), resized.Width());
    driver.Click(d, DetailsDialogClass::kDetailsButtonId);  // unfold
    CRect restored;
    d.GetWindowRect(&restored);
    EXPECT_EQ(restored.Height(), resized.Height());
    driver.Click(d, IDOK);
  });
  DetailsDialog("Message.", "Details.", MB_ICONINFORMATION);
}

TEST_F(StockDialogTest, ALongMessageMakesTheDetailsDialogTallerByWhatOverflows) {
  std::string longMessage;
  // Twelve sentences of 55 characters make 660, far more than the message field holds at its
  // template size.
  for (int i = 0; i < 12; ++i) longMessage += "This sentence makes the message longer than its field. ";
  CRect shortRect, longRect, shortText, longText;
  for (auto [message, window, text] : {std::tuple{std::string("Short."), &shortRect, &shortText},
                                       std::tuple{longMessage, &longRect, &longText}}) {
    driver.ScriptModal(kDetailsDialog, [&, window = window, text = text](CDialog& d) {
      // Both rectangles are taken before the click, while the windows still exist.
      d.GetWindowRect(window);
      d.GetDlgItem(DetailsDialogClass::kMessageId)->GetWindowRect(text);
      driver.Click(d, IDOK);
    });
    DetailsDialog(message.c_str(), "", MB_ICONWARNING);
  }
  EXPECT_GT(longRect.Height(), shortRect.Height());
  // All of the extra height goes to the message field, so the controls below it move down without
  // being stretched.
  EXPECT_EQ(longRect.Height() - shortRect.Height(), longText.Height() - shortText.Height());
  // A short message leaves the field at its template height, 40 - 6 = 34 dialog units converted to
  // pixels.
  EXPECT_EQ(shortText.Height(), ui::DialogUnitsToPixels(CRect(34, 6, 185, 40)).Height());
}

// While muted, DetailsDialog opens nothing and passes its texts to the connected listeners. The
// call without a caption passes a null one, which is turned into "<null>" here because a null
// pointer must not be appended to a std::string.
TEST_F(StockDialogTest, AMutedDetailsDialogHandsItsTextsToTheListeners) {
  std::vector<std::string> heard;
  MuteDetailsDialog* mute = MuteDetailsDialog::Instance();
  const int connection = mute->Connect([&](const char* message, const char* details, const char* caption) {
    heard.push_back(std::string(message) + "|" + details + "|" + (caption ? caption : "<null>"));
  });
  mute->Mute(true);
  DetailsDialog("m", "d", MB_ICONERROR);
  DetailsDialog("m2", "d2", "c2", MB_ICONERROR);
  // The mute object is a single shared instance, so it has to be unmuted for the tests that
  // follow. The listener must also be disconnected before this function returns, since it holds a
  // reference to the local heard.
  mute->Mute(false);
  mute->Disconnect(connection);
  EXPECT_EQ(heard, (std::vector<std::string>{"m|d|<null>", "m2|d2|c2"}));
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(StockDialogTest, TheFatalErrorDialogBreaksLinesForItsFieldAndTakesTheCaption) {
  FatalErrorDialog dialog("first\nsecond\r\nthird", "Failure", nullptr, false);
  driver.ScriptModal(kFatalErrorDialog, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, FatalErrorDialog::kTextId), CString("first\r\nsecond\r\r\nthird"));
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Failure"));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The result of YesNoToAll tells the answer and not the button. IDOK gives 101 when its caption is
// "Yes" and 103 when it is "No"; 13027 gives the other one of the two, and 13029 gives 102 or 104
// depending on the mode.
TEST_F(StockDialogTest, YesNoToAllAnswersByModeAndYesYesToAllCancelReportsItsButtons) {
  struct Case {
    bool yesMode;
    UINT button;
    INT_PTR result;
    const char* firstCaption;
  };
  const Case cases[] = {{true, IDOK, 101, "Yes"}, {true, 13029, 102, "Yes"},  {true, 13027, 103, "Yes"},
                        {false, IDOK, 103, "No"}, {false, 13029, 104, "No"}, {false, 13027, 101, "No"}};
  for (const Case& c : cases) {
    YesNoToAll dialog(nullptr, c.yesMode);
    driver.ScriptModal(kYesNoToAll, [&](CDialog& d) {
      EXPECT_EQ(TextOf(d, IDOK), CString(c.firstCaption));
      EXPECT_EQ(TextOf(d, YesNoToAll::kTextId), CString("Delete a.txt?"));
      driver.Click(d, c.button);
    });
    EXPECT_EQ(dialog.NewDoModal("Delete a.txt?", nullptr), c.result);
  }

  // This dialog shares the template of YesNoToAll but reports the buttons themselves. The all
  // button ends it with IDOK, so YesToAllClicked is what tells it from a plain yes. The third
  // button is hidden unless a caption is given for it.
  YesYesToAllCancelDialog dialog(nullptr);
  driver.ScriptModal(kYesNoToAll, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(YesNoToAll::kThirdId)->IsWindowVisible());
    driver.Click(d, YesNoToAll::kAllId);
  });
  EXPECT_EQ(dialog.NewDoModal("Replace?", "Copy", nullptr), IDOK);
  EXPECT_TRUE(dialog.YesToAllClicked());
  EXPECT_FALSE(dialog.SpecialClicked());
  driver.ScriptModal(kYesNoToAll, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, YesNoToAll::kThirdId), CString("Rename"));
    driver.Click(d, YesNoToAll::kThirdId);
  });
  EXPECT_EQ(dialog.NewDoModal("Replace?", "Copy", "Rename"), 13027);
  // The same object answered yes to all in the run before, so the flag must be cleared by each new
  // run.
  EXPECT_FALSE(dialog.YesToAllClicked());
  EXPECT_TRUE(dialog.SpecialClicked());
}

// A null passed to DoModal keeps the text given to the constructor, so the first run shows "a", a
// line break and "b". The second run passes its own details, and their \n is shown without a \r
// added. The answer is read with GetResult after each run.
TEST_F(StockDialogTest, DetailsGivenToTheConstructorBreakLinesButDetailsGivenLaterAreTakenAsTheyAre) {
  YesNoCancelAll dialog("q", "a\nb", "c", YesNoCancelAll::None, nullptr);
  driver.ScriptModal(kYesNoCancelAll, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, YesNoCancelAll::kDetailsId), CString("a\r\nb"));
    driver.Click(d, IDCANCEL);
  });
  dialog.DoModal(nullptr, nullptr, nullptr, YesNoCancelAll::None);
  EXPECT_EQ(dialog.GetResult(), YesNoCancelAll::Cancel);
  driver.ScriptModal(kYesNoCancelAll, [&](CDialog& d) {
    EXPECT_EQ(TextOf(d, YesNoCancelAll::kDetailsId), CString("x\ny"));
    driver.Click(d, YesNoCancelAll::kNoId);
  });
  dialog.DoModal(nullptr, "x\ny", nullptr, YesNoCancelAll::None);
  EXPECT_EQ(dialog.GetResult(), YesNoCancelAll::No);
}

}  // namespace

namespace {

// What an icon control paints: the colour of a point inside the stock
// icon's disc or triangle (left of its sign, below the middle).
COLORREF StockIconPaintedColour(StockIconStatic& icon) {
  CRect client;
  icon.GetClientRect(&client);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  // A memory device context needs a bitmap of the right size selected before anything painted into
  // it can be read back.
  CBitmap* old = dc.SelectObject(&bitmap);
  icon.Paint(dc);
  const int side = std::min(client.Width(), client.Height());
  // For a side of 32 this is the point (9, 23).
  const COLORREF colour = dc.GetPixel(side / 4 + 1, side * 3 / 4 - 1);
  // bitmap is destroyed before dc, and a bitmap must not be deleted while it is selected, so the
  // old one is put back first.
  dc.SelectObject(old);
  return colour;
}

}  // namespace

// The message dialogs show the icon of their kind; a kind that is neither
// error, question, warning nor information and names no icon of the
// program shows the warning icon.
TEST_F(StockDialogTest, MessageDialogsPaintTheIconOfTheirKind) {
  const COLORREF red = RGB(204, 0, 0), amber = RGB(230, 170, 0), blue = RGB(0, 102, 204);
  struct Case {
    unsigned type;
    COLORREF colour;
  };
  for (const Case& c : {Case{MB_ICONERROR, red}, Case{MB_ICONWARNING, amber}, Case{MB_ICONINFORMATION, blue},
                        Case{MB_ICONQUESTION, blue}, Case{31999, amber}}) {
    // Black is none of the expected colours, so a script that did not run shows up as a mismatch.
    COLORREF details = 0, box = 0;
    driver.ScriptModal(kDetailsDialog, [&](CDialog& d) {
      details = StockIconPaintedColour(dynamic_cast<DetailsDialogClass&>(d).IconControl());
      driver.Click(d, IDOK);
    });
    DetailsDialog("Message", "details", c.type);
    EXPECT_EQ(details, c.colour) << "details dialog, type " << c.type;
    // The fallback to the warning icon is checked for the details dialog alone.
    if (c.type == 31999) continue;
    driver.ScriptModal(0, [&](CDialog& d) {
      box = StockIconPaintedColour(dynamic_cast<CustomMessageBoxDlg&>(d).IconControl());
      driver.Click(d, IDOK);
    });
    // MB_OK is 0, so combining it leaves the icon kind unchanged.
    CustomMessageBoxDlg message(c.type | MB_OK, 0, nullptr);
    message.m_message = "Message";
    message.DoModal();
    EXPECT_EQ(box, c.colour) << "message box, style " << c.type;
  }
  COLORREF fatal = 0;
  bool iconShown = false;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& dialog = dynamic_cast<FatalErrorDialog&>(d);
    fatal = StockIconPaintedColour(dialog.IconControl());
    iconShown = dialog.IconControl().IsWindowVisible() != FALSE;
    driver.Click(d, IDOK);
  });
  // The temporary lives to the end of the statement, so it outlasts its own DoModal.
  FatalErrorDialog("line 1\nline 2", "Error", nullptr, false).DoModal();
  EXPECT_EQ(fatal, red);
  EXPECT_TRUE(iconShown);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}
