// An archive's root page rewritten in place: the page keeps its charset and
// transfer encoding, every other byte of the archive stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/mht/WebArchive.h"

namespace {

// The leading line break belongs to the delimiter, not to the root part, so a body placed before
// this text ends at its own last byte. The closing "--b--" ends the archive.
const std::string kPicture =
    "\r\n--b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
    "Content-Location: http://archive.invalid/p/a.png\r\n\r\niVBORw0KGgo=\r\n--b--\r\n";

// The root headers must end with a line break: the one added after them makes the blank line that
// separates headers from body. Body and picture come last, so a test can cut them off by length.
std::string Archive(const std::string& rootHeaders, const std::string& body) {
  return "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"; type=\"text/html\"\r\n\r\n--b\r\n" +
         rootHeaders + "\r\n" + body + kPicture;
}

TEST(EditMhtRootPage, ThePageChangesInItsOwnEncodingAndTheRestStays) {
  const struct {
    const char* what;
    std::string headers, body;
    std::string page;      // as edit sees it (UTF-8)
    std::string expected;  // the new body as stored
  } cases[] = {
      {"ISO-8859-1, quoted-printable",
       "Content-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n",
       "<p>caf=E9</p>", "<p>caf\xC3\xA9</p>", "<p>caf=E9</p>!=FF"},
      {"UTF-8, base64", "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
       "PHA+eDwvcD4=", "<p>x</p>", "PHA+eDwvcD4hw78=\r\n"},
      {"ISO-8859-1, 8bit", "Content-Type: text/html; charset=iso-8859-1\r\n", "<p>\xFF</p>", "<p>\xC3\xBF</p>",
       "<p>\xFF</p>!\xFF"},
      {"no charset", "Content-Type: text/html\r\n", "<p>x</p>", "<p>x</p>", "<p>x</p>!\xC3\xBF"},
      {"lines of the archive's own ends, quoted-printable",
       "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n",
       "<p>a</p>\r\n<p>b=3D</p>", "<p>a</p>\r\n<p>b=</p>", "<p>a</p>\r\n<p>b=3D</p>!=C3=BF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = Archive(c.headers, c.body);
    std::string seen, result, error;
    ASSERT_TRUE(EditMhtRootPage(
        archive,
        [&](std::string& page) {
          seen = page;
          // The addition is "!" and U+00FF, two bytes in UTF-8 but the single byte FF in
          // ISO-8859-1. Quoted-printable therefore stores "=C3=BF" or "=FF", while base64 encodes
          // the whole page anew: 8 bytes grow to 11, 12 characters to 16.
          page += "!\xC3\xBF";
          return true;
        },
        result, &error))
        << error;
    EXPECT_EQ(seen, c.page);
    const std::string head = archive.substr(0, archive.size() - c.body.size() - kPicture.size());
    // Comparing the whole text also catches a changed header or a line break lost before the next
    // boundary.
    EXPECT_EQ(result, head + c.expected + kPicture);
  }
}

TEST(EditMhtRootPage, WhatCannotBeWrittenChangesNothing) {
  const std::string latin =
      Archive("Content-Type: text/html; charset=iso-8859-1\r\n", "<p>x</p>");
  // This message is not a multipart, and its only content is a picture, so there is no page to
  // edit.
  const std::string picturesOnly = "MIME-Version: 1.0\r\nContent-Type: image/png\r\n\r\nxx";
  // One result string goes through all four refused calls, so the check at the end catches a write
  // by any of them.
  std::string result = "untouched", error;
  // A letter ISO-8859-1 has not.
  EXPECT_FALSE(EditMhtRootPage(latin, [](std::string& page) { page += "\xE2\x82\xAC"; return true; }, result, &error));
  EXPECT_NE(error.find("iso-8859-1"), std::string::npos) << error;
  EXPECT_FALSE(EditMhtRootPage(latin, [](std::string&) { return false; }, result));
  EXPECT_FALSE(EditMhtRootPage(picturesOnly, [](std::string&) { return true; }, result));
  EXPECT_FALSE(EditMhtRootPage("no archive at all", [](std::string&) { return true; }, result));
  EXPECT_EQ(result, "untouched");
}

}  // namespace
