// Text lines through the archive: line ends as they were written come off,
// a last line without an end is read, and the end of the file is told.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CFile.h"

TEST(CArchiveText, LinesComeBackWithoutTheirEnds) {
  CMemFile file;
  {
    CArchive out(&file, CArchive::store);
    out.WriteString("one\r\n");
    out.WriteString("\ttwo\n\r\n");
    out.WriteString(std::string(600, 'x').c_str());
    out.WriteString("\r\nlast");
  }
  EXPECT_EQ(file.GetLength(), 5u + 5u + 2u + 600u + 6u);
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  CString line;
  const char* expected[] = {"one", "\ttwo", "", nullptr, "last"};
  for (const char* text : expected) {
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(std::string(line.GetString()), text ? std::string(text) : std::string(600, 'x'));
  }
  EXPECT_FALSE(in.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
}
