#include <gtest/gtest.h>

#include <cairo.h>

#include "app/projectcreation/OvXtpTaskPanelDialogItem.h"
#include "platform/toolkit/TaskPanel.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kFormTemplate = 61221;

// A form of a static text and a button, as a derived search form would be.
void RegisterForm() {
  ui::DialogTemplate form;
  form.id = kFormTemplate;
  form.rect = CRect(0, 0, 120, 40);
  form.style = WS_CHILD;
  form.controls.push_back({ui::WidgetKind::Static, 1001, "Find:", CRect(4, 4, 40, 14)});
  form.controls.push_back({ui::WidgetKind::Button, 1002, "Go", CRect(60, 4, 100, 18)});
  ui::DialogTemplates::Register(form);
}

class TaskPanelDialogItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterForm();
    ASSERT_TRUE(frame.Create(nullptr, "Pane"));
    ASSERT_TRUE(item.Create(kFormTemplate, &frame));
  }
  void TearDown() override {
    if (item.GetSafeHwnd()) item.DestroyWindow();
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }
  // The colour of a pixel after the dialog erased a surface of its size
  // that started out black.
  COLORREF ErasedPixel(BOOL& answer) {
    CRect client;
    item.GetClientRect(&client);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CDC dc;
    dc.AttachSurface(surface);
    dc.FillSolidRect(0, 0, std::max(client.Width(), 1), std::max(client.Height(), 1), RGB(0, 0, 0));
    answer = item.OnEraseBkgnd(&dc);
    const COLORREF pixel = dc.GetPixel(client.Width() / 2, client.Height() / 2);
    cairo_surface_destroy(surface);
    return pixel;
  }

  ui::test::Driver driver;
  CFrameWnd frame;
  OvXtpTaskPanelDialogItem item;
  CXTPTaskPanelGroupItem host;
};

TEST_F(TaskPanelDialogItemTest, BeforeTheHostIsKnownNothingIsPaintedButTheEraseIsDone) {
  BOOL answer = FALSE;
  EXPECT_EQ(ErasedPixel(answer), RGB(0, 0, 0));
  EXPECT_TRUE(answer);
  CDC dc;
  dc.SetBkMode(OPAQUE);
  // Buttons and texts still draw transparently, on no brush yet.
  EXPECT_EQ(item.OnCtlColor(&dc, nullptr, kCtlColorButton), nullptr);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(TaskPanelDialogItemTest, TheBackgroundFollowsTheHostItemsColour) {
  host.SetBackColor(RGB(200, 220, 240));
  item.hostItem = &host;
  BOOL answer = FALSE;
  EXPECT_EQ(ErasedPixel(answer), RGB(200, 220, 240));
  EXPECT_TRUE(answer);
  CDC dc;
  dc.SetBkMode(OPAQUE);
  HBRUSH brush = item.OnCtlColor(&dc, nullptr, kCtlColorStatic);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(CBrush::FromHandle(brush)->m_color, RGB(200, 220, 240));
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  // Other controls keep the default colours.
  CDC edit;
  edit.SetBkMode(OPAQUE);
  EXPECT_EQ(item.OnCtlColor(&edit, nullptr, 1), nullptr);
  EXPECT_EQ(edit.GetBkMode(), OPAQUE);

  // A theme change reaches the next paint.
  host.SetBackColor(RGB(10, 90, 30));
  EXPECT_EQ(ErasedPixel(answer), RGB(10, 90, 30));
  brush = item.OnCtlColor(&dc, nullptr, kCtlColorButton);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(CBrush::FromHandle(brush)->m_color, RGB(10, 90, 30));
  EXPECT_EQ(item.GetBrushColour(), RGB(10, 90, 30));
}

// The form's labels ask the form for their colours when they paint (the
// window layer's colour request): the answer is the host item's brush.
TEST_F(TaskPanelDialogItemTest, ALabelOfTheFormIsAnsweredTheHostsBrush) {
  host.SetBackColor(RGB(200, 220, 240));
  item.hostItem = &host;
  CWnd* label = item.GetDlgItem(1001);
  ASSERT_NE(label, nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  dc.SetBkMode(OPAQUE);
  const LRESULT answer = item.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                          reinterpret_cast<LPARAM>(label->GetSafeHwnd()));
  CBrush* brush = CBrush::FromHandle(reinterpret_cast<HBRUSH>(answer));
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_color, RGB(200, 220, 240));
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

}  // namespace
