/*
 * Checks how a ProjectVersion record is built, written to a stream, read back, locked with a
 * password and fetched from a source's streams. Most tests follow one path: a record becomes
 * bytes, the bytes are kept, altered or replaced, and a second record is read from them. Whether a
 * read or write was accepted is judged by the state of the stream, while a null source is reported
 * by an exception. Bytes that a ProjectVersion would not write itself, such as unknown keys or a
 * newer version, come from a small builder of the same layout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/testing/MemoryStreamSource.h"
#include "platform/ncutil/NCError.h"
#include "project/version/ProjectVersion.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// A failed write is recorded as a test failure, yet the bytes written so far are still returned,
// as EXPECT does not leave the function.
std::string VersionRecordBytes(const ProjectVersion& record) {
  std::ostringstream out(std::ios::binary);
  out << record;
  EXPECT_TRUE(out.good());
  return out.str();
}

// The flag is taken with good(), which also turns false once a read has hit the end of the data.
// True therefore means that the reader stopped at the end key without trying to read further.
std::unique_ptr<ProjectVersion> VersionRecordFrom(const std::string& bytes, bool* good = nullptr) {
  std::istringstream in(bytes, std::ios::binary);
  auto record = std::make_unique<ProjectVersion>(in);
  if (good != nullptr) *good = in.good();
  return record;
}

// Hand-made entries of the record's layout.
struct VersionRecordBuilder {
  std::ostringstream out{std::ios::binary};
  // Writes the tag with the chosen version, then the base record, whose version stays 1. Passing 2
  // gives the header of a newer layout.
  explicit VersionRecordBuilder(std::uint16_t version = 1) {
    WriteBinaryString("PV", out);
    WriteTwoBytes(&version, 1, out);
    WriteBinaryString("USB", out);
    const std::uint16_t one = 1;
    WriteTwoBytes(&one, 1, out);
  }
  // Writes no value after the type character, so a caller can leave an entry incomplete on
  // purpose.
  VersionRecordBuilder& Key(const char* key, char type) {
    WriteBinaryString(key, out);
    WriteBytes(&type, 1, out);
    return *this;
  }
  VersionRecordBuilder& Text(const char* key, const char* value) {
    Key(key, 's');
    WriteBinaryString(value, out);
    return *this;
  }
  VersionRecordBuilder& Four(const char* key, std::uint32_t value) {
    Key(key, '4');
    WriteFourBytes(&value, 1, out);
    return *this;
  }
  VersionRecordBuilder& Two(const char* key, std::uint16_t value) {
    Key(key, '2');
    WriteTwoBytes(&value, 1, out);
    return *this;
  }
  // The four-byte length goes ahead of the raw bytes, so a block may hold zero bytes.
  VersionRecordBuilder& Block(const char* key, const std::string& value) {
    Key(key, 'b');
    const std::uint32_t length = static_cast<std::uint32_t>(value.size());
    WriteFourBytes(&length, 1, out);
    WriteBytes(value.data(), static_cast<int>(value.size()), out);
    return *this;
  }
  // Adds the empty key that closes the entries and returns the bytes instead of the builder, which
  // ends the chain.
  std::string End() {
    WriteBinaryString("", out);
    return out.str();
  }
};

TEST(ProjectVersion, NewRecordDescribesTheRunningProgramAsCreatorAndModifier) {
  ProjectVersion record;
  EXPECT_EQ(record.GetCreatorApp(), OvSystemInfo::GetApplicationName());
  EXPECT_EQ(record.GetModifierUser(), OvSystemInfo::GetUserNameA());
  EXPECT_EQ(record.GetCreatorUser(), record.GetModifierUser());
  EXPECT_EQ(record.GetCreatorProjectVersion(), 5);
  EXPECT_EQ(record.GetModifierProjectVersion(), 5);
  // Both times must be equal, so they have to come from one reading of the clock; two readings
  // could differ.
  EXPECT_EQ(record.GetCreated(), record.GetModified());
  EXPECT_NE(record.GetModified(), 0u);
  EXPECT_FALSE(record.IsLocked());
  EXPECT_EQ(record.GetLockTime(), 0);
}

TEST(ProjectVersion, StreamBeginsWithTagAndBaseRecordAndRoundTrips) {
  ProjectVersion record;
  const std::string bytes = VersionRecordBytes(record);
  ASSERT_GE(bytes.size(), 13u);
  // The 13 bytes are a two-byte length 2, "PV", version 1, length 3, "USB" and version 1, low byte
  // first. The explicit size is needed because the literal holds zero bytes and would otherwise
  // end after its first character.
  EXPECT_EQ(bytes.substr(0, 13), std::string("\x02\x00PV\x01\x00\x03\x00USB\x01\x00", 13));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x00\x00", 2));
  bool good = false;
  auto back = VersionRecordFrom(bytes, &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(back->GetCreatorApp(), record.GetCreatorApp());
  EXPECT_EQ(back->GetModifierApp(), record.GetModifierApp());
  EXPECT_EQ(back->GetCreatorUser(), record.GetCreatorUser());
  EXPECT_EQ(back->GetModifierUser(), record.GetModifierUser());
  EXPECT_EQ(back->GetCreated(), record.GetCreated());
  EXPECT_EQ(back->GetModified(), record.GetModified());
  EXPECT_EQ(back->GetCreatorAppMajor(), record.GetCreatorAppMajor());
  EXPECT_EQ(back->GetModifierAppMinor(), record.GetModifierAppMinor());
  EXPECT_EQ(back->GetCreatorProjectVersion(), 5);
  EXPECT_FALSE(back->IsLocked());
  // Written again, the record gives the same bytes.
  EXPECT_EQ(VersionRecordBytes(*back), bytes);
}

TEST(ProjectVersion, LockAcceptsItsPasswordOnlyAndTheBytesDoNotHoldIt) {
  ProjectVersion record;
  record.SetLockPassWord("Tr0ub4dor&3", "horse");
  EXPECT_TRUE(record.IsLocked());
  EXPECT_EQ(record.GetPassWordHint(), CString("horse"));
  EXPECT_EQ(record.GetLocker(), OvSystemInfo::GetUserNameA());
  EXPECT_EQ(record.GetLockerComputer(), OvSystemInfo::GetComputerNameA());
  EXPECT_NE(record.GetLockTime(), 0);

  const std::string bytes = VersionRecordBytes(record);
  EXPECT_EQ(bytes.find("Tr0ub4dor&3"), std::string::npos);
  bool good = false;
  auto back = VersionRecordFrom(bytes, &good);
  ASSERT_TRUE(good);
  EXPECT_TRUE(back->IsLocked());
  EXPECT_TRUE(back->CheckLockPassWord("Tr0ub4dor&3"));
  // Differs from the password only in the case of its first letter.
  EXPECT_FALSE(back->CheckLockPassWord("tr0ub4dor&3"));
  EXPECT_FALSE(back->CheckLockPassWord(""));
  EXPECT_FALSE(back->CheckLockPassWord(nullptr));
  EXPECT_EQ(back->GetPassWordHint(), CString("horse"));
  EXPECT_EQ(back->GetLocker(), record.GetLocker());
  EXPECT_EQ(back->GetLockTime(), record.GetLockTime());

  // The same password locked twice is stored differently (salted).
  ProjectVersion other;
  other.SetLockPassWord("Tr0ub4dor&3", "horse");
  // Cuts out the encoded hash from its marker on. That form puts the parameters first, then the
  // salt and the hash, so different salts show within the slice. Comparing whole records would
  // prove little, since their times may differ too. Without the marker the result is empty, which
  // the check below catches.
  auto lockHash = [](const std::string& b) {
    const std::size_t at = b.find("$argon2id$");
    return at == std::string::npos ? std::string() : b.substr(at, 90);
  };
  EXPECT_FALSE(lockHash(bytes).empty());
  EXPECT_NE(lockHash(bytes), lockHash(VersionRecordBytes(other)));
}

TEST(ProjectVersion, EmptyPasswordUnlocksAndClearsTheLockFields) {
  ProjectVersion record;
  record.SetLockPassWord("pw", "hint");
  ASSERT_TRUE(record.IsLocked());
  // The cast gives both list elements the type const char*; a bare nullptr beside "" would leave
  // the list without a common type.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    // Locks again in each pass, or the second pass would start from a record that is already
    // unlocked.
    record.SetLockPassWord("pw", "hint");
    record.SetLockPassWord(empty, "ignored");
    EXPECT_FALSE(record.IsLocked());
    EXPECT_FALSE(record.CheckLockPassWord("pw"));
    EXPECT_EQ(record.GetLocker(), CString());
    EXPECT_EQ(record.GetLockerComputer(), CString());
    EXPECT_EQ(record.GetPassWordHint(), CString());
    EXPECT_EQ(record.GetLockTime(), 0);
  }
}

TEST(ProjectVersion, UnknownKeysOfEveryTypeAreSkipped) {
  // Each unknown entry has to be skipped by the size its type implies, and '?' carries no value at
  // all. Known entries follow the unknown ones, so a skip of the wrong length would spoil them.
  const std::string bytes = VersionRecordBuilder()
                                .Text("CreatorApp", "Maker")
                                .Text("FutureText", "abc")
                                .Four("Created", 1234567)
                                .Four("FutureFour", 7)
                                .Two("FutureTwo", 9)
                                .Block("FutureBlock", std::string("\x01\x02\x03", 3))
                                .Key("FutureOdd", '?')
                                .Two("CreatorProjectVersion", 4)
                                .Text(ProjectVersion::PassWordHintKey, "h")
                                .End();
  bool good = false;
  auto record = VersionRecordFrom(bytes, &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(record->GetCreatorApp(), CString("Maker"));
  EXPECT_EQ(record->GetCreated(), 1234567u);
  EXPECT_EQ(record->GetCreatorProjectVersion(), 4);
  // Fields without an entry read as "<unknown>" or 0, and a hint alone does not lock the record.
  EXPECT_EQ(record->GetModifierApp(), CString("<unknown>"));
  EXPECT_EQ(record->GetModifierProjectVersion(), 0);
  EXPECT_FALSE(record->IsLocked());
  EXPECT_EQ(record->GetPassWordHint(), CString("h"));
}

TEST(ProjectVersion, KnownKeyWithAnotherTypeKeepsTheStreamInStep) {
  // CreatorApp is text but comes here as a four-byte number. Its four bytes must be consumed and
  // dropped, or the next key would be read from the wrong place.
  const std::string bytes =
      VersionRecordBuilder().Four("CreatorApp", 5).Two("CreatorProjectVersion", 3).End();
  bool good = false;
  auto record = VersionRecordFrom(bytes, &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(record->GetCreatorApp(), CString("<unknown>"));
  EXPECT_EQ(record->GetCreatorProjectVersion(), 3);
}

TEST(ProjectVersion, DamagedRecordsDoNotRead) {
  const std::string whole = VersionRecordBytes(ProjectVersion());
  // The second case ends seven bytes after the 13-byte header. In the last one the block length is
  // formed by the two zero bytes of the end key and two of the ff bytes, 0xffff0000, with only two
  // bytes left to read.
  const std::string cases[] = {
      whole.substr(0, whole.size() - 1),  // no end key
      whole.substr(0, 20),
      std::string("\x02\x00PW\x01\x00", 6) + whole.substr(6),  // another tag
      VersionRecordBuilder().Key("FutureBlock", 'b').End(),     // block length runs into the end key
      VersionRecordBuilder().Key(ProjectVersion::LockPassWordKey, 'b').End() + std::string("\xff\xff\xff\x7f", 4),
  };
  for (const std::string& bytes : cases) {
    // Starts as true so that only the reader's result can make it false.
    bool good = true;
    VersionRecordFrom(bytes, &good);
    EXPECT_FALSE(good);
  }
}

TEST(ProjectVersion, RecordOfANewerLayoutIsNotWrittenBack) {
  bool good = false;
  auto record = VersionRecordFrom(VersionRecordBuilder(2).Text("CreatorApp", "Next").End(), &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(record->GetCreatorApp(), CString("Next"));
  std::ostringstream out(std::ios::binary);
  // Writing a record read with version 2 is refused through the state of the output stream, not by
  // an exception.
  out << *record;
  EXPECT_FALSE(out.good());
}

TEST(ProjectVersion, RecordOfASource) {
  MemoryStreamSource source;
  EXPECT_EQ(ProjectVersion::GetProjectVersion(&source), nullptr);
  EXPECT_FALSE(ProjectVersion::IsPasswordProtected(&source));

  ProjectVersion locked;
  locked.SetLockPassWord("pw", nullptr);
  source.Streams()[ProjectVersion::GetVersionInfoStreamName()] = VersionRecordBytes(locked);
  // The caller owns the returned record, hence the unique_ptr.
  std::unique_ptr<ProjectVersion> read(ProjectVersion::GetProjectVersion(&source));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->CheckLockPassWord("pw"));
  EXPECT_TRUE(ProjectVersion::IsPasswordProtected(&source));

  // Ten bytes end inside the base record's name, after "US". A damaged stream then gives the same
  // answers as an absent one: null and not protected.
  source.Streams()["NCVersionInfo"].resize(10);
  EXPECT_EQ(ProjectVersion::GetProjectVersion(&source), nullptr);
  EXPECT_FALSE(ProjectVersion::IsPasswordProtected(&source));

  try {
    ProjectVersion::GetProjectVersion(nullptr);
    ADD_FAILURE() << "no error for a null source";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why(), "Internal Error in ProjectVersion::GetProjectVersion.");
  }
}

TEST(ProjectVersion, ClearGivesUnknownCreatorAndModifier) {
  ProjectVersion record;
  record.SetLockPassWord("pw", "h");
  record.Clear();
  EXPECT_EQ(record.GetCreatorApp(), CString("<unknown>"));
  EXPECT_EQ(record.GetModifierUser(), CString("<unknown>"));
  EXPECT_EQ(record.GetCreated(), 0u);
  EXPECT_EQ(record.GetCreatorProjectVersion(), 0);
  EXPECT_FALSE(record.IsLocked());
  // Fills in only the modifier's side; the creator stays unknown after Clear.
  record.SetLastModified();
  EXPECT_EQ(record.GetCreatorApp(), CString("<unknown>"));
  EXPECT_EQ(record.GetModifierApp(), OvSystemInfo::GetApplicationName());
  EXPECT_EQ(record.GetModifierProjectVersion(), 5);
}

}  // namespace
