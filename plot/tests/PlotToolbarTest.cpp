// The plot factory setting up the application's plot toolbar and the
// floating sub-plot bar on the main frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "guicomponents/CCJToolBar.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotControl.h"
#include "plot/factory/PlotFactory.h"

namespace {

// Makes the bytes of a picture in a single grey. WritePng takes a path, so the picture goes
// through a temporary file that is read back and removed.
std::string MakePng(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x00C0C0C0u);
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.CreateBitmap(w, h, 1, 32, pixels.data()));
  char path[] = "/tmp/ozplotbarXXXXXX";
  // mkstemp replaces the X's in `path` with a unique name and creates the file. Only the name is
  // needed, so the descriptor is closed at once.
  const int fd = ::mkstemp(path);
  ::close(fd);
  EXPECT_TRUE(bitmap.WritePng(path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

// The program's toolbar resources of the plot bar (8 buttons) and the
// sub-plot bar (2 buttons).
void RegisterBars() {
  // The words are version, button width, button height and count, then the command ids. The count
  // must match the ids, and the picture must hold one image per button: 8 * 16 = 128 pixels wide
  // and 15 high.
  static const WORD plotBar[] = {1, 16, 15, 8, 12653, 12665, 12666, 12667, 12663, 12652, 12659, 12649};
  static const WORD subplotBar[] = {1, 16, 15, 2, 12700, 12701};
  // The resource table holds pointers into these strings, so they are static and stay valid after
  // the function returns.
  static const std::string eight = MakePng(128, 15);
  static const std::string two = MakePng(32, 15);
  static const OvResource resources[] = {
      {RT_TOOLBAR, 12200, nullptr, plotBar, sizeof plotBar},
      {RT_BITMAP, 12200, nullptr, eight.data(), eight.size()},
      {RT_TOOLBAR, 12696, nullptr, subplotBar, sizeof subplotBar},
      {RT_BITMAP, 12696, nullptr, two.data(), two.size()},
  };
  OvRegisterResources(nullptr, resources, std::size(resources));
  static const OvStringResource strings[] = {{12369, "Plot"}};
  OvRegisterStringResources(strings, 1);
}

TEST(PlotToolbarTest, TheToolbarGetsItsEightButtonsAndTheSubplotBarFloatsOnTheFrame) {
  ui::test::Driver driver;
  // The resources must be registered before InitializeTools, which builds both bars from them.
  RegisterBars();
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 900, 600)));
  frame.EnableDocking(CBRS_ALIGN_ANY);
  CCJToolBar toolbar;
  ASSERT_TRUE(GetPlotFactory()->InitializeTools(&toolbar, &frame));
  EXPECT_EQ(toolbar.GetCount(), 8);
  const UINT expected[] = {12653, 12665, 12666, 12667, 12663, 12652, 12659, 12649};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(toolbar.GetItemID(i), expected[i]) << i;
  // Select and zoom each stand for several tools and have a drop-down arrow; the text tool is a
  // plain button.
  EXPECT_NE(toolbar.GetButtonStyle(toolbar.CommandToIndex(12666)) & TBBS_DROPDOWN, 0u);
  EXPECT_NE(toolbar.GetButtonStyle(toolbar.CommandToIndex(12653)) & TBBS_DROPDOWN, 0u);
  EXPECT_EQ(toolbar.GetButtonStyle(toolbar.CommandToIndex(12665)) & TBBS_DROPDOWN, 0u);
  CString text;
  toolbar.GetWindowText(text);
  EXPECT_EQ(text, CString("Plot"));
  EXPECT_EQ(GetPlotFactory()->GetActiveToolName(), CString("SelectTool"));

  OvSubplotBar* bar = GetPlotFactory()->GetSubplotBar();
  ASSERT_NE(bar->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(bar->IsFloating());
  EXPECT_EQ(bar->GetCount(), 2);
  // The bar object comes from the shared factory and outlives this test, so its window is closed
  // here, before the frame it floats on.
  bar->DestroyWindow();
  toolbar.DestroyWindow();
  frame.DestroyWindow();
}

TEST(PlotToolbarTest, AMissingToolbarResourceFailsTheSetUp) {
  ui::test::Driver driver;
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 900, 600)));
  // Registers the same id again with zero bytes, so the set-up fails whether or not another test
  // has registered the real bar. Tests that need the bar call RegisterBars themselves.
  static const OvResource none[] = {{RT_TOOLBAR, 12200, nullptr, "", 0}};
  OvRegisterResources(nullptr, none, 1);
  CCJToolBar toolbar;
  EXPECT_FALSE(GetPlotFactory()->InitializeTools(&toolbar, &frame));
  frame.DestroyWindow();
}

}  // namespace
