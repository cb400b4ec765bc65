#pragma once
// The version record of a project file ("NCVersionInfo"): which program
// created the project and which changed it last (application, user, time,
// application version, project-format version), and the project lock.
//
// The record is a list of keyed, typed entries, so that programs skip the
// entries they do not know. The lock keeps only a salted, slow hash of its
// password: the bytes of the file never hold the password, and checking one
// is CheckLockPassWord's job.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class OvStreamSource;

class ProjectVersion : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // The project-format version this program writes.
  static constexpr std::uint16_t CurrentProjectVersion = 5;

  // A record for a new project: the running program as creator and modifier.
  ProjectVersion();
  // Reads a record; the stream's state tells whether it could be read.
  explicit ProjectVersion(std::istream& is);
  ProjectVersion(const ProjectVersion& other) = default;
  ProjectVersion& operator=(const ProjectVersion& other) = default;
  ~ProjectVersion() override;

  // Creator and modifier texts "<unknown>", times and versions 0, no lock.
  void Clear();
  // Stamps the running program, user and time as the last modifier.
  void SetLastModified();

  // Locks the project with password (null or empty: unlocks it) and a hint
  // for the user, then stamps the modifier. Locking records who set the lock,
  // on which computer and when. Throws NCError when the hash cannot be made.
  void SetLockPassWord(const char* password, const char* hint);
  // Whether text is the lock's password; false when the project is not
  // locked or the stored hash is not one this program made.
  bool CheckLockPassWord(const char* text) const;
  bool IsLocked() const { return !lockPassWordHash.empty(); }
  const CString& GetPassWordHint() const { return passWordHint; }
  const CString& GetLocker() const { return locker; }
  const CString& GetLockerComputer() const { return lockerComputer; }
  std::int64_t GetLockTime() const { return lockTime; }

  const CString& GetCreatorApp() const { return creatorApp; }
  const CString& GetModifierApp() const { return modifierApp; }
  const CString& GetCreatorUser() const { return creatorUser; }
  const CString& GetModifierUser() const { return modifierUser; }
  std::uint32_t GetCreated() const { return created; }
  std::uint32_t GetModified() const { return modified; }
  std::uint16_t GetCreatorAppMajor() const { return creatorAppMajor; }
  std::uint16_t GetCreatorAppMinor() const { return creatorAppMinor; }
  std::uint16_t GetModifierAppMajor() const { return modifierAppMajor; }
  std::uint16_t GetModifierAppMinor() const { return modifierAppMinor; }
  std::uint16_t GetCreatorProjectVersion() const { return creatorProjectVersion; }
  std::uint16_t GetModifierProjectVersion() const { return modifierProjectVersion; }

  static const char* GetVersionInfoStreamName() { return "NCVersionInfo"; }
  // The record of a source, owned by the caller; null when the source has no
  // record or it cannot be read. A null source throws NCError.
  static ProjectVersion* GetProjectVersion(const OvStreamSource* source);
  // Whether the record of the source locks the project; a source without a
  // record is not locked.
  static bool IsPasswordProtected(const OvStreamSource* source);

  // The fixed keys of the lock entries.
  static const char* const LockPassWordKey;
  static const char* const LockerKey;
  static const char* const LockerComputerKey;
  static const char* const LockTimeKey;
  static const char* const PassWordHintKey;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
  bool UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

  // Key, type byte and value of one entry.
  static bool WriteBinaryString(const char* key, const char* value, std::ostream& os);
  static bool WriteFourBytes(const char* key, std::uint32_t value, std::ostream& os);
  static bool WriteTwoBytes(const char* key, std::uint16_t value, std::ostream& os);
  static bool WriteBlock(const char* key, const std::string& value, std::ostream& os);
  // The value of an entry whose key was read; the type byte is read first.
  // An entry of another type than expected is skipped and reads as false.
  static bool ReadBinaryString(CString& value, std::istream& is);
  static bool ReadFourBytes(std::uint32_t& value, std::istream& is);
  static bool ReadTwoBytes(std::uint16_t& value, std::istream& is);
  static bool ReadBlock(std::string& value, std::istream& is);
  // Skips the value of an entry of the given type byte.
  static bool SkipEntry(char type, std::istream& is);

private:
  CString creatorApp;
  CString modifierApp;
  CString creatorUser;
  CString modifierUser;
  std::uint32_t created = 0;
  std::uint32_t modified = 0;
  std::uint16_t creatorAppMajor = 0;
  std::uint16_t creatorAppMinor = 0;
  std::uint16_t modifierAppMajor = 0;
  std::uint16_t modifierAppMinor = 0;
  std::uint16_t creatorProjectVersion = 0;
  std::uint16_t modifierProjectVersion = 0;
  std::string lockPassWordHash;  // crypto_pwhash_str form, empty when unlocked
  CString locker;
  CString lockerComputer;
  std::uint32_t lockTime = 0;
  CString passWordHint;

  std::int16_t m_versionRead = 0;  // "PV" version of the stream this record came from
  bool m_pvStarted = false;
};
