// The toolkit's resize points over the window layer's layouts: positions
// after a resize computed by hand from the fractions.
#include <gtest/gtest.h>

#include "platform/toolkit/ResizeDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kIdd = 7600;
constexpr UINT kIdPage = 7601;
constexpr int kList = 3001, kGrid = 3002, kDone = 3003;

// Called by both tests, so neither depends on the other having run first.
void RegisterTemplates() {
  using ui::WidgetKind;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  ui::DialogTemplate t;
  t.id = kIdd;
  t.caption = "Options";
  t.rect = CRect(0, 0, 200, 120);  // 300 x 195 pixels
  // The pixel values follow from 1.5 pixels per horizontal unit and 1.625 per vertical unit,
  // rounded: a left of 5 gives 7.5, so 8, and a bottom of 95 gives 154.375, so 154.
  t.controls = {
      {WidgetKind::ComboBox, static_cast<UINT>(kList), "", CRect(5, 5, 195, 17), child, ui::AnchorTopLeft},  // 8,8,293,28
      {WidgetKind::Static, static_cast<UINT>(kGrid), "", CRect(5, 20, 195, 95), child, ui::AnchorTopLeft},   // 8,33,293,154
      {WidgetKind::Button, static_cast<UINT>(kDone), "Done", CRect(140, 100, 190, 114), child,
       ui::AnchorTopLeft},  // 210,163,285,185
  };
  ui::DialogTemplates::Register(t);
  ui::DialogTemplate page;
  page.id = kIdPage;
  page.caption = "Advanced (CSS)";
  page.rect = CRect(0, 0, 160, 80);
  page.style = WS_CHILD;
  ui::DialogTemplates::Register(page);
}

class Options : public CXTPResizeDialog {
public:
  Options() : CXTPResizeDialog(kIdd) {}
  BOOL placed = FALSE;
  BOOL OnInitDialog() override {
    CXTPResizeDialog::OnInitDialog();
    // The first point steers the top left corner and the second the bottom right one. The list
    // therefore only widens, the grid grows both ways, and the button, tied to one point twice,
    // moves without changing size.
    SetResize(kList, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(kGrid, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(kDone, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    // The result is kept for checking after the dialog closes.
    placed = SetResize(9999, SZ_TOP_LEFT, SZ_TOP_LEFT);
    SetMinSize(CSize(250, 150));
    return TRUE;
  }
};

CRect RectOf(CWnd& dialog, int id) { return ui::test::Driver::Find(dialog, id)->GetRectInParent(); }

TEST(ResizeDialogTest, ResizePointsMoveAndStretchControls) {
  RegisterTemplates();
  ui::test::Driver driver;
  Options dialog;
  driver.ScriptModal(kIdd, [&](CDialog& d) {
    driver.Resize(d, 400, 255);  // 100 wider, 60 higher
    // The right edge takes all of the extra 100 pixels, 293 to 393, and the height stays.
    EXPECT_EQ(RectOf(d, kList), CRect(8, 8, 393, 28));
    EXPECT_EQ(RectOf(d, kGrid), CRect(8, 33, 393, 214));
    EXPECT_EQ(RectOf(d, kDone), CRect(310, 223, 385, 245));
    // The minimum size wins over a smaller drag.
    driver.Resize(d, 200, 100);
    CRect w;
    d.GetWindowRect(&w);
    EXPECT_EQ(w.Size(), CSize(250, 150));
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.placed);  // no control 9999
}

TEST(ResizeDialogTest, SheetHasNoApplyButtonAndKeepsPageOrder) {
  RegisterTemplates();
  ui::test::Driver driver;
  CXTPPropertySheet sheet("Styles And Formatting");
  // Both pages use the same template, so the order can only be checked by address.
  CXTPPropertyPage first(kIdPage), second(kIdPage);
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  sheet.SetNavigator(new CXTPPropertyPageListNavigator);
  sheet.SetResizable();
  EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
  EXPECT_TRUE(sheet.GetNavigator()->IsList());
  EXPECT_EQ(sheet.GetPage(0), &first);
  EXPECT_EQ(sheet.GetPage(1), &second);
  // Proves that the script ran; otherwise its expectations could be skipped without a failure.
  bool ran = false;
  driver.ScriptSheet([&](CPropertySheet& s) {
    ran = true;
    EXPECT_FALSE(s.IsApplyEnabled());
    // One navigator entry for each page added.
    EXPECT_EQ(static_cast<CXTPPropertySheet&>(s).GetNavigator()->GetEntries(s).size(), 2u);
    s.EndDialog(IDOK);
  });
  sheet.DoModal();
  EXPECT_TRUE(ran);
}

}  // namespace
