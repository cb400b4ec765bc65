/*
 * Converts cell texts to floats that count time from an offset and back, and persists the settings
 * for doing so. Encode parses by the chosen method and EncodeParsed divides the elapsed seconds by
 * the unit's length; Decode multiplies back, adds the result to the offset as days and
 * milliseconds and formats the moment. Encoding answers failures with marker values, while Decode
 * throws. Streaming goes through the tag record, the VariableInfo layers and then a directory,
 * with m_started stopping a second pass until the reset.
 */
#include "dataset/descriptors/DateTimeVariableInfo.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <istream>
#include <ostream>
#include <string>
#include <typeinfo>

#include <boost/date_time/gregorian/gregorian.hpp>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/datetime/DateTimeParse.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(DateTimeVariableInfo, 1, "DTVI")

namespace {

namespace bg = boost::gregorian;
using OvTimeUtl::SimpDateTime;

// 64-bit because the products outgrow 32 bits: 24,855 days is the most whose seconds still fit,
// and in milliseconds it is 24 days.
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerDay = kSecondsPerDay * 1000;

// The caller owns the new object, which starts with ParseNone and NotSet.
UStreamBase* CreateDateTimeVariableInfo() { return new DateTimeVariableInfo; }

// Constructed during static initialisation; it hands the registry the runtime type name, a text
// name and the creating function.
const ClassCreatorRegistrator kRegisterDateTime(typeid(DateTimeVariableInfo).name(), "DateTimeVariableInfo",
                                                &CreateDateTimeVariableInfo);

// The fields of a moment with the markers of unset fields replaced: year
// 1900, month and day 1, time of day 0.
struct Filled {
  // The three flags record which date fields were filled in, because Decode has to take those
  // defaults off again. The time fields need no flag, since their default is 0.
  int year, month, day, hour, minute, second, millisecond;
  bool noYear, noMonth, noDay;
};

Filled Fill(const SimpDateTime& moment) {
  const OvTimeUtl::TimeStruct& t = moment.GetTimeStruct();
  const auto unset = [](int v) { return v == OvTimeUtl::NotDefined; };
  Filled f;
  f.noYear = unset(t.year);
  f.noMonth = unset(t.month);
  f.noDay = unset(t.day);
  f.year = f.noYear ? 1900 : t.year;
  f.month = f.noMonth ? 1 : t.month;
  f.day = f.noDay ? 1 : t.day;
  f.hour = unset(t.hour) ? 0 : t.hour;
  f.minute = unset(t.minute) ? 0 : t.minute;
  f.second = unset(t.second) ? 0 : t.second;
  f.millisecond = unset(t.millisecond) ? 0 : t.millisecond;
  return f;
}

// The calendar's range errors for a field it cannot take.
bg::date DateOf(const Filled& f) {
  // Clamped before the cast, which would otherwise wrap: a month of 65537 would become 1 and be
  // accepted. As 65535, or as 0 for a negative number, the calendar refuses it.
  return bg::date(static_cast<unsigned short>(f.year < 0 ? 0 : f.year > 65535 ? 65535 : f.year),
                  static_cast<unsigned short>(f.month < 0 ? 0 : f.month > 65535 ? 65535 : f.month),
                  static_cast<unsigned short>(f.day < 0 ? 0 : f.day > 65535 ? 65535 : f.day));
}

// No range check: the fields are simply added up, so 01:02:03.500 gives 3723.5.
double SecondsOfDay(const Filled& f) {
  return f.hour * 3600.0 + f.minute * 60.0 + f.second + f.millisecond / 1000.0;
}

// Seconds from start to end; -1 when either is empty.
double ElapsedSeconds(const SimpDateTime& start, const SimpDateTime& end) {
  if (start.IsEmpty() || end.IsEmpty()) return -1.0;
  // Both ends get the same defaults, so fields missing from both cancel out: the bare times 08:30
  // and 10:00 both fall on 1900-01-01 and lie 5400 seconds apart.
  const Filled a = Fill(start);
  const Filled b = Fill(end);
  const bg::date da = DateOf(a);
  const bg::date db = DateOf(b);
  const std::int64_t days = (db - da).days();
  // Whole days in integers, the time of day to the microsecond.
  const std::int64_t dayMicro = std::llround((SecondsOfDay(b) - SecondsOfDay(a)) * 1e6);
  // The time-of-day part may be negative and then corrects the day count: from 22:00 to 01:00 on
  // the next day is 86400 - 75600 = 10800 seconds.
  return static_cast<double>(days * kSecondsPerDay) + static_cast<double>(dayMicro) / 1e6;
}

// A float that is an ordinary number: not NaN, infinite or denormal.
bool IsOrdinary(float value) { return value == 0.0f || std::isnormal(value); }

}  // namespace

DateTimeVariableInfo::DateTimeVariableInfo() = default;

DateTimeVariableInfo::DateTimeVariableInfo(const CString& primaryID, eParseType method, const CString& parseFormat,
                                           const CString& datasetFormat, const OvTimeUtl::SimpDateTime& offset,
                                           eTimeAccuracy accuracy)
    : VariableInfo(primaryID, CString(), -1, -1, Ordinary),
      m_parseMethod(method),
      m_parseFormat(parseFormat),
      m_datasetFormat(datasetFormat),
      m_accuracy(accuracy) {
  m_offset = offset;
}

DateTimeVariableInfo::DateTimeVariableInfo(const std::vector<CString>& ids, eParseType method,
                                           const CString& parseFormat, const CString& datasetFormat,
                                           const OvTimeUtl::SimpDateTime& offset, eTimeAccuracy accuracy)
    : VariableInfo(ids, Ordinary, CString(), -1, -1, -99.0f),
      m_parseMethod(method),
      m_parseFormat(parseFormat),
      m_datasetFormat(datasetFormat),
      m_accuracy(accuracy) {
  m_offset = offset;
}

// UStreamBase is a virtual base, so this constructor initialises it itself. m_started is not
// copied and starts false, which lets the copy be streamed even if the source is in the middle of
// it.
DateTimeVariableInfo::DateTimeVariableInfo(const DateTimeVariableInfo& other)
    : UStreamBase(),
      VariableInfo(other),
      m_parseMethod(other.m_parseMethod),
      m_parseFormat(other.m_parseFormat),
      m_datasetFormat(other.m_datasetFormat),
      m_accuracy(other.m_accuracy) {
  m_offset = other.m_offset;
}

DateTimeVariableInfo::~DateTimeVariableInfo() = default;

// The copy constructor is private, so outside code copies through here and owns the result.
DateTimeVariableInfo* DateTimeVariableInfo::Clone() const { return new DateTimeVariableInfo(*this); }

double DateTimeVariableInfo::SecondsPerUnit(eTimeAccuracy accuracy) {
  switch (accuracy) {
    case Year:
      // A nominal length, not a calendar year: from 2000-01-01 to 2001-01-01 is 366 days and
      // encodes as about 1.0167.
      return 360.0 * kSecondsPerDay;
    case Month:
      return 30.0 * kSecondsPerDay;
    case Day:
      return static_cast<double>(kSecondsPerDay);
    case Hour:
      return 3600.0;
    case Minute:
      return 60.0;
    // Second and NotSet end here, as does a number outside the enum that came from a stream, so
    // EncodeParsed never divides by 0.
    default:
      return 1.0;
  }
}

float DateTimeVariableInfo::EncodeParsed(const SimpDateTime& moment, const char* text) const {
  // Needs a non-null text, which both callers ensure. Tested before the offset, so an accepted
  // empty text gives -99 even when the offset is empty.
  if (*text == '\0') return -99.0f;
  if (m_offset.IsEmpty() || moment.IsEmpty()) return -1.0f;
  // Encoding never fails: a date the calendar cannot form is a text the
  // variable cannot represent.
  double seconds = 0.0;
  try {
    seconds = ElapsedSeconds(m_offset, moment);
  } catch (const std::exception&) {
    return NCNotAValue;
  }
  // Division is done in double and narrowed once. A float holds every whole number only up to
  // 16,777,216, which in seconds is about 194 days from the offset.
  const float result = static_cast<float>(seconds / SecondsPerUnit(m_accuracy));
  return IsOrdinary(result) ? result : NCNotAValue;
}

float DateTimeVariableInfo::Encode(const char* text) const {
  if (text == nullptr) text = "";
  if (m_parseMethod == ParseCustom) return EncodeCustom(m_parseFormat, text);
  SimpDateTime moment;
  CString used;
  try {
    // Stays false for ParseNone and for a number outside the enum: no parser runs and the text
    // becomes NCNotAValue.
    bool parsed = false;
    if (m_parseMethod == ParseLocale) parsed = OvTimeUtl::ParseDateTimeUsingLocale(text, used, moment);
    else if (m_parseMethod == ParseAsctime) parsed = OvTimeUtl::ParseDateTimeUsingAsctime(text, used, moment);
    if (!parsed) return NCNotAValue;
  } catch (const std::exception&) {
    return NCNotAValue;
  }
  return EncodeParsed(moment, text);
}

// Ignores m_parseMethod, but the offset and the unit are still the variable's own.
float DateTimeVariableInfo::EncodeCustom(const CString& format, const char* text) const {
  if (text == nullptr) text = "";
  SimpDateTime moment;
  try {
    if (!OvTimeUtl::ParseDateTimeUsingCustomFormat(text, format.str(), moment)) return NCNotAValue;
  } catch (const std::exception&) {
    return NCNotAValue;
  }
  return EncodeParsed(moment, text);
}

CString DateTimeVariableInfo::Decode(float value) const {
  // Tested before the accuracy, so the marker for an empty text decodes to an empty text with
  // NotSet too.
  if (value == -99.0f) return CString();
  if (m_accuracy < Year || m_accuracy > Second) return OvString::ToString(static_cast<double>(value), "%g");
  const double seconds = static_cast<double>(value) * SecondsPerUnit(m_accuracy);
  // Beyond about 27 000 years of days no calendar date exists.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
    throw InvalidArgument(OvString::Format("The value %g lies outside the calendar.", static_cast<double>(value)));

  const Filled start = Fill(m_offset);
  try {
    const bg::date startDate = DateOf(start);
    const double floored = std::floor(seconds);
    // Days and the remainder within a day are split off separately. With an offset at 18:00 and a
    // value of 1.75 days, seconds is 151200, wholeDays 1 and secondsInDay 64800.
    const std::int64_t wholeDays = static_cast<std::int64_t>(std::trunc(seconds / kSecondsPerDay));
    const std::int64_t secondsInDay = static_cast<std::int64_t>(std::fmod(floored, static_cast<double>(kSecondsPerDay)));
    // Rounding can give 1000, as for a fraction of 0.9996. That carries into the seconds because
    // everything is summed in milliseconds before it is split again.
    const std::int64_t milliseconds = static_cast<std::int64_t>(std::floor((seconds - floored) * 1000.0 + 0.5));
    const std::int64_t startMs =
        ((start.hour * 60LL + start.minute) * 60LL + start.second) * 1000LL + start.millisecond;
    const std::int64_t total = startMs + secondsInDay * 1000 + milliseconds;
    // Continuing the example, 18 hours from the offset plus 18 from the value make 129,600,000 ms:
    // one more day and a rest of 12:00, so the date moves by two days.
    std::int64_t spanned = total / kMillisecondsPerDay;
    std::int64_t rest = total % kMillisecondsPerDay;
    // Integer division truncates toward zero, so a negative total leaves a negative rest. One hour
    // before a midnight offset gives -3,600,000, which becomes 82,800,000 (23:00) on the day
    // before.
    if (rest < 0) {
      rest += kMillisecondsPerDay;
      --spanned;
    }
    const bg::date resultDate = startDate + bg::date_duration(static_cast<long>(wholeDays + spanned));
    // A special date is a marker such as not_a_date_time and has no year, month or day to read.
    if (resultDate.is_special()) throw std::out_of_range("The date lies outside the calendar.");

    // Starts as a copy, so whatever Set leaves alone comes from the offset.
    SimpDateTime result = m_offset;
    int year = resultDate.year();
    int month = resultDate.month();
    int day = resultDate.day();
    // Takes off the defaults that Fill put in. With no date in the offset, 40 days lead to
    // 1900-02-10, which is shown as year 0, month 1, day 9.
    if (start.noYear) year -= 1900;
    if (start.noMonth) month -= 1;
    if (start.noDay) day -= 1;
    // A weekday is given only when the whole date is real; one derived from a filled-in year,
    // month or day would mean nothing.
    const bool fullDate = !start.noYear && !start.noMonth && !start.noDay;
    result.Set(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day),
               static_cast<short>(fullDate ? resultDate.day_of_week().as_number() : OvTimeUtl::NotDefined),
               static_cast<short>(rest / 3600000), static_cast<short>(rest / 60000 % 60),
               static_cast<short>(rest / 1000 % 60), static_cast<long>(rest % 1000));
    return OvTimeUtl::DateToString(result, m_datasetFormat.str());
  } catch (const std::exception& e) {
    throw InvalidArgument(CString(e.what()));
  }
}

// ---------------------------------------------------------------------------
// Persistence

bool DateTimeVariableInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  // The order is the record's layout, and the first failure stops the rest. m_started stays set
  // after a failure, so a retry needs the reset first.
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool DateTimeVariableInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // Unlike on writing, the bases are read inside UStreamableRead.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void DateTimeVariableInfo::UStreamableReset() {
  m_started = false;
  VariableInfo::UStreamableReset();
}

bool DateTimeVariableInfo::UStreamableWriteBases(std::ostream& os) { return VariableInfo::UStreamableStartWrite(os); }

bool DateTimeVariableInfo::UStreamableReadBases(std::istream& is) { return VariableInfo::UStreamableStartRead(is); }

bool DateTimeVariableInfo::UStreamableWrite(std::ostream& os) {
  const OvTimeUtl::TimeStruct& t = m_offset.GetTimeStruct();
  // The entry numbers 0 to 11 are the format: UStreamableRead looks each one up by the same
  // number, so renumbering makes stored records unreadable.
  OutputStreamDirectory dir(os, 12);
  const std::int16_t method = static_cast<std::int16_t>(m_parseMethod);
  WriteTwoBytes(&method, 1, dir.GetOutput(0));
  WriteBinaryString(m_parseFormat.GetString(), dir.GetOutput(1));
  WriteBinaryString(m_datasetFormat.GetString(), dir.GetOutput(2));
  // Widened to 32 bits and stored as entries 3 to 9 in this order; unset fields go out with their
  // marker value.
  const std::int32_t fields[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
  for (unsigned short k = 0; k < 7; ++k) WriteFourBytes(&fields[k], 1, dir.GetOutput(static_cast<unsigned short>(3 + k)));
  const std::int16_t timeType = static_cast<std::int16_t>(m_offset.GetTimeType());
  WriteTwoBytes(&timeType, 1, dir.GetOutput(10));
  const std::int16_t accuracy = static_cast<std::int16_t>(m_accuracy);
  WriteTwoBytes(&accuracy, 1, dir.GetOutput(11));
  // Closed before the state is tested, so a failure while finishing the directory counts in the
  // result.
  dir.Close();
  return os.good();
}

bool DateTimeVariableInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // Tested after the bases and before the directory is opened, so another version changes none of
  // this class's own fields.
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(is);
    std::int16_t method = static_cast<std::int16_t>(m_parseMethod);
    if (ReadDirEntryInt16(method, dir, 0, false)) m_parseMethod = static_cast<eParseType>(method);
    ReadDirEntryString(m_parseFormat, dir, 1, false);
    ReadDirEntryString(m_datasetFormat, dir, 2, false);
    // Starts from the current offset, so a field whose entry is absent keeps its value.
    OvTimeUtl::TimeStruct t = m_offset.GetTimeStruct();
    std::int32_t value = 0;
    // value is shared by the seven reads and keeps the previous entry's number when one fails, so
    // each assignment must depend on the result.
    if (ReadDirEntryInt32(value, dir, 3, false)) t.year = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 4, false)) t.month = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 5, false)) t.day = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 6, false)) t.hour = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 7, false)) t.minute = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 8, false)) t.second = static_cast<std::int16_t>(value);
    if (ReadDirEntryInt32(value, dir, 9, false)) t.millisecond = value;
    m_offset.Set(t);
    std::int16_t timeType = 0;
    if (ReadDirEntryInt16(timeType, dir, 10, false))
      m_offset.SetTimeType(static_cast<SimpDateTime::eTimeType>(timeType));
    std::int16_t accuracy = 0;
    // Cast without a range check; Decode prints the plain number for an unknown accuracy and
    // SecondsPerUnit answers 1.
    if (ReadDirEntryInt16(accuracy, dir, 11, false)) m_accuracy = static_cast<eTimeAccuracy>(accuracy);
    dir.Close();
  } catch (const OvStreamError&) {
    // Fields assigned before the exception keep their new values.
    return false;
  }
  return is.good();
}
