#include "streams/compound/BackgroundWriteOut.h"

#include <mutex>
#include <system_error>
#include <thread>

#include "streams/compound/FileSync.h"

struct BackgroundWriteOut::State {
  std::mutex mutex;
  bool running = false;
  bool again = false;
  std::string path;
};

namespace {

// The thread holds the state, not the owner: an owner gone meanwhile
// leaves nothing behind but this last pass over the file.
void RunWriteOuts(const std::shared_ptr<BackgroundWriteOut::State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (state->running) {
    const std::string path = state->path;
    state->again = false;
    lock.unlock();
    filesync::StartWritingOut(path);
    lock.lock();
    if (!state->again) state->running = false;
  }
}

}  // namespace

void BackgroundWriteOut::Start(const std::string& path) {
  if (!m_state) m_state = std::make_shared<State>();
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->path = path;
  if (m_state->running) {
    m_state->again = true;
    return;
  }
  try {
    std::thread(RunWriteOuts, m_state).detach();
    m_state->running = true;
  } catch (const std::system_error&) {
  }
}
