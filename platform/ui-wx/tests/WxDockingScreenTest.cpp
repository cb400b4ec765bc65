// The docking toolkit on screen: a docked pane of an MDI frame as a
// wxAuiManager pane at the model's place, showing the model's caption;
// the MDI tabs' captions on the frame's notebook; the status bar as the
// frame's wxStatusBar. Needs an X server (CI: xvfb-run); skips without.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/CFrameWnd.h"

namespace {

class Picture {
public:
  explicit Picture(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(m_surface); }
  bool Ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(m_surface) || y >= cairo_image_surface_get_height(m_surface))
      return 0xFF000000u;
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  }

private:
  cairo_surface_t* m_surface;
};

int Distance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

bool IsLight(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 600; }

// The content of the Find pane, given when the pane first shows.
class Frame : public CMDIFrameWnd {
public:
  CWnd content;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_DOCKINGPANE_NOTIFY && wParam == XTP_DPN_SHOWWINDOW) {
      auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
      if (!pane->IsValid() && content.GetSafeHwnd() == nullptr)
        content.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), this, pane->GetID());
      if (!pane->IsValid()) pane->Attach(&content);
      return TRUE;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(WxScreenDocking, ADockedPaneShowsWithItsCaptionWhereTheModelPutsIt) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "import (ImageMagick) is missing";

  Frame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600)));
  CXTPStatusBar status;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
  ASSERT_TRUE(status.Create(&frame, WS_CHILD | WS_VISIBLE, 59393));
  status.SetIndicators(indicators, 2);
  status.SetPaneText(0, "Ready");
  CXTPDockingPaneManager panes;
  ASSERT_TRUE(panes.InstallDockingPanes(&frame));
  panes.SetTheme(10);
  CXTPDockingPane* find = panes.CreatePane(182, CRect(0, 0, 240, 120), xtpPaneDockRight);
  CXTPDockingPane* settings = panes.CreatePane(184, CRect(0, 0, 240, 120), xtpPaneDockRight);
  ASSERT_NE(settings, nullptr);
  find->SetTitle("Find");
  settings->SetTitle("Settings");
  panes.AttachPane(settings, find);
  CXTPTabClientWnd tabs;
  ASSERT_TRUE(tabs.Attach(&frame));
  CMDIChildWnd scores;
  ASSERT_TRUE(scores.Create(nullptr, "Scores", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                            &frame));
  panes.ShowPane(184, FALSE);
  panes.ShowPane(182, FALSE);
  frame.ShowWindow(SW_SHOWNORMAL);
  CXTPDockingPaneTabbedContainer* container = find->GetContainer();
  ui::wx::ScreenRect rect;
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] { return ui::wx::GetScreenRect(*container, rect) && rect.width > 0 && rect.height > 0; }, 20000));
  ui::wx::FlushDisplay();

  // Structure: an AUI pane docked right, the selected pane's caption.
  EXPECT_EQ(ui::wx::DescribeWidget(*container), "aui pane right shown caption \"Find\"");
  EXPECT_NE(ui::wx::DescribeWidget(panes).find("wxAuiManager"), std::string::npos);
  EXPECT_EQ(ui::wx::DescribeWidget(status).rfind("wxStatusBar Ready", 0), 0u) << ui::wx::DescribeWidget(status);
  // As wide as the model's container, at the right edge of the frame.
  const CRect model = container->GetRectInParent();
  EXPECT_EQ(rect.width, model.Width());
  ui::wx::ScreenRect frameRect;
  ASSERT_TRUE(ui::wx::GetScreenRect(frame, frameRect));
  // The drawing lies at the model's place; a frame the window manager made
  // a pixel wider than asked has the pane's holder fill that pixel.
  EXPECT_NEAR(rect.x + rect.width, frameRect.x + frameRect.width, 1);

  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("ozwx-docking-" + std::to_string(getpid()) + ".png");
  // The caption bar where the model has it, its colour all along. The
  // window manager maps the frame when it likes: the loop runs (and the
  // screen is looked at again) until the bar is there, or a cap only a
  // hang reaches.
  const CRect caption = container->GetCaptionRect();
  ASSERT_FALSE(caption.IsRectEmpty());
  auto barPixels = [&](const Picture& picture, int& total) {
    int bar = 0;
    total = 0;
    for (int y = caption.top + 1; y < caption.bottom - 1; y += 2)
      for (int x = caption.left + 1; x < caption.right - 1; x += 3) {
        ++total;
        if (Distance(picture.At(rect.x + x, rect.y + y), 0x4D6082) <= 3) ++bar;
      }
    return bar;
  };
  std::unique_ptr<Picture> shown;
  int bar = 0, total = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    ui::wx::RunLoopUntil([] { return false; }, 100);
    ui::wx::FlushDisplay();
    ASSERT_EQ(std::system(("import -window root '" + shot.string() + "'").c_str()), 0);
    shown = std::make_unique<Picture>(shot.string());
    ASSERT_TRUE(shown->Ok());
    bar = barPixels(*shown, total);
    if (bar > total / 2) break;
  }
  const Picture& picture = *shown;
  EXPECT_GT(bar, total / 2) << bar << " of " << total << " at " << rect.x << "," << rect.y << " " << rect.width << "x"
                            << rect.height << " in " << shot;
  // Its text: light glyph pixels in the caption's first 40 pixels (where
  // "Find" is), none in the stretch between the text and the buttons.
  int glyphs = 0, stray = 0;
  const CRect menu = container->GetMenuButtonRect(), close = container->GetCloseButtonRect(),
              pin = container->GetAutoHideButtonRect();
  const int textEnd = (!menu.IsRectEmpty() ? menu.left : !pin.IsRectEmpty() ? pin.left : close.left) - 4;
  for (int y = caption.top + 3; y < caption.bottom - 3; ++y) {
    for (int x = caption.left + 4; x < caption.left + 40; ++x)
      if (IsLight(picture.At(rect.x + x, rect.y + y))) ++glyphs;
    for (int x = caption.left + 80; x < textEnd; ++x)
      if (IsLight(picture.At(rect.x + x, rect.y + y))) ++stray;
  }
  EXPECT_GT(glyphs, 10);
  EXPECT_EQ(stray, 0);
  if (!::testing::Test::HasFailure()) std::filesystem::remove(shot);

  // Tabs the paint manager puts at the bottom: the notebook's tab row
  // leaves the top, so the child frame's page moves up by the row's height
  // and its lower edge moves up as much.
  ui::wx::ScreenRect above;
  ASSERT_TRUE(ui::wx::GetScreenRect(scores, above));
  tabs.GetPaintManager()->SetPosition(xtpTabPositionBottom);
  tabs.Refresh();
  ui::wx::ScreenRect below;
  const bool moved = ui::wx::RunLoopUntil(
      [&] { return ui::wx::GetScreenRect(scores, below) && below.y < above.y - 10; }, 20000);
  EXPECT_TRUE(moved) << "the page stayed at " << below.y << " (was " << above.y << ")";
  // As tall as before: its lower edge moved up as much.
  EXPECT_EQ(below.height, above.height);

  tabs.Detach();
}

TEST(WxScreenDocking, MovingAndResizingAnMDIFrameOnScreenReachesItsModel) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  Frame frame;
  const std::string title = "Follow " + std::to_string(getpid());
  ASSERT_TRUE(frame.Create(nullptr, title.c_str(), WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  frame.ShowWindow(SW_SHOWNORMAL);
  ui::wx::ScreenRect rect;
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::GetScreenRect(frame, rect) && rect.width > 0; }, 20000));
  ui::wx::FlushDisplay();
  // As a user (or the window manager) would move and size it.
  const std::string command = "timeout 60 xdotool search --sync --onlyvisible --name '^" + title +
                              "$' windowsize --sync %1 640 420 windowmove --sync %1 30 20";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        const CRect r = frame.GetRectInParent();
        return r.left == 30 && r.top == 20 && r.Width() == 640;
      },
      20000))
      << frame.GetRectInParent().left << "," << frame.GetRectInParent().top << " "
      << frame.GetRectInParent().Width() << "x" << frame.GetRectInParent().Height();
  frame.DestroyWindow();
}

}  // namespace
