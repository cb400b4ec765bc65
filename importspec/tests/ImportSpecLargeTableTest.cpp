// A table whose dataset would not fit in memory: named observations and
// variables but almost no values, so that the table itself is small while
// the dense data matrix of the dataset is not. In a child process whose
// address space may grow by only 100 MB the build is refused with the
// table's size in the system's exception, not with the allocator's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "dataset/components/DatasetComponents.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "utilities/Exception.h"

namespace {

long MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

TEST(ImportSpecLargeTable, ADatasetThatDoesNotFitIsRefusedWithItsSize) {
  // 60000 observations by 2000 variables: 480 MB of data from a table of
  // 62000 names and one value.
  constexpr int kObservations = 60000, kVariables = 2000;
  MemorySpreadsheetData sheet(kVariables + 1, kObservations + 1);
  sheet.Set(1, 1, "Obs");
  for (int v = 1; v <= kVariables; ++v) sheet.Set(v + 1, 1, ("v" + std::to_string(v)).c_str());
  for (int o = 1; o <= kObservations; ++o) sheet.Set(1, o + 1, ("o" + std::to_string(o)).c_str());
  sheet.Set(2, 2, "1.5");
  ImportSpec spec(sheet.GetNumberOfRows(), sheet.GetNumberOfColumns());
  spec.SetRow(1, ImportSpec::PrimaryVarID, false);
  spec.SetCol(1, ImportSpec::PrimaryObsID, false, false);

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const rlim_t bound = static_cast<rlim_t>(MappedBytes() + (100L << 20));
    const rlimit limit{bound, bound};
    std::string outcome;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
      outcome = "no limit";
    } else {
      try {
        std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(sheet, false, nullptr, "", nullptr));
        outcome = "built";
      } catch (const Exception& error) {
        outcome = error.Why().str();
      } catch (const std::bad_alloc&) {
        outcome = "bad_alloc";
      } catch (...) {
        outcome = "foreign exception";
      }
    }
    const ssize_t written = ::write(pipeEnds[1], outcome.data(), outcome.size());
    ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string outcome;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) outcome.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(outcome, "The data of 60000 observations and 2000 variables are too large to be held in memory.");
}

}  // namespace
