/*
 * A separator set to empty is returned as empty; the locale's "," or ";" comes back only after the
 * reset.
 */
#include <gtest/gtest.h>

#include "platform/win/LocaleInfo.h"

TEST(ListSeparatorTest, ASetSeparatorWinsUntilResetAndMayBeEmpty) {
  OvSetUserListSeparator("|");
  EXPECT_EQ(OvGetUserListSeparator(), "|");
  OvSetUserListSeparator("");
  EXPECT_EQ(OvGetUserListSeparator(), "");
  OvResetUserListSeparator();
  const std::string fromLocale = OvGetUserListSeparator();
  EXPECT_TRUE(fromLocale == "," || fromLocale == ";") << fromLocale;
}
