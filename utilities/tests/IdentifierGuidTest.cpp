#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CFile.h"
#include "utilities/identifiers/OvGuid.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamWriter.h"

namespace {

const char* const kText = "6b29fc40-ca47-1067-b31d-00dd010662da";
// The record of kText: the three numbers little-endian, then the bytes.
const unsigned char kRecord[16] = {0x40, 0xFC, 0x29, 0x6B, 0x47, 0xCA, 0x67, 0x10,
                                   0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};

std::string RecordBytes() { return std::string(reinterpret_cast<const char*>(kRecord), 16); }

}  // namespace

TEST(IdentifierGuid, TextFormsAndEmptiness) {
  EXPECT_TRUE(OvGuid().IsEmpty());
  EXPECT_STREQ(OvGuid().ToString(), "00000000-0000-0000-0000-000000000000");
  const OvGuid parsed(kText);
  EXPECT_FALSE(parsed.IsEmpty());
  EXPECT_STREQ(parsed.ToString(), kText);
  EXPECT_EQ(OvGuid("6B29FC40-CA47-1067-B31D-00DD010662DA"), parsed);
  EXPECT_TRUE(OvGuid("not an identifier").IsEmpty());
  EXPECT_TRUE(OvGuid(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_TRUE(OvGuid(static_cast<const GUID*>(nullptr)).IsEmpty());

  OvGuid copy(static_cast<const GUID*>(parsed));
  EXPECT_EQ(copy, parsed);
  copy.Empty();
  EXPECT_TRUE(copy.IsEmpty());

  const OvGuid fresh = OvGuid::NewID();
  EXPECT_EQ(fresh.ToString().GetLength(), 36);
  EXPECT_NE(fresh, OvGuid::NewID());
  EXPECT_EQ(OvGuid(fresh.ToString()), fresh);
}

TEST(IdentifierGuid, OrderFollowsTheNumbers) {
  const OvGuid a("00000002-0000-0000-0000-000000000000");
  const OvGuid b("00000100-0000-0000-0000-000000000000");
  const OvGuid c("00000100-0000-0000-0000-000000000001");
  EXPECT_TRUE(a < b && b < c && a <= a && c > a && c >= b && a != b);
  std::map<OvGuid, int> byId{{c, 3}, {a, 1}, {b, 2}};
  int expected = 1;
  for (const auto& entry : byId) EXPECT_EQ(entry.second, expected++);
}

TEST(IdentifierGuid, StreamRecordLayoutAndRoundTrip) {
  std::ostringstream out;
  OvGuid(kText).Write(out);
  EXPECT_EQ(out.str(), RecordBytes());

  std::istringstream in(RecordBytes() + "tail");
  const OvGuid read(in);
  EXPECT_STREQ(read.ToString(), kText);
  EXPECT_EQ(in.tellg(), 16);

  std::stringstream both;
  StreamWriter writer(both);
  const OvGuid id = OvGuid::NewID();
  id.Write(writer);
  id.Write(writer);
  StreamReader reader(both);
  OvGuid first(reader), second;
  second.Read(reader);
  EXPECT_EQ(first, id);
  EXPECT_EQ(second, id);
}

TEST(IdentifierGuid, ShortRecordRaisesAndLeavesTheValue) {
  std::istringstream in(RecordBytes().substr(0, 10));
  OvGuid id(kText);
  EXPECT_THROW(id.Read(in), StreamException);
  EXPECT_STREQ(id.ToString(), kText);
  std::istringstream empty;
  EXPECT_THROW(OvGuid fromNothing(empty), StreamException);
}

TEST(IdentifierGuid, ArchiveOperatorsUseTheSameRecord) {
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    store << *static_cast<const GUID*>(OvGuid(kText));
    store.Close();
  }
  ASSERT_EQ(file.Data().size(), 16u);
  EXPECT_EQ(std::string(file.Data().begin(), file.Data().end()), RecordBytes());

  file.SeekToBegin();
  CArchive load(&file, CArchive::load);
  GUID guid{};
  load >> guid;
  EXPECT_STREQ(OvGuid(guid).ToString(), kText);
}
