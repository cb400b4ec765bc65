// The automation server's heap under a client that calls it many times: a
// client in another process (Debian's python3 with gi) on a private bus,
// the server in this process, so that the heap weighed is the server's
// own. The client stops before each phase of calls and waits, so the heap
// is weighed while nothing is being called; a call that leaves a few bytes
// behind shows as growth that rises with the number of calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/automation/AutomationServer.h"
#include "app/automation/AutomationTypes.h"
#include "app/tests/automation/InProcessServer.h"
#include "app/tests/core/ProgramRunner.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/TypeExport.h"

namespace {

namespace fs = std::filesystem;

const char* const kMemoryPython = "/usr/bin/python3";

// The bytes the allocator has handed out and not had back, in every arena
// and in the blocks it maps of their own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The bytes of the process's heap that are in memory: what the allocator
// holds, used or free, once its pages have been touched.
std::size_t HeapResident() {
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

class AutomationMemoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (::access(kMemoryPython, X_OK) != 0) GTEST_SKIP() << "no " << kMemoryPython;
    char name[] = "/tmp/ozautomationmemoryXXXXXX";
    folder = ::mkdtemp(name);
    const std::string failure = automation.StartBus(folder);
    ASSERT_TRUE(failure.empty()) << failure;
    std::string error;
    ASSERT_TRUE(automation.StartServer(&error)) << error;
    std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();
  }

  void TearDown() override {
    automation.StopServer(client);
    automation.StopBus();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  // Runs the client through its phases (NAME:COUNT) and serves it to its
  // end; the heap in use when each phase began, by the phase's name, and
  // at the end ("end").
  std::map<std::string, std::size_t> HeapAtEachPhase(const std::vector<std::string>& phases) {
    std::map<std::string, std::size_t> heap;
    resident.clear();
    int toClient[2], fromClient[2];
    if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0) {
      ADD_FAILURE() << "no pipes";
      return heap;
    }
    const std::string err = folder + "/client.err";
    const std::string script = std::string(OZ_TEST_DATA_DIR) + "/../reference/automation_memory.py";
    std::vector<std::string> words = {kMemoryPython, script, folder};
    words.insert(words.end(), phases.begin(), phases.end());
    client = ::fork();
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
      ::execv(kMemoryPython, argv.data());
      ::_exit(127);
    }
    ::close(toClient[0]);
    ::close(fromClient[1]);
    // The client waits at each of its lines until it has an answer, and
    // the server, with nothing to serve meanwhile, waits for the bus: the
    // heap weighed here is the one the calls before have left.
    std::thread weigher([&] {
      std::string line;
      char c = 0;
      while (::read(fromClient[0], &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        heap[line] = HeapInUse();
        resident[line] = HeapResident();
        line.clear();
        if (::write(toClient[1], "\n", 1) != 1) break;
      }
      ::close(fromClient[0]);
      ::close(toClient[1]);
    });
    const int status = automation.server->RunWhileProcessRuns(client);
    client = -1;
    weigher.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << programrunner::ReadAll(err);
    return heap;
  }

  std::string folder;
  automationtest::InProcessServer automation;
  pid_t client = -1;
  std::map<std::string, std::size_t> resident;  // by phase, as the heap
};

// 100,000 calls of the smallest kind after a warm-up, and fewer of two
// others: the server's heap holds no more afterwards, in use or in memory,
// than a bound that does not grow with the calls. The heap in use showed no
// growth before either; the pages of it in memory grew by about 80 bytes a
// call of GetLastError and 280 of a vector made and released (the
// allocator, kept from trimming for the fitters, took fresh pages of its
// padded heap for each call's short-lived blocks).
TEST_F(AutomationMemoryTest, ManyCallsLeaveTheServersHeapWhereTheWarmUpLeftIt) {
  const std::vector<std::pair<std::string, int>> kinds = {
      {"GetLastError", 100000}, {"GetErrorDescription", 25000}, {"CreateFloatVector", 50000}};
  std::vector<std::string> phases;
  for (const auto& [kind, calls] : kinds) {
    phases.push_back(kind + "/warm-up:2000");
    phases.push_back(kind + ":" + std::to_string(calls));
  }
  const std::map<std::string, std::size_t> heap = HeapAtEachPhase(phases);
  ASSERT_EQ(heap.size(), phases.size() + 1);
  // A page or two of the large pages the heap may be given (2 MiB each),
  // touched since the last time the server handed its free pages back. In
  // use: the blocks each thread's allocator cache keeps once freed count as
  // in use, about 200 KiB more, once, with the client's calls in flight
  // (a few KiB with those caches off), however many calls follow.
  constexpr long long kInUseBound = 512 * 1024, kResidentBound = 6 * 1024 * 1024;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const auto& [kind, calls] = kinds[i];
    const std::string next = i + 1 < kinds.size() ? kinds[i + 1].first + "/warm-up" : std::string("end");
    const long long inUse = static_cast<long long>(heap.at(next)) - static_cast<long long>(heap.at(kind));
    const long long inMemory = static_cast<long long>(resident.at(next)) - static_cast<long long>(resident.at(kind));
    std::printf("%s, %d calls: heap in use %+lld bytes, heap in memory %+lld bytes\n", kind.c_str(), calls, inUse,
                inMemory);
    EXPECT_LE(inUse, kInUseBound) << kind << " over " << calls << " calls";
    EXPECT_LE(inMemory, kResidentBound) << kind << " over " << calls << " calls";
  }
}

}  // namespace
