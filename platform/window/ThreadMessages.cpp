/*
 * Gives each thread an id and a message queue of its own, held in a process-wide map under one
 * mutex. Posting appends to the target's queue and wakes its owner, while GetMessage and
 * PeekMessage take from the front of the caller's queue, so messages arrive in posting order.
 */
#include "platform/window/ThreadMessages.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct ThreadQueue {
  std::deque<MSG> messages;
  std::condition_variable posted;
};

// Guards the map and the contents of every queue; the condition variables wait on it as well.
std::mutex g_queuesMutex;
// Queues live as long as the process: a poster that looked one up never
// holds a queue that went away with its thread.
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  static std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  return queues;
}

std::atomic<DWORD> g_nextThreadId{1};

std::shared_ptr<ThreadQueue> OwnQueue() {
  std::lock_guard<std::mutex> guard(g_queuesMutex);
  auto& queue = Queues()[GetCurrentThreadId()];
  if (!queue) queue = std::make_shared<ThreadQueue>();
  return queue;
}

}  // namespace

DWORD GetCurrentThreadId() {
  // The id is drawn at a thread's first call and kept for that thread's life.
  thread_local const DWORD id = g_nextThreadId.fetch_add(1);
  return id;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> guard(g_queuesMutex);
  const auto it = Queues().find(threadId);
  if (it == Queues().end()) return FALSE;
  MSG m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  it->second->messages.push_back(m);
  it->second->posted.notify_all();
  return TRUE;
}

BOOL GetMessage(LPMSG message, HWND, UINT, UINT) {
  // OwnQueue must finish before the lock below is taken, because it locks the same non-recursive
  // mutex.
  const std::shared_ptr<ThreadQueue> queue = OwnQueue();
  std::unique_lock<std::mutex> lock(g_queuesMutex);
  // The condition is tested before sleeping, so a message posted earlier is not missed, and a
  // spurious wake-up goes back to waiting.
  queue->posted.wait(lock, [&] { return !queue->messages.empty(); });
  const MSG m = queue->messages.front();
  queue->messages.pop_front();
  if (message != nullptr) *message = m;
  // WM_QUIT has already been removed and copied out when FALSE is returned.
  return m.message != WM_QUIT;
}

BOOL PeekMessage(LPMSG message, HWND, UINT, UINT, UINT removeFlags) {
  const std::shared_ptr<ThreadQueue> queue = OwnQueue();
  std::lock_guard<std::mutex> guard(g_queuesMutex);
  if (queue->messages.empty()) return FALSE;
  if (message != nullptr) *message = queue->messages.front();
  if (removeFlags & PM_REMOVE) queue->messages.pop_front();
  return TRUE;
}
