// The ribbon on screen: the wx peer of the toolkit's ribbon under a real
// (virtual) X server, in this process. Checked for structure, not pixels:
// the native pages and panels the widget holds, and, in a screenshot, one
// run of caption ink per visible tab in the tab row, in the model's order.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/classlib/CMenu.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"

#include <wx/imaglist.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

namespace {

bool ScreenReady(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    why = "no X display (CI runs these under xvfb-run)";
    return false;
  }
  if (std::system("command -v import >/dev/null 2>&1") != 0) {
    why = "import (ImageMagick) is missing";
    return false;
  }
  return ui::wx::InstallBackend(why);
}

// The frame's ribbon, every tab and group shown, as the widget describes it.
const char kAllTabs[] = "wxRibbonBar [Report* (Clipboard) (Font) | Model (Filter) | Plots and Spreadsheets (Model plots)]";

class RibbonFrame : public CXTPMDIFrameWnd {
public:
  CXTPRibbonBar* ribbon = nullptr;
  // Whether the widget comes to be as described (it follows the model at
  // idle moments).
  bool Shows(const std::string& described) {
    return ui::wx::RunLoopUntil([&] { return ui::wx::DescribeWidget(*ribbon) == described; }, 30000);
  }
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 32880) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CXTPMDIFrameWnd::OnCommand(wParam, lParam);
  }
  bool Build() {
    // Below where the other screen tests of this process put their windows
    // (the screen is 1024 x 768), so that none of theirs lies over it.
    if (!Create(nullptr, "Ribbon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 610, 820, 760))) return false;
    if (!InitCommandBars()) return false;
    // Its commands arrive through OnCommand, which the update pass does not
    // probe: no control is disabled for want of a handler.
    m_bAutoMenuEnable = FALSE;
    ribbon = dynamic_cast<CXTPRibbonBar*>(GetCommandBars()->Add("The Ribbon", xtpBarTop, RUNTIME_CLASS(CXTPRibbonBar)));
    if (ribbon == nullptr) return false;
    GetCommandBars()->SetTheme(xtpThemeRibbon);
    CXTPRibbonTab* report = ribbon->AddTab("Report", 32951);
    report->AddGroup("Clipboard", 57637)->Add(xtpControlButton, 57634, "Copy");
    report->AddGroup("Font", 57696)->Add(xtpControlButton, 29001, "Bold");
    ribbon->AddTab("&Model", 32947)->AddGroup("Filter", 32793)->Add(xtpControlSplitButtonPopup, 32826, "Filter");
    ribbon->AddTab("&Plots and Spreadsheets", 32949)->AddGroup("Model plots", 32880)->Add(xtpControlButton, 32880, "Fit");
    RecalcLayout();
    ShowWindow(SW_SHOW);
    return true;
  }
};

// Runs of dark columns along row band [top, bottom) of the picture within
// [left, right): a gap of at least minGap light columns ends a run.
std::vector<std::pair<int, int>> InkRuns(cairo_surface_t* shot, int left, int right, int top, int bottom, int minGap) {
  const int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  std::vector<std::pair<int, int>> runs;
  int gap = minGap;
  for (int x = std::max(0, left); x < std::min(width, right); ++x) {
    bool ink = false;
    for (int y = std::max(0, top); y < std::min(height, bottom) && !ink; ++y) {
      const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
      ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 330;
    }
    if (ink) {
      if (gap >= minGap || runs.empty())
        runs.emplace_back(x, x);
      else
        runs.back().second = x;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return runs;
}

TEST(WxScreenRibbon, TheRibbonShowsItsTabsAndGroupsAsTheModelHasThem) {
  std::string why;
  if (!ScreenReady(why)) GTEST_SKIP() << why;
  RibbonFrame frame;
  ASSERT_TRUE(frame.Build());
  EXPECT_TRUE(frame.Shows(kAllTabs)) << ui::wx::DescribeWidget(*frame.ribbon);

  // Hiding a tab and a group: the widget follows at the next idle moment.
  frame.ribbon->FindTab(32947)->SetVisible(FALSE);
  frame.ribbon->FindGroup(57696)->SetVisible(FALSE);
  const std::string fewer = "wxRibbonBar [Report* (Clipboard) | Plots and Spreadsheets (Model plots)]";
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::DescribeWidget(*frame.ribbon) == fewer; }, 30000))
      << ui::wx::DescribeWidget(*frame.ribbon);

  // A selection the model makes is the widget's page.
  ASSERT_TRUE(frame.ribbon->SetCurSel(2));
  const std::string second = "wxRibbonBar [Report (Clipboard) | Plots and Spreadsheets* (Model plots)]";
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        frame.ribbon->Invalidate();
        return ui::wx::DescribeWidget(*frame.ribbon) == second;
      },
      30000))
      << ui::wx::DescribeWidget(*frame.ribbon);

  // The screenshot: one run of caption ink per visible tab in the tab row.
  // The window maps and paints when the loop lets it: shots are taken until
  // the tab row shows ink (a cap only a hang meets).
  ui::wx::ScreenRect r;
  ASSERT_TRUE(ui::wx::GetScreenRect(*frame.ribbon, r));
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("ozwx-ribbon-" + std::to_string(getpid()) + ".png");
  std::vector<std::pair<int, int>> runs, buttonRuns;
  int labelTop = -1, labelBottom = -1;
  int turns = 0;
  bool seen = false;
  const bool painted = ui::wx::RunLoopUntil(
      [&] {
        // A shot costs the loop its turn: one every fifty turns lets the
        // toolkit's drawing through. Once seen, it stays seen.
        if (seen) return true;
        if (++turns % 50 != 0) return false;
        ui::wx::FlushDisplay();
        if (std::system(("import -window root '" + shot.string() + "'").c_str()) != 0) return false;
        cairo_surface_t* picture = cairo_image_surface_create_from_png(shot.string().c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
          cairo_surface_destroy(picture);
          return false;
        }
        runs = InkRuns(picture, r.x, r.x + r.width, r.y + 2, r.y + 22, 12);
        // The panel's button captions, above the panel's own caption.
        buttonRuns = InkRuns(picture, r.x, r.x + r.width, r.y + 40, r.y + r.height - 24, 12);
        for (int y = r.y + 40; !buttonRuns.empty() && y < r.y + r.height - 24; ++y)
          if (!InkRuns(picture, buttonRuns[0].first, buttonRuns[0].second + 1, y, y + 1, 1).empty()) {
            if (labelTop < 0) labelTop = y;
            labelBottom = y;
          }
        cairo_surface_destroy(picture);
        // A window not yet painted is all dark: one run over the whole row.
        seen = !runs.empty() && !(runs.size() == 1 && runs[0].second - runs[0].first > r.width / 2);
        return seen;
      },
      120000);
  std::filesystem::remove(shot);
  ASSERT_TRUE(painted) << ui::wx::DescribeWidget(frame);
  std::string found;
  for (auto [a, b] : runs) found += " " + std::to_string(a - r.x) + "-" + std::to_string(b - r.x);
  ASSERT_EQ(runs.size(), 2u) << "tab row ink runs:" << found;
  // "Plots and Spreadsheets" is the wider caption, and it comes second.
  EXPECT_LT(runs[0].second, runs[1].first);
  EXPECT_GT(runs[1].second - runs[1].first, runs[0].second - runs[0].first);

  // A real click on the "Fit" button reaches the frame's command routing.
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
    frame.DestroyWindow();
    GTEST_SKIP() << "xdotool is missing";
  }
  ASSERT_FALSE(buttonRuns.empty());
  ASSERT_GE(labelTop, 0);
  const int x = (buttonRuns[0].first + buttonRuns[0].second) / 2;
  const int y = (labelTop + labelBottom) / 2;
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()), 0);
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return !frame.commands.empty(); }, 60000));
  EXPECT_EQ(frame.commands, (std::vector<UINT>{32880}));

  // The mini tool bar pops up as a tool bar; a real click on its tool
  // ends the tracking with that command, which goes to the frame.
  CXTPMiniToolBar* mini = CXTPMiniToolBar::CreateMiniToolBar("Mini", frame.GetCommandBars(), 199);
  mini->GetControls()->Add(xtpControlButton, 32880, "Fit");
  const int px = 300, py = 300;
  ui::wx::CallOnUiThread([px, py] {
    ui::wx::FlushDisplay();
    std::system(("xdotool mousemove " + std::to_string(px + 10) + " " + std::to_string(py + 10) + " click 1").c_str());
  });
  EXPECT_TRUE(mini->TrackMiniBar(0, px, py));
  EXPECT_EQ(frame.commands, (std::vector<UINT>{32880, 32880}));
  mini->InternalRelease();
  frame.DestroyWindow();
}

// The pictures the toolkit's bar keeps for its buttons, large and small, in
// the order its lists hold them.
std::vector<wxBitmap> KeptButtonPictures(wxRibbonBar& bar) {
  std::vector<wxBitmap> pictures;
  for (const int size : {32, 16}) {
    wxImageList* list = bar.GetButtonImageList(wxSize(size, size));
    for (int i = 0; list != nullptr && i < list->GetImageCount(); ++i) pictures.push_back(list->GetBitmap(i));
  }
  return pictures;
}

// Each change of the tabs builds the ribbon's pages again, and the bar keeps
// the pictures of its buttons in lists of its own: rebuilt over and over,
// it keeps the pictures of the pages it shows, the same bitmaps each time
// (the greyed ones too), and nothing of the pages it dropped.
TEST(WxScreenRibbon, RebuildingTheRibbonKeepsNoPicturesOfThePagesItDropped) {
  std::string why;
  if (!ScreenReady(why)) GTEST_SKIP() << why;
  RibbonFrame frame;
  ASSERT_TRUE(frame.Build());
  const std::string fewer = "wxRibbonBar [Report* (Clipboard) (Font) | Plots and Spreadsheets (Model plots)]";
  ASSERT_TRUE(frame.Shows(kAllTabs)) << ui::wx::DescribeWidget(*frame.ribbon);
  ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(frame.ribbon);
  ASSERT_NE(peer, nullptr);
  auto* bar = dynamic_cast<wxRibbonBar*>(peer->Widget());
  ASSERT_NE(bar, nullptr);
  const std::vector<wxBitmap> first = KeptButtonPictures(*bar);
  // Four buttons, each with its picture and its greyed one in both sizes.
  ASSERT_EQ(first.size(), 16u);
  for (int round = 0; round < 6; ++round) {
    frame.ribbon->FindTab(32947)->SetVisible(FALSE);
    ASSERT_TRUE(frame.Shows(fewer)) << ui::wx::DescribeWidget(*frame.ribbon);
    frame.ribbon->FindTab(32947)->SetVisible(TRUE);
    ASSERT_TRUE(frame.Shows(kAllTabs)) << ui::wx::DescribeWidget(*frame.ribbon);
  }
  const std::vector<wxBitmap> last = KeptButtonPictures(*bar);
  ASSERT_EQ(last.size(), first.size()) << "pictures kept after 12 rebuilds";
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(last[i].GetRefData(), first[i].GetRefData()) << "picture " << i << " made anew";
  frame.DestroyWindow();
}

// Where the last popup menu was asked to open, in screen coordinates.
std::optional<std::pair<int, int>> g_ribbonMenuPlace;
int NoteRibbonMenuPlace(CMenu*, UINT, int x, int y, CWnd*) {
  g_ribbonMenuPlace = std::make_pair(x, y);
  return 0;
}

// A drop-down asked for without the mouse (as the keyboard asks, through
// the model) opens its menu below its button, from the button's lower left
// corner; while the button's page is not shown the menu has no place of
// the button's (the toolkit puts it at the pointer).
TEST(WxScreenRibbon, ADropDownOpensBelowItsButtonHoweverItIsAskedFor) {
  std::string why;
  if (!ScreenReady(why)) GTEST_SKIP() << why;
  RibbonFrame frame;
  ASSERT_TRUE(frame.Build());
  CMenu choices;
  choices.CreatePopupMenu();
  choices.AppendMenu(MF_STRING, 32827, "Wavelet");
  choices.AppendMenu(MF_STRING, 32828, "Savitzky-Golay");
  auto* filter = dynamic_cast<CXTPControlPopup*>(frame.ribbon->FindGroup(32793)->GetAt(0));
  ASSERT_NE(filter, nullptr);
  filter->SetCommandBar(&choices);
  ASSERT_TRUE(frame.ribbon->SetCurSel(1));
  const std::string shown = "wxRibbonBar [Report (Clipboard) (Font) | Model* (Filter) | Plots and Spreadsheets (Model plots)]";
  // The button's lower left corner on the screen, once its bar shows it.
  std::optional<wxPoint> corner;
  const auto findCorner = [&] {
    corner.reset();
    ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(frame.ribbon);
    std::vector<wxWindow*> pending{peer != nullptr ? peer->Widget() : nullptr};
    while (!pending.empty() && !corner) {
      wxWindow* w = pending.back();
      pending.pop_back();
      if (w == nullptr) continue;
      auto* buttons = dynamic_cast<wxRibbonButtonBar*>(w);
      if (buttons != nullptr && buttons->GetItemById(32826) != nullptr && buttons->IsShownOnScreen() &&
          !buttons->GetItemRect(32826).IsEmpty())
        corner = buttons->ClientToScreen(buttons->GetItemRect(32826).GetBottomLeft() + wxPoint(0, 1));
      for (wxWindow* child : w->GetChildren()) pending.push_back(child);
    }
    return corner.has_value();
  };
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::DescribeWidget(*frame.ribbon) == shown && findCorner(); }, 30000))
      << ui::wx::DescribeWidget(*frame.ribbon);
  ASSERT_TRUE(corner.has_value());
  const OvPopupMenuHandler previous = OvSetPopupMenuHandler(&NoteRibbonMenuPlace);
  g_ribbonMenuPlace.reset();
  EXPECT_TRUE(frame.ribbon->OpenItem(32826));
  ASSERT_TRUE(g_ribbonMenuPlace.has_value()) << "no menu opened";
  EXPECT_EQ(g_ribbonMenuPlace->first, corner->x);
  EXPECT_EQ(g_ribbonMenuPlace->second, corner->y);

  // Another page shown: the button is not on the screen.
  ASSERT_TRUE(frame.ribbon->SetCurSel(0));
  const std::string other = "wxRibbonBar [Report* (Clipboard) (Font) | Model (Filter) | Plots and Spreadsheets (Model plots)]";
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        frame.ribbon->Invalidate();
        return ui::wx::DescribeWidget(*frame.ribbon) == other && !findCorner();
      },
      30000))
      << ui::wx::DescribeWidget(*frame.ribbon);
  // The model reaches only the shown page's controls: the control itself
  // opens its menu.
  g_ribbonMenuPlace.reset();
  filter->OpenPopup();
  ASSERT_TRUE(g_ribbonMenuPlace.has_value()) << "no menu opened";
  EXPECT_EQ(*g_ribbonMenuPlace, std::make_pair(0, 0));
  OvSetPopupMenuHandler(previous);
  frame.DestroyWindow();
}

}  // namespace
