// UTF-8 told from other bytes, and Latin-1 (as Windows-1252 writes it) as
// UTF-8, wherever the bytes beyond ASCII stand in long runs of ASCII.
#include <gtest/gtest.h>

#include <string>

#include "fileimport/TextEncoding.h"

namespace {

TEST(TextEncoding, Latin1ReadsAsUtf8WhereverItsHighBytesStand) {
  const std::string ascii16 = "0123456789abcdef";
  const struct {
    std::string latin1, utf8;
  } cases[] = {
      {"", ""},
      {ascii16, ascii16},
      {"\xE9", "\xC3\xA9"},
      {"\xE9" + ascii16 + "\xFF", "\xC3\xA9" + ascii16 + "\xC3\xBF"},
      {"1234567\xE9", "1234567\xC3\xA9"},  // the eighth byte of a word
      {"12345678\xE9", "12345678\xC3\xA9"},  // the first after a word
      {ascii16 + "\x80" + "9", ascii16 + "\xE2\x82\xAC" + "9"},  // the euro sign of Windows-1252
      {"\x9F\xA0\x81", "\xC5\xB8\xC2\xA0\xC2\x81"},  // a byte Windows-1252 leaves free stays Latin-1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textencoding::Latin1ToUtf8(c.latin1), c.utf8) << c.latin1;
    EXPECT_TRUE(textencoding::IsUtf8(c.utf8)) << c.latin1;
  }
}

TEST(TextEncoding, OnlyValidSequencesAreUtf8) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"plain ASCII over more than eight bytes", true},
      {"Gr\xC3\xB6\xC3\x9F" "e", true},
      {"\xF0\x9F\x98\x80", true},             // beyond the basic plane
      {"0123456789\xE9", false},              // Latin-1 after a run of ASCII
      {"\xC3", false},                        // cut short
      {"\xC0\xAF", false},                    // an overlong form
      {"\xED\xA0\x80", false},                // a surrogate
      {"\xF4\x90\x80\x80", false},            // beyond U+10FFFF
      {"\xC3\xA9 and then \xE9 again", false},
  };
  for (const auto& c : cases) EXPECT_EQ(textencoding::IsUtf8(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
