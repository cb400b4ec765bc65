#pragma once
// Lets the file system write a file out to the disk on a thread of its own
// while the program goes on writing and computing: asking the disk to take
// hundreds of megabytes waits for the device, and so would the one who asks.
// Only a head start: making the file durable is still SyncPath's (FileSync.h).
#include <memory>
#include <string>

class BackgroundWriteOut {
public:
  // Starts writing out what the file at path holds so far. A request made
  // while one is under way is run once more after it, for what came since.
  // Nothing happens when no thread can be started.
  void Start(const std::string& path);

  struct State;  // shared with the thread that runs the requests

private:
  std::shared_ptr<State> m_state;
};
