// IndexByBatch, IndexByPhase and Phase over the batch-and-phase layout.
#include <memory>
#include <string>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"

// Numbers the observations within each batch, starting from x truncated to an integer. With x = 3
// and batches beginning at rows 1 and 4, the rows read 3, 4, 5, 3, 4 and so on.
GenVarMatrixStruct* GVIndexByBatch(float x) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  if (!info.IsBatch()) {
    ReportFormulaError("The dataset has no batches/phases. The 'IndexByBatch' function cannot be used.");
    return nullptr;
  }
  // The cells are reserved before the matrix is allocated, so a refusal leaves nothing to free.
  if (!GVReserveNewCells(GVCellCount(info.SizeObservations(), 1))) {
    ReportFormulaError(GetFormulaMessage().c_str());
    return nullptr;
  }
  const int a = static_cast<int>(x);
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings(info.GetBatchBeginnings());
  GenVarMatrixStruct* m = NewGenVarMatrix(info.SizeObservations(), 1);
  SetGenVarColumnName(m, 1, a == 0 ? "IndexByBatch()" : "IndexByBatch(" + std::to_string(a) + ")");
  // next is the first beginning not yet reached, so the beginnings must ascend. Without a list the
  // count runs through all rows unbroken.
  int next = 1, k = 0;
  for (int j = 1; j <= m->rowCount; ++j) {
    if (beginnings && next <= beginnings->Size() && (*beginnings)[next] == j) {
      k = 0;
      ++next;
    }
    m->columns[1][j] = static_cast<float>(a + k);
    ++k;
  }
  return m;
}

GenVarMatrixStruct* GVIndexByPhase(float x) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  if (!info.IsBatch()) {
    ReportFormulaError("The dataset has no batches/phases. The 'IndexByPhase' function cannot be used.");
    return nullptr;
  }
  // Without phases each batch is counted as a whole, and the column is named after IndexByBatch
  // too.
  if (!info.HasPhases()) return GVIndexByBatch(x);
  if (!GVReserveNewCells(GVCellCount(info.SizeObservations(), 1))) {
    ReportFormulaError(GetFormulaMessage().c_str());
    return nullptr;
  }
  const int a = static_cast<int>(x);
  GenVarMatrixStruct* m = NewGenVarMatrix(info.SizeObservations(), 1);
  SetGenVarColumnName(m, 1, a == 0 ? "IndexByPhase()" : "IndexByPhase(" + std::to_string(a) + ")");
  int row = 1;
  for (int s = 1; s <= info.SizeBatchesTimesPhases(); ++s) {
    int offset = 0, length = 0;
    if (!info.GetPhaseOffsetAndLength(s, offset, length)) {
      DeleteGenVarMatrix(m);
      ReportFormulaError("Internal Error in IndexByPhase: getting phase start and length failed.");
      return nullptr;
    }
    // row carries on from segment to segment, so the segments must follow each other in row order.
    // Starting at 1, lengths 2 and 3 give 1, 2, 1, 2, 3.
    for (int i = 0; i < length && row <= m->rowCount; ++i) m->columns[1][row++] = static_cast<float>(a + i);
  }
  return m;
}

// Takes over both pointers: phases is freed on every return, while m is either changed in place
// and returned, or deleted on failure.
GenVarMatrixStruct* GVPhase(GenVarMatrixStruct* m, GenVarIndexList* phases, const float* fill, bool fillIsMissing) {
  std::unique_ptr<GenVarIndexList> owned(phases);
  GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  if (!info.IsBatch() || !info.HasPhases()) {
    ReportFormulaError("The dataset has no phases. The 'Phase' function cannot be used.");
    DeleteGenVarMatrix(m);
    return nullptr;
  }
  // Acts on the shared phase info, the same object that GVBins and GVBin ask whether everything is
  // selected.
  if (!info.SelectPhase(phases, false)) {
    DeleteGenVarMatrix(m);
    return nullptr;
  }
  // Overwrites the rows of phases that are not listed; without a fill value the cells stay as they
  // are. offset is a 1-based row, so offset 4 and length 3 cover rows 4 to 6.
  if (fill != nullptr) {
    for (int s = 1; s <= info.SizeBatchesTimesPhases(); ++s) {
      if (phases->count(info.GetSegmentPhase(s)) != 0) continue;
      int offset = 0, length = 0;
      info.GetPhaseOffsetAndLength(s, offset, length);
      for (int c = 1; c <= m->columnCount; ++c)
        for (int r = offset; r < offset + length && r <= m->rowCount; ++r) m->columns[c][r] = *fill;
    }
  }
  const std::string list = FormatIndexList(*phases);
  std::string tail = ")";
  // fillIsMissing affects only the name. Column v3 with phase 2 and fill 1.5 becomes "Phase(v3, 2,
  // 1.5)".
  if (fill != nullptr) tail = fillIsMissing ? ", MisVal)" : ", " + FormatGenVarNumber(*fill) + ")";
  for (int c = 1; c <= m->columnCount; ++c)
    SetGenVarColumnName(m, c, "Phase(" + GetGenVarColumnName(m, c) + ", " + list + tail);
  return m;
}
