// A combo whose entries carry check boxes, on screen: its list opens below
// it as the combo's own list window, each row drawn by the combo's owner
// drawing (its ground, a box only on a checkable row, a greyed row without
// one), and a real click on a row toggles that entry in the model while the
// list stays open; the keys move the mark and Space toggles; Escape
// closes it. Needs an X server, xdotool and
// ImageMagick's import (CI: xvfb-run); skips without.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CheckedEntries.h"
#include "platform/window/SystemServices.h"

namespace {

// The screen as ImageMagick's import saw it, as 0xRRGGBB.
class Shot {
public:
  explicit Shot(const std::string& path)
      : m_surface(std::system(("import -window root '" + path + "'").c_str()) == 0
                      ? cairo_image_surface_create_from_png(path.c_str())
                      : cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0)) {}
  ~Shot() { cairo_surface_destroy(m_surface); }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  std::uint32_t At(int x, int y) const {
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS || x < 0 || y < 0 ||
        x >= cairo_image_surface_get_width(m_surface) || y >= cairo_image_surface_get_height(m_surface))
      return 0xFF000000u;
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  }

private:
  cairo_surface_t* m_surface;
};

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

constexpr int kRow = 20;
constexpr COLORREF kYellow = RGB(250, 220, 40);
constexpr COLORREF kTick = RGB(0, 0, 160);

// Four entries drawn by their owner: the second on a yellow ground, the
// third greyed, without a box and never checked.
class ColouredChecks : public CComboBox, public CheckedEntries {
public:
  std::vector<int> checks{0, 0, -1, 1};
  int GetEntryCheck(int index) const override { return checks[static_cast<std::size_t>(index)]; }
  void ToggleEntry(int index) override {
    int& check = checks[static_cast<std::size_t>(index)];
    if (check >= 0) check ^= 1;
  }
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override { measure->itemHeight = kRow; }
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    CDC* dc = CDC::FromHandle(draw->hDC);
    if (dc == nullptr || draw->itemID >= checks.size()) return;
    const int check = checks[draw->itemID];
    const CRect row(draw->rcItem);
    dc->FillSolidRect(&row, draw->itemID == 1 ? kYellow : GetSysColor(check < 0 ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check < 0) return;
    CRect box(row.left + 3, row.top + 3, row.left + 17, row.top + 17);
    dc->Draw3dRect(&box, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT));
    if (check == 1) dc->FillSolidRect(box.left + 3, box.top + 3, 8, 8, kTick);
  }
};

bool Xdo(const std::string& args) {
  ui::wx::FlushDisplay();
  return std::system(("xdotool " + args).c_str()) == 0;
}

TEST(WxScreenCombo, ACheckListOpensAsTheComboDrawsItAndAClickTogglesTheEntry) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0 || std::system("command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool or import is missing";
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Checks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 440, 340)));
  ColouredChecks combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(20, 20, 220, 200), &frame, 5));
  for (const char* text : {"one", "two", "three", "four"}) combo.AddString(text);
  ui::wx::ScreenRect at;
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::GetScreenRect(combo, at) && at.width > 0; }, 20000));
  ui::wx::RunLoopUntil([] { return false; }, 300);
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(at.x + at.width / 2) + " " + std::to_string(at.y + at.height / 2) +
                  " click 1"));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return combo.GetDropList() != nullptr && combo.GetDroppedState(); }, 20000));
  CListBox& list = *combo.GetDropList();
  CRect rows;
  list.GetWindowRect(&rows);
  EXPECT_GE(rows.top, at.y + at.height - 1) << "the list opens below the closed combo";
  EXPECT_EQ(rows.Height(), 4 * kRow);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("ozwx-checkcombo-" + std::to_string(getpid()) + ".png")).string();
  // The rows' pixels as the owner drew them; asked again until the popup
  // is on the screen (the window manager maps it when it likes).
  const int x = rows.left + rows.Width() / 2;
  auto rowGround = [&](const Shot& shot, int row) { return shot.At(x, rows.top + row * kRow + kRow / 2); };
  auto tickAt = [&](const Shot& shot, int row) { return shot.At(rows.left + 10, rows.top + row * kRow + 10); };
  bool drawn = false;
  for (int attempt = 0; attempt < 100 && !drawn; ++attempt) {
    ui::wx::RunLoopUntil([] { return false; }, 100);
    const Shot shot(path);
    drawn = rowGround(shot, 1) == Rgb(kYellow) && rowGround(shot, 2) == Rgb(GetSysColor(COLOR_BTNFACE)) &&
            tickAt(shot, 3) == Rgb(kTick);
    if (drawn) {
      EXPECT_EQ(rowGround(shot, 0), Rgb(GetSysColor(COLOR_WINDOW)));
      EXPECT_NE(tickAt(shot, 0), Rgb(kTick));
      // The greyed row has no box: its ground runs to its left edge.
      EXPECT_EQ(shot.At(rows.left + 3, rows.top + 2 * kRow + 10), Rgb(GetSysColor(COLOR_BTNFACE)));
      EXPECT_NE(shot.At(rows.left + 3, rows.top + 10), Rgb(GetSysColor(COLOR_WINDOW))) << "row 0's box";
    }
  }
  EXPECT_TRUE(drawn) << "the rows are not the owner's drawing (shot in " << path << ")";

  // The greyed row refuses; the first row toggles, and the list stays open.
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(rows.left + 10) + " " + std::to_string(rows.top + 2 * kRow + 10) +
                  " click 1"));
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(rows.left + 10) + " " + std::to_string(rows.top + 10) + " click 1"));
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return combo.checks[0] == 1; }, 20000)) << "the click toggled nothing";
  EXPECT_EQ(combo.checks[2], -1);
  EXPECT_EQ(combo.checks[1], 0);
  EXPECT_TRUE(combo.GetDroppedState()) << "the list closed on a toggle";
  bool shown = false;
  for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
    ui::wx::RunLoopUntil([] { return false; }, 100);
    shown = tickAt(Shot(path), 0) == Rgb(kTick);
  }
  EXPECT_TRUE(shown) << "the toggled row was not drawn again (shot in " << path << ")";

  // The keys: Down marks the row below the clicked one, Space toggles it.
  ASSERT_TRUE(Xdo("key Down space"));
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return combo.checks[1] == 1; }, 20000)) << "Down and Space toggled nothing";
  EXPECT_EQ(combo.checks[0], 1);

  ASSERT_TRUE(Xdo("key Escape"));
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return !combo.GetDroppedState(); }, 20000)) << "Escape left the list open";
  if (!::testing::Test::HasFailure()) std::filesystem::remove(path);
  frame.DestroyWindow();
}

}  // namespace
