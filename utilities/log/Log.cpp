/*
 * Appends levelled entries to one text file and moves that file to a backup once it grows too
 * large. The static functions fetch the single instance from spInstance and do nothing without
 * one; those that write or read the file then take its mutex. An entry passes from WriteMessage
 * through LogMessage, which formats, writes and flushes it, to FileStream, which checks the size
 * afterwards. FileStream and LogMessage do no locking of their own and rely on the caller holding
 * the mutex once the instance is published.
 */
#include "utilities/log/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/classlib/CString.h"
#include "utilities/datetime/OvTime.h"

namespace {

// Starts with a line feed because the text written before it need not end with one.
const char kSeparator[] = "\n------------------------------\n";

struct LevelName {
  Log::Importance level;
  const char* text;
};

// The index of a level in this table equals its value.
const LevelName kLevels[] = {
    {Log::Debug, "Debug"},     {Log::Information, "Information"}, {Log::Warning, "Warning"},
    {Log::Error, "Error"},     {Log::Critical, "Critical"},
};
const unsigned kLevelCount = sizeof(kLevels) / sizeof(kLevels[0]);

// The format takes 21 characters for a four-digit year, so the buffer has room to spare. If the
// time cannot be converted or formatted, the entry gets "[]" and is still written.
CString TimeStamp() {
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::tm local{};
  char buffer[30];
  if (!ovlocaltime_r(&now, &local) || std::strftime(buffer, sizeof(buffer), "[%Y-%m-%d %H:%M:%S]", &local) == 0)
    return CString("[]");
  return CString(buffer);
}

// When stat fails, for whatever reason, the time is left untouched and the caller treats the file
// as missing.
bool FileModificationTime(const std::string& path, struct timespec& when) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  when = info.st_mtim;
  return true;
}

// Strictly older: equal times give false both ways, and the tie rule in ChooseBackupPath rests on
// that.
bool Older(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

// The open log file with its rotation settings.
class Log::FileStream {
public:
  FileStream() = default;
  ~FileStream() {
    if (file) {
      Write(TimeStamp().GetString());
      Write("\nLogfile closed");
      Write(kSeparator);
      std::fclose(file);
    }
  }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Open(const char* logPath) {
    if (!logPath || !*logPath) return false;
    path = logPath;
    file = std::fopen(path.c_str(), "a");
    return file != nullptr;
  }

  bool IsOpen() const { return file != nullptr; }

  void Write(const char* text) {
    if (file) std::fputs(text, file);
  }
  void Flush() {
    if (file) std::fflush(file);
  }

  // Moves the file to its backup and starts afresh once it has grown past
  // the limit; a file of exactly the limit stays.
  void CheckSize() {
    if (!file) return;
    struct stat info {};
    // The size seen here is that of the file on disk, so LogMessage flushes before it calls this.
    if (::fstat(::fileno(file), &info) != 0) return;
    if (info.st_size <= static_cast<off_t>(maxFileSize)) return;

    std::fclose(file);
    file = nullptr;
    std::string backup = ChooseBackupPath();
    std::remove(backup.c_str());
    std::rename(path.c_str(), backup.c_str());
    // If the file cannot be opened again, file stays null and later writes are dropped.
    file = std::fopen(path.c_str(), "a");
    if (file) {
      Write("Logfile was copied to ");
      Write(backup.c_str());
      Write(kSeparator);
      Flush();
    }
  }

  // Reads the end of the file into the caller's buffer; reopens for
  // appending in every case.
  bool ReadTail(char* buffer, std::uint32_t length) {
    if (!file) return false;
    // Closing first brings buffered text to disk, so that the read below sees it.
    std::fclose(file);
    file = nullptr;
    bool done = false;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      struct stat info {};
      long long size = ::fstat(::fileno(in), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
      // One byte is kept for the terminator. With a length of 100, a file of 99 bytes is read
      // whole, while one of 100 bytes is read from its second byte on.
      if (size >= static_cast<long long>(length))
        std::fseek(in, -static_cast<long>(length - 1), SEEK_END);
      for (std::uint32_t i = 0; i < length; ++i) buffer[i] = 0;
      std::size_t got = std::fread(buffer, 1, length - 1, in);
      buffer[got < length ? got : length - 1] = 0;
      std::fclose(in);
      done = true;
    }
    // Runs even when the read failed, so that logging goes on; append mode puts new entries at the
    // end.
    file = std::fopen(path.c_str(), "a");
    return done;
  }

  // These settings are guarded by the mutex of the Log that owns the stream; CreateInstance fills
  // them in before the instance is published.
  std::int32_t maxFileSize = 0x100000;
  std::uint32_t numBackups = 0;
  // Negative until the first numbered rotation picks a slot by file time; after that, the slot to
  // use next.
  std::int32_t nextBackup = -1;

private:
  std::string NumberedBackup(std::uint32_t slot) const {
    CString name;
    name.Format("%s.%u.bak", path.c_str(), static_cast<unsigned>(slot));
    return name.str();
  }

  std::string ChooseBackupPath() {
    // Zero and one both mean a single backup without a number, overwritten at each rotation.
    if (numBackups < 2) return path + ".bak";
    if (nextBackup < 0) {
      // The slot written longest ago; a missing file is older than any, and
      // the lower slot wins on equal times.
      std::uint32_t best = 0;
      bool haveBest = false, bestExists = false;
      struct timespec bestTime {};
      // With times 30, 10 and 20 in slots 0, 1 and 2, slot 2 is taken first, slot 1 replaces it as
      // older, and slot 0 is newer and loses, so slot 1 is reused.
      for (std::uint32_t slot = numBackups; slot-- > 0;) {
        struct timespec when {};
        bool exists = FileModificationTime(NumberedBackup(slot), when);
        // Walking downwards, "not newer" lets the lower slot win a tie.
        bool notNewer = !haveBest || !exists || (bestExists && !Older(bestTime, when));
        if (notNewer) {
          best = slot;
          haveBest = true;
          bestExists = exists;
          bestTime = when;
        }
      }
      nextBackup = static_cast<std::int32_t>(best);
    }
    std::uint32_t slot = static_cast<std::uint32_t>(nextBackup);
    // From here on the slots go round without looking at file times again: with three backups,
    // slot 1 is followed by 2, then 0.
    nextBackup = static_cast<std::int32_t>((slot + 1) % numBackups);
    return NumberedBackup(slot);
  }

  std::string path;
  std::FILE* file = nullptr;
};

std::atomic<Log*> Log::spInstance{nullptr};

Log::Log(std::shared_ptr<FileStream> fileStream)
    : logLevel(Critical), stream(std::move(fileStream)), mutex(std::make_shared<std::mutex>()) {}

Log::~Log() = default;

bool Log::CreateInstance(const char* path) {
  // The defaults: only Critical entries, 1 MiB, one unnumbered backup.
  return CreateInstance(path, Critical, 0x100000, 0);
}

bool Log::CreateInstance(const char* path, Importance level, std::int32_t maxFileSize,
                         std::uint32_t numBackups) {
  if (spInstance.load()) return false;
  auto fileStream = std::make_shared<FileStream>();
  // On failure spInstance is still null, so a later call with another path can succeed.
  if (!fileStream->Open(path)) return false;
  fileStream->Write(kSeparator);
  fileStream->Write(TimeStamp().GetString());
  fileStream->Write("\nLogfile opened");
  fileStream->Write(kSeparator);
  fileStream->Flush();
  fileStream->maxFileSize = maxFileSize;
  fileStream->numBackups = numBackups;
  fileStream->nextBackup = -1;

  Log* log = new Log(fileStream);
  // From here on other threads can reach the log; until the level is set below, it has the
  // constructor's level, Critical.
  spInstance.store(log);
  std::lock_guard<std::mutex> guard(*log->mutex);
  log->logLevel = level;
  CString text;
  text.Format("Log level set to %s.", ImportanceToString(log->logLevel));
  // Calls LogMessage directly, so the notice is written even when the level just set would filter
  // out Information. WriteMessage cannot be used here, as it would lock the mutex this thread
  // already holds.
  log->LogMessage("Log", "CreateInstance", text.GetString(), Information);
  return true;
}

void Log::WriteMessage(const char* className, const char* functionName, const char* message,
                       Importance level, bool force) {
  Log* log = spInstance.load();
  if (!log) return;
  std::lock_guard<std::mutex> guard(*log->mutex);
  // With the log level at Warning (2), entries of Warning, Error and Critical pass, and
  // Information (1) needs force.
  if (force || static_cast<int>(level) >= static_cast<int>(log->logLevel))
    log->LogMessage(className, functionName, message, level);
}

bool Log::SetLogLevel(Importance level) {
  Log* log = spInstance.load();
  if (!log) return false;
  std::lock_guard<std::mutex> guard(*log->mutex);
  // Setting the level already in force writes no entry but still counts as success.
  if (level != log->logLevel) {
    log->logLevel = level;
    CString text;
    text.Format("Log level set to %s.", ImportanceToString(level));
    log->LogMessage("Log", "SetLogLevel", text.GetString(), Information);
  }
  return true;
}

bool Log::SetMaxFileSize(std::int32_t maxFileSize) {
  Log* log = spInstance.load();
  if (!log) return false;
  std::lock_guard<std::mutex> guard(*log->mutex);
  if (maxFileSize != log->stream->maxFileSize) {
    // Set before the notice is logged, and LogMessage ends with a size check, so a limit below the
    // current size moves the file at once, with the notice as its last entry.
    log->stream->maxFileSize = maxFileSize;
    CString text;
    text.Format("Max file size set to %ld bytes.", static_cast<long>(maxFileSize));
    log->LogMessage("Log", "SetMaxFileSize", text.GetString(), Information);
  }
  return true;
}

bool Log::GetBuffer(char* buffer, std::uint32_t length) {
  // A zero length leaves no room even for the terminator.
  if (!buffer || length < 1) return false;
  Log* log = spInstance.load();
  if (!log) return false;
  std::lock_guard<std::mutex> guard(*log->mutex);
  return log->stream->ReadTail(buffer, length);
}

bool Log::IsValid() { return spInstance.load() != nullptr; }

bool Log::CheckLogLevel(Importance level) {
  Log* log = spInstance.load();
  if (!log) return false;
  return static_cast<int>(level) >= static_cast<int>(log->logLevel);
}

// An index outside the table gives Critical, the strictest level.
Log::Importance Log::IndexToImportance(unsigned index) {
  return index < kLevelCount ? kLevels[index].level : Critical;
}

// Searches by value; a level not in the table gets the last index, which is Critical, so
// ImportanceToString has a text for any value.
unsigned Log::ImportanceToIndex(Importance level) {
  for (unsigned i = 0; i < kLevelCount; ++i)
    if (kLevels[i].level == level) return i;
  return kLevelCount - 1;
}

// Ignores case, so "warning" gives Warning; null or an unknown name gives Critical.
Log::Importance Log::StringToImportance(const char* text) {
  if (!text) return Critical;
  for (const LevelName& entry : kLevels)
    if (CString(entry.text).CompareNoCase(text) == 0) return entry.level;
  return Critical;
}

const char* Log::ImportanceToString(Importance level) {
  return kLevels[ImportanceToIndex(level)].text;
}

// The caller must hold the mutex. No level is checked here; that is left to WriteMessage.
void Log::LogMessage(const char* className, const char* functionName, const char* message,
                     Importance level) {
  CString stamp = TimeStamp();
  const char* levelText = ImportanceToString(level);
  // A null message becomes an empty body. The body goes in as an argument, not as the format, so
  // percent signs in it are written as they are.
  const char* body = message ? message : "";
  CString text;
  if (className && functionName)
    text.Format("%s [%s] [%s::%s()]\n%s", stamp.GetString(), levelText, className, functionName, body);
  else if (className)
    text.Format("%s [%s] [%s]\n%s", stamp.GetString(), levelText, className, body);
  else if (functionName)
    text.Format("%s [%s] [%s()]\n%s", stamp.GetString(), levelText, functionName, body);
  else
    text.Format("%s [%s]\n%s", stamp.GetString(), levelText, body);

  if (!stream->IsOpen()) return;
  stream->Write(text.GetString());
  stream->Write(kSeparator);
  stream->Flush();
  // Comes last, so an entry is never split between the log and its backup; the file may exceed the
  // limit by the entry that triggers the move.
  stream->CheckSize();
}
