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
#include "numeric/containers/ThreadingControl.h"
#include "platform/testing/BoundedChild.h"
#include "utilities/Exception.h"

namespace {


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

  const std::string outcome = boundedchild::RunWithinHeadroom(100L << 20, [&] {
    // One thread: every helper thread maps an 8 MB stack, so on a quiet
    // machine with many cores the team alone would use up the headroom.
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(false);
    try {
      std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(sheet, false, nullptr, "", nullptr));
      return std::string("built");
    } catch (const Exception& error) {
      return std::string(error.Why().str());
    } catch (const std::bad_alloc&) {
      return std::string("bad_alloc");
    }
  });
  EXPECT_EQ(outcome, "The data of 60000 observations and 2000 variables are too large to be held in memory.");
}

}  // namespace
