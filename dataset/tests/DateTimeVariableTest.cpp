// Date/time variables: elapsed time from the offset in the variable's unit,
// the moment written back in the dataset format, and their record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"

namespace {

using namespace recordtest;
using OvTimeUtl::SimpDateTime;
typedef DateTimeVariableInfo DT;

const char* const kFormat = "yyyy-MM-dd HH:mm:ss";

SimpDateTime Moment(short y, short mo, short d, short h = 0, short mi = 0, short s = 0, long ms = 0) {
  return SimpDateTime(y, mo, d, -2, h, mi, s, ms);
}

// Texts are parsed with kFormat whatever the caller passes; datasetFormat changes just what Decode
// writes.
DT Variable(const SimpDateTime& offset, DT::eTimeAccuracy accuracy, const char* datasetFormat = kFormat) {
  return DT(CString("t"), DT::ParseCustom, CString(kFormat), CString(datasetFormat), offset, accuracy);
}

TEST(DateTimeVariable, SpansInEveryUnit) {
  // From 2008-01-01 00:00:00 to 2008-01-03 12:00:00: 2.5 days.
  const struct {
    // A year counts as 360 days and a month as 30, whatever the calendar says, so 2.5 days are 2.5
    // / 360 years. NotSet gives the same number as Second: 2.5 * 86400 = 216000.
    DT::eTimeAccuracy accuracy;
    double value;
  } cases[] = {
      {DT::Year, 2.5 / 360}, {DT::Month, 2.5 / 30}, {DT::Day, 2.5},   {DT::Hour, 60.0},
      {DT::Minute, 3600.0},  {DT::Second, 216000.0}, {DT::NotSet, 216000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accuracy);
    const DT v = Variable(Moment(2008, 1, 1), c.accuracy);
    EXPECT_FLOAT_EQ(v.Encode("2008-01-03 12:00:00"), static_cast<float>(c.value));
  }
  const DT days = Variable(Moment(2008, 1, 1), DT::Day);
  EXPECT_EQ(days.Decode(2.5f), "2008-01-03 12:00:00");
}

TEST(DateTimeVariable, SpansBeyondA32BitCountOfSeconds) {
  // 36525 days are 3155760000 seconds, more than the 2147483647 a signed 32-bit count can hold, so
  // the span has to be computed in something wider.
  const DT days = Variable(Moment(2000, 1, 1), DT::Day);
  // 2000-01-01 to 2100-01-01: 36525 days, 3.16e9 seconds.
  EXPECT_EQ(days.Encode("2100-01-01 00:00:00"), 36525.0f);
  EXPECT_EQ(days.Decode(36525.0f), "2100-01-01 00:00:00");
  // The century back from 2000 is a day shorter than the one ahead: 1900 is no leap year, while
  // 2000 is, which gives 36524 days against 36525.
  EXPECT_EQ(days.Encode("1900-01-01 00:00:00"), -36524.0f);
  EXPECT_EQ(days.Decode(-36524.0f), "1900-01-01 00:00:00");
}

TEST(DateTimeVariable, NegativeTimesCrossMidnight) {
  const DT seconds = Variable(Moment(2008, 1, 2), DT::Second, "yyyy-MM-dd HH:mm:ss.fff");
  // A negative time has to borrow from the day before: 0.4 seconds before midnight is 23:59:59.600
  // of January 1. As -0.4f is not exactly -0.4, the milliseconds must be rounded, not cut.
  EXPECT_EQ(seconds.Decode(-0.4f), "2008-01-01 23:59:59.600");
  EXPECT_EQ(seconds.Decode(-86400.0f), "2008-01-01 00:00:00.000");
  EXPECT_EQ(seconds.Decode(-86400.5f), "2007-12-31 23:59:59.500");
  EXPECT_EQ(seconds.Encode("2008-01-01 23:00:00"), -3600.0f);

  const DT hours = Variable(Moment(2008, 1, 2), DT::Hour);
  EXPECT_EQ(hours.Encode("2008-01-01 23:00:00"), -1.0f);
  EXPECT_EQ(hours.Decode(-1.0f), "2008-01-01 23:00:00");
  // 25 hours back from midnight of January 2 passes two midnights and the turn of the year.
  EXPECT_EQ(hours.Decode(-25.0f), "2007-12-31 23:00:00");
}

TEST(DateTimeVariable, OffsetsWithATimeOfDay) {
  // 2008 is a leap year, so 24 hours after February 28 comes the 29th and after 48 hours March 1.
  // 18 hours from 06:30 pass midnight and end at 00:30.
  const DT hours = Variable(Moment(2008, 2, 28, 6, 30), DT::Hour);
  EXPECT_EQ(hours.Decode(24.0f), "2008-02-29 06:30:00");
  EXPECT_EQ(hours.Decode(48.0f), "2008-03-01 06:30:00");
  EXPECT_EQ(hours.Decode(18.0f), "2008-02-29 00:30:00");
  EXPECT_FLOAT_EQ(hours.Encode("2008-02-28 07:00:00"), 0.5f);

  // An offset with only a time of day counts elapsed days, months and years
  // from 0.
  SimpDateTime timeOnly;
  // Year, month and day stay undefined, which is what makes this an offset with a time of day
  // alone.
  timeOnly.SetHour(0);
  timeOnly.SetMinute(0);
  timeOnly.SetSecond(0);
  const DT elapsed = Variable(timeOnly, DT::Second, "yyyy-MM-dd HH:mm");
  EXPECT_EQ(elapsed.Decode(86400.0f), "0000-00-01 00:00");
  EXPECT_EQ(elapsed.Decode(90000.0f), "0000-00-01 01:00");
  // 40 days are written as one month and 9 days: the first month takes 31 days here, unlike the 30
  // of the Month unit.
  EXPECT_EQ(elapsed.Decode(3600.0f * 24 * 40), "0000-01-09 00:00");
}

TEST(DateTimeVariable, EmptyTextsUnparsableTextsAndMissingOffsets) {
  const DT v = Variable(Moment(2008, 1, 1), DT::Day);
  // Two different answers: NCNotAValue stands for a text that cannot be represented, and -99 is
  // the missing value, which decodes to an empty text.
  EXPECT_EQ(v.Encode("not a date"), NCNotAValue);
  EXPECT_EQ(v.Decode(-99.0f), "");
  // An empty text encodes to -99 when the parser takes it, else it is a
  // text the variable cannot represent.
  const float empty = v.Encode("");
  EXPECT_TRUE(empty == -99.0f || empty == NCNotAValue) << empty;

  const DT noOffset = Variable(SimpDateTime(), DT::Day);
  // Without an offset there is nothing to count from, and a text that parses well encodes to -1,
  // not to NCNotAValue.
  EXPECT_EQ(noOffset.Encode("2008-01-03 12:00:00"), -1.0f);

  // A default variable parses nothing, so a valid date has no value either, and Decode writes the
  // plain number.
  const DT none;
  EXPECT_EQ(none.GetParseMethod(), DT::ParseNone);
  EXPECT_EQ(none.GetTimeAccuracy(), DT::NotSet);
  EXPECT_EQ(none.Encode("2008-01-03 12:00:00"), NCNotAValue);
  EXPECT_EQ(none.Decode(1.5f), "1.5");

  // The format passed in replaces the variable's own, but the offset and the unit still apply:
  // January 3 is 2 days after January 1. A text in the variable's own format is then refused.
  EXPECT_FLOAT_EQ(v.EncodeCustom(CString("dd.MM.yyyy"), "03.01.2008"), 2.0f);
  EXPECT_EQ(v.EncodeCustom(CString("dd.MM.yyyy"), "2008-01-03"), NCNotAValue);
}

TEST(DateTimeVariable, CalendarErrorsInEncodeGiveNoValue) {
  // An offset the calendar cannot form: every text is unrepresentable, and
  // decoding reports the calendar's error as the system's exception.
  const DT badMonth = Variable(Moment(2008, 13, 1), DT::Day);
  EXPECT_EQ(badMonth.Encode("2008-01-03 12:00:00"), NCNotAValue);
  EXPECT_THROW(badMonth.Decode(1.0f), InvalidArgument);
  const DT badDay = Variable(Moment(2008, 2, 30), DT::Day);
  EXPECT_EQ(badDay.Encode("2008-01-03 12:00:00"), NCNotAValue);
  const DT badYear = Variable(Moment(1200, 1, 1), DT::Day);
  EXPECT_EQ(badYear.Encode("2008-01-03 12:00:00"), NCNotAValue);

  const DT days = Variable(Moment(2008, 1, 1), DT::Day);
  // 3e38 is close to the largest float, so the number of days must be checked before it is turned
  // into a date.
  EXPECT_THROW(days.Decode(3e38f), InvalidArgument);
  EXPECT_THROW(days.Decode(5e6f), InvalidArgument) << "about 13 700 years on";
}

TEST(DateTimeVariableRecord, RoundTripKeepsEveryField) {
  // The fields hold values other than their defaults where the record could lose them, such as the
  // 250 milliseconds and the Local time type.
  SimpDateTime offset = Moment(1999, 12, 31, 23, 59, 58, 250);
  offset.SetTimeType(SimpDateTime::Local);
  DT v(std::vector<CString>{CString("When"), CString("w")}, DT::ParseLocale, CString("p"), CString("yyyy"), offset,
       DT::Minute);
  v.SetUnit(CString("min"));
  std::unique_ptr<DT> back(ReadByName<DT>(WrittenByName(v)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetUniqueID(), v.GetUniqueID());
  EXPECT_STREQ(back->GetUserID(2), "w");
  EXPECT_EQ(back->GetParseMethod(), DT::ParseLocale);
  EXPECT_EQ(back->GetParseFormatString(), "p");
  EXPECT_EQ(back->GetDatasetFormat(), "yyyy");
  EXPECT_EQ(back->GetTimeAccuracy(), DT::Minute);
  EXPECT_EQ(back->GetUnit(), "min");
  EXPECT_TRUE(back->GetDateTimeOffset() == offset);
  // Compared on its own, so that the check does not depend on what operator== of the moment looks
  // at.
  EXPECT_EQ(back->GetDateTimeOffset().GetTimeType(), SimpDateTime::Local);
}

TEST(DateTimeVariableRecord, EntriesAreOptionalAndTheVersionMustBeOne) {
  // A record whose own directory holds only the accuracy and the year (the
  // year stored wider than 16 bits is cut back).
  const DT model = Variable(Moment(2008, 1, 1), DT::Day);
  std::string bytes = Written(model);
  // The "DTVI" directory of capacity 12 is the last one: its header has
  // 2+2+2+24+48+4 bytes, followed by the entries.
  const std::size_t header = 82;
  const std::size_t text = static_cast<std::size_t>(CString(kFormat).GetLength());
  // Strings are stored with a two-byte length, and kFormat has 19 characters: 2 + 21 + 21 + 28 + 2
  // + 2 = 76 bytes.
  const std::size_t entries = 2 + (2 + text) + (2 + text) + 7 * 4 + 2 + 2;
  // The sizes are unsigned, so without this check the subtraction below could wrap round to a huge
  // size.
  ASSERT_GT(bytes.size(), header + entries);
  bytes.resize(bytes.size() - header - entries);
  std::ostringstream os(std::ios::binary);
  os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  {
    OutputStreamDirectory dir(os, 12);
    // 0x00010000 + 2010 is 67546; its lower 16 bits are 2010, the year expected below.
    I32(dir.GetOutput(3), 0x00010000 + 2010);
    I16(dir.GetOutput(11), DT::Hour);
    dir.Close();
  }
  DT back;
  ASSERT_TRUE(ReadFrom(os.str(), back));
  EXPECT_EQ(back.GetTimeAccuracy(), DT::Hour);
  EXPECT_EQ(back.GetParseMethod(), DT::ParseNone);
  EXPECT_EQ(back.GetDateTimeOffset().GetYear(false), 2010);
  EXPECT_EQ(back.GetDateTimeOffset().GetMonth(false), OvTimeUtl::NotDefined);

  std::string newer = Written(model);
  // The tag starts with a two-byte length and four letters, so the low byte of the version is at
  // 6.
  newer[6] = 2;  // "DTVI" version 2
  DT refused;
  EXPECT_FALSE(ReadFrom(newer, refused));
  // The lengths 0, 7, 14 and so on all stop short of the full record, so each cut must make the
  // read fail.
  for (std::size_t n = 0; n < Written(model).size(); n += 7) {
    DT cut;
    EXPECT_FALSE(ReadFrom(Written(model).substr(0, n), cut)) << n;
  }
}

}  // namespace
