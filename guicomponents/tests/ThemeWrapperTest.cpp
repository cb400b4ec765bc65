#include <gtest/gtest.h>

#include "guicomponents/ThemeWrapper.h"

// Without the styles library every call falls back, and the library is
// looked for once until it is unloaded.
TEST(ThemeWrapper, FallsBackWithoutTheLibraryAndLooksForItOnce) {
  ThemeUnload();
  const int before = ThemeLoadAttempts();
  EXPECT_FALSE(IsAppThemed());
  EXPECT_FALSE(IsThemeActive());
  ThemeWrapper theme;
  EXPECT_EQ(theme.Open(nullptr, L"BUTTON"), nullptr);
  EXPECT_TRUE(theme.IsNull());
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(theme.DrawThemeBackground(nullptr, 1, 1, &r, nullptr), E_FAIL);
  EXPECT_EQ(theme.GetThemeSysColor(5), 0xFFFFFFu);
  EXPECT_EQ(theme.GetThemeSysSize(1), 0);
  EXPECT_FALSE(theme.IsThemePartDefined(1, 0));
  EXPECT_EQ(GetWindowTheme(nullptr), nullptr);
  EXPECT_EQ(GetThemeAppProperties(), 0u);
  SetThemeAppProperties(3);
  EXPECT_EQ(EnableTheming(TRUE), E_FAIL);
  EXPECT_EQ(ThemeLoadAttempts(), before + 1);

  ThemeUnload();
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(ThemeLoadAttempts(), before + 2);
}

TEST(ThemeWrapper, HandleOperations) {
  ThemeWrapper theme;
  theme.Close();  // holds nothing: nothing happens
  EXPECT_TRUE(theme.IsNull());
  HTHEME fake = reinterpret_cast<HTHEME>(0x10);
  theme.Attach(fake);
  EXPECT_EQ(theme.GetHandle(), fake);
  EXPECT_EQ(theme.Detach(), fake);
  EXPECT_TRUE(theme.IsNull());
  theme.Attach(fake);
  // Closing a held handle forgets it even when the library is missing.
  EXPECT_EQ(theme.CloseThemeData(), E_FAIL);
  EXPECT_TRUE(theme.IsNull());
}
