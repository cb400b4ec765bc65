#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fileimport/ImportHelper.h"
#include "worksheet/floatstring/B2TDataContainer.h"
#include "worksheet/floatstring/FloatString.h"
#include "worksheet/floatstring/FloatStringInterface.h"

// What a worksheet shows goes out through the import library's text writer
// and comes back through its reader into the free-standing container.
TEST(SheetDataRoundTripTest, WorksheetToTextFileToContainer) {
  FloatStringInterface sheet;
  sheet.SetSize(3, 2);
  sheet.SetCellValue(1, 1, "name");
  sheet.SetCellValue(2, 1, "1.5");
  sheet.SetCellValue(3, 1, "1000000");
  sheet.SetCellValue(1, 2, "other");
  sheet.SetCellValue(2, 2, "");
  sheet.SetCellValue(3, 2, "-2");
  const char* dir = std::getenv("TMPDIR");
  const std::string path =
      std::string(dir && *dir ? dir : "/tmp") + "/worksheet-roundtrip-" + std::to_string(::getpid()) + ".txt";

  ImportHelper helper;
  helper.SetVerboseMode(false, false);
  VWStoSpreadsheetData out(&sheet);
  // Save filter 3 is the text file.
  ASSERT_TRUE(helper.WriteSpreadsheetFile(path.c_str(), 3, &out, nullptr, nullptr));

  B2TDataContainer in;
  const std::string files = path + std::string(1, '\0') + std::string(1, '\0');
  // Open filter 18 is the text file.
  ASSERT_TRUE(helper.ReadSpreadsheetFile(files.c_str(), 18, &in, nullptr, nullptr, false));
  std::remove(path.c_str());
  ASSERT_EQ(in.GetNumberOfColumns(), 3);
  ASSERT_EQ(in.GetNumberOfRows(), 2);
  EXPECT_TRUE(in.IsString(1, 1));
  EXPECT_STREQ(in.GetStringData(1, 1), "name");
  EXPECT_TRUE(in.IsFloat(2, 1));
  EXPECT_EQ(in.GetFloatData(2, 1), 1.5f);
  EXPECT_STREQ(in.GetStringData(3, 1), "1000000");
  EXPECT_TRUE(in.GetMatrix()->IsInt64(3, 1));
  EXPECT_TRUE(in.IsMisVal(2, 2));
  EXPECT_EQ(in.GetFloatData(3, 2), -2.0f);
}
