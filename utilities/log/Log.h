#pragma once
// The process-wide log: one text file to which every layer appends
// time-stamped, levelled entries. The log exists only once some code has
// called CreateInstance with a file path; until then every write is dropped
// silently, so code may log unconditionally.
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>

class Log {
public:
  enum Importance { Debug = 0, Information = 1, Warning = 2, Error = 3, Critical = 4 };

  // Creates the log with level Critical, a size limit of 1,048,576 bytes and
  // one backup. False, changing nothing, when a log exists already, the path
  // is empty or the file cannot be opened for appending.
  static bool CreateInstance(const char* path);
  static bool CreateInstance(const char* path, Importance level, std::int32_t maxFileSize,
                             std::uint32_t numBackups);

  // Writes an entry when the level passes the log level or force is set.
  // Either name may be null. The message is written as it is.
  static void WriteMessage(const char* className, const char* functionName, const char* message,
                           Importance level, bool force = false);

  static bool SetLogLevel(Importance level);
  static bool SetMaxFileSize(std::int32_t maxFileSize);

  // Copies the last length - 1 bytes of the log file (or the whole file when
  // it is shorter) into buffer as a zero-terminated text.
  static bool GetBuffer(char* buffer, std::uint32_t length);

  static bool IsValid();
  static bool CheckLogLevel(Importance level);

  static Importance IndexToImportance(unsigned index);
  static unsigned ImportanceToIndex(Importance level);
  static Importance StringToImportance(const char* text);
  static const char* ImportanceToString(Importance level);

private:
  class FileStream;

  Log(std::shared_ptr<FileStream> stream);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void LogMessage(const char* className, const char* functionName, const char* message,
                  Importance level);

  Importance logLevel;
  std::shared_ptr<FileStream> stream;
  std::shared_ptr<std::mutex> mutex;

  // Set once and never reset: the log lives until the process ends.
  static std::atomic<Log*> spInstance;
};
