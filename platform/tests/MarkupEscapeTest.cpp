// Text escaped for HTML and XML: the three markup characters always, the
// quotes only where asked, every other byte (UTF-8 included) as it is.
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
  };
  for (const Case& c : cases) EXPECT_EQ(markup::Escaped(c.text, c.quotes), c.expected) << c.text;
  std::string out = "<p>";
  markup::AppendEscaped(out, "a<b", Quotes::Kept);
  EXPECT_EQ(out, "<p>a&lt;b") << "appends after what is there";
}

}  // namespace
