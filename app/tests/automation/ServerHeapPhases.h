#pragma once
// The automation server's heap weighed between phases of calls of a client
// in another process (Debian's python3 with gi, reference/automation_memory.py)
// on a private bus, the server in this process: the client stops before each
// phase and waits for a line, so the heap is weighed while nothing is being
// called. Shared by the server's memory tests and the memory benchmark.
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/automation/InProcessServer.h"

namespace automationtest {

// The bytes the allocator has handed out and not had back, in every arena
// and in the blocks it maps of their own.
inline std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The bytes of the process's heap that are in memory: what the allocator
// holds, used or free, once its pages have been touched.
inline std::size_t HeapResident() {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inHeap = false;
  std::size_t kilobytes = 0;
  while (std::getline(maps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find(' ') != std::string::npos &&
        line.find('-') < line.find(' ')) {
      inHeap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
      continue;
    }
    if (inHeap && line.rfind("Rss:", 0) == 0) kilobytes += std::strtoull(line.c_str() + 4, nullptr, 10);
  }
  return kilobytes * 1024;
}

struct PhaseHeaps {
  std::map<std::string, std::size_t> inUse, resident;  // by phase name, and "end"
  int status = -1;                                      // the client's wait status
  std::string error;                                    // why the client could not run, or its stderr
};

// Runs script (folder first, then the phases NAME:COUNT) and serves it to its
// end; the heap when each phase began.
inline PhaseHeaps HeapAtEachPhase(InProcessServer& automation, const std::string& python, const std::string& script,
                                  const std::string& folder, const std::vector<std::string>& phases) {
  PhaseHeaps heaps;
  int toClient[2], fromClient[2];
  if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0) {
    heaps.error = "no pipes";
    return heaps;
  }
  const std::string err = folder + "/client.err";
  std::vector<std::string> words = {python, script, folder};
  words.insert(words.end(), phases.begin(), phases.end());
  const pid_t client = ::fork();
  if (client == 0) {
    ::dup2(toClient[0], 0);
    ::dup2(fromClient[1], 1);
    ::close(toClient[1]);
    ::close(fromClient[0]);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errFd >= 0) ::dup2(errFd, 2);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(python.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(toClient[0]);
  ::close(fromClient[1]);
  // The client waits at each of its lines until it has an answer, and the
  // server, with nothing to serve meanwhile, waits for the bus: the heap
  // weighed here is the one the calls before have left.
  std::thread weigher([&] {
    std::string line;
    char c = 0;
    while (::read(fromClient[0], &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      heaps.inUse[line] = HeapInUse();
      heaps.resident[line] = HeapResident();
      line.clear();
      if (::write(toClient[1], "\n", 1) != 1) break;
    }
    ::close(fromClient[0]);
    ::close(toClient[1]);
  });
  heaps.status = automation.server->RunWhileProcessRuns(client);
  weigher.join();
  std::ifstream in(err);
  heaps.error.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return heaps;
}

}  // namespace automationtest
