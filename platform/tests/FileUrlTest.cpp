#include <gtest/gtest.h>

#include <string>

#include "platform/win/FileUrl.h"

// File addresses keep letters, digits, "/" and the unreserved marks and code
// every other byte, so a list of files reaches other programs unchanged.
TEST(FileUrl, LocalPathsBecomeFileAddressesWithTheirOtherBytesCoded) {
  const struct {
    const char* path;
    const char* url;
  } cases[] = {
      {"/tmp/a.png", "file:///tmp/a.png"},
      {"/tmp/my plot.png", "file:///tmp/my%20plot.png"},
      {"/tmp/100%#?.png", "file:///tmp/100%25%23%3F.png"},
      {"/home/\xC3\xA9t\xC3\xA9/x~_-.svg", "file:///home/%C3%A9t%C3%A9/x~_-.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(OvPathToFileUrl(c.path), c.url) << c.path;
  EXPECT_EQ(OvPercentEncode("a b;c", ";"), "a%20b;c");
  EXPECT_EQ(OvPercentEncode(std::string("a\0b", 3), ""), "a%00b");
}
