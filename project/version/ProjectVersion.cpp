/*
 * Keeps the record of who created and last changed a project, with which program and when,
 * together with the data of a password lock, and moves it to and from a stream. An entry is a key,
 * a one-character type and a value, and an empty key ends the list, so the reader goes by key and
 * can step over entries it does not know. A started flag makes a second start in the same pass do
 * nothing until UStreamableReset. GetProjectVersion reads the record alone from an OvStreamSource.
 * The lock is kept as a libsodium password hash, not as the password.
 */
#include "project/version/ProjectVersion.h"

#include <sodium.h>

#include <cstring>
#include <ctime>
#include <istream>
#include <memory>
#include <ostream>

#include "platform/ncutil/NCError.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/system/OvSystemInfo.h"

OV_DEFINE_USTREAMABLE_DATA(ProjectVersion, 1, "PV")

const char* const ProjectVersion::LockPassWordKey = "LkQz7p";
// The key texts are part of the stored format, written by UStreamableWrite and compared in
// UStreamableRead. If one changed, entries already stored under it would count as unknown and be
// skipped, leaving their members cleared.
const char* const ProjectVersion::LockerKey = "LkQz7u";
const char* const ProjectVersion::LockerComputerKey = "LkQz7c";
const char* const ProjectVersion::LockTimeKey = "LkQz7t";
const char* const ProjectVersion::PassWordHintKey = "LkQz7h";

namespace {

// A stored block longer than this is no lock hash of any program: refusing it
// keeps a damaged length from allocating without bound.
constexpr std::uint32_t kMaxVersionBlockLength = 1u << 16;

std::uint32_t CurrentTime32() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))); }

bool ReadVersionTypeByte(char& type, std::istream& is) { return ::ReadBytes(&type, 1, is); }

}  // namespace

ProjectVersion::ProjectVersion() {
  // The modifier side is filled once and then copied, so a new record has the same time on both
  // sides; asking the clock twice could give two values.
  SetLastModified();
  creatorApp = modifierApp;
  creatorUser = modifierUser;
  created = modified;
  creatorAppMajor = modifierAppMajor;
  creatorAppMinor = modifierAppMinor;
  creatorProjectVersion = modifierProjectVersion;
}

// A constructor has no result to return, so a failed read shows in the state of the stream, which
// GetProjectVersion tests afterwards.
ProjectVersion::ProjectVersion(std::istream& is) { is >> *this; }

ProjectVersion::~ProjectVersion() = default;

void ProjectVersion::Clear() {
  creatorApp = modifierApp = creatorUser = modifierUser = "<unknown>";
  created = modified = 0;
  creatorAppMajor = creatorAppMinor = modifierAppMajor = modifierAppMinor = 0;
  creatorProjectVersion = modifierProjectVersion = 0;
  lockPassWordHash.clear();
  locker = lockerComputer = passWordHint = CString();
  lockTime = 0;
}

void ProjectVersion::SetLastModified() {
  modifierApp = OvSystemInfo::GetApplicationName();
  modifierUser = OvSystemInfo::GetUserNameA();
  int major = 0, minor = 0, build = 0, revision = 0;
  OvSystemInfo::GetApplicationVersion(major, minor, build, revision);
  modifierAppMajor = static_cast<std::uint16_t>(major);
  modifierAppMinor = static_cast<std::uint16_t>(minor);
  modified = CurrentTime32();
  modifierProjectVersion = CurrentProjectVersion;
}

void ProjectVersion::SetLockPassWord(const char* password, const char* hint) {
  const bool locking = password != nullptr && *password != '\0';
  std::string hash;
  if (locking) {
    // sodium_init may be called repeatedly and is negative only on failure. The hash is made in a
    // local before any member changes, so an exception leaves the record as it was.
    if (sodium_init() < 0) throw NCError(CString("The password library could not be initialised."));
    char stored[crypto_pwhash_STRBYTES];
    // The text made here holds the salt and the cost limits along with the hash, so nothing else
    // has to be stored for verifying. The salt is random: the same password gives another text
    // each time, and two hashes cannot be compared directly.
    if (crypto_pwhash_str(stored, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
      throw NCError(CString("The project lock could not be set: out of memory."));
    hash = stored;
  }
  lockPassWordHash = hash;
  // Has to run before the lock fields are set, since locker is copied from the modifierUser it
  // refreshes. Removing a lock counts as a change too.
  SetLastModified();
  if (locking) {
    passWordHint = hint != nullptr ? hint : "";
    lockTime = CurrentTime32();
    locker = modifierUser;
    lockerComputer = OvSystemInfo::GetComputerNameA();
  } else {
    locker = lockerComputer = passWordHint = CString();
    lockTime = 0;
  }
}

bool ProjectVersion::CheckLockPassWord(const char* text) const {
  // A record without a lock answers false for any text, so false alone does not tell a wrong
  // password from a missing lock.
  if (lockPassWordHash.empty() || text == nullptr) return false;
  if (sodium_init() < 0) return false;
  return crypto_pwhash_str_verify(lockPassWordHash.c_str(), text, std::strlen(text)) == 0;
}

ProjectVersion* ProjectVersion::GetProjectVersion(const OvStreamSource* source) {
  if (source == nullptr) throw NCError(CString("Internal Error in ProjectVersion::GetProjectVersion."));
  std::unique_ptr<std::istream> in(source->GetIStream(GetVersionInfoStreamName()));
  if (!in) return nullptr;
  auto record = std::make_unique<ProjectVersion>(*in);
  // A record whose reading failed is freed by the unique_ptr and reported as null, like a missing
  // stream; on success the caller becomes the owner.
  if (!in->good()) return nullptr;
  return record.release();
}

bool ProjectVersion::IsPasswordProtected(const OvStreamSource* source) {
  std::unique_ptr<ProjectVersion> record(GetProjectVersion(source));
  return record && record->IsLocked();
}

bool ProjectVersion::UStreamableStartWrite(std::ostream& os) {
  if (m_pvStarted) return true;
  m_pvStarted = true;
  // A record read from a newer layout would lose what this program does not
  // know; it is not written back.
  if (m_versionRead > GetMyUStreamVersionNumber()) return false;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool ProjectVersion::UStreamableStartRead(std::istream& is) {
  if (m_pvStarted) return true;
  m_pvStarted = true;
  if (!MyStreamableData.Check(is)) return false;
  // Kept for UStreamableStartWrite: a record read with version 2 by a program whose own number is
  // 1 is refused there before anything is written.
  m_versionRead = GetUStreamVersionNumber();
  return UStreamableRead(is);
}

void ProjectVersion::UStreamableReset() {
  // While the flag stays set, starting another read or write returns true without touching the
  // stream, so a reset has to come between two passes.
  m_pvStarted = false;
  UStreamBase::UStreamableReset();
}

bool ProjectVersion::UStreamableWrite(std::ostream& os) {
  WriteBinaryString("CreatorApp", creatorApp, os);
  WriteBinaryString("ModifierApp", modifierApp, os);
  WriteBinaryString("CreatorUser", creatorUser, os);
  WriteBinaryString("ModifierUser", modifierUser, os);
  WriteFourBytes("Created", created, os);
  WriteFourBytes("Modified", modified, os);
  WriteTwoBytes("CreatorAppMajor", creatorAppMajor, os);
  WriteTwoBytes("CreatorAppMinor", creatorAppMinor, os);
  WriteTwoBytes("ModifierAppMajor", modifierAppMajor, os);
  WriteTwoBytes("ModifierAppMinor", modifierAppMinor, os);
  WriteTwoBytes("CreatorProjectVersion", creatorProjectVersion, os);
  WriteTwoBytes("ModifierProjectVersion", modifierProjectVersion, os);
  WriteBlock(LockPassWordKey, lockPassWordHash, os);
  WriteBinaryString(LockerKey, locker, os);
  WriteBinaryString(LockerComputerKey, lockerComputer, os);
  WriteFourBytes(LockTimeKey, lockTime, os);
  WriteBinaryString(PassWordHintKey, passWordHint, os);
  // The end mark: UStreamableRead stops at an empty key, so no entry may use one.
  return ::WriteBinaryString("", os);
}

bool ProjectVersion::UStreamableRead(std::istream& is) {
  // Entries may be missing, so the members get defined values first. Their order is free, and a
  // repeated key overwrites the earlier value.
  Clear();
  if (!UStreamableReadBases(is)) return false;
  std::string key;
  for (;;) {
    if (!::ReadBinaryString(key, is)) return false;
    if (key.empty()) break;
    bool ok = true;
    if (key == "CreatorApp") ok = ReadBinaryString(creatorApp, is);
    else if (key == "ModifierApp") ok = ReadBinaryString(modifierApp, is);
    else if (key == "CreatorUser") ok = ReadBinaryString(creatorUser, is);
    else if (key == "ModifierUser") ok = ReadBinaryString(modifierUser, is);
    else if (key == "Created") ok = ReadFourBytes(created, is);
    else if (key == "Modified") ok = ReadFourBytes(modified, is);
    else if (key == "CreatorAppMajor") ok = ReadTwoBytes(creatorAppMajor, is);
    else if (key == "CreatorAppMinor") ok = ReadTwoBytes(creatorAppMinor, is);
    else if (key == "ModifierAppMajor") ok = ReadTwoBytes(modifierAppMajor, is);
    else if (key == "ModifierAppMinor") ok = ReadTwoBytes(modifierAppMinor, is);
    else if (key == "CreatorProjectVersion") ok = ReadTwoBytes(creatorProjectVersion, is);
    else if (key == "ModifierProjectVersion") ok = ReadTwoBytes(modifierProjectVersion, is);
    else if (key == LockPassWordKey) ok = ReadBlock(lockPassWordHash, is);
    else if (key == LockerKey) ok = ReadBinaryString(locker, is);
    else if (key == LockerComputerKey) ok = ReadBinaryString(lockerComputer, is);
    else if (key == LockTimeKey) ok = ReadFourBytes(lockTime, is);
    else if (key == PassWordHintKey) ok = ReadBinaryString(passWordHint, is);
    else {
      // An unknown key still carries its type, which lets SkipEntry find the start of the next
      // key.
      char type = 0;
      ok = ReadVersionTypeByte(type, is) && SkipEntry(type, is);
    }
    // A known key with a value of another type was skipped whole: its member
    // keeps the cleared value and the stream stays in step.
    if (!ok && !is.good()) return false;
  }
  return is.good();
}

bool ProjectVersion::WriteBinaryString(const char* key, const char* value, std::ostream& os) {
  const char type = 's';
  // Inside the class the plain name means this member, which adds a key and a type; the :: picks
  // the free function that writes a bare string.
  return ::WriteBinaryString(key, os) && ::WriteBytes(&type, 1, os) && ::WriteBinaryString(value, os);
}

bool ProjectVersion::WriteFourBytes(const char* key, std::uint32_t value, std::ostream& os) {
  const char type = '4';
  return ::WriteBinaryString(key, os) && ::WriteBytes(&type, 1, os) && ::WriteFourBytes(&value, 1, os);
}

bool ProjectVersion::WriteTwoBytes(const char* key, std::uint16_t value, std::ostream& os) {
  const char type = '2';
  return ::WriteBinaryString(key, os) && ::WriteBytes(&type, 1, os) && ::WriteTwoBytes(&value, 1, os);
}

bool ProjectVersion::WriteBlock(const char* key, const std::string& value, std::ostream& os) {
  // The block counts the text's terminator, as stored texts of this kind do.
  const char type = 'b';
  // A text of 5 characters is stored as length 6 and 6 bytes. An empty hash becomes a block of
  // length 1 and reads back as empty.
  const std::uint32_t length = static_cast<std::uint32_t>(value.size() + 1);
  return ::WriteBinaryString(key, os) && ::WriteBytes(&type, 1, os) && ::WriteFourBytes(&length, 1, os) &&
         ::WriteBytes(value.c_str(), static_cast<int>(length), os);
}

bool ProjectVersion::ReadBinaryString(CString& value, std::istream& is) {
  char type = 0;
  if (!ReadVersionTypeByte(type, is)) return false;
  if (type != 's') {
    // False is returned even when the skip works, so the caller has to look at the stream: if it
    // is still good, the entry was merely skipped.
    SkipEntry(type, is);
    return false;
  }
  return ::ReadBinaryString(value, is);
}

bool ProjectVersion::ReadFourBytes(std::uint32_t& value, std::istream& is) {
  char type = 0;
  if (!ReadVersionTypeByte(type, is)) return false;
  if (type != '4') {
    SkipEntry(type, is);
    return false;
  }
  return ::ReadFourBytes(&value, 1, is);
}

bool ProjectVersion::ReadTwoBytes(std::uint16_t& value, std::istream& is) {
  char type = 0;
  if (!ReadVersionTypeByte(type, is)) return false;
  // Widths are not converted: a CreatorAppMajor entry stored with type '4' is skipped and the
  // member stays 0.
  if (type != '2') {
    SkipEntry(type, is);
    return false;
  }
  return ::ReadTwoBytes(&value, 1, is);
}

bool ProjectVersion::ReadBlock(std::string& value, std::istream& is) {
  char type = 0;
  if (!ReadVersionTypeByte(type, is)) return false;
  if (type != 'b') {
    SkipEntry(type, is);
    return false;
  }
  std::uint32_t length = 0;
  if (!::ReadFourBytes(&length, 1, is)) return false;
  if (length > kMaxVersionBlockLength) {
    // Returning false alone would look like a skipped entry, and reading would go on in the middle
    // of the block; the failbit makes UStreamableRead give up. A length of 65536 is still
    // accepted, 65537 is not.
    is.setstate(std::ios::failbit);
    return false;
  }
  std::string bytes(length, '\0');
  if (length > 0 && !::ReadBytes(bytes.data(), static_cast<int>(length), is)) return false;
  // The text ends at its terminator.
  value.assign(bytes.c_str());
  return true;
}

bool ProjectVersion::SkipEntry(char type, std::istream& is) {
  switch (type) {
    case '2': {
      std::uint16_t ignored = 0;
      return ::ReadTwoBytes(&ignored, 1, is);
    }
    case '4': {
      std::uint32_t ignored = 0;
      return ::ReadFourBytes(&ignored, 1, is);
    }
    case 'b': {
      std::uint32_t length = 0;
      if (!::ReadFourBytes(&length, 1, is)) return false;
      if (length > kMaxVersionBlockLength) {
        is.setstate(std::ios::failbit);
        return false;
      }
      is.ignore(length);
      // ignore reports an early end through eofbit alone; comparing the count marks a short skip
      // as a failure.
      if (static_cast<std::uint32_t>(is.gcount()) != length) is.setstate(std::ios::failbit);
      return is.good();
    }
    case 's': {
      std::string ignored;
      return ::ReadBinaryString(ignored, is);
    }
    default:
      return is.good();
  }
}
