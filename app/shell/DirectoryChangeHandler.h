#pragma once
// The receiver of a folder watcher's notifications: a file was added,
// removed, renamed or modified. The watcher itself comes with the options
// dialog; until then the notifications are delivered by whoever knows of a
// change (tests, the template import).
class CDirectoryChangeHandler {
public:
  virtual ~CDirectoryChangeHandler() = default;
  virtual void On_FileAdded(const char* /*path*/) {}
  virtual void On_FileRemoved(const char* /*path*/) {}
  virtual void On_FileNameChanged(const char* /*oldPath*/, const char* /*newPath*/) {}
  virtual void On_FileModified(const char* /*path*/) {}
};
