// The text-colour popup on screen: a popup tool bar holding the automatic
// colour, the grid of standard colours and "More Colors..." shows as the
// toolkit lays it out, as large as that layout, with every cell in its
// colour on the screen; a real click on a cell picks that cell's colour
// in the grid, and one on a row executes that row's command.
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"

namespace {

// A frame that keeps the colour commands its popup sends.
class ColourFrame : public CXTPMDIFrameWnd {
public:
  CXTPControlColorSelector* grid = nullptr;
  std::vector<std::pair<int, COLORREF>> commands;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if ((id == 1025 || id == 9948 || id == 9949) && code == static_cast<int>(CN_COMMAND)) {
      if (info == nullptr) commands.emplace_back(static_cast<int>(id), id == 1025 ? grid->GetColor() : 0);
      return TRUE;
    }
    if ((id == 1025 || id == 9948 || id == 9949) && code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
      static_cast<CCmdUI*>(extra)->Enable(TRUE);
      return TRUE;
    }
    return CXTPMDIFrameWnd::OnCmdMsg(id, code, extra, info);
  }
};

// The shown top-level window of the toolkit titled title: its place on the
// screen and its size.
std::optional<GdkRectangle> ShownWindowTitled(const char* title) {
  std::optional<GdkRectangle> found;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr && !found; w = w->next) {
    GtkWindow* window = GTK_WINDOW(w->data);
    const char* name = gtk_window_get_title(window);
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (name == nullptr || std::string(name) != title || native == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window)) ||
        !gdk_window_is_viewable(native))
      continue;
    GdkRectangle r{};
    gdk_window_get_origin(native, &r.x, &r.y);
    r.width = gdk_window_get_width(native);
    r.height = gdk_window_get_height(native);
    found = r;
  }
  g_list_free(windows);
  return found;
}

std::uint32_t PixelOf(cairo_surface_t* shot, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
}

std::uint32_t ScreenValue(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

TEST(WxScreenColorPopup, TheColourPopupShowsItsGridAndARealClickPicksTheCellUnderIt) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool or import (ImageMagick) is missing";
  ColourFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  ASSERT_TRUE(frame.InitCommandBars());
  frame.ShowWindow(SW_SHOW);
  CXTPPopupToolBar* popup = CXTPPopupToolBar::CreatePopupToolBar(frame.GetCommandBars());
  auto* automatic = new CXTPControlButtonColor;
  popup->GetControls()->Add(automatic, 9948, "Automatic");
  frame.grid = new CXTPControlColorSelector;
  popup->GetControls()->Add(frame.grid, 1025);
  auto* more = new CXTPControlButtonColor;
  more->SetShowColor(FALSE);
  popup->GetControls()->Add(more, 9949, "More Colors...");
  popup->SetTearOffPopup("Text Color", 1025);
  const XTPColorPopupLayout layout = XTPLayoutColorPopup(*popup);
  const CRect gridPlace = layout.places[1].rect, moreRow = layout.places[2].rect;
  const std::vector<COLORREF>& colours = CXTPControlColorSelector::StandardColors();

  // Once the popup shows: the screen read, then a click on the blue cell.
  const int blue = 13;
  std::optional<GdkRectangle> shown;
  std::vector<std::pair<int, std::uint32_t>> wrongCells;
  bool read = false;
  const auto clickWhenShown = [&](const CPoint inPopup) {
    // A popup that never shows under its name is closed by a click far
    // from it after a minute, so that the test fails instead of waiting.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ui::wx::CallOnUiThreadWhen(
        [&, giveUp] {
          return (shown = ShownWindowTitled("Text Color")).has_value() || std::chrono::steady_clock::now() > giveUp;
        },
        [&, inPopup] {
          if (!shown) {
            std::system("xdotool mousemove --sync 1000 740 click 1");
            return;
          }
          ui::wx::RunLoopUntil([] { return false; }, 300);  // its first paint
          ui::wx::FlushDisplay();
          const std::filesystem::path path =
              std::filesystem::temp_directory_path() / ("ozwx-colours-" + std::to_string(getpid()) + ".png");
          if (std::system(("import -window root '" + path.string() + "'").c_str()) == 0) {
            cairo_surface_t* shot = cairo_image_surface_create_from_png(path.string().c_str());
            if (const char* keep = std::getenv("OZ_KEEP_SHOT"))
              std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
            if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
              read = true;
              wrongCells.clear();
              for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
                const CPoint centre = CXTPControlColorSelector::GetCellRect(i).CenterPoint();
                const std::uint32_t p =
                    PixelOf(shot, shown->x + gridPlace.left + centre.x, shown->y + gridPlace.top + centre.y);
                if (p != ScreenValue(colours[static_cast<std::size_t>(i)])) wrongCells.emplace_back(i, p);
              }
            }
            cairo_surface_destroy(shot);
            std::filesystem::remove(path);
          }
          std::system(("xdotool mousemove --sync " + std::to_string(shown->x + inPopup.x) + " " +
                       std::to_string(shown->y + inPopup.y) + " click 1")
                          .c_str());
        });
  };
  const CPoint blueCentre = CXTPControlColorSelector::GetCellRect(blue).CenterPoint();
  clickWhenShown(CPoint(gridPlace.left + blueCentre.x, gridPlace.top + blueCentre.y));
  popup->Popup(60, 80, 0, &frame);
  ASSERT_TRUE(shown.has_value()) << "the popup never showed";
  // The window is the layout's size, its border around it.
  EXPECT_GE(shown->width, layout.size.cx);
  EXPECT_LE(shown->width, layout.size.cx + 2);
  EXPECT_GE(shown->height, layout.size.cy);
  EXPECT_LE(shown->height, layout.size.cy + 2);
  ASSERT_TRUE(read) << "no screenshot";
  // On the screen each cell is its colour.
  for (const auto& [cell, shows] : wrongCells) ADD_FAILURE() << "cell " << cell << " shows " << std::hex << shows;
  EXPECT_EQ(frame.commands, (std::vector<std::pair<int, COLORREF>>{{1025, colours[blue]}}));
  EXPECT_EQ(frame.grid->GetColor(), colours[blue]);

  // A click on "More Colors..." executes its command.
  frame.commands.clear();
  shown.reset();
  clickWhenShown(moreRow.CenterPoint());
  popup->Popup(60, 80, 0, &frame);
  EXPECT_EQ(frame.commands, (std::vector<std::pair<int, COLORREF>>{{9949, 0}}));
  popup->InternalRelease();
  frame.DestroyWindow();
}

}  // namespace
