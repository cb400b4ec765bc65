#pragma once
// Keeps a receiver informed of the files added, removed, renamed or
// modified under a folder and its sub-folders while the program runs: one
// worker thread reads the kernel's change records (inotify) for every
// watched folder, filters them by the receiver's patterns and hands each
// notification to the user-interface thread through a hidden window, so the
// receiver always runs there.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class CDirectoryChangeWatcher;

// The receiver of a watcher's notifications. The base does nothing and
// accepts every notification. A handler outlives no watch: destroying it
// stops every folder it is registered for.
class CDirectoryChangeHandler {
public:
  enum Kind { Added = 1, Removed = 2, Modified = 3, Renamed = 4, ReadFailed = 5, Started = 6, Stopped = 7 };

  CDirectoryChangeHandler();
  virtual ~CDirectoryChangeHandler();
  CDirectoryChangeHandler(const CDirectoryChangeHandler&) = delete;
  CDirectoryChangeHandler& operator=(const CDirectoryChangeHandler&) = delete;

  virtual void FileAdded(const char* /*path*/) {}
  virtual void FileRemoved(const char* /*path*/) {}
  virtual void FileRenamed(const char* /*oldPath*/, const char* /*newPath*/) {}
  virtual void FileModified(const char* /*path*/) {}
  virtual void ReadChangesFailed(unsigned long /*error*/, const char* /*folder*/) {}
  virtual void WatchStarted(unsigned long /*error*/, const char* /*folder*/) {}
  virtual void WatchStopped(const char* /*folder*/) {}
  virtual bool AcceptNotification(int /*kind*/, const char* /*path*/, const char* /*newPath*/) { return true; }

  // The folder of the last notification.
  CString GetChangedDirectoryName() const;

private:
  friend class CDirectoryChangeWatcher;
  friend class CDelayedDirectoryChangeHandler;
  void Registered(CDirectoryChangeWatcher* watcher);
  void Unregistered(CDirectoryChangeWatcher* watcher);

  mutable std::mutex lock;
  CDirectoryChangeWatcher* watcher = nullptr;
  int watchedFolders = 0;
  CString lastFolder;
};

// One notification on its way to the user-interface thread.
struct DirectoryChangeNotification {
  int kind = 0;
  CString path, newPath;
  unsigned long error = 0;
};

// Hands notifications over to the user-interface thread.
class CDelayedNotifier {
public:
  virtual ~CDelayedNotifier() = default;
  virtual void PostNotification(class CDelayedDirectoryChangeHandler* handler,
                                std::unique_ptr<DirectoryChangeNotification> record) = 0;
};

// Sits between the worker thread and a real handler: filters what the
// worker reports and posts it; delivery runs the real handler.
class CDelayedDirectoryChangeHandler {
public:
  enum Flags : unsigned {
    NoPatternFilter = 1,
    TestPathAfterFolder = 4,
    TestFileNameOnly = 8,
    AskHandlerFirst = 16,
    NeverAskHandler = 32,
    NoStartedNotification = 64,
    NoStoppedNotification = 128
  };

  CDelayedDirectoryChangeHandler(CDirectoryChangeHandler* real, CDelayedNotifier& notifier, unsigned flags,
                                 const char* includePatterns, const char* excludePatterns, size_t folderLength);

  // Worker side: builds the record and posts it.
  void Post(int kind, const CString& path, const CString& newPath, unsigned long error);
  // User-interface side: runs the real handler when the record passes.
  void Deliver(const DirectoryChangeNotification& record);
  bool PassesFilter(const DirectoryChangeNotification& record) const;
  CDirectoryChangeHandler* RealHandler() const { return real; }
  void Detach() { real = nullptr; }

private:
  bool PassesPatterns(const CString& path) const;

  CDirectoryChangeHandler* real;
  CDelayedNotifier& notifier;
  unsigned flags;
  std::vector<std::string> include, exclude;
  size_t folderLength;
};

class CDirectoryChangeWatcher {
public:
  // Error codes of Watch.
  enum : unsigned long { kInvalidParameter = 87, kBadPathName = 161, kOutOfMemory = 14, kNoMoreThreads = 164 };

  explicit CDirectoryChangeWatcher(unsigned filterFlags = CDelayedDirectoryChangeHandler::TestFileNameOnly);
  virtual ~CDirectoryChangeWatcher();
  CDirectoryChangeWatcher(const CDirectoryChangeWatcher&) = delete;
  CDirectoryChangeWatcher& operator=(const CDirectoryChangeWatcher&) = delete;

  // Starts watching folder and its sub-folders for handler; 0 on success,
  // else an error code (87 empty folder or no handler, 161 not a folder, a
  // system error number). A folder already watched is watched afresh.
  unsigned long Watch(const char* folder, CDirectoryChangeHandler* handler, const char* includePatterns = "",
                      const char* excludePatterns = "");
  bool IsWatching(const char* folder) const;
  // Each returns after the folder's pending notifications and its
  // watch-stopped notification have been delivered.
  bool StopWatching(const char* folder);
  bool StopWatchingForHandler(CDirectoryChangeHandler* handler);
  bool StopWatchingAll();

protected:
  // Called on the worker thread when it starts and before it ends.
  virtual void ThreadStarted() {}
  virtual void ThreadEnded() {}

private:
  struct Impl;
  struct Folder;
  void StopFolder(const std::shared_ptr<Folder>& folder);
  void WorkerLoop();
  std::unique_ptr<Impl> impl;
};

// Wildcard match of the watcher's patterns: case-sensitive, "*" any run of
// characters, "?" any one.
bool DirectoryPatternMatch(const char* pattern, const char* text);
