// Text escaped for HTML and XML: the three markup characters always, the
// quotes only where asked, the control characters XML has no room for left
// out, every other byte (UTF-8 included) as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/MarkupEscape.h"

namespace {

TEST(MarkupEscape, MarkupCharactersAlwaysAndQuotesAsAsked) {
  using markup::Quotes;
  struct Case {
    const char* text;
    Quotes quotes;
    const char* expected;
  };
  const Case cases[] = {
      {"", Quotes::Kept, ""},
      {"R2 < 0.5 && Q2 > 0", Quotes::Kept, "R2 &lt; 0.5 &amp;&amp; Q2 &gt; 0"},
      {"&amp;", Quotes::Kept, "&amp;amp;"},
      {"say \"it's\"", Quotes::Kept, "say \"it's\""},
      {"say \"it's\"", Quotes::Double, "say &quot;it's&quot;"},
      {"say \"it's\"", Quotes::DoubleAndSingle, "say &quot;it&#39;s&quot;"},
      {"Å<br>\n\t", Quotes::DoubleAndSingle, "Å&lt;br&gt;\n\t"},
      {"t\x01\x08\x0b\x0c\x1b\x1f" "1\r\n", Quotes::Double, "t1\r\n"},
      {"\x7f", Quotes::Kept, "\x7f"},
      {"Q\xc2\xb2 \xe2\x89\xa5 0,5 \xf0\x9f\x93\x88", Quotes::Double, "Q\xc2\xb2 \xe2\x89\xa5 0,5 \xf0\x9f\x93\x88"},
  };
  for (const Case& c : cases) EXPECT_EQ(markup::Escaped(c.text, c.quotes), c.expected) << c.text;
  EXPECT_EQ(markup::Escaped(std::string_view("a\0b", 3)), "ab") << "a NUL inside the text";
  std::string out = "<p>";
  markup::AppendEscaped(out, "a<b", Quotes::Kept);
  EXPECT_EQ(out, "<p>a&lt;b") << "appends after what is there";
}

}  // namespace
