#include "streams/compound/BackgroundWriteOut.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <thread>

#include "streams/compound/FileSync.h"

struct BackgroundWriteOut::State {
  std::mutex mutex;
  bool running = false;
  int pending = -1;  // the descriptor of the request still to run
};

namespace {

// The thread holds the state, not the owner: an owner gone meanwhile
// leaves nothing behind but this last pass over the file. The thread opens
// nothing itself: what the program does to its files stays in the order its
// own thread does it.
void RunWriteOuts(const std::shared_ptr<BackgroundWriteOut::State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (state->pending >= 0) {
    const int fd = state->pending;
    state->pending = -1;
    lock.unlock();
    filesync::StartWritingOut(fd);
    ::close(fd);
    lock.lock();
  }
  state->running = false;
}

}  // namespace

void BackgroundWriteOut::Start(const std::string& path) {
  if (!m_state) m_state = std::make_shared<State>();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  // A request still waiting is covered by this one: the range is the whole file.
  if (m_state->pending >= 0) ::close(m_state->pending);
  m_state->pending = fd;
  if (m_state->running) return;
  try {
    std::thread(RunWriteOuts, m_state).detach();
    m_state->running = true;
  } catch (const std::system_error&) {
    m_state->pending = -1;
    ::close(fd);
  }
}
