/*
 * Checks how date and time texts are read against format pictures: splitting a picture into
 * tokens, cutting the text to match them, reading single fields, and building the finished value.
 * Most tests are tables walked by a loop, where SCOPED_TRACE names the row that failed. In
 * expected values -2 marks a field that was not given and -1 one that could not be read. Tests
 * that depend on the user's pictures or two-digit-year limit use a fixture that resets those
 * shared settings, so one test's choices do not reach the next.
 */
#include <gtest/gtest.h>

#include <boost/date_time/gregorian/greg_year.hpp>
#include <string>
#include <vector>

#include "platform/win/LocaleInfo.h"
#include "utilities/datetime/DateTimeParse.h"
#include "utilities/datetime/OvTime.h"

namespace {

using namespace OvTimeUtl;

// Restores the locale settings a test changes.
class LocaleSettings : public ::testing::Test {
protected:
  // gtest runs this after each test of the fixture, even after a failed assertion, so a picture or
  // limit set halfway through a test does not leak out.
  void TearDown() override {
    OvSetUserDatePicture(true, "");
    OvSetUserDatePicture(false, "");
    OvSetUserTimePicture("");
    OvSetTwoDigitYearMax(0);
  }
};

// Converts to std::string so that gtest can compare with the expected lists and print both sides.
// Order and count are kept, so a missing or extra token fails too.
std::vector<std::string> Strings(const std::vector<CString>& tokens) {
  std::vector<std::string> out;
  for (const auto& t : tokens) out.push_back(t.str());
  return out;
}

TEST(DateTimeParseTest, FormatTokens) {
  struct Case {
    const char* format;
    std::vector<std::string> tokens;
  };
  // A token is a run of one repeated letter and case counts: "Mm" gives "M" and "m", and
  // "yyyyMMdd" splits without separators. Dashes, spaces and digits only end a run, and a picture
  // without letters gives an empty list.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", {"yyyy", "MM", "dd", "HH", "mm", "ss"}},
      {"yyyyMMdd", {"yyyy", "MM", "dd"}},
      {"Mm", {"M", "m"}},
      {"d/M/yyyy", {"d", "M", "yyyy"}},
      {"ddd dd MMM yyyy", {"ddd", "dd", "MMM", "yyyy"}},
      {"h:mm tt", {"h", "mm", "tt"}},
      {"--", {}},
      {"", {}},
      {"  yy  ", {"yy"}},
      {"x1y", {"x", "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Strings(GetFormatTokens(c.format)), c.tokens);
  }
}

TEST(DateTimeParseTest, LiteralCutting) {
  struct Case {
    const char* text;
    const char* format;
    std::vector<std::string> values;
  };
  // Values are cut by token width, not by searching for separators. With "dd/M/yyyy" and
  // "15/12/2009", dd takes "15" and the slash is passed over. M takes just "1"; the next character
  // is "2" and no separator, so yyyy takes the four characters "2/20".
  const Case cases[] = {
      {"2009-06-15 13:45:30", "yyyy-MM-dd HH:mm:ss", {"2009", "06", "15", "13", "45", "30"}},
      {"20090615", "yyyyMMdd", {"2009", "06", "15"}},
      {"15/12/2009", "dd/M/yyyy", {"15", "1", "2/20"}},  // separators inside a width are kept
      {"2009-06", "yyyy-MM-dd", {"2009", "06"}},         // nothing left for the day
      {"2009-06-1", "yyyy-MM-dd", {"2009", "06", "1"}},  // the last token may be shorter
      {"2009-0", "yyyy-MM-dd", {"2009"}},                // too short for a middle token
      {"07.5", "ss.fff", {"07", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The stale entry shows that the call replaces earlier content and does not append to it.
    std::vector<CString> formatTokens, valueTokens{CString("stale")};
    GetDateTimeLiterally(c.text, c.format, formatTokens, valueTokens);
    EXPECT_EQ(Strings(valueTokens), c.values);
    EXPECT_EQ(Strings(formatTokens), Strings(GetFormatTokens(c.format)));
  }
}

// The fields default to 0 only so that rows expecting failure can stop after ok; CheckParse does
// not read them then.
struct ParseCase {
  const char* format;
  const char* text;
  bool ok;
  int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0,
      millisecond = 0;
};

// Compares the weekday on its own like the other fields, because == on SimpDateTime ignores it.
// After an expected failure it returns early, so nothing is promised about what v holds then.
void CheckParse(const ParseCase& c) {
  SCOPED_TRACE(std::string(c.format) + " <- " + c.text);
  SimpDateTime v;
  EXPECT_EQ(ParseDateTimeUsingCustomFormat(c.text, c.format, v), c.ok);
  if (!c.ok) return;
  const TimeStruct& t = v.GetTimeStruct();
  EXPECT_EQ(t.year, c.year);
  EXPECT_EQ(t.month, c.month);
  EXPECT_EQ(t.day, c.day);
  EXPECT_EQ(t.weekday, c.weekday);
  EXPECT_EQ(t.hour, c.hour);
  EXPECT_EQ(t.minute, c.minute);
  EXPECT_EQ(t.second, c.second);
  EXPECT_EQ(t.millisecond, c.millisecond);
}

TEST_F(LocaleSettings, CustomFormats) {
  // Text beyond the last token is no error: "2009-06-15 13:45" under "yyyy-MM-dd" passes and the
  // time stays -2. With tt, 12 AM becomes hour 0, 12 PM stays 12 and 1 pm becomes 13. The fff
  // digits are a decimal fraction, so "5" is 500 ms, "05" is 50 and "005" is 5. Days are checked
  // against their month and year, which is why 29 February passes for 2008 only.
  const ParseCase cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2009-06-15 13:45:30", true, 2009, 6, 15, -2, 13, 45, 30, -2},
      {"yyyy-MM-dd", "2009-06-15 13:45", true, 2009, 6, 15, -2, -2, -2, -2, -2},
      {"yyyyMMddHHmmss", "20090615134530", true, 2009, 6, 15, -2, 13, 45, 30, -2},
      {"d/M/yyyy", "5/6/2009", true, 2009, 6, 5, -2, -2, -2, -2, -2},
      {"d/M/yyyy H:mm", "2009-6-5 7:05", false},  // runs are taken in the format's order
      {"yyyy-M-d H:mm", "2009-6-5 7:05", true, 2009, 6, 5, -2, 7, 5, -2, -2},
      {"dd/M/yyyy", "15/12/2009", false},
      {"h:mm tt", "12:30 AM", true, -2, -2, -2, -2, 0, 30, -2, -2},
      {"h:mm tt", "12:30 PM", true, -2, -2, -2, -2, 12, 30, -2, -2},
      {"h:mm tt", "1:30 pm", true, -2, -2, -2, -2, 13, 30, -2, -2},
      {"h tt", "5pm", true, -2, -2, -2, -2, 17, -2, -2, -2},  // runs split digits from letters
      {"h:mm tt", "5pm", false},
      {"h:mm tt", "13:30 PM", false},
      {"h:mm tt", "1:30 XM", false},
      {"h:mm", "9:30", false},  // a 12-hour field needs its AM/PM value
      {"hh:mm tt", "09:30 PM", true, -2, -2, -2, -2, 21, 30, -2, -2},
      {"HH:mm", "24:00", false},  // 24 is no hour to read
      {"HH:mm", "23:60", false},
      {"ss.fff", "07.5", true, -2, -2, -2, -2, -2, -2, 7, 500},
      {"ss.fff", "07.05", true, -2, -2, -2, -2, -2, -2, 7, 50},
      {"ss.fff", "07.005", true, -2, -2, -2, -2, -2, -2, 7, 5},
      {"ss.fff", "07.123", true, -2, -2, -2, -2, -2, -2, 7, 123},
      {"ss.fff", "07.1x", false},
      {"ss.fff", "07.1234", true, -2, -2, -2, -2, -2, -2, 7, 123},  // the last field takes its width
      {"ddd dd MMM yyyy", "Mon 15 Jun 2009", true, 2009, 6, 15, 1, -2, -2, -2, -2},
      {"ddd dd MMM yyyy", "Tue 15 Jun 2009", false},  // the weekday disagrees
      {"dd MMMMMMMMM yyyy", "15 September 2009", true, 2009, 9, 15, -2, -2, -2, -2, -2},
      {"dd-MM-yyyy", "29-02-2009", false},
      {"dd-MM-yyyy", "29-02-2008", true, 2008, 2, 29, -2, -2, -2, -2, -2},
      {"dd-MM-yyyy", "31-04-2008", false},
      {"dd-MM-yyyy", "00-04-2008", false},
      {"yyyy-MM-dd", "", false},
      {"", "2009", false},
  };
  for (const auto& c : cases) CheckParse(c);
}

TEST_F(LocaleSettings, TwoDigitYearsFollowTheUsersLimit) {
  struct Case {
    int limit;
    const char* text;
    bool ok;
    int year;
  };
  // The limit is the last year of a hundred-year window, and two digits pick the one year in it
  // that ends with them. Limit 2029 covers 1930 to 2029, so 29 gives 2029 and 30 gives 1930. Limit
  // 2000 covers 1901 to 2000, so 01 gives 1901.
  const Case cases[] = {
      {2029, "29-01-01", true, 2029}, {2029, "30-01-01", true, 1930}, {2029, "00-01-01", true, 2000},
      {2029, "99-01-01", true, 1999}, {2049, "49-01-01", true, 2049}, {2049, "50-01-01", true, 1950},
      {2099, "99-01-01", true, 2099}, {2000, "00-01-01", true, 2000}, {2000, "01-01-01", true, 1901},
      {1098, "05-01-01", false, 0},  // a limit below 1099 is no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " " + c.text);
    OvSetTwoDigitYearMax(c.limit);
    SimpDateTime v;
    EXPECT_EQ(ParseDateTimeUsingCustomFormat(c.text, "yy-MM-dd", v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v.GetYear(false), c.year);
    }
  }
  OvSetTwoDigitYearMax(0);
  SimpDateTime v;
  // A yyyy field does not complete "09" to a full year; the parse fails.
  EXPECT_FALSE(ParseDateTimeUsingCustomFormat("09-01-01", "yyyy-MM-dd", v));
}

TEST_F(LocaleSettings, LocalePictures) {
  OvSetUserDatePicture(true, "dd.MM.yyyy");
  OvSetUserTimePicture("HH:mm:ss");
  CString used("before");
  SimpDateTime v;
  EXPECT_TRUE(ParseDateTimeUsingLocale("15.06.2009 13:45:30", used, v));
  // The picture reported back is the date picture, one space and the time picture.
  EXPECT_EQ(used, "dd.MM.yyyy HH:mm:ss");
  EXPECT_EQ(v.ToString(""), "2009-06-15 13:45:30");

  // Only the date given: the time stays not defined.
  EXPECT_TRUE(ParseDateTimeUsingLocale("15.06.2009", used, v));
  EXPECT_FALSE(v.IsHourDefined());

  // Set again because the successful calls above may have written to it. A failed call must leave
  // the caller's text alone.
  used = "before";
  EXPECT_FALSE(ParseDateTimeUsingLocale("2009-06-15", used, v));
  EXPECT_EQ(used, "before");

  // Changed settings take effect at the next call, without any step to reload them.
  OvSetUserDatePicture(true, "M/d/yyyy");
  OvSetUserTimePicture("h:mm:ss tt");
  EXPECT_TRUE(ParseDateTimeUsingLocale("6/15/2009 1:45:30 PM", used, v));
  EXPECT_EQ(v.GetHour(false), 13);
  // The picture asks for tt, so a text without AM or PM is refused and not taken as morning.
  EXPECT_FALSE(ParseDateTimeUsingLocale("6/15/2009 1:45:30", used, v));
}

TEST(DateTimeParseTest, AsctimeTexts) {
  struct tm t = {};
  // struct tm counts years from 1900 and months from 0, so 109 and 5 mean June 2009.
  t.tm_year = 109;
  t.tm_mon = 5;
  t.tm_mday = 15;
  t.tm_hour = 13;
  t.tm_min = 45;
  t.tm_sec = 30;
  t.tm_wday = 1;
  char written[26];
  ovasctime_r(&t, written);

  struct Case {
    std::string text;
    bool ok;
  };
  // The first row feeds the writer's own output, trailing newline included, back to the reader;
  // the second shows that the newline is optional. The C library's asctime pads a one-digit day
  // with a space, and that form is refused here.
  const Case cases[] = {
      {written, true},
      {"Mon Jun 15 13:45:30 2009", true},
      {"Tue Jun 15 13:45:30 2009", false},   // the weekday disagrees
      {"Mon Jun  5 13:45:30 2009", false},   // a double space leaves an empty day
      {"Xyz Jun 15 13:45:30 2009", false},
      {"Mon Foo 15 13:45:30 2009", false},
      {"Mon  Jun 15 13:45:30 2009", false},
      {"Mon Jun xx 13:45:30 2009", false},
      {"Mon Jun 15 13-45-30 2009", false},
      {"Mon Jun 15 13:45 2009", false},
      {"Mon Jun 15 13:45:30 20x9", false},
      {"Mon Jun 15 13:45:30", false},
      {"Mon Jun 15 25:45:30 2009", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CString used("before");
    SimpDateTime v;
    EXPECT_EQ(ParseDateTimeUsingAsctime(c.text, used, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(used, "ddd MMM dd HH:mm:ss yyyy");
      EXPECT_EQ(v, SimpDateTime(2009, 6, 15, 1, 13, 45, 30, -2));
      // Checked separately, since the == above would pass with any weekday.
      EXPECT_EQ(v.GetWeekday(), 1);
      EXPECT_FALSE(v.IsMilliSecDefined());
    }
  }
}

// Failure has two forms. A text that does not fit returns false, but a well-formed one whose year
// Boost does not serve, such as 1300, throws out of both parsers. Callers that only test the
// result must be ready for that.
TEST(DateTimeParseTest, YearsOutsideTheLibrarysRangeEscape) {
  SimpDateTime v;
  EXPECT_THROW(ParseDateTimeUsingCustomFormat("1300-01-01", "yyyy-MM-dd", v),
               boost::gregorian::bad_year);
  CString used;
  EXPECT_THROW(ParseDateTimeUsingAsctime("Mon Jun 15 13:45:30 1300", used, v),
               boost::gregorian::bad_year);
}

// Unreadable or out-of-range text gives -1, but empty text differs by reader: month and day fall
// back to 1, hour, minute and fraction to 0, while the year gives the marker -2.
TEST(DateTimeParseTest, FieldReaders) {
  EXPECT_EQ(GetMonth("September"), 9);
  EXPECT_EQ(GetMonth("sep"), 9);
  EXPECT_EQ(GetMonth("13"), -1);
  EXPECT_EQ(GetMonth(""), 1);
  EXPECT_EQ(GetMonth("Se"), -1);
  EXPECT_EQ(GetMonth("Foo"), -1);
  EXPECT_EQ(GetYear("", "yyyy"), -2);
  EXPECT_EQ(GetYear("200", "yyyy"), -1);
  EXPECT_EQ(GetYear("0999", "yyyy"), 999);
  EXPECT_EQ(GetYear("abcd", "yyyy"), -1);
  EXPECT_EQ(GetDay(""), 1);
  EXPECT_EQ(GetDay("31"), 31);
  EXPECT_EQ(GetDay("32"), -1);
  EXPECT_EQ(GetHour("", ""), 0);
  EXPECT_EQ(GetHour("23", ""), 23);
  EXPECT_EQ(GetHour("24", ""), -1);
  EXPECT_EQ(GetHour("12", "am"), 0);
  EXPECT_EQ(GetHour("11", "AM"), 11);
  EXPECT_EQ(GetHour("12", "pm"), 12);
  // AM and PM are matched in all capitals or all small letters; the mixed "Pm" is refused.
  EXPECT_EQ(GetHour("1", "Pm"), -1);
  EXPECT_EQ(GetMinute(""), 0);
  EXPECT_EQ(GetMinute("59"), 59);
  EXPECT_EQ(GetSecond("60"), -1);
  EXPECT_EQ(GetFractionalSecond(""), 0);
  EXPECT_EQ(GetFractionalSecond("1234"), -1);
  EXPECT_EQ(GetFractionalSecond("5"), 500);
  EXPECT_EQ(MonthTextToIndex(""), -2);
  EXPECT_EQ(MonthTextToIndex("DECEMBER"), 12);
  EXPECT_EQ(MonthTextToIndex("De"), -1);
  EXPECT_EQ(DayTextToIndex(""), -1);
  EXPECT_EQ(DayTextToIndex("sunday"), 0);
  EXPECT_EQ(DayTextToIndex("Sat"), 6);
  EXPECT_EQ(GetDayIndex(""), -2);
  EXPECT_EQ(GetDayIndex("Wed"), 3);
  // This reader takes the short name but not the long one, whereas DayTextToIndex takes both.
  // Sunday is 0 and Saturday 6.
  EXPECT_EQ(GetDayIndex("Wednesday"), -1);
}

TEST(DateTimeParseTest, ParsedDateNeedsValues) {
  SimpDateTime v(2009, 6, 15, -2, 0, 0, 0, 0);
  EXPECT_FALSE(GetParsedDate({}, {CString("1")}, v));
  EXPECT_FALSE(GetParsedDate({CString("dd")}, {}, v));
  EXPECT_EQ(v.GetYear(false), 2009);  // untouched when there is nothing to read
  // The AM/PM value must have a value of its own.
  EXPECT_FALSE(GetParsedDate({CString("h"), CString("tt")}, {CString("5")}, v));
  // A token with no known meaning, here zz, is passed over together with its value and does not
  // fail the parse.
  EXPECT_TRUE(GetParsedDate({CString("dd"), CString("zz")}, {CString("5"), CString("x")}, v));
  EXPECT_EQ(v.GetDay(false), 5);
  // The picture names no year, and the 2009 that v started with is not carried over.
  EXPECT_FALSE(v.IsYearDefined());
}

}  // namespace
