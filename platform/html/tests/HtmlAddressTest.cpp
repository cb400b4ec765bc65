/*
 * Checks the address functions as plain text in and text out, without building a document: first
 * whole references resolved against a base, then the smaller functions for schemes, percent
 * escapes and dot segments.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/html/HtmlAddress.h"

namespace {

// The normal examples of RFC 3986, 5.4.1, and the forms pages of this
// program write.
TEST(HtmlAddressTest, ReferencesResolveAsBrowsersResolveThem) {
  // The base's last segment and query, "d;p?q", are dropped before joining, so "g" gives /b/c/g.
  const std::string base = "http://a/b/c/d;p?q";
  struct Case {
    std::string base, ref, resolved;
  } cases[] = {
      {base, "g", "http://a/b/c/g"},
      {base, "./g", "http://a/b/c/g"},
      {base, "g/", "http://a/b/c/g/"},
      {base, "/g", "http://a/g"},
      {base, "//g", "http://g"},
      {base, "..", "http://a/b/"},
      {base, "../g", "http://a/b/g"},
      {base, "../../g", "http://a/g"},
      {base, "../../../g", "http://a/g"},
      {base, "g:h", "g:h"},
      {"file:///tmp/r/index.htm", "my%20report_files/p.png", "file:///tmp/r/my%20report_files/p.png"},
      {"", "a/./b/../c.png", "a/c.png"},
      {"dir/page.htm", "img/a.png", "dir/img/a.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlResolveAddress(c.base, c.ref), c.resolved) << c.ref;
}

TEST(HtmlAddressTest, SchemesEscapesAndPieces) {
  EXPECT_EQ(HtmlAddressScheme("FILE:///x"), "file");
  // A drive letter reads as a one-letter scheme, so callers that may get Windows paths must tell
  // the two apart.
  EXPECT_EQ(HtmlAddressScheme("C:\\x"), "c");
  EXPECT_EQ(HtmlAddressScheme("pictures/a.png"), "");
  EXPECT_EQ(HtmlAddressScheme("a:b/c"), "a");
  // An escape cut short stays as it is written.
  EXPECT_EQ(HtmlPercentDecode("my%20report%2"), "my report%2");
  EXPECT_EQ(HtmlPercentEncodePath("/My Report/\xc3\xa9t\xc3\xa9.png"), "/My%20Report/%C3%A9t%C3%A9.png");
  EXPECT_EQ(HtmlWithoutFragmentAndQuery("a.png?x=1#top"), "a.png");
  // The first ".." takes away b, the second a, and the third finds nothing left to remove.
  EXPECT_EQ(HtmlRemoveDotSegments("/a/./b/../../../c"), "/c");
}

}  // namespace
