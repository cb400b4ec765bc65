#pragma once
// Runs a task on a worker thread while the calling UI thread shows the
// small modal "Progress" dialog with a bar of unknown length and, when an
// abort call is given, an Abort button that calls it on the UI thread.
// The dialog cannot be closed while the task runs; it closes when the task
// has ended. A system Exception of the task reaches the caller as a system
// Exception with the same message, anything else as
// ProgressInfo::UnknownException. When the dialog cannot be shown the task
// still runs to its end and its result reaches the caller the same way.
#include <functional>

class CWnd;

namespace ProgressInfo {
class UnknownException {};
}  // namespace ProgressInfo

void ExecuteWithProgress(const std::function<void()>& task, const char* text, CWnd* parent = nullptr);
void ExecuteWithProgress(const std::function<void()>& task, const std::function<void()>& abort, const char* text,
                         CWnd* parent = nullptr);
