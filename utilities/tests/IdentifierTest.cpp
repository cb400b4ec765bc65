#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Guid.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/identifiers/HtmlUtilities.h"

TEST(IdentifierUnique, FirstCallCountsHundredthsSinceNewYear) {
  // Computed independently from the calendar: seconds between local
  // 1 January 00:00 and now, through mktime.
  const std::time_t before = std::time(nullptr);
  const DWORD first = GetUniqueID();
  const std::time_t after = std::time(nullptr);
  auto sinceNewYear = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    std::tm newYear = local;
    newYear.tm_mon = 0;
    newYear.tm_mday = 1;
    newYear.tm_hour = newYear.tm_min = newYear.tm_sec = 0;
    newYear.tm_isdst = local.tm_isdst;  // calendar difference, as the count is
    return static_cast<long long>(std::difftime(mktime(&local), mktime(&newYear)));
  };
  EXPECT_GE(static_cast<long long>(first), sinceNewYear(before) * 100 - 1);
  EXPECT_LE(static_cast<long long>(first), sinceNewYear(after) * 100 + 100);
  EXPECT_LT(first, kMaxUniqueID);
  EXPECT_EQ(GetUniqueID(), first + 1);
}

TEST(IdentifierUnique, WrapsAfterTheLargestIdentifier) {
  SetNextUniqueID(kMaxUniqueID - 1);
  EXPECT_EQ(GetUniqueID(), kMaxUniqueID - 1);
  EXPECT_EQ(GetUniqueID(), kMaxUniqueID);
  EXPECT_EQ(GetUniqueID(), 0u);
  EXPECT_EQ(GetUniqueID(), 1u);
  // A count beyond the bound (a restored or damaged value) also wraps.
  SetNextUniqueID(0xFFFFFFFFu);
  EXPECT_EQ(GetUniqueID(), kMaxUniqueID);
  EXPECT_EQ(GetUniqueID(), 0u);
}

TEST(IdentifierUnique, NoTwoThreadsGetTheSameIdentifier) {
  SetNextUniqueID(1000);
  std::vector<std::vector<DWORD>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&got, t] {
      for (int i = 0; i < 5000; ++i) got[t].push_back(GetUniqueID());
    });
  for (auto& thread : threads) thread.join();
  std::set<DWORD> all;
  for (const auto& list : got) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), 20000u);
  EXPECT_EQ(*all.begin(), 1000u);
  EXPECT_EQ(*all.rbegin(), 20999u);
}

TEST(IdentifierUnique, ReservingMovesTheCountPastStoredIdentifiersOnly) {
  struct Case {
    const char* what;
    DWORD next;      // the count before
    DWORD reserved;  // the highest identifier stored objects hold
    DWORD expected;  // what the next call gives
  };
  const Case cases[] = {
      {"a count behind the stored identifiers moves past them", 1000, 5000, 5001},
      {"a count on the highest stored identifier moves past it", 5000, 5000, 5001},
      {"a count already beyond stays", 9000, 5000, 9000},
      {"a marker is no claim", 1000, 0xC271D502u, 1000},
      {"past the largest identifier the count starts again", 1000, kMaxUniqueID, 0},
      {"the identifier below the largest leaves the largest to hand out", 10, kMaxUniqueID - 1, kMaxUniqueID},
  };
  for (const Case& c : cases) {
    SetNextUniqueID(c.next);
    ReserveUniqueIDsThrough(c.reserved);
    EXPECT_EQ(GetUniqueID(), c.expected) << c.what;
  }
}

TEST(IdentifierGuidText, ParsesAndWritesTheStandardForm) {
  GUID guid;
  ASSERT_TRUE(OvUuidFromString("6B29FC40-CA47-1067-B31D-00DD010662DA", &guid));
  EXPECT_EQ(guid.Data1, 0x6B29FC40u);
  EXPECT_EQ(guid.Data2, 0xCA47u);
  EXPECT_EQ(guid.Data3, 0x1067u);
  const std::uint8_t tail[8] = {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
  EXPECT_EQ(std::memcmp(guid.Data4, tail, 8), 0);
  char text[37];
  OvUuidToString(&guid, text);
  EXPECT_STREQ(text, "6b29fc40-ca47-1067-b31d-00dd010662da");

  for (const char* bad : {"", "6b29fc40ca471067b31d00dd010662da", "{6b29fc40-ca47-1067-b31d-00dd010662da}",
                          "6b29fc40-ca47-1067-b31d-00dd010662dg", "6b29fc40-ca47-1067-b31d_00dd010662da",
                          "6b29fc40-ca47-1067-b31d-00dd010662da0"}) {
    EXPECT_FALSE(OvUuidFromString(bad, &guid)) << bad;
    EXPECT_EQ(guid.Data1, 0u) << bad;
  }
}

TEST(IdentifierGuidText, NewIdentifiersDifferAndCompareByNumbers) {
  GUID a, b;
  OvUuidCreate(&a);
  OvUuidCreate(&b);
  EXPECT_NE(OvUuidCompare(&a, &b), 0);
  EXPECT_EQ(OvUuidCompare(&a, &a), 0);
  GUID low{}, high{};
  low.Data1 = 0x00000002;
  high.Data1 = 0x00000100;  // larger as a number, smaller in its first byte on disk
  EXPECT_EQ(OvUuidCompare(&low, &high), -1);
  EXPECT_EQ(OvUuidCompare(&high, &low), 1);
  low = high;
  high.Data4[7] = 1;
  EXPECT_EQ(OvUuidCompare(&low, &high), -1);
}

TEST(IdentifierHtml, EscapeToHtml) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
      {"&lt;", "&amp;lt;"},
      {"\"quoted\" 'text'", "\"quoted\" 'text'"},
      {"\xE5", "&#229;"},                 // a lone Latin-1 byte
      {"\xA0 \x80", "\xA0 \x80"},         // 128 to 160 stay
      {"\xE5\xE5x\xE5", "&#229;&#229;x&#229;"},
      {"K\xC3\xB6ln \xC2\xA9", "K&#246;ln &#169;"},  // UTF-8 characters below 256
      {"\xC2\xA0", "\xC2\xA0"},           // no-break space stays
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},  // the euro sign stays UTF-8
      {"", ""},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    HtmlUtilities::EscapeToHtml(text);
    EXPECT_STREQ(text, c.escaped) << c.text;
  }
}

TEST(IdentifierHtml, UrlEncodeAndDecode) {
  EXPECT_STREQ(HtmlUtilities::UrlEncode("a b"), "a%20b");
  EXPECT_STREQ(HtmlUtilities::UrlEncode("\n"), "% a");
  EXPECT_STREQ(HtmlUtilities::UrlEncode("Az09-_./"), "Az09%2d%5f%2e%2f");
  EXPECT_STREQ(HtmlUtilities::UrlEncode("\xC3\xB6"), "%c3%b6");

  EXPECT_STREQ(HtmlUtilities::UrlDecode("a%20b"), "a b");
  EXPECT_STREQ(HtmlUtilities::UrlDecode("100%25"), "100%");
  EXPECT_STREQ(HtmlUtilities::UrlDecode("%2541"), "%41");  // a decoded "%" is not decoded again
  EXPECT_STREQ(HtmlUtilities::UrlDecode("file:///C:/dir%20x/a.htm"), "C:/dir x/a.htm");
  EXPECT_STREQ(HtmlUtilities::UrlDecode("%zzend"), "end");  // no hexadecimal digit: dropped
  EXPECT_STREQ(HtmlUtilities::UrlDecode("tail%4"), "tail\x04");
  EXPECT_STREQ(HtmlUtilities::UrlDecode("tail%"), "tail");
  // UTF-8 text that is not encoded passes unchanged.
  EXPECT_STREQ(HtmlUtilities::UrlDecode("K\xC3\xB6ln"), "K\xC3\xB6ln");

  std::string every;
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(HtmlUtilities::UrlDecode(HtmlUtilities::UrlEncode(CString(every))).str(), every);
}

TEST(IdentifierHtml, StripHeaderAndBodyTags) {
  struct Case {
    const char* page;
    const char* body;
  } cases[] = {
      {"<html><head>h</head><body>content</body></html>", "content"},
      {"<HTML><BODY>X</BODY></HTML>", "X"},
      {"<body bgcolor=red>x</body>", "<body bgcolor=red>x"},
      {"no tags", "no tags"},
      {"a</body>b</body>", "a"},
  };
  for (const Case& c : cases) {
    CString text(c.page);
    HtmlUtilities::StripHeaderAndBodyTags(text);
    EXPECT_STREQ(text, c.body) << c.page;
  }
}

TEST(IdentifierHtml, ColoursAsRrGgBb) {
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0x0000FF), "#ff0000");
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0x0000FF, true), "\"#ff0000\"");
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0xFF0000), "#0000ff");
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0x00FF00), "#00ff00");
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0x000102), "#020100");
  EXPECT_STREQ(HtmlUtilities::ToHTMLColor(0xFF000000), "#000000");  // the top byte is not a colour
}
