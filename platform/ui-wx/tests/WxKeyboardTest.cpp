// Esc held down on the X server's keyboard is seen by GetAsyncKeyState while
// no event loop runs (the report generator looks at it between the
// placeholders of a long update); the state the events left would not see
// it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"

TEST(WxScreenKeyboard, EscHeldDownIsReadFromTheKeyboardItself) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  // xdotool returns once the server has taken the key: no loop runs here.
  ASSERT_EQ(0, std::system("xdotool keydown Escape"));
  EXPECT_NE(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_ESCAPE) & 0x8000, 0) << "no event was handled";
  ASSERT_EQ(0, std::system("xdotool keyup Escape"));
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0);
}
