/*
 * Runs modal task dialogs and checks what DoModal returns, what the dialog records and how it lays
 * itself out and paints. A script is queued on the driver before DoModal; it receives the open
 * dialog, casts it to the task dialog type and clicks by id, link target or point. When a script
 * leaves the dialog open, or none was queued, the default button answers, so DoModal still
 * returns. The painting tests compute the layout inside the script, paint into a memory bitmap and
 * carry the results out through captured locals, which are compared once the dialog has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/TaskDialog.h"
#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

// A dialog with every part the layout test measures: command links, radio buttons, a hyperlink, an
// expandable section, a footer and a Cancel button. Changing a text, an id or the order here
// changes what the tests below expect.
class LinkDialog : public CXTPTaskDialog {
public:
  LinkDialog() {
    SetWindowTitle("Apply Template");
    SetMainInstruction("What do you want to apply?");
    SetContent("Select what to apply from the <A HREF=\"Spec\">default</A> template.");
    // The ids are added as 101, 103, 102, so the layout check that the second link is 103 would
    // fail if links were sorted by id. The text after the newline is the link's note.
    AddButton("Apply Report\nKeep the current model.", 101);
    AddButton("Apply Both\nRecreate the model.", 103);
    AddButton("Apply Model\nKeep the current report.", 102);
    // Cancel stays an ordinary button while the three added ones become command links, so the
    // layout reports three links and one button. It is also what lets a close request end this
    // dialog with IDCANCEL.
    SetCommonButtons(TDCBF_CANCEL_BUTTON);
    AddRadioButton("First", 201);
    AddRadioButton("Second", 202);
    SetExpandedInformation("A template consists of two parts.");
    SetExpandedControlText("Hide Information");
    SetCollapsedControlText("More Information");
    // Places the expanded information below the footer, an order the layout test checks. The
    // section starts collapsed, so a single toggle opens it.
    ExpandFooterArea(TRUE);
    SetFooter("Note: this template does not match.");
    SetFooterIcon(TD_WARNING_ICON);
    EnableCommandLinks(TRUE, TRUE);
    EnableHyperlinks(TRUE);
    // The width is in dialog units, each a quarter of the base width: 430 * 6 / 4 = 645 pixels of
    // client area.
    SetWidth(430, TRUE);
  }
  // Read in OnInitDialog, so it must be set before DoModal.
  bool disableOnInit = false;
  std::string clicked;

protected:
  BOOL OnInitDialog() override {
    CXTPTaskDialog::OnInitDialog();
    // The first parameter is the button id and a zero second one disables it. Sent after the base
    // class has initialised the dialog, so a script already finds the button disabled.
    if (disableOnInit) SendMessage(TDM_ENABLE_BUTTON, 102, FALSE);
    return TRUE;
  }
  // Keeps the link's HREF value rather than its visible text: "Spec", not "default".
  void OnHyperlinkClicked(LPCTSTR target) override { clicked = target; }
};

TEST(TaskDialogTest, ScriptChoosesCommandLinkAndRadio) {
  ui::test::Driver driver;
  LinkDialog dialog;
  driver.ScriptModal(0, [](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    EXPECT_TRUE(task.ClickRadioButton(202));
    EXPECT_TRUE(task.ClickButton(103));
  });
  EXPECT_EQ(dialog.DoModal(), 103);
  // The radio choice is separate from the return value and can still be read after the modal loop
  // has ended.
  EXPECT_EQ(dialog.GetSelectedRadioButtonId(), 202);
  // A modal that ran without a script would be listed here, so an empty list shows that the queued
  // script was used.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST(TaskDialogTest, DefaultButtonAnswersWithoutScriptOrDisplay) {
  {
    // No driver, no backend: nobody runs the modal loop.
    LinkDialog dialog;
    dialog.SetDefaultButton(102);
    EXPECT_EQ(dialog.DoModal(), 102);
    // No radio was clicked, so the first one added counts as selected.
    EXPECT_EQ(dialog.GetSelectedRadioButtonId(), 201);
  }
  // Created only after the block above, which needs to run with no driver in place.
  ui::test::Driver driver;
  LinkDialog dialog;
  EXPECT_EQ(dialog.DoModal(), 101);  // the first button when none is the default
}

TEST(TaskDialogTest, DisabledButtonCannotBePressedAndIsNotTheDefault) {
  ui::test::Driver driver;
  LinkDialog dialog;
  dialog.disableOnInit = true;
  dialog.SetDefaultButton(102);
  bool refused = false;
  // The script only tries the disabled button and leaves the dialog open. The default then has to
  // answer: 102 was named as default but is disabled, so the answer falls to the first button,
  // 101.
  driver.ScriptModal(0, [&](CDialog& d) { refused = !dynamic_cast<CXTPTaskDialog&>(d).ClickButton(102); });
  EXPECT_EQ(dialog.DoModal(), 101);
  EXPECT_TRUE(refused);
}

TEST(TaskDialogTest, CloseCancelsOnlyWhenAllowed) {
  ui::test::Driver driver;
  {
    LinkDialog dialog;  // has a Cancel button
    driver.ScriptModal(0, [&](CDialog& d) { driver.Close(d); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  {
    CXTPTaskDialog dialog;
    dialog.AddButton("Go", 300);
    bool stillOpen = false;
    driver.ScriptModal(0, [&](CDialog& d) {
      // Without a Cancel button the close request is ignored. The state has to be read inside the
      // script, because by the time DoModal returns the dialog has ended through its default
      // button, 300.
      driver.Close(d);
      stillOpen = !d.IsEnded();
    });
    EXPECT_EQ(dialog.DoModal(), 300);
    EXPECT_TRUE(stillOpen);
  }
}

TEST(TaskDialogTest, HyperlinkClickRaisesNotificationWithTarget) {
  ui::test::Driver driver;
  LinkDialog dialog;
  driver.ScriptModal(0, [](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    const auto layout = task.ComputeLayout();
    // A failed ASSERT leaves only this lambda, not the test. Cancel would then not be clicked, and
    // the DoModal check below would fail as well.
    ASSERT_EQ(layout.links.size(), 1u);
    // A target that no link carries is refused and must not reach OnHyperlinkClicked, or the
    // recorded target would not be "Spec" alone.
    EXPECT_FALSE(task.ClickHyperlink("Other"));
    EXPECT_TRUE(task.ClickAt(layout.links[0].rect.CenterPoint()));
    task.ClickButton(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.clicked, "Spec");
}

TEST(TaskDialogTest, LayoutOrderAndRecordedTextPositions) {
  ui::test::Driver driver;
  LinkDialog dialog;
  // Declared outside the script because the recorded calls are searched after the dialog has
  // closed.
  ui::DcRecording recording;
  CXTPTaskDialog::Layout collapsed, expanded;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    collapsed = task.ComputeLayout();
    task.ToggleExpanded();
    expanded = task.ComputeLayout();
    CBitmap bitmap;
    // Sized from the expanded layout, since the dialog is painted after the toggle; the collapsed
    // height would be too small for the section below the footer.
    bitmap.CreateBitmap(expanded.client.cx, expanded.client.cy, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    // Must be set before PaintTree, as the checks below read the text calls made while painting.
    dc.SetRecording(&recording);
    task.PaintTree(dc);
    dc.DeleteDC();
    task.ClickButton(101);
  });
  EXPECT_EQ(dialog.DoModal(), 101);
  // 430 dialog units at a 6-pixel base width.
  EXPECT_EQ(expanded.client.cx, 645);
  EXPECT_LT(collapsed.client.cy, expanded.client.cy);
  EXPECT_TRUE(collapsed.expandedInformation.IsRectEmpty());
  // Stops the test before the indexed reads below if the number of links is wrong.
  ASSERT_EQ(expanded.commandLinks.size(), 3u);
  EXPECT_EQ(expanded.commandLinks[1].id, 103);
  ASSERT_EQ(expanded.buttons.size(), 1u);
  // The last button ends 10 pixels from the right edge of the client area: 645 - 10 = 635.
  EXPECT_EQ(expanded.buttons[0].rect.right, 645 - 10);
  EXPECT_LT(expanded.mainInstruction.bottom, expanded.content.top);
  EXPECT_LT(expanded.content.bottom, expanded.radios[0].rect.top);
  EXPECT_LT(expanded.radios.back().rect.bottom, expanded.commandLinks[0].rect.top);
  EXPECT_LT(expanded.commandLinks.back().rect.bottom, expanded.buttons[0].rect.top);
  EXPECT_LT(expanded.buttons[0].rect.bottom, expanded.footer.top);
  EXPECT_LT(expanded.footer.bottom, expanded.expandedInformation.top);

  // Returns the first recorded text call whose quoted string is exactly the given text, or an
  // empty string when it was not drawn. The quotes keep a text from matching as part of a longer
  // one.
  auto findText = [&](const std::string& text) -> std::string {
    for (const std::string& call : recording.calls)
      if (call.rfind("DrawText ", 0) == 0 && call.find("\"" + text + "\"") != std::string::npos) return call;
    return {};
  };
  auto rectText = [](const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  // A recorded call reads "DrawText left,top,right,bottom ...". The prefix with its space is 9
  // characters, so the rectangle starts at offset 9 and is compared over the length of the
  // expected one.
  EXPECT_EQ(findText("What do you want to apply?").substr(9, rectText(expanded.mainInstruction).size()),
            rectText(expanded.mainInstruction));
  // The link markup is gone from the drawn text: the sentence is drawn in one call with only the
  // word "default" left of the tag.
  EXPECT_EQ(findText("Select what to apply from the default template.").substr(9, rectText(expanded.content).size()),
            rectText(expanded.content));
  EXPECT_EQ(findText("Note: this template does not match.").substr(9, rectText(expanded.footer).size()),
            rectText(expanded.footer));
  EXPECT_FALSE(findText("Hide Information").empty());
  EXPECT_FALSE(findText("Cancel").empty());
}

}  // namespace

namespace {

// Radio marks and the expand control are ellipses drawn after text: the
// picture between two marks stays the dialog's background.
TEST(TaskDialogTest, EllipsesAfterTextDrawNoStrayLines) {
  ui::test::Driver driver;
  CXTPTaskDialog dialog;
  dialog.SetMainInstruction("Main");
  dialog.AddRadioButton("First", 1);
  dialog.AddRadioButton("Second", 2);
  dialog.AddButton("Go", 300);
  CXTPTaskDialog::Layout layout;
  std::vector<COLORREF> column;
  driver.ScriptModal(0, [&](CDialog& d) {
    layout = static_cast<CXTPTaskDialog&>(d).ComputeLayout();
    CBitmap bitmap;
    bitmap.CreateBitmap(layout.client.cx, layout.client.cy, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    d.PaintTree(dc);
    // Left of the first mark, between the instruction and the radios: a
    // line from the text's end to the mark would cross this column.
    const CRect first = layout.radios[0].rect;
    // Samples one column, 6 pixels in from the mark's left edge, from the instruction's bottom to
    // two rows into the first radio's rectangle.
    for (int y = layout.mainInstruction.bottom; y < first.top + 2; ++y) column.push_back(dc.GetPixel(first.left + 6, y));
    dc.DeleteDC();
    static_cast<CXTPTaskDialog&>(d).ClickButton(300);
  });
  dialog.DoModal();
  // An empty column would let the loop below pass without checking a pixel.
  ASSERT_FALSE(column.empty());
  for (size_t i = 0; i < column.size(); ++i) EXPECT_EQ(column[i], RGB(255, 255, 255)) << i;
}

}  // namespace

namespace {

// Dark pixels (text) of dc inside r.
int TaskDialogInk(CDC& dc, const CRect& r) {
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      // 384 is half of 3 * 256, so a pixel counts as ink when its channels average below 128: grey
      // 127 sums to 381 and counts, grey 128 sums to 384 and does not.
      ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 384 ? 1 : 0;
    }
  return ink;
}

// An error message as the program shows it (icon, instruction, content,
// OK): each line of its content is drawn whole inside the dialog, above
// the button band. The content's ink in the dialog's picture is the ink of
// the same text drawn alone, unclipped, at the content's width; the band
// starts below the content's last line.
TEST(TaskDialogTest, EveryLineOfAMessageIsDrawnWholeAboveTheButtons) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Holds no newline, so every line break in it comes from wrapping at the content's width.
  const std::string wrapped =
      "The project file '/home/user/projects/a rather long folder name/measurements of the spring campaign.otp' could "
      "not be opened because its first stream is not a project's, and nothing in it was changed.";
  const Case cases[] = {
      {"one line", "The file could not be read."},
      {"three lines", "The first line.\nThe second line.\nThe third line, with descenders: gjpqy."},
      {"eight lines", "One\nTwo\nThree\nFour\nFive\nSix\nSeven\nEight, the last: gjpqy."},
      {"a long line wrapped", wrapped},
      {"wrapped lines after a line", "A first line.\n" + wrapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::test::Driver driver;
    CXTPTaskDialog dialog;
    dialog.SetWindowTitle("Ozmira");
    dialog.SetMainInstruction("The project could not be opened.");
    dialog.SetContent(c.content.c_str());
    dialog.SetCommonButtons(TDCBF_OK_BUTTON);
    dialog.SetMainIcon(TD_ERROR_ICON);
    CXTPTaskDialog::Layout layout;
    // The two start out different, so the comparison below fails if the script never ran.
    int inDialog = -1, alone = -2;
    std::vector<COLORREF> belowText;
    driver.ScriptModal(0, [&](CDialog& d) {
      auto& task = static_cast<CXTPTaskDialog&>(d);
      layout = task.ComputeLayout();
      CBitmap bitmap;
      bitmap.CreateBitmap(layout.client.cx, layout.client.cy, 1, 32, nullptr);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      dc.SelectObject(&bitmap);
      d.PaintTree(dc);
      inDialog = TaskDialogInk(dc, layout.content);
      // The dialog's face between the content and the band, at the
      // content's last pixel row.
      for (int x = layout.content.left; x < layout.content.right; ++x) belowText.push_back(dc.GetPixel(x, layout.content.bottom));
      dc.DeleteDC();

      CBitmap page;
      // More than twice the height the layout gave the content, so lines that did not fit there
      // still show up here. A content height of 100 gives a page of 240 rows, and any cut line
      // makes this count the larger one.
      page.CreateBitmap(layout.content.Width(), layout.content.Height() * 2 + 40, 1, 32, nullptr);
      CDC plain;
      plain.CreateCompatibleDC(nullptr);
      plain.SelectObject(&page);
      plain.FillSolidRect(0, 0, layout.content.Width(), layout.content.Height() * 2 + 40, RGB(255, 255, 255));
      toolkit::FontSet fonts;
      plain.SelectObject(&fonts.Font(toolkit::FontRole::Body));
      // Keeps text output from filling a background box, so only the glyphs darken the white page.
      plain.SetBkMode(TRANSPARENT);
      CRect all(0, 0, layout.content.Width(), layout.content.Height() * 2 + 40);
      plain.DrawText(CXTPTaskDialog::PlainText(c.content.c_str()), &all, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
      alone = TaskDialogInk(plain, CRect(0, 0, layout.content.Width(), layout.content.Height() * 2 + 40));
      plain.DeleteDC();
      task.ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Guards against two blank pictures comparing as equal.
    EXPECT_GT(alone, 20);
    EXPECT_EQ(inDialog, alone) << "the content's lines are cut";
    ASSERT_FALSE(layout.buttons.empty());
    EXPECT_LT(layout.content.bottom, layout.buttons.front().rect.top);
    // ASSERT rather than EXPECT, so a band that overlaps is reported once instead of for each
    // pixel in the row; it also ends the test before the remaining cases.
    for (std::size_t i = 0; i < belowText.size(); ++i)
      ASSERT_EQ(belowText[i], RGB(255, 255, 255)) << "the button band reaches into the content at x " << i;
  }
}

}  // namespace
