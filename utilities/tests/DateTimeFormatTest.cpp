/*
 * Exercises the conversion of dates to text, the checking and translation of format strings, and
 * serial dates as spreadsheets count them. User-style pictures such as "yyyy-MM-dd" and percent
 * codes such as "%Y-%m-%d" are two notations that the code under test converts between, not always
 * without loss. Some tests replace process-wide state, namely the user communication object and
 * the user's locale pictures, and must put it back so that later tests are not affected. Most
 * tests run a table of cases and name the failing one through SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <algorithm>
#include <clocale>
#include <ctime>
#include <locale>
#include <string>
#include <vector>

#include "platform/win/LocaleInfo.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/usercomm/UserComm.h"

namespace {

using namespace OvTimeUtl;

TEST(DateTimeFormatTest, FormatsEveryToken) {
  // The fourth argument stays at -2, the value of an undefined field, yet "ddd" still gives "Mon":
  // the day name is worked out from the date.
  const SimpDateTime v(2009, 6, 15, -2, 13, 5, 9, 7);
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"dd.MM.yyyy HH:mm:ss.fff", "15.06.2009 13:05:09.007"},
      {"ddd d MMM yy h:mm tt", "Mon 15 Jun 09 1:05 PM"},
      {"yyyyMMdd", "20090615"},
      {"M/d/yyyy H:mm", "6/15/2009 13:05"},
      {"hh tt", "01 PM"},
      {"yyyy-MM-dd HH:mm:ss", "2009-06-15 13:05:09"},
      {"zz [qq] x", " [] "},  // tokens outside the language write nothing
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(DateToString(v, c.format), c.text);
  }
  // An empty format means the default layout for ToString, whereas DateToString returns an empty
  // text for it.
  EXPECT_EQ(v.ToString(""), "2009-06-15 13:05:09");
  EXPECT_EQ(v.ToString("HH:mm"), "13:05");
}

// Inserted names contain letters that are themselves formats. If the output were scanned again,
// the "d" of "Wed" would turn into the day number and the "M" of "May" into the month.
TEST(DateTimeFormatTest, NamesAreNotReadAgainAsFormats) {
  const SimpDateTime wednesday(2009, 6, 17, -2, -2, -2, -2, -2);
  EXPECT_EQ(DateToString(wednesday, "ddd d"), "Wed 17");
  const SimpDateTime may(2009, 5, 4, -2, -2, -2, -2, -2);
  EXPECT_EQ(DateToString(may, "MMM M d"), "May 5 4");
}

TEST(DateTimeFormatTest, TwelveHourClockAndMarkers) {
  struct Case {
    int hour;
    const char* hh;
    const char* tt;
  };
  // Hours 0 and 12 both show as 12 and differ only in the marker. Later hours lose 12, so 13
  // becomes "01" with "PM".
  const Case cases[] = {{0, "12", "AM"},  {1, "01", "AM"},  {11, "11", "AM"},
                        {12, "12", "PM"}, {13, "01", "PM"}, {23, "11", "PM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    SimpDateTime v(2009, 6, 15, -2, static_cast<short>(c.hour), 0, 0, 0);
    EXPECT_EQ(ConvertFormatStringToDateTimeString("hh", v), c.hh);
    EXPECT_EQ(ConvertFormatStringToDateTimeString("tt", v), c.tt);
  }
  // A default-constructed value has -2 in its fields, and the number is printed as it stands.
  // Padding works on the text, so the two characters "-2" become "00-2" for a four-digit year.
  SimpDateTime undefined;
  EXPECT_EQ(DateToString(undefined, "HH"), "-2");
  EXPECT_EQ(DateToString(undefined, "yyyy"), "00-2");
  EXPECT_EQ(DateToString(undefined, "yy M d"), "-2 -2 -2");
  EXPECT_EQ(DateToString(undefined, "ddd"), "");  // no date, no day name
  EXPECT_EQ(DateToString(undefined, "MMM"), "   ");
  // 30 February does not exist, so there is no day name; the call returns an empty text and does
  // not throw.
  EXPECT_EQ(DateToString(SimpDateTime(2009, 2, 30, -2, -2, -2, -2, -2), "ddd"), "");
  // The year is taken literally, with no century added: 99 gives "0099" in four digits.
  // Milliseconds are padded to three, 45 becoming "045".
  EXPECT_EQ(DateToString(SimpDateTime(99, 1, 1, -2, -2, -2, -2, 45), "yyyy yy fff"),
            "0099 99 045");
}

TEST(DateTimeFormatTest, SmallHelpers) {
  EXPECT_EQ(MonthIndexToText(1), "Jan");
  EXPECT_EQ(MonthIndexToText(12), "Dec");
  // An index outside 1 to 12 gives three spaces, as wide as a month name, which is where the blank
  // "MMM" of an undefined date comes from.
  EXPECT_EQ(MonthIndexToText(0), "   ");
  EXPECT_EQ(MonthIndexToText(13), "   ");
  EXPECT_EQ(Get2DigitValue("5"), "05");
  EXPECT_EQ(Get2DigitValue("15"), "15");
  // An empty text is not padded, and a text that is already long enough is not cut.
  EXPECT_EQ(Get2DigitValue(""), "");
  EXPECT_EQ(Get4DigitValue("5"), "0005");
  EXPECT_EQ(Get4DigitValue("12345"), "12345");
}

// Records what the user is told.
class RecordingUserComm : public MuteUserComm {
public:
  // Keeps the messages in the order they arrive, so a test can compare both their wording and
  // their sequence.
  void InformUser(const char* text, const char*, ULONG) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST(DateTimeFormatTest, ValidateFormatStringTellsEveryProblem) {
  struct Case {
    const char* format;
    bool valid;
    std::vector<std::string> messages;
  };
  const std::string repeated =
      "Each format can only appear once in the format string. These appear more than once:\n";
  const std::string unknown = "There are unknown formats in the format string. These are:\n";
  const std::string ampm = "To use format 'h' or 'hh' the date must contain a AM/PM item ('tt').";
  // Problems are reported as separate messages in a fixed order: repeated items, unknown formats,
  // then the missing marker. Repeats count per kind, so "yyyy yy" repeats the year, while "ddd" is
  // a kind of its own beside "dd". A single "m" counts as a repeat of the minute and is also
  // unknown. Unknown formats are listed by character code, capitals first. An empty format is
  // valid, but one with separators only is not.
  const Case cases[] = {
      {"yyyy-MM-dd", true, {}},
      {"ddd dd", true, {}},
      {"", true, {}},
      {"yyyy yy", false, {repeated + "year"}},
      {"dd d", false, {repeated + "day"}},
      {"d dd d", false, {repeated + "day"}},
      {"HH h tt", false, {repeated + "hour"}},
      {"yy MM M mm m ss s fff fff", false,
       {repeated + "month, minute, second, millisecond", unknown + " m s"}},
      {"h:mm", false, {ampm}},
      {"yyyy-MM-dd HH:mm:ss.f", false, {unknown + " f"}},
      {"q Z yyyyy a", false, {unknown + " Z a q yyyyy"}},
      {"--", false,
       {"The format given:\n--\nis not valid. The format can only contain the alternatives found "
        "using the button 'Show Details'."}},
      {"%s yy yy hh", false, {repeated + "year", unknown + " s", ampm}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    RecordingUserComm comm;
    // The recorder lives for one pass of the loop, so the previous object must be put back before
    // it is destroyed; otherwise the global pointer would refer to a dead object.
    UserComm* previous = UserComm::SetUserComm(&comm);
    EXPECT_EQ(ValidateFormatString(c.format), c.valid);
    UserComm::SetUserComm(previous);
    EXPECT_EQ(comm.messages, c.messages);
  }
}

TEST(DateTimeFormatTest, PercentFormatsToUserStyleAndBack) {
  // The meaning of "%m" depends on its place: in "%H:%m" it follows the hour and becomes the
  // minutes "mm", while in a date it becomes the month "MM".
  const std::pair<const char*, const char*> toUser[] = {
      {"%Y-%m-%d %H:%M:%S", "yyyy-MM-dd HH:mm:ss"},
      {"%m/%d/%Y", "MM/dd/yyyy"},
      {"%H:%m", "HH:mm"},
      {"%#d.%#m.%y", "d.M.yy"},
      {"%S.%f", "ss.fff"},
      {"%b %a %p", "%b %a %p"},  // codes without a user form stay
      {"yyyy", "yyyy"},
  };
  for (const auto& [percent, user] : toUser) {
    SCOPED_TRACE(percent);
    EXPECT_EQ(DateTimeFormatToUserStyle(percent), user);
  }
  // Milliseconds have no percent form in this direction and are dropped. In "ss.fff" the point
  // before them stays, but in "mm:fff" the colon goes too, so a format with "fff" does not survive
  // a round trip.
  const std::pair<const char*, const char*> toPercent[] = {
      {"yyyy-MM-dd HH:mm:ss.fff", "%Y-%m-%d %H:%M:%S."},
      {"HH:mm:fff", "%H:%M"},
      {"yyyy-MM-dd HH:mm:ss", "%Y-%m-%d %H:%M:%S"},
      {"d.M.yy H", "%#d.%#m.%y %#H"},
      {"ddd MMM dd hh:mm tt", "%a %b %d %I:%M %p"},
      {"h:mm", "h:%M"},  // a single h has no percent form
  };
  for (const auto& [user, percent] : toPercent) {
    SCOPED_TRACE(user);
    EXPECT_EQ(UserStyleToDateTimeFormat(user), percent);
  }
}

class LocalePictures : public ::testing::Test {
protected:
  // The pictures are process-wide overrides. Empty texts remove them, also after a failed check,
  // so the next test sees the machine's own settings again.
  void TearDown() override {
    OvSetUserDatePicture(true, "");
    OvSetUserDatePicture(false, "");
    OvSetUserTimePicture("");
  }
};

TEST_F(LocalePictures, LocalePicturesToPercentFormats) {
  struct Case {
    const char* date;
    const char* time;
    bool ok;
    const char* dateOut;
    const char* timeOut;
  };
  // Success needs both parts. A date that cannot be converted leaves both pictures as they were,
  // while a bad time after a good date still returns the converted date. Single-letter fields such
  // as "M" or "d" and the marker "tt" cause the refusal.
  const Case cases[] = {
      {"dd.MM.yyyy", "HH:mm:ss", true, "%d.%m.%Y", "%H:%M:%S"},
      {"MM/dd/yy", "HH:mm", true, "%m/%d/%y", "%H:%M"},
      {"M/d/yyyy", "HH:mm:ss", false, "M/d/yyyy", "HH:mm:ss"},
      {"dd.MM.yyyy", "h:mm:ss tt", false, "%d.%m.%Y", "h:mm:ss tt"},
      {"dd.MM.yyyy", "HH:mm:ss tt", false, "%d.%m.%Y", "HH:mm:ss tt"},
      {"yyyy-MM-d", "HH:mm", false, "yyyy-MM-d", "HH:mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    OvSetUserDatePicture(true, c.date);
    OvSetUserTimePicture(c.time);
    CString date, time;
    EXPECT_EQ(GetUserLocaleDateTime(true, date, time), c.ok);
    EXPECT_EQ(date, c.dateOut);
    EXPECT_EQ(time, c.timeOut);
  }
}

TEST_F(LocalePictures, PicturesFromTheCLibrary) {
  // With no locale of the user's installed, the C library's conventions.
  EXPECT_EQ(OvStrftimeToPicture("%m/%d/%y"), "MM/dd/yy");
  EXPECT_EQ(OvStrftimeToPicture("%d.%m.%Y"), "dd.MM.yyyy");
  // "%r" stands for a whole time and expands to several fields.
  EXPECT_EQ(OvStrftimeToPicture("%r"), "hh:mm:ss tt");
  EXPECT_EQ(OvStrftimeToPicture("%e %B %Y, %A %-I:%M %p"), "d MMMM yyyy, dddd h:mm tt");
  // "%%" becomes one plain percent sign, and "%Z" has no picture and is left out.
  EXPECT_EQ(OvStrftimeToPicture("%Y%%%Z"), "yyyy%");
  // What these return depends on the machine, so only their not being empty can be checked.
  EXPECT_FALSE(GetUserLocaleDate(true).IsEmpty());
  EXPECT_FALSE(GetUserLocaleDate(false).IsEmpty());
  EXPECT_FALSE(GetUserLocaleTime().IsEmpty());
  // An override takes precedence over what the C library reports.
  OvSetUserDatePicture(false, "dddd, d MMMM yyyy");
  EXPECT_EQ(GetUserLocaleDate(false), "dddd, d MMMM yyyy");
}

// The text of a date and time as the classic locale shows it, its year in
// four digits.
std::string LocaleText(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = {};
  // The tm structure counts years from 1900 and months from 0, so June 2009 is stored as 109 and
  // 5.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  char buffer[128];
  // "%Y" is spelled out because "%x" in the classic locale shows only two digits of the year.
  std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &t);
  return buffer;
}

// Serial dates counted as spreadsheets count them: day 1 is 1900-01-01, and
// the day 60 that would be 29 February 1900 does not exist.
TEST(DateTimeFormatTest, SpreadsheetSerialDates) {
  struct Case {
    double serial;
    int year, month, day, hour, minute, second;
  };
  // The whole part counts days and the fraction is the time, so 0.75 is 18:00. 59 is 31 + 28, the
  // end of February; 61 is 1 March because 60 is skipped, and every later number is one higher
  // than a true count: 366 is the last day of 1900, a year of 365 days. The last case adds 3661
  // seconds, or 1:01:01, as a fraction that binary numbers cannot hold exactly, so the seconds
  // must come out rounded.
  const Case cases[] = {
      {1.0, 1900, 1, 1, 0, 0, 0},       {1.5, 1900, 1, 1, 12, 0, 0},
      {59.0, 1900, 2, 28, 0, 0, 0},     {61.0, 1900, 3, 1, 0, 0, 0},
      {366.0, 1900, 12, 31, 0, 0, 0},   {367.0, 1901, 1, 1, 0, 0, 0},
      {1461.0, 1903, 12, 31, 0, 0, 0},  {1462.0, 1904, 1, 1, 0, 0, 0},
      {39979.75, 2009, 6, 15, 18, 0, 0}, {36526.0, 2000, 1, 1, 0, 0, 0},
      {36585.0, 2000, 2, 29, 0, 0, 0},  {73050.0, 2099, 12, 31, 0, 0, 0},
      {40000.0 + 1.0 / 86400 * 3661, 2009, 7, 6, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(IEEEDate_2_string(c.serial, std::locale::classic()),
              LocaleText(c.year, c.month, c.day, c.hour, c.minute, c.second));
  }
  // Values below 1 have no day, so only the time is shown.
  EXPECT_EQ(IEEEDate_2_string(0.25), "06:00:00");
  EXPECT_EQ(IEEEDate_2_string(0.0), "00:00:00");
  EXPECT_EQ(IEEEDate_2_string(0.5 + 1.0 / 86400 * 59), "12:00:59");
  EXPECT_THROW(IEEEDate_2_string(60.0), std::out_of_range);  // 29 February 1900
  // So many days lead to a year beyond the range of the Boost calendar, whose own exception
  // reaches the caller.
  EXPECT_THROW(IEEEDate_2_string(1e12), boost::gregorian::bad_year);
  // Not-a-number gives an empty text instead of an exception.
  EXPECT_EQ(IEEEDate_2_string(std::numeric_limits<double>::quiet_NaN()), "");
}

// A locale whose date representation ("%x") is the given strftime pattern.
class DatePatternTimePut : public std::time_put<char> {
public:
  // Only the pointer is kept, so the pattern must outlive every locale that holds this facet. The
  // string literals used here do.
  explicit DatePatternTimePut(const char* pattern) : m_pattern(pattern) {}

protected:
  iter_type do_put(iter_type out, std::ios_base& stream, char fill, const std::tm* t, char format,
                   char modifier) const override {
    // Other conversions go to the base class, so only the date representation changes.
    if (format != 'x') return std::time_put<char>::do_put(out, stream, fill, t, format, modifier);
    char buffer[64];
    // strftime returns 0 when the text does not fit, and then nothing is written to the output.
    const std::size_t length = std::strftime(buffer, sizeof buffer, m_pattern, t);
    return std::copy(buffer, buffer + length, out);
  }

private:
  const char* m_pattern;
};

// The date keeps the locale's order and separators, with its year always in
// four digits: a two-digit year read back names another century.
TEST(DateTimeFormatTest, SpreadsheetSerialDatesShowTheirYearInFourDigits) {
  struct Case {
    const char* representation;
    const char* text;  // of 46082.5, 1 March 2026 at noon
  };
  // A two-digit "%y" is widened where it stands, so "%d/%m/%y" keeps its order and slashes.
  // "%Y%%%m" checks that an escaped percent sign is not taken for the start of a field. A pattern
  // with a month name falls back to year-month-day.
  const Case cases[] = {
      {"%m/%d/%y", "03/01/2026 12:00:00"},  // the classic locale's own
      {"%d/%m/%y", "01/03/2026 12:00:00"},
      {"%y-%m-%d", "2026-03-01 12:00:00"},
      {"%d.%m.%Y", "01.03.2026 12:00:00"},  // four digits already
      {"%Y%%%m", "2026%03 12:00:00"},
      {"%e %b %y", "2026-03-01 12:00:00"},  // cannot be taken apart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.representation);
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const std::locale locale(std::locale::classic(), new DatePatternTimePut(c.representation));
    EXPECT_EQ(IEEEDate_2_string(46082.5, locale), c.text);
  }
  // The real classic locale must give the same text as the first case, which only imitates its
  // pattern.
  EXPECT_EQ(IEEEDate_2_string(46082.5, std::locale::classic()), "03/01/2026 12:00:00");
}

}  // namespace
