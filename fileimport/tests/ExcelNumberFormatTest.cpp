// Which number formats make a workbook's day numbers dates: the built-in
// identifiers and the codes that writers give their own formats.
#include <gtest/gtest.h>

#include "fileimport/excel/ExcelNumberFormat.h"

namespace {

TEST(ExcelNumberFormat, AFormatMadeOfDateAndTimeCodesIsADate) {
  const struct {
    const char* code;
    bool date;
  } cases[] = {
      {"yyyy-mm-dd h:mm:ss", true},   // openpyxl's default for a datetime
      {"yyyy-mm-dd", true},           // xlsxwriter's usual date format
      {"mm-dd-yy", true},             // built-in 14 written out
      {"m/d/yy h:mm", true},          // built-in 22
      {"[$-409]d-mmm-yy;@", true},    // a locale tag and a text section
      {"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", true},
      {"DD/MM/YYYY", true},           // codes in capitals
      {"[h]:mm:ss", true},            // elapsed time
      {"mm:ss.0", true},              // tenths of a second: built-in 47
      {"h:mm AM/PM", true},
      {"\"Day \"d", true},            // literal text beside a code
      {"[Red]yyyy-mm-dd", true},
      {"d", true},
      {"0.00", false},
      {"#,##0", false},
      {"\"d\"0", false},              // the letter only inside quotes
      {"\\d\\a\\y\\s 0", false},      // or escaped
      {"[Red]0.0", false},
      {"0.00 \"days\"", false},
      {"0.00_h", false},              // room for an h, no hour
      {"#,##0.00 [$\xE2\x82\xAC-407]", false},
      {"0.00 h", false},              // a digit placeholder: no date
      {"0.00E+00", false},
      {"General", false},
      {"@", false},
      {";;;", false},
      {"", false},
      {"0.00;[Red]-0.00;\"-\";@", false},
      {"\"unclosed", false},
      {"[unclosed", false},
  };
  for (const auto& c : cases) EXPECT_EQ(excelformat::IsDateFormat(c.code), c.date) << c.code;
}

TEST(ExcelNumberFormat, BuiltInDateFormatsAre14To22And45To47) {
  for (int id = 0; id < 200; ++id)
    EXPECT_EQ(excelformat::IsBuiltInDateFormat(id), (id >= 14 && id <= 22) || (id >= 45 && id <= 47)) << id;
}

}  // namespace
