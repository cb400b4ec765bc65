/*
 * Makes the temporary files of a save and clears away those that a killed process left. Creation
 * writes and syncs a locked record naming the temporary and its owners, then makes the file, then
 * appends the file's identity to the record. Finishing runs the other way round, file first and
 * record last, so a kill in between still leaves a record to work from. Cleaning takes each record
 * whose lock is free, checks the named file against it and removes both. Within the process, a
 * mutex guards the list of temporaries under way, through which a replacing file's identity
 * reaches the right record.
 */
#include "streams/compound/SaveTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include "streams/compound/FileSync.h"
#include "utilities/log/Log.h"

namespace {

// ParseRecord compares this line whole, newline included, so a record with any other first line
// counts as incomplete.
const char kRecordHead[] = "ozmira save temporary 1\n";
const char kRecordPrefix[] = "save-";
constexpr int kNameTries = 100;

// A path without a slash is returned whole; one that ends in a slash gives an empty name.
std::string FileNameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder of the user's alone, made when missing; false when the place is
// taken by something else.
bool OwnFolder(const std::string& path) {
  // EEXIST is not yet a failure: the lstat below decides whether what stands there will do. As
  // lstat does not follow links, a symbolic link to a folder is refused, and so is another user's
  // folder.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Joins root and parts and makes the folders from the top down. The last one must pass OwnFolder;
// those above may be links to folders or belong to others. out is set only on success, so the
// caller can try its next place with the same string. root must begin with a slash and parts must
// not be empty.
bool OwnFolderPath(const std::string& root, const std::vector<std::string>& parts, std::string& out) {
  // The folders above our own may be shared ones (a state folder made by
  // another program): they need only be real folders, made when missing.
  std::vector<std::string> all;
  // Splits root at its slashes, dropping empty pieces: "/a//b/" gives "a" and "b". The search
  // starts at 1, past the leading slash.
  for (std::string::size_type at = 1; at <= root.size();) {
    const std::string::size_type slash = root.find('/', at);
    const std::string::size_type end = slash == std::string::npos ? root.size() : slash;
    if (end > at) all.push_back(root.substr(at, end - at));
    at = end + 1;
  }
  all.insert(all.end(), parts.begin(), parts.end());
  std::string path;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    path += "/" + all[i];
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // Another process may make the folder between the stat above and this call, hence EEXIST is
    // let through and the second stat has the last word.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  path += "/" + all.back();
  if (!OwnFolder(path)) return false;
  out = path;
  return true;
}

// Where the records are kept: the user's state folder, which a restart does
// not empty; the per-user temporary folder when there is none.
std::string RecordFolder() {
  std::string folder;
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over, as is a place where the folders cannot be made; the search
  // then goes on to HOME.
  if (state != nullptr && state[0] == '/' && OwnFolderPath(state, {"ozmira", "save-temporaries"}, folder))
    return folder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' &&
      OwnFolderPath(home, {".local", "state", "ozmira", "save-temporaries"}, folder))
    return folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The user's number keeps users apart in a shared folder: for user 1000 and no TMPDIR the
  // records go to /tmp/ozmira-1000/save-temporaries. OwnFolder then refuses that name if someone
  // else took it first.
  const std::string own = base + "/ozmira-" + std::to_string(static_cast<unsigned long>(::geteuid()));
  // An empty result means no place for records: Create then works without one, and RemoveLeftovers
  // has nothing to look through.
  if (!OwnFolder(own)) return std::string();
  folder = own + "/save-temporaries";
  return OwnFolder(folder) ? folder : std::string();
}

std::string RandomSuffix() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes))) {
    // Without the kernel's numbers the name need only differ; O_EXCL keeps
    // it from taking another's file.
    static unsigned counter = 0;
    // Process number and counter make names differ between processes and between calls. Unsigned
    // arithmetic wraps, and the largest shift is 25, below the width of the 32-bit seed.
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
    for (std::size_t i = 0; i < sizeof(bytes); ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string suffix;
  // The modulus is 62, which leaves out the string's closing null: byte 200 gives 200 - 186 = 14,
  // the letter O.
  for (unsigned char b : bytes) suffix += letters[b % (sizeof(letters) - 1)];
  return suffix;
}

// Must accept whatever RandomSuffix can make. A letter added there and not here would make the
// cleaner drop the record yet leave the file.
bool IsSuffix(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Nine letters, one capital from A to Y and the ending make 14 characters, as in "tarvoptmpC.otp".
bool IsCompactionName(const std::string& name) {
  return name.size() == 14 && name.compare(0, 9, "tarvoptmp") == 0 && name[9] >= 'A' && name[9] <= 'Y' &&
         name.compare(10, 4, ".otp") == 0;
}

// The names a save gives its temporaries for the file owner: "." + its
// name + "." + six letters or digits beside it, or, for a compaction, a
// "tarvoptmp" name beside it.
bool IsTemporaryNameFor(const std::string& temp, const std::string& owner) {
  // Folders are compared as text, which works because both paths were put through CanonicalName
  // before they were recorded.
  if (filesync::DirectoryOf(temp) != filesync::DirectoryOf(owner)) return false;
  const std::string name = FileNameOf(temp);
  if (IsCompactionName(name)) return true;
  const std::string ownerName = FileNameOf(owner);
  // The 8 is two dots and six suffix characters. For the owner "plan.otp", 8 long,
  // ".plan.otp.Ab3xYz" is 16 long, its second dot is at index 9 and the suffix starts at 10.
  return name.size() == ownerName.size() + 8 && name[0] == '.' && name.compare(1, ownerName.size(), ownerName) == 0 &&
         name[ownerName.size() + 1] == '.' && IsSuffix(name.substr(ownerName.size() + 2));
}

// The length goes before the value because a file name may itself hold blanks or newlines:
// "/a/b.c" is written as "temp 6 /a/b.c".
void AppendField(std::string& text, const char* key, const std::string& value) {
  text += key;
  text += ' ';
  text += std::to_string(value.size());
  text += ' ';
  text += value;
  text += '\n';
}

// temp and owners may be partly filled while complete is false; the cleaner acts on temp only when
// complete is set.
struct Record {
  bool complete = false;
  std::string temp;
  std::vector<std::string> owners;
  std::vector<SaveTemporary::Identity> identities;
};

// Reads what the record says; a record cut short by a kill is incomplete,
// and then no temporary was made for it.
Record ParseRecord(const std::string& text) {
  Record record;
  const std::size_t headLength = sizeof(kRecordHead) - 1;
  if (text.compare(0, headLength, kRecordHead) != 0) return record;
  std::size_t at = headLength;
  // Reads one field at the position at and moves on only when the whole field is there. A failed
  // try leaves at where it was, so the owner loop can end on "end" and the check after it still
  // sees that line.
  auto field = [&](const std::string& key, std::string& value) {
    if (text.compare(at, key.size() + 1, key + " ") != 0) return false;
    std::size_t p = at + key.size() + 1;
    std::size_t length = 0;
    bool digits = false;
    // Digits are taken only while the value is below 1 << 20, so length cannot overflow; a further
    // digit then fails the test for the blank.
    while (p < text.size() && text[p] >= '0' && text[p] <= '9' && length < (1u << 20)) {
      length = length * 10 + static_cast<std::size_t>(text[p++] - '0');
      digits = true;
    }
    if (!digits || p >= text.size() || text[p] != ' ' || p + 1 + length >= text.size() ||
        text[p + 1 + length] != '\n')
      return false;
    value = text.substr(p + 1, length);
    at = p + 2 + length;
    return true;
  };
  if (!field("temp", record.temp) || record.temp.empty()) return record;
  std::string owner;
  while (field("owner", owner)) record.owners.push_back(owner);
  // "end" is written last, so its absence shows that the record was cut short. A record without
  // owners is treated the same way.
  if (text.compare(at, 4, "end\n") != 0 || record.owners.empty()) return record;
  at += 4;
  record.complete = true;
  // Identities noted after the record was made; a line cut short is not one.
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    unsigned long long device = 0, inode = 0, nanoseconds = 0;
    long long seconds = 0;
    int born = 0;
    char tail = 0;
    // The sixth conversion picks up the character after the last number; requiring a newline there
    // rejects a line with anything further on it. The order of the numbers must stay that of
    // AddIdentity.
    if (std::sscanf(text.c_str() + at, "identity %llu %llu %d %lld %llu%c", &device, &inode, &born, &seconds,
                    &nanoseconds, &tail) == 6 &&
        tail == '\n') {
      SaveTemporary::Identity identity;
      identity.device = device;
      identity.inode = inode;
      identity.born = born != 0;
      identity.bornSeconds = seconds;
      identity.bornNanoseconds = static_cast<std::uint32_t>(nanoseconds);
      record.identities.push_back(identity);
    }
    at = end + 1;
  }
  return record;
}

// Reads by offset, leaving the descriptor's own position alone. The size is tested after each
// piece is added, so the text can pass the limit by up to one buffer.
std::string ReadRecordText(int fd) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof(buffer), offset);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
    if (text.size() > (1u << 22)) break;  // no record of ours is this long
  }
  return text;
}

// pwrite may take only part of the text, so the loop goes on from done. A call broken off by a
// signal is repeated; a result of zero counts as failure, which keeps the loop from running
// forever.
bool WriteAllAt(int fd, const std::string& text, off_t offset) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary a record names is removed when it is still what the
// record's writer made; a user's file that has since taken the name stays.
void RemoveRecordedTemporary(const Record& record) {
  // Every test must pass before the unlink; a return on the way leaves the file, though the caller
  // still drops the record. lstat looks at the name itself, so a link put there is not a regular
  // file and stays.
  struct stat st {};
  if (::lstat(record.temp.c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  bool named = false;
  // The record's word alone is not enough: the name must also fit one of the owners.
  for (const std::string& owner : record.owners) named = named || IsTemporaryNameFor(record.temp, owner);
  if (!named) return;
  SaveTemporary::Identity now;
  if (!SaveTemporary::IdentityOf(-1, record.temp.c_str(), now)) return;
  bool same = false;
  // One match is enough, since a record gathers several identities when NoteReplacement announced
  // files to be renamed onto the temporary.
  for (const SaveTemporary::Identity& identity : record.identities) same = same || identity.Matches(now);
  // Killed between making the file and noting it: nothing was written yet.
  if (record.identities.empty()) same = st.st_size == 0;
  if (!same) return;
  if (::unlink(record.temp.c_str()) == 0)
    Log::WriteMessage("SaveTemporary", "RemoveLeftoversOf",
                      ("The file " + record.temp + " that an interrupted save left was removed.").c_str(),
                      Log::Information);
}

// The temporaries this process has under way, for NoteReplacement.
std::mutex& LiveMutex() {
  // A static inside a function is built on first use, so it is ready even for a caller that runs
  // during static initialisation.
  static std::mutex mutex;
  return mutex;
}

// Holds plain pointers without owning them; use it only under LiveMutex. Finish, which the
// destructor calls, takes an object out before it dies.
std::vector<SaveTemporary*>& Live() {
  static std::vector<SaveTemporary*> live;
  return live;
}

}  // namespace

// Must run before the rename, while the file is still at replacement; a rename keeps the inode, so
// the identity noted here fits the file at path afterwards. The lock is held across AddIdentity so
// that Finish in another thread cannot retire the object meanwhile. With no temporary under way at
// path, nothing happens.
void SaveTemporary::NoteReplacement(const std::string& path, const std::string& replacement) {
  Identity identity;
  if (!IdentityOf(-1, replacement.c_str(), identity)) return;
  const std::string canonical = CanonicalName(path);
  std::lock_guard<std::mutex> hold(LiveMutex());
  for (SaveTemporary* temporary : Live())
    if (temporary->m_path == canonical) temporary->AddIdentity(identity);
}

mode_t SaveTemporary::ModeReplacing(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  // The file-creation mask read without changing it (changing it, even for
  // a moment, would affect files other threads create meanwhile).
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, 6, "Umask:") == 0) mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 0666 & ~mask;
}

// The time of making counts only when both sides have it; otherwise device and inode decide alone.
bool SaveTemporary::Identity::Matches(const Identity& other) const {
  if (device != other.device || inode != other.inode) return false;
  return !born || !other.born || (bornSeconds == other.bornSeconds && bornNanoseconds == other.bornNanoseconds);
}

// Uses fd when it is not negative, and path is then not looked at and may be null; otherwise the
// name itself is examined without following a link.
bool SaveTemporary::IdentityOf(int fd, const char* path, Identity& identity) {
  struct stat st {};
  if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::lstat(path, &st) != 0) return false;
  identity = Identity();
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  struct statx sx {};
  const int got = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx)
                          : ::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx);
  // statx can succeed without knowing the time of making, so the mask has to be checked. Lacking
  // it is no failure: born stays false and the result is still true.
  if (got == 0 && (sx.stx_mask & STATX_BTIME) != 0) {
    identity.born = true;
    identity.bornSeconds = sx.stx_btime.tv_sec;
    identity.bornNanoseconds = sx.stx_btime.tv_nsec;
  }
  return true;
}

// Only the folder is resolved, since the file itself may not exist yet. When the folder cannot be
// resolved, path comes back unchanged. Records, owners and live paths are compared as text, so
// they must all pass through here.
std::string SaveTemporary::CanonicalName(const std::string& path) {
  const std::string folder = filesync::DirectoryOf(path);
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  std::free(resolved);
  if (result.empty() || result.back() != '/') result += '/';
  return result + FileNameOf(path);
}

SaveTemporary::~SaveTemporary() { Finish(); }

int SaveTemporary::CreateBeside(const std::string& folder, const std::string& name,
                                const std::vector<std::string>& owners) {
  return Create(folder, std::string(), name, owners);
}

int SaveTemporary::CreateAt(const std::string& path, const std::vector<std::string>& owners) {
  return Create(filesync::DirectoryOf(path), FileNameOf(path), std::string(), owners);
}

// An empty fixedName asks for random names built from name, otherwise that one name is tried once.
// On success the object is in the live list and the caller has the descriptor; Finish does not
// close it.
int SaveTemporary::Create(const std::string& folder, const std::string& fixedName, const std::string& name,
                          const std::vector<std::string>& owners) {
  // Lets one object serve several saves in turn: an earlier temporary still at its place is
  // removed, and its record with it.
  Finish();
  m_owners.clear();
  for (const std::string& owner : owners) m_owners.push_back(CanonicalName(owner));

  // The record first, locked, and still in its folder once locked (a
  // cleaner may have taken an empty one away in between).
  const std::string records = RecordFolder();
  if (!records.empty()) {
    for (int attempt = 0; attempt < 10 && m_record < 0; ++attempt) {
      std::string pattern = records + "/" + kRecordPrefix + "XXXXXX";
      // mkostemp writes the chosen name into pattern. O_CLOEXEC keeps a program started meanwhile
      // from inheriting the descriptor, and with it the lock that says the writer lives.
      const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd < 0) break;
      struct stat st {};
      // A cleaner may lock the new record first; this call then waits, and a link count of zero
      // shows that the record was removed in the meantime, so another is made.
      if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        continue;
      }
      m_record = fd;
      m_recordPath = pattern;
    }
  }
  if (m_record < 0)
    Log::WriteMessage("SaveTemporary", "Create",
                      "No record of the save's temporary file could be kept; should the save be interrupted, the "
                      "file stays.",
                      Log::Warning);

  const int tries = fixedName.empty() ? kNameTries : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    const std::string candidate = folder + "/" + (fixedName.empty() ? "." + name + "." + RandomSuffix() : fixedName);
    m_path = SaveTemporary::CanonicalName(candidate);
    m_identities.clear();
    // Durable before the file exists: a kill at any later moment leaves a
    // record that names it.
    if (m_record >= 0 && !WriteRecord()) {
      // This sets m_record to -1, so the save carries on without a record.
      DropRecord();
      Log::WriteMessage("SaveTemporary", "Create", "The record of a save's temporary file could not be written.",
                        Log::Warning);
    }
    // O_EXCL fails on any existing name, a link included, so a file already there is not opened or
    // emptied.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Kept aside because the calls in DropRecord may overwrite errno, which the caller is
      // promised.
      const int error = errno;
      m_path.clear();
      // A taken random name leads to another try, for which the record is rewritten with the new
      // name.
      if (error == EEXIST && fixedName.empty()) continue;
      DropRecord();
      errno = error;
      return -1;
    }
    Identity identity;
    if (IdentityOf(fd, nullptr, identity)) AddIdentity(identity);
    // Listed only once the file exists and its identity is noted; until then no other thread can
    // reach this object through the list.
    std::lock_guard<std::mutex> hold(LiveMutex());
    Live().push_back(this);
    return fd;
  }
  DropRecord();
  errno = EEXIST;
  return -1;
}

// Emptying the file first clears the name of an earlier try. Both syncs are needed: one for the
// record's contents, one for its entry in the folder. m_record must be open.
bool SaveTemporary::WriteRecord() {
  std::string text = kRecordHead;
  AppendField(text, "temp", m_path);
  for (const std::string& owner : m_owners) AppendField(text, "owner", owner);
  text += "end\n";
  if (::ftruncate(m_record, 0) != 0 || !WriteAllAt(m_record, text, 0) || ::fsync(m_record) != 0) return false;
  return filesync::SyncPath(filesync::DirectoryOf(m_recordPath), true);
}

// The identity is kept in memory even without a record, because Finish removes nothing it cannot
// match. In the record it is appended after "end", for example "identity 8 131 0 0 0" for a file
// whose time of making is unknown.
void SaveTemporary::AddIdentity(const Identity& identity) {
  m_identities.push_back(identity);
  if (m_record < 0) return;
  struct stat st {};
  if (::fstat(m_record, &st) != 0) return;
  const std::string line = "identity " + std::to_string(identity.device) + " " + std::to_string(identity.inode) +
                           " " + (identity.born ? "1" : "0") + " " + std::to_string(identity.bornSeconds) + " " +
                           std::to_string(identity.bornNanoseconds) + "\n";
  if (WriteAllAt(m_record, line, st.st_size)) ::fsync(m_record);
}

// Unlinked while still locked: a cleaner that had already opened the record gets the lock
// afterwards, sees a link count of zero and leaves it. Without a record this does nothing, so
// repeated calls do no harm.
void SaveTemporary::DropRecord() {
  if (m_record < 0) return;
  ::unlink(m_recordPath.c_str());
  ::close(m_record);  // releases the lock
  m_record = -1;
  m_recordPath.clear();
}

void SaveTemporary::Finish() {
  {
    // Leaving the list comes first, so that NoteReplacement no longer reaches this object while
    // its fields are cleared.
    std::lock_guard<std::mutex> hold(LiveMutex());
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  if (!m_path.empty()) {
    struct stat st {};
    Identity now;
    // After a rename into place nothing is left at m_path and nothing is removed; a different file
    // that has taken the name fails the match and stays.
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IdentityOf(-1, m_path.c_str(), now)) {
      for (const Identity& identity : m_identities)
        if (identity.Matches(now)) {
          ::unlink(m_path.c_str());
          break;
        }
    }
  }
  DropRecord();
  m_path.clear();
  m_identities.clear();
  m_owners.clear();
}

void SaveTemporary::RemoveLeftoversOf(const std::string& path,
                                      const std::function<void(const std::string&)>& onRemoved) {
  // An empty path does nothing; a null pointer, by contrast, asks for all records.
  if (!path.empty()) RemoveLeftovers(&path, onRemoved);
}

void SaveTemporary::RemoveAllLeftovers(const std::function<void(const std::string&)>& onRemoved) {
  RemoveLeftovers(nullptr, onRemoved);
}

void SaveTemporary::RemoveLeftovers(const std::string* path,
                                    const std::function<void(const std::string&)>& onRemoved) {
  const std::string records = RecordFolder();
  if (records.empty()) return;
  const int dirFd = ::open(records.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return;
  std::vector<std::string> names;
  {
    // closedir closes the descriptor given to fdopendir, so a duplicate is handed over and dirFd
    // stays open for openat and unlinkat. The names are collected first because the passes below
    // go through them more than once.
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
      if (listFd >= 0) ::close(listFd);
      ::close(dirFd);
      return;
    }
    while (struct dirent* entry = ::readdir(dir))
      if (std::strncmp(entry->d_name, kRecordPrefix, sizeof(kRecordPrefix) - 1) == 0) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }

  // The files whose temporaries go: the one asked for, then the temporaries
  // themselves, for which an enciphering step made temporaries of its own.
  std::set<std::string> owners;
  if (path != nullptr) owners.insert(CanonicalName(*path));
  std::set<std::string> done;
  // Repeats until a pass removes no complete record. If T1 was made for the file asked for and T2
  // for T1, and T2's record is read first, the first pass takes T1 and adds it to owners, and the
  // second takes T2. Each pass that makes progress marks a name done, so the loop ends.
  for (bool progress = true; progress;) {
    progress = false;
    for (const std::string& name : names) {
      if (done.count(name) != 0) continue;
      const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        done.insert(name);
        continue;
      }
      struct stat st {};
      // A record whose writer still runs is locked, and left alone.
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0 || !S_ISREG(st.st_mode) ||
          st.st_uid != ::geteuid()) {
        ::close(fd);
        // Not marked done, so a record that was locked is tried again if there is another pass.
        continue;
      }
      const Record record = ParseRecord(ReadRecordText(fd));
      // Cut short before its temporary was made, or any record asked for.
      bool ours = !record.complete || path == nullptr;
      for (const std::string& owner : record.owners) ours = ours || owners.count(owner) != 0;
      if (ours) {
        if (record.complete) {
          // The file goes before its record, and the lock is held until both are dealt with; a
          // kill in between leaves the record for the next cleaning.
          RemoveRecordedTemporary(record);
          // Added even when the file was already gone or was left in place, since temporaries made
          // for it may still have records.
          owners.insert(record.temp);
          progress = true;
        }
        ::unlinkat(dirFd, name.c_str(), 0);
        if (record.complete && onRemoved) onRemoved(record.temp);
        done.insert(name);
      }
      ::close(fd);
    }
  }
  ::close(dirFd);
}
