// The folder watcher over inotify: one worker thread polls the inotify
// descriptor and a wake-up pipe; watch starts happen on the caller's thread
// (adding a watch is safe from any thread), stops are requests the worker
// answers after it has read and posted everything still queued for the
// folder, so nothing that happened before a stop is lost.
#include "app/core/DirectoryChangeWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>
#include <algorithm>
#include <fcntl.h>

#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"
#include "utilities/strings/OvString.h"

namespace {

// The hidden window's private message; nothing else is sent to that window.
const UINT kNotificationMessage = 0x8400;
// IN_CLOSE_WRITE reports a change once, when the writer closes the file, not on every write.
// IN_ONLYDIR makes adding a watch fail if the path has stopped being a folder since it was tested.
const std::uint32_t kFileEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_ONLYDIR;

// Splits at semicolons and drops empty parts: "*.a;;*.b;" gives two patterns. Null or empty text
// gives an empty list, which as an include list accepts everything.
std::vector<std::string> SplitPatterns(const char* text) {
  std::vector<std::string> out;
  std::string all = text != nullptr ? text : "";
  size_t from = 0;
  while (from <= all.size()) {
    const size_t to = all.find(';', from);
    const std::string part = all.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!part.empty()) out.push_back(part);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  return out;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Posts records to a hidden window of the user-interface thread and runs
// them there. Records wait in a table of their own, so that a record whose
// window went away is freed with the notifier, not leaked.
class CDelayedNotificationWindow : public CDelayedNotifier, public CWnd {
public:
  CDelayedNotificationWindow() { Create(nullptr, "DelayedWnd", 0, CRect(0, 0, 0, 0), nullptr, 0); }
  ~CDelayedNotificationWindow() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }

  // No toolkit window: a hidden top-level window would keep the program's
  // loop running after its last frame closed.
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::MessageOnly; }

  // The message carries only an id, never a pointer: if Forget removes the record first, the
  // message finds nothing in the table and does nothing.
  void PostNotification(CDelayedDirectoryChangeHandler* handler,
                        std::unique_ptr<DirectoryChangeNotification> record) override {
    std::uint64_t id = 0;
    {
      std::lock_guard<std::mutex> guard(lock);
      id = ++lastId;
      waiting.emplace(id, Waiting{handler, std::move(record)});
    }
    ui::Context::Get().PostFromAnyThread(window, kNotificationMessage, 0, static_cast<LPARAM>(id));
  }

  // The handler's records still waiting are dropped (it is going away).
  void Forget(CDelayedDirectoryChangeHandler* handler) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto i = waiting.begin(); i != waiting.end();) i = i->second.handler == handler ? waiting.erase(i) : ++i;
  }

  // A plain copy of the handle, set once by the watcher's constructor, so that the worker thread
  // can post without calling window methods.
  HWND window = nullptr;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kNotificationMessage) return CWnd::WindowProc(message, wParam, lParam);
    // The record leaves the table under the lock but is delivered after the lock is released. The
    // receiver may start or stop a watch, and the notifications that causes need the same
    // non-recursive mutex.
    Waiting item;
    {
      std::lock_guard<std::mutex> guard(lock);
      const auto found = waiting.find(static_cast<std::uint64_t>(lParam));
      if (found == waiting.end()) return 0;
      item = std::move(found->second);
      waiting.erase(found);
    }
    try {
      item.handler->Deliver(*item.record);
    } catch (...) {
      // A receiver's failure must not end the program's message loop.
    }
    return 0;
  }

private:
  struct Waiting {
    CDelayedDirectoryChangeHandler* handler = nullptr;
    std::unique_ptr<DirectoryChangeNotification> record;
  };
  std::mutex lock;
  std::uint64_t lastId = 0;
  std::map<std::uint64_t, Waiting> waiting;
};

}  // namespace

bool DirectoryPatternMatch(const char* pattern, const char* text) {
  return OvString::WildCardCompare(pattern, text, true);
}

// ---- handler

CDirectoryChangeHandler::CDirectoryChangeHandler() = default;

// The derived receiver is already destroyed here, so notifications run by this stop reach the
// empty base methods. A receiver that needs them must stop its folders in its own destructor or
// earlier.
CDirectoryChangeHandler::~CDirectoryChangeHandler() {
  CDirectoryChangeWatcher* current = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    current = watcher;
  }
  // Called without the lock, because the stop ends in Unregistered, which takes it again.
  if (current != nullptr) current->StopWatchingForHandler(this);
}

CString CDirectoryChangeHandler::GetChangedDirectoryName() const {
  // The worker writes lastFolder while it handles events, so the copy is made under the lock.
  std::lock_guard<std::mutex> guard(lock);
  return lastFolder;
}

// Counts one per watched folder: with two folders the count is 2, and watcher becomes null only at
// the second Unregistered.
void CDirectoryChangeHandler::Registered(CDirectoryChangeWatcher* by) {
  CDirectoryChangeWatcher* other = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (watcher != nullptr && watcher != by) other = watcher;
  }
  // A handler serves one watcher: the other one lets it go first.
  if (other != nullptr) other->StopWatchingForHandler(this);
  // Locked only now, since the other watcher's stop above calls Unregistered on this handler and
  // would block on a held lock.
  std::lock_guard<std::mutex> guard(lock);
  watcher = by;
  ++watchedFolders;
}

void CDirectoryChangeHandler::Unregistered(CDirectoryChangeWatcher* by) {
  std::lock_guard<std::mutex> guard(lock);
  // A watcher that no longer owns the handler must not lower the new owner's count.
  if (watcher != by) return;
  if (--watchedFolders <= 0) {
    watchedFolders = 0;
    watcher = nullptr;
  }
}

// ---- delayed handler

CDelayedDirectoryChangeHandler::CDelayedDirectoryChangeHandler(CDirectoryChangeHandler* realHandler,
                                                               CDelayedNotifier& to, unsigned filterFlags,
                                                               const char* includePatterns,
                                                               const char* excludePatterns, size_t folderPart)
    : real(realHandler),
      notifier(to),
      flags(filterFlags),
      include(SplitPatterns(includePatterns)),
      exclude(SplitPatterns(excludePatterns)),
      folderLength(folderPart) {}

// Drops only unwanted started and stopped records. Patterns and AcceptNotification wait for
// Deliver, because the receiver may be asked only on the user-interface thread.
void CDelayedDirectoryChangeHandler::Post(int kind, const CString& path, const CString& newPath,
                                          unsigned long error) {
  if (kind == CDirectoryChangeHandler::Started && (flags & NoStartedNotification)) return;
  if (kind == CDirectoryChangeHandler::Stopped && (flags & NoStoppedNotification)) return;
  auto record = std::make_unique<DirectoryChangeNotification>();
  record->kind = kind;
  record->path = path;
  record->newPath = newPath;
  record->error = error;
  notifier.PostNotification(this, std::move(record));
}

// For the folder "/data/in" folderLength is 9, so "/data/in/sub/a.txt" is tested as "sub/a.txt"
// with TestPathAfterFolder and as "a.txt" with TestFileNameOnly, which wins if both are set. With
// neither flag the full path is tested.
bool CDelayedDirectoryChangeHandler::PassesPatterns(const CString& path) const {
  std::string tested = path.GetString();
  if (flags & TestFileNameOnly) {
    const size_t slash = tested.find_last_of('/');
    if (slash != std::string::npos) tested = tested.substr(slash + 1);
  } else if (flags & TestPathAfterFolder) {
    tested = folderLength < tested.size() ? tested.substr(folderLength) : std::string();
  }
  // An empty include list accepts every name; a matching exclude pattern then rejects it even if
  // an include pattern matched.
  bool included = include.empty();
  for (const std::string& p : include) included = included || DirectoryPatternMatch(p.c_str(), tested.c_str());
  if (!included) return false;
  for (const std::string& p : exclude)
    if (DirectoryPatternMatch(p.c_str(), tested.c_str())) return false;
  return true;
}

// Normally the patterns are tested first and the receiver is asked last. AskHandlerFirst reverses
// that order, and NeverAskHandler overrides it and leaves the patterns alone to decide.
bool CDelayedDirectoryChangeHandler::PassesFilter(const DirectoryChangeNotification& r) const {
  if ((flags & NoPatternFilter) && (flags & NeverAskHandler)) return true;
  // Kinds 5 to 7 concern the watch itself, not a file, so patterns do not apply to them.
  if (r.kind >= CDirectoryChangeHandler::ReadFailed) return true;
  if ((flags & AskHandlerFirst) && !(flags & NeverAskHandler) &&
      !real->AcceptNotification(r.kind, r.path.GetString(), r.newPath.GetString()))
    return false;
  // With the include pattern "*.txt", renaming a.tmp to a.txt passes by its new name and a.txt to
  // a.tmp by its old one.
  if (!(flags & NoPatternFilter) && !PassesPatterns(r.path)) {
    // A rename counts when the file gets a name that passes.
    if (r.kind != CDirectoryChangeHandler::Renamed || !PassesPatterns(r.newPath)) return false;
  }
  if (flags & (AskHandlerFirst | NeverAskHandler)) return true;
  return real->AcceptNotification(r.kind, r.path.GetString(), r.newPath.GetString());
}

void CDelayedDirectoryChangeHandler::Deliver(const DirectoryChangeNotification& r) {
  // The real handler is null after Detach; the record is then dropped.
  if (real == nullptr || !PassesFilter(r)) return;
  switch (r.kind) {
    case CDirectoryChangeHandler::Added:
      real->FileAdded(r.path.GetString());
      break;
    case CDirectoryChangeHandler::Removed:
      real->FileRemoved(r.path.GetString());
      break;
    case CDirectoryChangeHandler::Modified:
      real->FileModified(r.path.GetString());
      break;
    case CDirectoryChangeHandler::Renamed:
      real->FileRenamed(r.path.GetString(), r.newPath.GetString());
      break;
    case CDirectoryChangeHandler::ReadFailed:
      real->ReadChangesFailed(r.error, r.path.GetString());
      break;
    case CDirectoryChangeHandler::Started:
      real->WatchStarted(r.error, r.path.GetString());
      break;
    case CDirectoryChangeHandler::Stopped:
      try {
        real->WatchStopped(r.path.GetString());
      } catch (...) {
        // The stop goes on whatever the receiver does with it.
      }
      break;
    default:
      break;
  }
}

// ---- watcher

struct CDirectoryChangeWatcher::Folder {
  // Stored without trailing slashes, the form in which IsWatching and StopWatching compare it.
  std::string path;
  CDirectoryChangeHandler* real = nullptr;
  // Waiting records point to this object without owning it, so they must be forgotten before the
  // folder is released.
  std::unique_ptr<CDelayedDirectoryChangeHandler> delayed;
  std::map<int, std::string> directories;  // watch descriptor -> folder
  // The first half of a rename, waiting for its second.
  std::uint32_t moveCookie = 0;
  std::string movedFrom;
  bool moving = false;
};

// Two locks divide the state: listLock guards the folders with their directories and pending
// moves, requestLock guards stops, stopped and quit. No thread holds both at once. The handler's
// and the notifier's locks may be taken inside listLock, so code holding one of those must not ask
// for listLock.
struct CDirectoryChangeWatcher::Impl {
  unsigned flags;
  int inotify = -1;
  // The worker polls wake[0]; Wake writes to wake[1].
  int wake[2] = {-1, -1};
  std::thread worker;
  std::unique_ptr<CDelayedNotificationWindow> notifier;

  mutable std::mutex listLock;
  std::vector<std::shared_ptr<Folder>> folders;

  // Stop requests and their answers.
  std::mutex requestLock;
  std::condition_variable answered;
  // A folder to be stopped goes from stops, filled by the caller, to stopped, filled by the
  // worker, and is taken out there by the caller that waits for it.
  std::deque<std::shared_ptr<Folder>> stops;
  std::vector<std::shared_ptr<Folder>> stopped;
  bool quit = false;

  // The caller holds listLock. Null means the descriptor belongs to no listed folder, as with
  // events still queued after a stop.
  std::shared_ptr<Folder> FolderOf(int wd, std::string& directory) const {
    for (const auto& f : folders) {
      const auto found = f->directories.find(wd);
      if (found != f->directories.end()) {
        directory = found->second;
        return f;
      }
    }
    return nullptr;
  }

  // Watches dir and every folder below it; with report, the files already
  // there are reported as added (a folder moved or made inside the tree).
  unsigned long AddTree(Folder& folder, const std::string& dir, bool report) {
    // The watch is added before the folder is listed, so a file created between the two steps is
    // not missed.
    const int wd = inotify_add_watch(inotify, dir.c_str(), kFileEvents);
    if (wd < 0) return static_cast<unsigned long>(errno);
    // The kernel returns the same descriptor for a folder it already watches, so a second visit
    // overwrites the entry and adds none.
    folder.directories[wd] = dir;
    // File system errors land in ec instead of being thrown, so a folder that vanishes during the
    // walk just ends its listing. An exception escaping on the worker thread would end the
    // program.
    std::error_code ec;
    for (std::filesystem::directory_iterator i(dir, ec), end; !ec && i != end; i.increment(ec)) {
      const std::string child = i->path().string();
      if (i->is_directory(ec))
        AddTree(folder, child, report);
      else if (report)
        folder.delayed->Post(CDirectoryChangeHandler::Added, child.c_str(), CString(), 0);
    }
    return 0;
  }

  // A first half without its second means the file was moved out of the watched tree, which counts
  // as a removal.
  void FlushMove(Folder& folder) {
    if (!folder.moving) return;
    folder.moving = false;
    folder.delayed->Post(CDirectoryChangeHandler::Removed, folder.movedFrom.c_str(), CString(), 0);
  }

  void Handle(const inotify_event& e) {
    std::string directory;
    const std::shared_ptr<Folder> folder = FolderOf(e.wd, directory);
    if (!folder) return;
    // The kernel has dropped this watch, for instance because the folder was deleted, so its
    // descriptor is forgotten.
    if (e.mask & IN_IGNORED) {
      folder->directories.erase(e.wd);
      return;
    }
    // Events about the watched folder itself carry no name, and there is no file to report.
    if (e.len == 0) return;
    const std::string path = directory + "/" + e.name;
    {
      std::lock_guard<std::mutex> guard(folder->real->lock);
      folder->real->lastFolder = directory.c_str();
    }
    // The two halves of a rename share a cookie. From a with cookie 7, then to b with cookie 7,
    // becomes one Renamed; any other named event of this folder in between first turns a into
    // Removed, and b then arrives as Added.
    if (folder->moving && !((e.mask & IN_MOVED_TO) && e.cookie == folder->moveCookie)) FlushMove(*folder);
    if (e.mask & IN_ISDIR) {
      // A new sub-folder is not reported itself, but it must be watched, and files may have been
      // put in it before the watch existed.
      if (e.mask & (IN_CREATE | IN_MOVED_TO)) AddTree(*folder, path, true);
      return;
    }
    if (e.mask & IN_CREATE) folder->delayed->Post(CDirectoryChangeHandler::Added, path.c_str(), CString(), 0);
    if (e.mask & IN_CLOSE_WRITE) folder->delayed->Post(CDirectoryChangeHandler::Modified, path.c_str(), CString(), 0);
    if (e.mask & IN_DELETE) folder->delayed->Post(CDirectoryChangeHandler::Removed, path.c_str(), CString(), 0);
    if (e.mask & IN_MOVED_FROM) {
      folder->moving = true;
      folder->moveCookie = e.cookie;
      folder->movedFrom = path;
    }
    if (e.mask & IN_MOVED_TO) {
      if (folder->moving && e.cookie == folder->moveCookie) {
        folder->moving = false;
        folder->delayed->Post(CDirectoryChangeHandler::Renamed, folder->movedFrom.c_str(), path.c_str(), 0);
      } else {
        // No matching first half is waiting, so the file counts as new.
        folder->delayed->Post(CDirectoryChangeHandler::Added, path.c_str(), CString(), 0);
      }
    }
  }

  // Reads what the kernel has queued, without waiting.
  void Drain() {
    // Aligned because the events are read in place. The size must hold at least one event with the
    // longest file name, or the read fails.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(inotify, buffer, sizeof buffer);
      // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop.
      if (n <= 0) return;
      std::lock_guard<std::mutex> guard(listLock);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        Handle(*e);
        // Events vary in length: a 16-byte header followed by len bytes of padded name, so len 16
        // advances by 32.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  // A full pipe also ends the loop, which loses nothing: the unread bytes already there wake the
  // worker.
  void Wake() {
    const char one = 1;
    while (::write(wake[1], &one, 1) < 0 && errno == EINTR) {
    }
  }
};

CDirectoryChangeWatcher::CDirectoryChangeWatcher(unsigned filterFlags) : impl(std::make_unique<Impl>()) {
  impl->flags = filterFlags;
  impl->notifier = std::make_unique<CDelayedNotificationWindow>();
  impl->notifier->window = impl->notifier->GetSafeHwnd();
}

// A subclass that overrides ThreadEnded must call StopWatchingAll in its own destructor, since its
// override is gone by the time this one runs.
CDirectoryChangeWatcher::~CDirectoryChangeWatcher() {
  StopWatchingAll();
  // Whatever the last stop posted is still delivered to its handlers.
  ui::Context::Get().PumpPosted();
}

unsigned long CDirectoryChangeWatcher::Watch(const char* folder, CDirectoryChangeHandler* handler,
                                             const char* includePatterns, const char* excludePatterns) {
  if (folder == nullptr || *folder == '\0' || handler == nullptr) return kInvalidParameter;
  // Trailing slashes are dropped so that "/data/in/" and "/data/in" name the same watch; a lone
  // "/" stays.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!IsFolder(path)) return kBadPathName;
  // The earlier handler gets its watch-stopped notification before the new watch begins, and the
  // old patterns go with it.
  if (IsWatching(path.c_str())) StopWatching(path.c_str());

  // The descriptors are opened at the first watch, and again at the first one after
  // StopWatchingAll.
  if (impl->inotify < 0) {
    impl->inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (impl->inotify < 0) return static_cast<unsigned long>(errno);
    if (::pipe2(impl->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
      // Kept because close may overwrite errno.
      const int error = errno;
      ::close(impl->inotify);
      impl->inotify = -1;
      return static_cast<unsigned long>(error);
    }
  }
  auto record = std::make_shared<Folder>();
  record->path = path;
  record->real = handler;
  record->delayed = std::make_unique<CDelayedDirectoryChangeHandler>(handler, *impl->notifier, impl->flags,
                                                                     includePatterns, excludePatterns, path.size() + 1);
  unsigned long error = 0;
  {
    // Held from the first added watch until the folder is listed. Otherwise the worker could read
    // an event whose descriptor it cannot find and drop it.
    std::lock_guard<std::mutex> guard(impl->listLock);
    error = impl->AddTree(*record, path, false);
    if (error != 0) {
      for (const auto& [wd, dir] : record->directories) inotify_rm_watch(impl->inotify, wd);
      return error;
    }
    impl->folders.push_back(record);
  }
  // One worker serves all folders; it is started only when none is running.
  if (!impl->worker.joinable()) {
    try {
      impl->quit = false;
      impl->worker = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> guard(impl->listLock);
      impl->folders.pop_back();
      for (const auto& [wd, dir] : record->directories) inotify_rm_watch(impl->inotify, wd);
      return kNoMoreThreads;
    }
  }
  handler->Registered(this);
  record->delayed->Post(CDirectoryChangeHandler::Started, path.c_str(), CString(), 0);
  return 0;
}

bool CDirectoryChangeWatcher::IsWatching(const char* folder) const {
  if (folder == nullptr) return false;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::lock_guard<std::mutex> guard(impl->listLock);
  for (const auto& f : impl->folders)
    if (f->path == path) return true;
  return false;
}

// Leaves the removal to the worker, which alone reads the event queue, and waits for its answer.
// It must not be called on the worker thread, which would wait for itself.
void CDirectoryChangeWatcher::StopFolder(const std::shared_ptr<Folder>& folder) {
  {
    std::unique_lock<std::mutex> guard(impl->requestLock);
    // Queued before the wake-up, so the worker finds the request when it looks. The wait below
    // releases requestLock and lets it in.
    impl->stops.push_back(folder);
    impl->Wake();
    impl->answered.wait(guard, [&] {
      return std::find(impl->stopped.begin(), impl->stopped.end(), folder) != impl->stopped.end();
    });
    impl->stopped.erase(std::find(impl->stopped.begin(), impl->stopped.end(), folder));
  }
  // The folder's last notifications, watch-stopped the last of them, run
  // before the stop returns.
  ui::Context::Get().PumpPosted();
  folder->real->Unregistered(this);
  // Records the pump left waiting still point to the delayed handler, which is destroyed with the
  // folder.
  impl->notifier->Forget(folder->delayed.get());
}

bool CDirectoryChangeWatcher::StopWatching(const char* folder) {
  std::string path = folder != nullptr ? folder : "";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The shared pointer keeps the folder alive after the worker takes it out of the list.
  std::shared_ptr<Folder> found;
  {
    std::lock_guard<std::mutex> guard(impl->listLock);
    for (const auto& f : impl->folders)
      if (f->path == path) found = f;
  }
  if (!found) return false;
  StopFolder(found);
  return true;
}

bool CDirectoryChangeWatcher::StopWatchingForHandler(CDirectoryChangeHandler* handler) {
  // Collected first and stopped after listLock is released: the worker needs that lock to remove
  // each folder, so stopping under it would deadlock.
  std::vector<std::shared_ptr<Folder>> mine;
  {
    std::lock_guard<std::mutex> guard(impl->listLock);
    for (const auto& f : impl->folders)
      if (f->real == handler) mine.push_back(f);
  }
  for (const auto& f : mine) StopFolder(f);
  return !mine.empty();
}

bool CDirectoryChangeWatcher::StopWatchingAll() {
  // Without a worker nothing is being watched, and there is nothing to close.
  if (!impl->worker.joinable()) return false;
  std::vector<std::shared_ptr<Folder>> all;
  {
    std::lock_guard<std::mutex> guard(impl->listLock);
    all = impl->folders;
  }
  for (const auto& f : all) StopFolder(f);
  {
    std::lock_guard<std::mutex> guard(impl->requestLock);
    impl->quit = true;
    impl->Wake();
  }
  // Joined before the descriptors are closed, since the worker polls them until it ends.
  impl->worker.join();
  ::close(impl->inotify);
  ::close(impl->wake[0]);
  ::close(impl->wake[1]);
  // The value -1 tells the next Watch to open new descriptors.
  impl->inotify = impl->wake[0] = impl->wake[1] = -1;
  return true;
}

void CDirectoryChangeWatcher::WorkerLoop() {
  ThreadStarted();
  for (;;) {
    pollfd fds[2] = {{impl->inotify, POLLIN, 0}, {impl->wake[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents & POLLIN) impl->Drain();
    if (fds[1].revents & POLLIN) {
      char bytes[64];
      // The pipe is emptied before the requests are read. A request made after that leaves a new
      // byte, so the next poll returns at once.
      while (::read(impl->wake[0], bytes, sizeof bytes) > 0) {
      }
    }
    std::deque<std::shared_ptr<Folder>> stops;
    bool quit = false;
    {
      std::lock_guard<std::mutex> guard(impl->requestLock);
      stops.swap(impl->stops);
      quit = impl->quit;
    }
    if (!stops.empty()) {
      // What the kernel queued before the stop is still reported.
      impl->Drain();
      for (const auto& folder : stops) {
        {
          std::lock_guard<std::mutex> guard(impl->listLock);
          // The queue has been read, so a half-finished rename is settled now, ahead of the
          // stopped notification.
          impl->FlushMove(*folder);
          for (const auto& [wd, dir] : folder->directories) inotify_rm_watch(impl->inotify, wd);
          // Removing a watch makes the kernel queue one more event for it; with the map cleared
          // that event finds no folder and is skipped.
          folder->directories.clear();
          impl->folders.erase(std::remove(impl->folders.begin(), impl->folders.end(), folder), impl->folders.end());
        }
        // Posted once the folder is out of the list, so no later event can add a record behind it.
        folder->delayed->Post(CDirectoryChangeHandler::Stopped, folder->path.c_str(), CString(), 0);
        std::lock_guard<std::mutex> guard(impl->requestLock);
        // Answered only after the post, so that the waiting caller's pump finds the stopped
        // notification already queued.
        impl->stopped.push_back(folder);
      }
      impl->answered.notify_all();
    }
    // Tested last, so that stop requests taken in the same pass are still answered.
    if (quit) break;
  }
  ThreadEnded();
}
