#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

class LinkDialog : public CXTPTaskDialog {
public:
  LinkDialog() {
    SetWindowTitle("Apply Template");
    SetMainInstruction("What do you want to apply?");
    SetContent("Select what to apply from the <A HREF=\"Spec\">default</A> template.");
    AddButton("Apply Report\nKeep the current model.", 101);
    AddButton("Apply Both\nRecreate the model.", 103);
    AddButton("Apply Model\nKeep the current report.", 102);
    SetCommonButtons(TDCBF_CANCEL_BUTTON);
    AddRadioButton("First", 201);
    AddRadioButton("Second", 202);
    SetExpandedInformation("A template consists of two parts.");
    SetExpandedControlText("Hide Information");
    SetCollapsedControlText("More Information");
    ExpandFooterArea(TRUE);
    SetFooter("Note: this template does not match.");
    SetFooterIcon(TD_WARNING_ICON);
    EnableCommandLinks(TRUE, TRUE);
    EnableHyperlinks(TRUE);
    SetWidth(430, TRUE);
  }
  bool disableOnInit = false;
  std::string clicked;

protected:
  BOOL OnInitDialog() override {
    CXTPTaskDialog::OnInitDialog();
    if (disableOnInit) SendMessage(TDM_ENABLE_BUTTON, 102, FALSE);
    return TRUE;
  }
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
  EXPECT_EQ(dialog.GetSelectedRadioButtonId(), 202);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST(TaskDialogTest, DefaultButtonAnswersWithoutScriptOrDisplay) {
  {
    // No driver, no backend: nobody runs the modal loop.
    LinkDialog dialog;
    dialog.SetDefaultButton(102);
    EXPECT_EQ(dialog.DoModal(), 102);
    EXPECT_EQ(dialog.GetSelectedRadioButtonId(), 201);
  }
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
    ASSERT_EQ(layout.links.size(), 1u);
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
  ui::DcRecording recording;
  CXTPTaskDialog::Layout collapsed, expanded;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    collapsed = task.ComputeLayout();
    task.ToggleExpanded();
    expanded = task.ComputeLayout();
    CBitmap bitmap;
    bitmap.CreateBitmap(expanded.client.cx, expanded.client.cy, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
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
  ASSERT_EQ(expanded.commandLinks.size(), 3u);
  EXPECT_EQ(expanded.commandLinks[1].id, 103);
  ASSERT_EQ(expanded.buttons.size(), 1u);
  EXPECT_EQ(expanded.buttons[0].rect.right, 645 - 10);
  EXPECT_LT(expanded.mainInstruction.bottom, expanded.content.top);
  EXPECT_LT(expanded.content.bottom, expanded.radios[0].rect.top);
  EXPECT_LT(expanded.radios.back().rect.bottom, expanded.commandLinks[0].rect.top);
  EXPECT_LT(expanded.commandLinks.back().rect.bottom, expanded.buttons[0].rect.top);
  EXPECT_LT(expanded.buttons[0].rect.bottom, expanded.footer.top);
  EXPECT_LT(expanded.footer.bottom, expanded.expandedInformation.top);

  auto findText = [&](const std::string& text) -> std::string {
    for (const std::string& call : recording.calls)
      if (call.rfind("DrawText ", 0) == 0 && call.find("\"" + text + "\"") != std::string::npos) return call;
    return {};
  };
  auto rectText = [](const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  EXPECT_EQ(findText("What do you want to apply?").substr(9, rectText(expanded.mainInstruction).size()),
            rectText(expanded.mainInstruction));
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
    for (int y = layout.mainInstruction.bottom; y < first.top + 2; ++y) column.push_back(dc.GetPixel(first.left + 6, y));
    dc.DeleteDC();
    static_cast<CXTPTaskDialog&>(d).ClickButton(300);
  });
  dialog.DoModal();
  ASSERT_FALSE(column.empty());
  for (size_t i = 0; i < column.size(); ++i) EXPECT_EQ(column[i], RGB(255, 255, 255)) << i;
}

}  // namespace
