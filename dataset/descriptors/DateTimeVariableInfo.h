#pragma once
// A variable whose cells were imported as dates, times or date-times. A cell
// is stored as the time elapsed from the variable's offset (its zero point)
// to the cell's moment, in the variable's unit; Decode writes the moment
// again in the dataset format.
//
// Record "DTVI" version 1 after the "VIO" layers: a directory of capacity 12
// holding parse method, parse format, dataset format, the offset's year,
// month, day, hour, minute, second, milliseconds and time type, and the
// accuracy. Every entry is optional on reading.
#include <cstdint>
#include <vector>

#include "dataset/descriptors/VariableInfo.h"
#include "utilities/datetime/SimpDateTime.h"

class DateTimeVariableInfo : public VariableInfo {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum eParseType : std::int32_t {
    ParseLocale = 0,     // the user's locale date and time pictures
    ParseAsctime = 1,    // the asctime layout
    ParseCustom = 2,     // the variable's parse format
    ParseNone = 3        // every text encodes as NCNotAValue
  };

  // Unit of the stored values.
  enum eTimeAccuracy : std::int32_t {
    Year = 0,     // 360 days
    Month = 1,    // 30 days
    Day = 2,
    Hour = 3,
    Minute = 4,
    Second = 5,
    NotSet = 6    // Encode gives seconds, Decode the plain number
  };

  DateTimeVariableInfo();
  DateTimeVariableInfo(const CString& primaryID, eParseType method, const CString& parseFormat,
                       const CString& datasetFormat, const OvTimeUtl::SimpDateTime& offset,
                       eTimeAccuracy accuracy);
  DateTimeVariableInfo(const std::vector<CString>& ids, eParseType method, const CString& parseFormat,
                       const CString& datasetFormat, const OvTimeUtl::SimpDateTime& offset,
                       eTimeAccuracy accuracy);
  ~DateTimeVariableInfo() override;

  eParseType GetParseMethod() const { return m_parseMethod; }
  const CString& GetParseFormatString() const { return m_parseFormat; }
  const CString& GetDatasetFormat() const { return m_datasetFormat; }
  const OvTimeUtl::SimpDateTime& GetDateTimeOffset() const { return m_offset; }
  eTimeAccuracy GetTimeAccuracy() const { return m_accuracy; }
  void SetDatasetFormatString(const CString& format) { m_datasetFormat = format; }

  // The elapsed time from the offset to the moment the text names, in the
  // unit: -99 for an empty text the parser accepts, -1 when the offset or
  // the moment is empty, NCNotAValue for a text that cannot be parsed, for
  // a date the calendar cannot form and for a result that is no ordinary
  // float.
  float Encode(const char* text) const override;
  // Encode with the parse format given instead of the variable's method.
  float EncodeCustom(const CString& format, const char* text) const;
  // The moment offset + value in the dataset format; -99 gives the empty
  // text; accuracy NotSet and above give "%g". Fields the offset lacks give
  // elapsed counts: no year gives years from 0, no month or day months or
  // days from 0. Raises InvalidArgument when the calendar cannot form the
  // offset or the result.
  CString Decode(float value) const override;
  DateTimeVariableInfo* Clone() const override;

  // Seconds in one unit of the accuracy; 1 for NotSet and above.
  static double SecondsPerUnit(eTimeAccuracy accuracy);

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  DateTimeVariableInfo(const DateTimeVariableInfo& other);

  float EncodeParsed(const OvTimeUtl::SimpDateTime& moment, const char* text) const;

  bool m_started = false;
  eParseType m_parseMethod = ParseNone;
  CString m_parseFormat;
  CString m_datasetFormat;
  OvTimeUtl::SimpDateTime m_offset;
  eTimeAccuracy m_accuracy = NotSet;
};
