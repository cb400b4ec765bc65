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
#include "app/tests/automation/ServerHeapPhases.h"
#include "app/tests/core/ProgramRunner.h"
#include "app/tests/shell/document/ProgramObjectFixture.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/TypeExport.h"

namespace {

namespace fs = std::filesystem;
using automationtest::PhaseHeaps;

const char* const kMemoryPython = "/usr/bin/python3";

std::string MemoryClient() { return std::string(OZ_TEST_DATA_DIR) + "/../reference/automation_memory.py"; }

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
    automation.StopServer(-1);
    automation.StopBus();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  // Runs the client through its phases (NAME:COUNT) and serves it to its
  // end; the heap in use when each phase began, by the phase's name, and
  // at the end ("end").
  std::map<std::string, std::size_t> HeapAtEachPhase(const std::vector<std::string>& phases) {
    const PhaseHeaps heaps = automationtest::HeapAtEachPhase(automation, kMemoryPython, MemoryClient(), folder, phases);
    EXPECT_TRUE(WIFEXITED(heaps.status) && WEXITSTATUS(heaps.status) == 0) << heaps.error;
    resident = heaps.resident;
    return heaps.inUse;
  }

  std::string folder;
  automationtest::InProcessServer automation;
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

// The server with the program's application object and document, as the
// program starts it with -Embedding: projects made and opened over the bus.
class AutomationProjectMemoryTest : public programobjecttest::ProgramObjectTest {
protected:
  const char* RegistryKey() const override { return "OzmiraAutomationMemoryTest"; }

  void SetUp() override {
    if (::access(kMemoryPython, X_OK) != 0) GTEST_SKIP() << "no " << kMemoryPython;
    ProgramObjectTest::SetUp();
    const std::string failure = automation.StartBus(folder);
    ASSERT_TRUE(failure.empty()) << failure;
    std::string error;
    ASSERT_TRUE(automation.StartServer(&error)) << error;
    std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();
  }
  void TearDown() override {
    automation.StopServer(-1);
    automation.StopBus();
    ProgramObjectTest::TearDown();
  }

  automationtest::InProcessServer automation;
};

// A project made from the same import into the same file, and opened again,
// many times: what each leaves behind is let go by the next, so the heap
// after many calls is where a few calls left it. Before, each creation
// kept about 7 KB and each opening about 300 bytes for good.
TEST_F(AutomationProjectMemoryTest, ProjectsMadeAndOpenedAgainLeaveTheHeapWhereTheWarmUpLeftIt) {
  // bench/server_memory.sh asks for more calls through the environment.
  const auto count = [](const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
  };
  const std::vector<std::pair<std::string, int>> kinds = {{"CreateProject", count("OZ_SERVER_MEMORY_CREATES", 150)},
                                                          {"OpenProject", count("OZ_SERVER_MEMORY_OPENS", 600)}};
  std::vector<std::string> phases;
  for (const auto& [kind, calls] : kinds) {
    phases.push_back(kind + "/warm-up:10");
    phases.push_back(kind + ":" + std::to_string(calls));
  }
  const PhaseHeaps heaps = automationtest::HeapAtEachPhase(automation, kMemoryPython, MemoryClient(), folder, phases);
  ASSERT_TRUE(WIFEXITED(heaps.status) && WEXITSTATUS(heaps.status) == 0) << heaps.error;
  ASSERT_EQ(heaps.inUse.size(), phases.size() + 1);
  // What a project holds while it is open differs a little from one opening
  // to the next (the sizes its caches reached); 7 KB a creation would be
  // 1 MB here, 300 bytes an opening 180 KB.
  constexpr long long kInUseBound = 96 * 1024;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const auto& [kind, calls] = kinds[i];
    const std::string next = i + 1 < kinds.size() ? kinds[i + 1].first + "/warm-up" : std::string("end");
    const long long inUse =
        static_cast<long long>(heaps.inUse.at(next)) - static_cast<long long>(heaps.inUse.at(kind));
    std::printf("%s, %d calls: heap in use %+lld bytes (%+.0f a call)\n", kind.c_str(), calls, inUse,
                double(inUse) / calls);
    EXPECT_LE(inUse, kInUseBound) << kind << " over " << calls << " calls";
  }
}

}  // namespace
